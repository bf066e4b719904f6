// The gathering of the output settings behind the main window: the holder
// after a first and a keeping gathering of each document kind matched with
// golden dumps, the comment and item-dictionary checks, the failures and the
// system file the gathering leaves closed.
#include <fstream>
#include <sstream>

#include "apps/home/maindlg/tests/main_window_fixture.h"
#include "platform/text/sjis.h"

namespace hometest {
namespace {

// The holder as text; the system's folder is written as "<system>".
std::string Dump(const CQVXOutInfomation& s, const std::string& systemFolder) {
    // The text is compared byte for byte with the golden files, so the names, the order and the
    // spacing here are their format. A field added or moved changes the expected text of each
    // dump.
    std::ostringstream out;
    // Taking a long prints small integer members as numbers; streamed directly, an 8-bit flag
    // would come out as a character.
    auto n = [&](const char* name, long value) { out << name << " = " << value << "\n"; };
    // Taken by copy, because the start of the value may be rewritten.
    auto t = [&](const char* name, std::string value) {
        // Only a prefix is replaced: with the folder "/tmp/x", "/tmp/x/dic/items.qdc" becomes the
        // marker followed by "/dic/items.qdc". This keeps the temporary folder out of the golden
        // files. An empty folder is excluded first, since rfind finds an empty string at 0 in any
        // value.
        if (!systemFolder.empty() && value.rfind(systemFolder, 0) == 0)
            value = "<system>" + value.substr(systemFolder.size());
        out << name << " = \"" << platform::text::ToUtf8(value) << "\"\n";
    };
    // An empty list still writes its name and the equals sign, so a list that loses its values
    // shows in the comparison.
    auto list = [&](const char* name, const std::vector<std::string>& values) {
        out << name << " =";
        for (const std::string& v : values) out << " \"" << platform::text::ToUtf8(v) << "\"";
        out << "\n";
    };
    n("AllResources", s.AllResources);
    // The programs are counted, not named, so a change of their names alone does not show in a
    // dump.
    n("MainPrograms", static_cast<long>(s.MainPrograms.size()));
    n("CollectionUnit", s.CollectionUnit);
    n("ExternalMainProgram", s.ExternalMainProgram);
    n("Subject", s.Subject);
    n("OutputCover", s.OutputCover);
    n("LineNumber", s.LineNumber);
    n("CopyExtraction", s.CopyExtraction);
    n("SourcePathForm", s.SourcePathForm);
    n("DestinationPathForm", s.DestinationPathForm);
    n("SourceNameType", s.SourceNameType);
    n("DestinationNameType", s.DestinationNameType);
    n("RecordNameCollection", s.RecordNameCollection);
    n("ReferenceItems", s.ReferenceItems);
    n("SetItems", s.SetItems);
    n("CopyCobol", s.CopyCobol);
    n("CopyFileDefinition", s.CopyFileDefinition);
    n("CopyScreenDefinition", s.CopyScreenDefinition);
    n("CopyFormDefinition", s.CopyFormDefinition);
    n("FormationCollection", s.FormationCollection);
    n("SearchDspPrnRepFile", s.SearchDspPrnRepFile);
    n("OutputLayout", s.OutputLayout);
    list("DestinationConditions", s.DestinationConditions);
    list("SourceConditions", s.SourceConditions);
    n("ProgramScope", s.ProgramScope);
    n("KRBASEClassInheritance", s.KRBASEClassInheritance);
    n("OutputCommonModule", s.OutputCommonModule);
    n("OutputCommonArea", s.OutputCommonArea);
    n("OutputDspPrnRepFile", s.OutputDspPrnRepFile);
    n("OutputHeader", s.OutputHeader);
    n("DelimiterLimit", s.DelimiterLimit);
    n("ItemLimit", s.ItemLimit);
    n("DrawFrame", s.DrawFrame);
    n("LineShadow", s.LineShadow);
    n("OutputFormat", s.OutputFormat);
    n("CopyNameType", s.CopyNameType);
    n("FullPathName", s.FullPathName);
    n("TitleShadow", s.TitleShadow);
    t("OutputFolder", s.OutputFolder);
    n("DocumentFamily", s.DocumentFamily);
    n("OutputPackage", s.OutputPackage);
    n("DatabaseKind", s.DatabaseKind);
    n("SubjectSub", s.SubjectSub);
    n("ItemLimitOn", s.ItemLimitOn);
    n("DelimiterLimitOn", s.DelimiterLimitOn);
    n("ResourceComposition", s.ResourceComposition);
    n("HVNZENTCommonProc", s.HVNZENTCommonProc);
    t("BodyRuleFile", s.BodyRuleFile);
    t("HFRuleFile", s.HFRuleFile);
    n("OutputComment", s.OutputComment);
    n("OutputJapanese", s.OutputJapanese);
    t("AppliedItemDictionary", s.AppliedItemDictionary);
    t("SystemId", s.SystemId);
    n("TypeCategory", s.TypeCategory);
    n("LanguageMask", s.LanguageMask);
    n("CommonSourceMask", s.CommonSourceMask);
    n("DesignOutputMethod", s.DesignOutputMethod);
    n("DocumentKind", s.DocumentKind);
    n("CobolFlag", s.CobolFlag);
    n("OcobolFlag", s.OcobolFlag);
    n("TargetFlag", s.TargetFlag);
    n("OfficeType", s.OfficeType);
    n("LineCommentFlag", s.LineCommentFlag);
    // Only whether the folder is set is written, so its path need not match a golden file.
    n("CommentWorkFolder", s.CommentWorkFolder.empty() ? 0 : 1);
    out << "offered:\n";
    // The documents the tree can offer, ticked or not. The last number of a document line is its
    // tick, so a tick lost in a keeping gathering shows here as well as in the output list.
    for (const auto& c : s.DocumentCategories) {
        out << "  " << platform::text::ToUtf8(c->m_strName) << " " << c->m_nNumber << " delivery "
            << c->m_bChecked << "\n";
        for (const auto& d : c->m_Documents)
            out << "    " << platform::text::ToUtf8(d->m_strName) << " " << d->m_nNumber << " "
                << d->m_bChecked << "\n";
    }
    out << "output:\n";
    // No ticks are written here: a document gets into this list by being ticked when the tree is
    // refreshed.
    for (const auto& c : s.OutputCategories) {
        out << "  " << platform::text::ToUtf8(c->m_strName) << " " << c->m_nNumber << "\n";
        for (const auto& d : c->m_Documents)
            out << "    " << platform::text::ToUtf8(d->m_strName) << " " << d->m_nNumber << "\n";
    }
    return out.str();
}

// Prepares one system in memory, registers it and then drives gatherings through the window,
// reading the result from Info(). The constructor's values are the baseline of the golden dumps. A
// test that changes sys later has to call RegisterSystem again before it opens a window, as the
// form list and Linux cases do.
class GatherTest : public MainWindowTest {
protected:
    GatherTest() {
        // A system with options that tell the kinds apart.
        CQVXOutputOption* out = sys.GetOutOption();
        // With office type 1 the delivery test expects output format 6 once the HTML box is
        // cleared.
        out->GetOutOpCommon()->GetOutOpOfficeType()->SetOfficeType(1);
        // The design options set here and the list options below differ in all four values: title
        // 1 against 0, decoration 1 against 2, full path 1 against 0, copy name 0 against 1. A
        // gathering that reads the options of the wrong kind therefore gives a different dump.
        CQVXOutOpDesignCommon* design = out->GetOutOpDesign()->GetOutOpDesignCommon();
        design->SetTitleFlag(1);
        design->SetDecorateFlag(1);
        design->GetOutOpName()->SetFullPathFlag(1);
        design->GetOutOpName()->SetCopyNameFlag(0);
        CQVXOutOpListCommon* lists = out->GetOutOpList()->GetOutOpListCommon();
        lists->SetTitleFlag(0);
        lists->SetDecorateFlag(2);
        lists->GetOutOpName()->SetFullPathFlag(0);
        lists->GetOutOpName()->SetCopyNameFlag(1);
        sys.GetSysOption()->GetSysOpCommonSource()->GetComAreaSource()->SetSetFlag(1);
        // The comment grammars and the item dictionary in the system's folders.
        fs::create_directories(system.path() / "template");
        fs::create_directories(system.path() / "dic");
        qvtest::WriteFile(system.file("template/body.ini"), "[rule]\n");
        qvtest::WriteFile(system.file("template/hf.ini"), "[rule]\n");
        // The dictionary has to be a real file: once it is removed, as a later test does, a
        // gathering must switch its use off.
        qvtest::WriteFile(system.file("dic/items.qdc"), "dictionary");
        CQVXSysOpEnvironment* env = sys.GetSysOption()->GetSysOpEnvironment();
        // The folder decides whether a grammar can be used: the tests expect the profile's
        // elsewhere.ini, one level up, to be refused and template/hf.ini to be accepted.
        env->SetTemplateFolder(system.file("template"));
        env->SetItemDicFolder(system.file("dic"));
        env->SetCurrentFolder(system.file("work"));
        CQVXSysOpCommentOpt* comment = sys.GetSysOption()->GetSysOpCommentOpt();
        comment->SetRuleFiles(system.file("template/body.ini").c_str(),
                              system.file("template/hf.ini").c_str());
        comment->SetLineCommentFlag(1);
        sys.GetSysStruct()->SetDicFilename(system.file("dic/items.qdc"));
        // The program list's own option: main programs only.
        sys.GetDataMap()->GetDocument(sjis("プログラム一覧"))->GetEachOutOp()->SetOutput(1);
        // Registered after all the changes to sys above, so that the windows the tests open find
        // them.
        RegisterSystem("PAY");
        // A fixed folder, so that the output folder in the dumps does not depend on the machine.
        CQVHOMEApp::WriteProfileString("OutputFolder", "/out");
    }

    // Matches the dump with the golden file (written afresh when
    // QVHOME_UPDATE_GOLDEN is set).
    void ExpectGolden(const std::string& name) {
        // The file is named by the dump alone, not by the test parameter, so all starting systems
        // have to give the same text.
        const std::string path = std::string(QVHOME_MAINDLG_GOLDEN_DIR) + "/" + name + ".txt";
        const std::string dump = Dump(Info(), system.str());
        // An update run compares nothing and returns, so it passes whatever the dump holds.
        if (std::getenv("QVHOME_UPDATE_GOLDEN")) {
            std::ofstream(path, std::ios::binary) << dump;
            return;
        }
        // A golden file that cannot be opened reads as empty text, so the comparison fails and
        // prints the whole dump. Binary mode here and in the writing keeps the line ends as they
        // are.
        std::ifstream in(path, std::ios::binary);
        std::stringstream golden;
        golden << in.rdbuf();
        EXPECT_EQ(dump, golden.str()) << name;
    }

    // A gathering as the output settings command runs it, with the file
    // released again.
    int Gather(CQVHOMEDlg& d) {
        // The result is kept until the system is released. The holder's plain settings can still
        // be read afterwards; the pointer to the system cannot, since the release clears it.
        const int result = d.GatherOutputSettings();
        Info().ReleaseSystem();
        return result;
    }
};

TEST_P(GatherTest, DesignDocumentsFirstAndKept) {
    Run([&](CQVHOMEDlg& d) {
        // No gathering is called here: opening the window has already done the first one, for
        // design documents.
        ExpectGolden("design_first");
        // The user's choices of a wizard survive a keeping gathering, the
        // ticks become the output list.
        Info().OutputCover = 1;
        // Each of the three values differs from what the system gives (0, 1 and 0 at the end of
        // this test), so a keeping gathering that reloaded them would be noticed.
        Info().TitleShadow = 0;
        Info().ProgramScope = 5;
        Do(d, Item(d, {"ファイル関連", "ファイルレイアウト"}), Press::checkBox);
        Do(d, Item(d, {"プログラム関連", "モジュール定義"}), Press::label);
        // The first argument is the document kind (1 design, 2 lists, 3 investigation), the second
        // is 1 to keep the user's choices and 0 to load the system's values.
        d.RefreshDocumentTree(1, 1);
        ExpectGolden("design_kept");
        // Parents are reported with their ticked documents, and the order is that of the tree: the
        // program group comes first although its document was ticked last.
        EXPECT_EQ(Ticks(d),
                  (std::vector<std::string>{"root", "プログラム関連", "プログラム関連/モジュール定義",
                                            "ファイル関連", "ファイル関連/ファイルレイアウト"}))
            << "the ticks survive the refresh";
        // A first gathering loads the system's values again.
        d.RefreshDocumentTree(1, 0);
        EXPECT_EQ(Info().OutputCover, 0);
        EXPECT_EQ(Info().TitleShadow, 1);
        EXPECT_EQ(Info().ProgramScope, 0);
    });
}

TEST_P(GatherTest, DeliveryWithHtml) {
    Run([&](CQVHOMEDlg& d) {
        platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_DELIVERY);
        // An ASSERT, because the dumps below make sense only for the delivery kind.
        ASSERT_EQ(d.m_nDocumentKind, 4);
        EXPECT_EQ(Gather(d), 1);
        ExpectGolden("delivery_html");
        // The delivery format has switched HTML on, so one click switches it off.
        platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_HTML);
        EXPECT_EQ(d.m_nHtml, 0);
        EXPECT_EQ(Gather(d), 1);
        EXPECT_EQ(Info().OutputFormat, 6) << "the newer Word format without the HTML box";
    });
}

TEST_P(GatherTest, ListsTakeTheOptionsOfTheChosenList) {
    Run([&](CQVHOMEDlg& d) {
        ChooseKind(d, "一覧表");
        ExpectGolden("lists_first");
        // Cleared before the list is ticked, so that whatever its own option loads shows up in the
        // next dump.
        Info().ProgramScope = 0;
        Do(d, Item(d, {"プログラム関連", "プログラム一覧"}), Press::checkBox);
        d.RefreshDocumentTree(2, 1);
        ExpectGolden("lists_program_list");
        EXPECT_EQ(d.m_strAppliedListName, sjis("プログラム一覧"));
        // The same list again: its options are not loaded anew.
        Info().ProgramScope = 0;
        // m_strAppliedListName already names this list, and that is what keeps the refresh from
        // loading its option over the user's zero.
        d.RefreshDocumentTree(2, 1);
        EXPECT_EQ(Info().ProgramScope, 0);
        // The item is looked up after the refresh, so the chosen item must be one that is in the
        // tree now, not one from before it was filled again.
        EXPECT_EQ(d.m_pChosenItem, Item(d, {"プログラム関連", "プログラム一覧"}));
    });
}

// The form list is offered with GUI-COBOL projects among the targets;
// chosen, it takes its own option from the system: the common procedures
// of the builder (bit value 2 of its output value).
TEST_P(GatherTest, TheFormListOfGuiProjectsTakesItsOwnOption) {
    // The constructor has registered the system already, so this change needs the second
    // registration below to reach the window.
    sys.GetDataMap()->GetDocument(sjis("フォーム一覧"))->GetEachOutOp()->SetOutput(2);
    RegisterSystem("PAY");
    Run([&](CQVHOMEDlg& d) {
        ChooseKind(d, "一覧表");
        for (int g = 0; g < d.GetRootItem()->childCount(); ++g)
            EXPECT_NE(d.GetRootItem()->child(g)->text(0), QString::fromUtf8("フォーム関連"))
                << "no GUI-COBOL project among the targets";
        // The target kind is set directly; the refresh that follows is needed before the form
        // group is offered and can be ticked.
        d.m_nTargetKind = 3;
        d.RefreshDocumentTree(2, 1);
        Do(d, Item(d, {"フォーム関連", "フォーム一覧"}), Press::checkBox);
        d.RefreshDocumentTree(2, 1);
        EXPECT_EQ(d.m_strAppliedListName, sjis("フォーム一覧"));
        // The holder takes the bit as a flag: output value 2 gives 1 here, not 2.
        EXPECT_EQ(Info().HVNZENTCommonProc, 1);
    });
}

TEST_P(GatherTest, InvestigationDocumentsAndTheirSpecialNumbers) {
    Run([&](CQVHOMEDlg& d) {
        ChooseKind(d, "調査用資料");
        ExpectGolden("investigation_first");
        Do(d, Item(d, {"調査用資料[プログラム]関連", "データ項目対プログラム"}), Press::checkBox);
        // Ticking alone does not gather: the refresh puts the special numbers of the ticked
        // document into the holder.
        d.RefreshDocumentTree(3, 1);
        ExpectGolden("investigation_data_items");
        EXPECT_EQ(d.m_strChosenDocument, sjis("データ項目対プログラム"));
    });
    // Class documents of a system with classes.
    sys.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage()->SetOcobolFlag(1);
    // The class group is offered only once the system has the object-oriented COBOL flag, so the
    // system is registered again before the next windows.
    RegisterSystem("PAY");
    // The first number is the expected DestinationPathForm, the second the expected LineNumber.
    const std::pair<const char*, std::array<int, 2>> cases[] = {
        {"クラス対クラス", {3, 3}},  // no subject file names, no line numbers
        {"データ項目対クラス・メソッド", {1, 1}},
    };
    // Each case has its own Run, so its document is the only one ticked when the settings are
    // gathered.
    for (const auto& [name, expected] : cases) {
        Run([&](CQVHOMEDlg& d) {
            ChooseKind(d, "調査用資料");
            Do(d, Item(d, {"調査用資料[クラス]関連", name}), Press::checkBox);
            EXPECT_EQ(Gather(d), 1);
            EXPECT_EQ(Info().DestinationPathForm, expected[0]) << name;
            EXPECT_EQ(Info().LineNumber, expected[1]) << name;
            // Both name forms differ between the cases: class against class gives 1 for the source
            // and 3 for the destination, the data item document 3 and 1.
            EXPECT_EQ(Info().SourcePathForm, std::string(name) == "クラス対クラス" ? 1 : 3) << name;
            EXPECT_EQ(Info().SubjectSub, 3);
        });
    }
}

TEST_P(GatherTest, CommentsAndTheDictionaryOnlyWhereTheyCanBeUsed) {
    // A profile grammar outside the template folders, no header/footer
    // grammar, a dictionary that is gone, on a Linux system.
    CQVHOMEApp::WriteProfileString("AppliedCommentRuleFile", system.file("elsewhere.ini"));
    // The file exists, so its place outside the template folder is the reason for the refusal, not
    // its absence.
    qvtest::WriteFile(system.file("elsewhere.ini"), "[rule]\n");
    CQVHOMEApp::WriteProfileString("AppliedItemDictionaryFile", system.file("dic/gone.qdc"));
    sys.GetSysOption()->GetSysOpCommentOpt()->SetRuleFiles(system.file("template/body.ini").c_str(), "");
    RegisterSystem("PAY");
    Run([&](CQVHOMEDlg& d) {
        ExpectGolden("windows_unusable");
        EXPECT_EQ(d.IsCommentRuleUsable(nullptr), 0);
        EXPECT_EQ(d.IsItemDictionaryUsable(nullptr), 0);
        // The profile's own grammar and dictionary, in their folders.
        CQVHOMEApp::WriteProfileString("AppliedCommentRuleFile", system.file("template/hf.ini"));
        CQVHOMEApp::WriteProfileString("AppliedItemDictionaryFile", system.file("dic/items.qdc"));
        // The profile changed while the window was open and nothing was gathered since, so these
        // checks must read it when they are called.
        EXPECT_EQ(d.IsCommentRuleUsable(nullptr), 1);
        EXPECT_EQ(d.IsItemDictionaryUsable(nullptr), 1);
        d.RefreshDocumentTree(1, 0);
        // The profile's grammar goes before the system's own, which is still template/body.ini.
        EXPECT_EQ(Info().BodyRuleFile, system.file("template/hf.ini"));
        EXPECT_EQ(Info().OutputComment, 1);
        EXPECT_EQ(Info().OutputJapanese, 2);
        // A dictionary that goes is switched off even by a keeping gathering.
        fs::remove(system.file("dic/items.qdc"));
        d.RefreshDocumentTree(1, 1);
        EXPECT_EQ(Info().OutputJapanese, 0);
        EXPECT_EQ(Info().AppliedItemDictionary, "");
        // GUI-COBOL projects alone: neither.
        d.m_nTargetKind = 2;
        // The profile still names a grammar that was accepted above; the target kind alone
        // switches the comments off.
        d.RefreshDocumentTree(1, 1);
        EXPECT_EQ(Info().OutputComment, 0);
        EXPECT_EQ(Info().LanguageMask, 4);
        EXPECT_EQ(d.IsCommentRuleUsable(nullptr), 0);
        EXPECT_EQ(d.IsItemDictionaryUsable(nullptr), 0);
    });
    // A Linux system: the dictionary of its structure, never comments.
    sys.SetPlatForm(2);
    RegisterSystem("PAY");
    // With both profile entries empty, the dictionary can come only from the system's structure,
    // set in the constructor.
    CQVHOMEApp::WriteProfileString("AppliedCommentRuleFile", "");
    CQVHOMEApp::WriteProfileString("AppliedItemDictionaryFile", "");
    // Written again, because the window before removed it.
    qvtest::WriteFile(system.file("dic/items.qdc"), "dictionary");
    Run([&](CQVHOMEDlg& d) {
        ExpectGolden("linux_first");
        EXPECT_EQ(d.IsCommentRuleUsable(nullptr), 0) << "never on a Linux system";
    });
}

TEST_P(GatherTest, AFileInUseOrMissingLeavesTheRootAlone) {
    Run([&](CQVHOMEDlg& d) {
        // Something is ticked first, so that there is a tree and an output list to be emptied by
        // the failure.
        Do(d, Item(d, {"ファイル関連", "ファイルレイアウト"}), Press::checkBox);
        CQVXSmfAccess other;
        // This second access holds the file for writing, so the refresh cannot open it.
        ASSERT_EQ(other.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
        dialogs.Clear();
        d.RefreshDocumentTree(1, 1);
        EXPECT_EQ(Shown(), Messages({"MS_COM_0109"}));
        EXPECT_EQ(d.GetRootItem()->childCount(), 0);
        EXPECT_TRUE(Info().DocumentCategories.empty());
        EXPECT_TRUE(Info().OutputCategories.empty());
        EXPECT_EQ(Info().SmfAccess, nullptr);
        EXPECT_EQ(Info().SysManage, nullptr);
        // The file has to be free again before it is read and rewritten below.
        other.CloseSmf();

        // A system whose documents fit nothing.
        CQVXSysManage bare = ReadSmf(SmfPath());
        bare.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage()->SetCobolFlag(0);
        WriteSmf(SmfPath(), bare);
        dialogs.Clear();
        // This failure comes after the file was opened, unlike the others, so the gathering itself
        // has to close it and clear the pointer.
        EXPECT_EQ(d.GatherOutputSettings(), 0);
        EXPECT_EQ(Shown(), Messages({"MS_WRK_ERR_0202"}));
        EXPECT_EQ(Info().SysManage, nullptr) << "no pointer outlives the closed file";

        fs::remove(SmfPath());
        dialogs.Clear();
        // A missing file gives another message than a file in use: MS_COM_ERR_0202 instead of
        // MS_COM_0109.
        EXPECT_EQ(d.GatherOutputSettings(), 0);
        EXPECT_EQ(Shown(), Messages({"MS_COM_ERR_0202"}));
        EXPECT_EQ(Info().SmfAccess, nullptr);
        EXPECT_EQ(Info().SysManage, nullptr);
    });
}

TEST_P(GatherTest, ASuccessfulGatheringHoldsTheSystemUntilReleased) {
    Run([&](CQVHOMEDlg& d) {
        // Called directly instead of through Gather, which would release the system at once.
        ASSERT_EQ(d.GatherOutputSettings(), 1);
        ASSERT_NE(Info().SmfAccess, nullptr);
        EXPECT_NE(Info().SysManage, nullptr);
        EXPECT_EQ(Info().SystemFolder, fs::path(SmfPath()).parent_path().string());
        EXPECT_EQ(Info().CurrentFolder, system.file("work"));
        CQVXSmfAccess other;
        // The file stays locked for as long as the holder keeps it; after ReleaseSystem the same
        // call must succeed. A caller that forgets the release blocks the next opening of the
        // system for writing.
        EXPECT_NE(other.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 1), 0) << "locked";
        Info().ReleaseSystem();
        EXPECT_EQ(Info().SysManage, nullptr);
        EXPECT_EQ(other.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
        other.CloseSmf();
    });
}

HOME_TEST_ON_STARTING_SYSTEMS(GatherTest);

}  // namespace
}  // namespace hometest
