// The frame's option commands on the open system: each sheet loads the
// system, stores it back on OK only, and the system file shows the stored
// values once the program has ended.
#include <QApplication>
#include <QLineEdit>
#include <functional>

#include "apps/home/settings/CQVXComOptSheet.h"
#include "apps/home/settings/CQVXSysOptSheet.h"
#include "apps/listctrl/CListCtrlEx.h"
#include "apps/sysadmin/app/QVSysAdminResource.h"
#include "apps/sysadmin/app/tests/sysadmin_fixture.h"
#include "platform/fs/path.h"
#include "platform/ui/command_id.h"
#include "platform/ui/property_sheet.h"
#include "sysstore/CQVXDataLink.h"
#include "sysstore/CQVXDataMap.h"
#include "sysstore/CQVXDatabase.h"
#include "sysstore/CQVXDocKeyword.h"
#include "sysstore/CQVXDocument.h"
#include "sysstore/CQVXIdentiferOutOp.h"
#include "sysstore/CQVXOutOpCommon.h"
#include "sysstore/CQVXOutOpDesign.h"
#include "sysstore/CQVXOutOpDesignCommon.h"
#include "sysstore/CQVXOutOpLanguage.h"
#include "sysstore/CQVXOutOpList.h"
#include "sysstore/CQVXOutOpListCommon.h"
#include "sysstore/CQVXOutOpOfficeType.h"
#include "sysstore/CQVXOutputOption.h"
#include "sysstore/CQVXSysOpSourceExt.h"
#include "sysstore/QVXStandardDataMap.h"

namespace sysadmintest {
namespace {

using platform::ui::PropertySheet;
using platform::ui::TriggerCommand;

// Makes the page holding the control the active one; false when none has it.
bool ActivatePageWith(PropertySheet& sheet, int id) {
    // Pages are activated before the lookup, from index 0 upwards, so the first page holding the
    // id wins. When none holds it, the last page stays active.
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        sheet.SetActivePage(i);
        if (platform::ui::FindControl(sheet.GetActivePage(), id)) return true;
    }
    return false;
}
// A failed ASSERT here returns from this helper alone; the script that called it goes on with its
// next step.
void Type(PropertySheet& sheet, int id, const std::string& text) {
    ASSERT_TRUE(ActivatePageWith(sheet, id)) << id;
    auto* edit = dynamic_cast<QLineEdit*>(platform::ui::FindControl(sheet.GetActivePage(), id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(platform::ui::ToQString(text));
}
// Searches the pages again on each call, so a script can click controls of different pages in any
// order without choosing the page itself.
void Click(PropertySheet& sheet, int id) {
    ASSERT_TRUE(ActivatePageWith(sheet, id)) << id;
    EXPECT_TRUE(platform::ui::ClickControl(sheet.GetActivePage(), id)) << id;
}
std::vector<std::string> Titles(const PropertySheet& sheet) {
    std::vector<std::string> titles;
    for (int i = 0; i < sheet.GetPageCount(); ++i) titles.push_back(sheet.GetPage(i)->GetTitle());
    return titles;
}
std::vector<int> Templates(const PropertySheet& sheet) {
    std::vector<int> ids;
    for (int i = 0; i < sheet.GetPageCount(); ++i) ids.push_back(sheet.GetPage(i)->GetTemplateId());
    return ids;
}
// Puts the expected texts through sjis(), so that they compare equal to the strings taken from
// pages and documents.
std::vector<std::string> Sjis(std::initializer_list<const char*> texts) {
    std::vector<std::string> out;
    for (const char* t : texts) out.push_back(sjis(t));
    return out;
}
// Takes the first document whose original name matches, or gives null when there is none. The
// tests use the result without a check, so the name has to be one the fixture's standard documents
// contain.
CQVXEachOutOp* EachOf(CQVXSysManage& system, const char* name) {
    std::vector<CQVXDocument*> docs;
    system.GetDataMap()->GetOriginalNameDocument(sjis(name), &docs);
    return docs.empty() ? nullptr : docs.front()->GetEachOutOp();
}
CQVXOutOpCommon* Common(CQVXSysManage& system) {
    return system.GetOutOption()->GetOutOpCommon();
}

// Each test goes the same way: sys is prepared and registered, Start opens it, Run drives one
// option sheet at a time, and Exit gives back what the file holds afterwards. Comparing the open
// system with Exit's result separates a change made in memory from one that was stored.
class SysAdminOptionsTest : public SysAdminTest {
protected:
    // Fills sys before registering it as PAY. A test that changes sys afterwards has to register
    // or write it again before Start, or the program opens the older state.
    SysAdminOptionsTest() {
        QVXAddStandardDocuments(*sys.GetDataMap());
        CQVXSysOpSourceExt* ext = sys.GetSysOption()->GetSysOpSourceExt();
        ext->SetCobolFileExt("CBL");
        ext->SetClassFileExt("CLS");
        ext->SetMethodFileExt("MTH");
        ext->SetCobolCopyExt("CPY");
        ext->SetFileDefExt("FD");
        ext->SetDisplayDefExt("SCR");
        ext->SetPrintDefExt("PRT UTF32 PRU");
        Common(sys)->GetOutOpLanguage()->SetCobolFlag(1);
        RegisterSystem("PAY");
    }
    // The scripts are kept outside the fixture, so those a failed test left over would otherwise
    // answer the dialogs of the next one.
    ~SysAdminOptionsTest() override { platform::ui::ClearDialogScripts(); }

    // Runs the command: the script acts on its sheet, then OK (when ok) or
    // Cancel is pressed. Message boxes are answered with OK and kept.
    // Dialogs opened by the script take the inner scripts first.
    void Run(int command, std::function<void(PropertySheet&)> script, bool ok = true,
             std::vector<platform::ui::DialogScript> inner = {}) {
        // Scripts are taken in the order they were pushed, one per dialog: the sheet's own, then
        // the inner ones, then the general answers. Anything left from before would be taken by
        // the sheet and shift them all.
        platform::ui::ClearDialogScripts();
        platform::ui::PushDialogScript([script, ok](platform::ui::Dialog& d) {
            auto* sheet = dynamic_cast<PropertySheet*>(&d);
            ASSERT_NE(sheet, nullptr);
            script(*sheet);
            if (ok) sheet->PressButton(platform::ui::PSBTN_OK);
            // Reached with the sheet still open when ok is false or when OK did not close it.
            // Without this Cancel the modal sheet would never return to the test.
            if (sheet->isVisible()) sheet->PressButton(platform::ui::PSBTN_CANCEL);
        });
        for (auto& next : inner) platform::ui::PushDialogScript(std::move(next));
        // General answers for up to sixteen further dialogs. Message boxes have their lines
        // recorded first; other dialogs are just ended with OK. Run never empties shown, so a test
        // that runs several sheets checks the messages of all of them together.
        for (int i = 0; i < 16; ++i)
            platform::ui::PushDialogScript([this](platform::ui::Dialog& d) {
                if (d.GetTemplateId() == CQVXDLGMessageBox::IDD)
                    shown.push_back(LinesOf(platform::ui::FromQString(
                        d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE)->toPlainText())));
                d.EndDialog(platform::ui::IDOK);
            });
        // The sheet runs inside this call, so scripts may capture the test's locals by reference.
        // The answers not used are dropped right after it.
        EXPECT_TRUE(TriggerCommand(&Frame(), command)) << command;
        platform::ui::ClearDialogScripts();
    }
    // Exit: the frame writes the system once as it goes.
    CQVXSysManage Exit() {
        // The order matters: the command ends the frame, Stop and the reset take the application
        // down, and the file is read last, when the stored state is final. With the application
        // gone, a test may call Start again, as the loops below do.
        EXPECT_TRUE(TriggerCommand(&Frame(), ID_APP_EXIT));
        Stop();
        app.reset();
        return ReadSmf(SmfPath());
    }

    // A folder apart from the system's own, used as the value typed into the folder fields.
    qvtest::TempDir work;
    // The messages shown while the sheets ran.
    std::vector<std::string> shown;
};

TEST_F(SysAdminOptionsTest, SystemOptionsAreStoredAndTheCurrentFolderMoves) {
    ASSERT_TRUE(Start());
    // Taken after Start, so the comparison below covers just what the command does.
    const std::string before = qvtest::ReadFile(SmfPath());
    Run(ID_OPTION_SYSTEM, [&](PropertySheet& sheet) {
        // The checks after Exit show which field is which: 538 is the current folder, 549 the work
        // folder and 539 the COBOL extension.
        Type(sheet, 538, work.str());
        Type(sheet, 549, work.str());
        Type(sheet, 539, "CBX");
    });
    EXPECT_EQ(shown, Messages({}));
    EXPECT_EQ(Frame().GetCurrentFolder(), work.str());
    // The frame keeps the folder as typed, while the process reports the resolved path. The
    // expected value is therefore made canonical, or a temporary folder behind a symbolic link
    // would fail.
    EXPECT_EQ(platform::fs::CurrentFolder(), fs::canonical(work.path()).string());
    EXPECT_EQ(qvtest::ReadFile(SmfPath()), before) << "the commands do not write the system";
    CQVXSysManage stored = Exit();
    EXPECT_EQ(stored.GetSysOption()->GetSysOpEnvironment()->GetCurrentFolder(), work.str());
    EXPECT_EQ(stored.GetSysOption()->GetSysOpEnvironment()->GetWorkFolder(), work.str());
    EXPECT_EQ(stored.GetSysOption()->GetSysOpSourceExt()->GetCobolFileExt(), "CBX");
}

TEST_F(SysAdminOptionsTest, AnEmptyCurrentFolderMovesToTheSystemFolder) {
    // The fixture's constructor has already registered sys without this folder, hence the second
    // registration.
    sys.GetSysOption()->GetSysOpEnvironment()->SetCurrentFolder(work.str());
    RegisterSystem("PAY");
    ASSERT_TRUE(Start());
    ASSERT_EQ(Frame().GetCurrentFolder(), work.str());
    // An empty folder has two results: the frame and the process move to the system folder, but
    // the stored option stays empty rather than taking that folder's path.
    Run(ID_OPTION_SYSTEM, [&](PropertySheet& sheet) { Type(sheet, 538, ""); });
    EXPECT_EQ(Frame().GetCurrentFolder(), system.str());
    EXPECT_EQ(platform::fs::CurrentFolder(), fs::canonical(system.path()).string());
    EXPECT_EQ(Exit().GetSysOption()->GetSysOpEnvironment()->GetCurrentFolder(), "") << "stored empty";
}

TEST_F(SysAdminOptionsTest, CancelLeavesTheSystemAsItWas) {
    ASSERT_TRUE(Start());
    // A copy and not a reference: the sheets work on the open system, and a reference would follow
    // any change they made and hide it.
    const CQVXSysManage loaded = *Frame().GetSysManage();
    const auto cancel = [&](int command, std::function<void(PropertySheet&)> script) {
        Run(command, script, false);
    };
    cancel(ID_OPTION_SYSTEM, [&](PropertySheet& s) {
        Type(s, 549, work.str());
        Type(s, 539, "CBX");
    });
    // The four cancelled sheets run one after another in one session, so a value leaking from any
    // of them would reach the file at Exit.
    cancel(ID_OPTION_COMMON, [&](PropertySheet& s) { Click(s, 654); });
    cancel(ID_OPTION_DESIGN, [&](PropertySheet& s) {
        Click(s, 521);
        Click(s, 548);
    });
    cancel(ID_OPTION_LIST, [&](PropertySheet& s) { Click(s, 523); });
    EXPECT_EQ(shown, Messages({}));
    CQVXSysManage stored = Exit();
    // A second copy without const, because Common and EachOf take a reference they could change.
    CQVXSysManage expected = loaded;
    EXPECT_EQ(stored.GetSysOption()->GetSysOpEnvironment()->GetWorkFolder(),
              expected.GetSysOption()->GetSysOpEnvironment()->GetWorkFolder());
    EXPECT_EQ(stored.GetSysOption()->GetSysOpSourceExt()->GetCobolFileExt(),
              expected.GetSysOption()->GetSysOpSourceExt()->GetCobolFileExt());
    EXPECT_EQ(Common(stored)->GetOutOpOfficeType()->GetOfficeType(),
              Common(expected)->GetOutOpOfficeType()->GetOfficeType());
    EXPECT_EQ(stored.GetOutOption()->GetOutOpDesign()->GetOutOpDesignCommon()->GetTitleFlag(),
              expected.GetOutOption()->GetOutOpDesign()->GetOutOpDesignCommon()->GetTitleFlag());
    EXPECT_EQ(EachOf(stored, "画面項目定義")->GetOutputFlag(),
              EachOf(expected, "画面項目定義")->GetOutputFlag());
    EXPECT_EQ(stored.GetOutOption()->GetOutOpList()->GetOutOpListCommon()->GetTitleFlag(),
              expected.GetOutOption()->GetOutOpList()->GetOutOpListCommon()->GetTitleFlag());
}

TEST_F(SysAdminOptionsTest, CommonDesignAndListOptionsReachTheFile) {
    ASSERT_TRUE(Start());
    CQVXSysManage& open = *Frame().GetSysManage();
    // The clicks switch values over, so the starting ones are read first and the checks expect the
    // opposite. With office 0 the script clicks 654 and expects 1; with office 1 it clicks 653 and
    // expects 0.
    const uint8_t office = Common(open)->GetOutOpOfficeType()->GetOfficeType();
    const uint8_t cover = open.GetOutOption()->GetOutOpDesign()->GetOutOpDesignCommon()->GetTitleFlag();
    const uint32_t items = EachOf(open, "画面項目定義")->GetOutputFlag();
    const uint8_t title = open.GetOutOption()->GetOutOpList()->GetOutOpListCommon()->GetTitleFlag();
    std::string during;
    Run(ID_OPTION_COMMON, [&](PropertySheet& s) {
        // Read inside the script, because the folder while the sheet is open is one of the two
        // things checked; the other is the folder after it has closed.
        during = platform::fs::CurrentFolder();
        Click(s, office ? 653 : 654);
    });
    EXPECT_EQ(during, fs::canonical(platform::fs::TempFolder()).string())
        << "the sheet runs in the temporary folder";
    EXPECT_EQ(platform::fs::CurrentFolder(), fs::canonical(platform::fs::TempFolder()).string())
        << "and the process stays there after it";
    Run(ID_OPTION_DESIGN, [&](PropertySheet& s) {
        // 521 switches the title flag of the common design options, 548 the output flag of the
        // document that EachOf looks up.
        Click(s, 521);
        Click(s, 548);
    });
    Run(ID_OPTION_LIST, [&](PropertySheet& s) { Click(s, 523); });
    EXPECT_EQ(shown, Messages({}));
    CQVXSysManage stored = Exit();
    EXPECT_EQ(Common(stored)->GetOutOpOfficeType()->GetOfficeType(), office ? 0 : 1);
    EXPECT_EQ(stored.GetOutOption()->GetOutOpDesign()->GetOutOpDesignCommon()->GetTitleFlag(), cover ? 0 : 1);
    EXPECT_EQ(EachOf(stored, "画面項目定義")->GetOutputFlag(), items ? 0u : 1u);
    EXPECT_EQ(stored.GetOutOption()->GetOutOpList()->GetOutOpListCommon()->GetTitleFlag(), title ? 0 : 1);
}

// The module page lists the calls resolved through identifiers of the
// module structure documents; a system without such a document shows none
// and keeps its entries as they were.
TEST_F(SysAdminOptionsTest, TheModulePageListsIdentifierCallsOnlyWithAModuleStructureDocument) {
    CQVXIdentiferOutOp call;
    call.SetProgramName("PAYMAIN");
    call.SetIdentName("WK-PROG");
    call.SetSubPrgName("PAYCALC");
    call.SetKeyName("PAYMAIN", "WK-PROG");
    // Added once, before the loop. Both passes therefore start with one entry, and the second
    // differs just in its documents.
    Common(sys)->AddIdentifer(&call);
    for (bool withDocument : {true, false}) {
        SCOPED_TRACE(withDocument);
        if (!withDocument) {
            // The keys are gathered first and the documents deleted in a second loop, because
            // deleting from the map while walking it would invalidate the iteration.
            std::vector<std::string> keys;
            for (auto& [key, doc] : *sys.GetDataMap()->GetAllDocument())
                if (doc->GetDoc() == sjis("モジュール構造図")) keys.push_back(key);
            ASSERT_FALSE(keys.empty());
            for (const std::string& key : keys) sys.GetDataMap()->DelDocument(key);
        }
        // Replaces the file the previous pass or the constructor left, so that Start loads this
        // pass's documents.
        WriteSmf(SmfPath(), sys);
        ASSERT_TRUE(Start());
        std::vector<std::string> rows;
        // Ended with OK, so the page really stores its list. In the second pass that list is
        // empty, and the entry must still be there after Exit.
        Run(ID_OPTION_DESIGN, [&](PropertySheet& s) {
            ASSERT_TRUE(ActivatePageWith(s, 644));
            auto* list = dynamic_cast<CListCtrlEx*>(platform::ui::FindControl(s.GetActivePage(), 644));
            ASSERT_NE(list, nullptr);
            for (int i = 0; i < list->GetItemCount(); ++i)
                rows.push_back(list->GetItemText(i, 0) + " " + list->GetItemText(i, 1) + " " +
                               list->GetItemText(i, 2));
        });
        if (withDocument)
            EXPECT_EQ(rows, std::vector<std::string>{"PAYMAIN WK-PROG PAYCALC"});
        else
            EXPECT_TRUE(rows.empty());
        CQVXSysManage stored = Exit();
        EXPECT_EQ(Common(stored)->GetAllIdentifer()->size(), 1u);
    }
}

TEST_F(SysAdminOptionsTest, TheDocumentSettingsDialogPicksKeywordsWithThisProgramsDialog) {
    ASSERT_TRUE(Start());
    std::vector<int> opened;
    Run(ID_OPTION_COMMON,
        [&](PropertySheet& s) {
            // The list pointer is taken before the clicks, since Click searches the pages anew and
            // chooses the active one itself.
            ASSERT_TRUE(ActivatePageWith(s, 563));
            auto* list = dynamic_cast<CListCtrlEx*>(platform::ui::FindControl(s.GetActivePage(), 563));
            ASSERT_NE(list, nullptr);
            Click(s, 517);
            for (int i = 0; i < list->GetItemCount(); ++i)
                if (list->GetItemText(i, 1) == sjis("プログラム一覧")) {
                    // The old selection is cleared first, so that 545 works on the one row whose
                    // second column matches.
                    list->clearSelection();
                    list->SetItemState(i, CListCtrlEx::LVIS_SELECTED, CListCtrlEx::LVIS_SELECTED);
                }
            Click(s, 545);
        },
        false,
        {[&](platform::ui::Dialog& d) {
             opened.push_back(d.GetTemplateId());
             // This click opens the second dialog while the first is still running. The next
             // script answers it and returns before this one ends its own dialog, so opened
             // becomes 127, then 117.
             platform::ui::ClickControl(&d, 589);
             d.EndDialog(platform::ui::IDCANCEL);
         },
         [&](platform::ui::Dialog& d) {
             opened.push_back(d.GetTemplateId());
             d.EndDialog(platform::ui::IDCANCEL);
         }});
    EXPECT_EQ(opened, (std::vector<int>{127, 117}));
}

TEST_F(SysAdminOptionsTest, TheReducedEditionShowsItsPagesAndKeepsTheLanguageFlags) {
    // Set before Start, so that the program comes up with this product type.
    SeedMachine(4);
    ASSERT_TRUE(Start());
    CQVXOutOpLanguage* language = Common(*Frame().GetSysManage())->GetOutOpLanguage();
    // Changed in the open system after Start, to the reverse of the COBOL flag 1 the fixture set.
    // Each of the three sheets is then ended with OK, and the flags at Exit show whether one of
    // them wrote over these values.
    language->SetCobolFlag(0);
    language->SetOcobolFlag(1);
    // This local system hides the fixture's system folder for the rest of the test.
    std::vector<std::string> system, common;
    std::vector<int> design;
    Run(ID_OPTION_SYSTEM, [&](PropertySheet& s) { system = Titles(s); });
    Run(ID_OPTION_COMMON, [&](PropertySheet& s) { common = Titles(s); });
    Run(ID_OPTION_DESIGN, [&](PropertySheet& s) { design = Templates(s); });
    EXPECT_EQ(system, Sjis({"フォルダ設定", "資産の拡張子", "キーワード"}));
    EXPECT_EQ(common, Sjis({"カスタマイズ", "テンプレート設定", "ドキュメント形式"}));
    EXPECT_EQ(design, (std::vector<int>{104, 109, 110, 111, 112}));
    CQVXSysManage stored = Exit();
    EXPECT_EQ(Common(stored)->GetOutOpLanguage()->GetCobolFlag(), 0);
    EXPECT_EQ(Common(stored)->GetOutOpLanguage()->GetOcobolFlag(), 1);

    // Any other type gets every page, the comment page left out for Linux.
    SeedMachine(0);
    ASSERT_TRUE(Start());
    Run(ID_OPTION_SYSTEM, [&](PropertySheet& s) { system = Titles(s); });
    EXPECT_EQ(system, Sjis({"フォルダ設定", "資産の拡張子", "主プログラム", "共通資産", "キーワード"}));
}

TEST_F(SysAdminOptionsTest, TheMainProgramPageFollowsTheSelectedDatabase) {
    // No database selected: the main programs can be edited.
    ASSERT_TRUE(Start());
    bool enabled = false;
    // True needs both controls enabled. The sheet is always cancelled after the probe, so looking
    // at the page stores nothing.
    const auto probe = [&](PropertySheet& s) {
        ASSERT_TRUE(ActivatePageWith(s, 621));
        enabled = platform::ui::FindControl(s.GetActivePage(), 621)->isEnabled() &&
                  platform::ui::FindControl(s.GetActivePage(), 622)->isEnabled();
    };
    Run(ID_OPTION_SYSTEM, probe, false);
    EXPECT_TRUE(enabled);
    Exit();

    // A selected database made with creation flags 2 keeps them as they are.
    for (uint8_t create : {uint8_t(2), uint8_t(1)}) {
        CQVXDatabase db;
        db.SetDatabase(system.file("PAY.dbm"));
        db.SetCreate(create);
        sys = ReadSmf(SmfPath());
        // The first pass finds no such database and adds it. The second reads it back from the
        // file the first one wrote and changes just its creation flags.
        if (CQVXDatabase* had = sys.GetDb(db.GetDatabase()))
            had->SetCreate(create);
        else
            sys.AddDb(&db);
        sys.SetSelectDb(db.GetDatabase());
        RegisterSystem("PAY");
        ASSERT_TRUE(Start());
        Run(ID_OPTION_SYSTEM, probe, false);
        EXPECT_EQ(enabled, create != 2) << int(create);
        Exit();
    }
}

TEST_F(SysAdminOptionsTest, ADeletedKeywordLeavesTheUsersListsOnly) {
    CQVXDataMap& map = *sys.GetDataMap();
    // Two keywords, so the test can tell the removal of one column from the loss of the whole
    // list.
    for (const char* id : {"APPROVER", "CHECKER"}) {
        CQVXDocKeyword keyword;
        keyword.SetKeywordId(id);
        keyword.SetKeyword(sjis("承認者"));
        keyword.SetGetType(0);
        keyword.SetUser(8);
        map.AddDocKeyword(&keyword);
    }
    CQVXDataLink list;
    list.SetKey(sjis("担当別一覧"));
    list.SetUser(8);
    for (const char* id : {"APPROVER", "CHECKER"}) {
        CQVXDataLink column;
        column.SetKey(id);
        list.AddLow(&column);
    }
    // Hangs the list, with its two columns, below the program list document in the links of
    // document type 2, where columns() looks for it.
    ASSERT_EQ(map.AddDivertDoc(2, sjis("プログラム一覧"), &list), 0);
    RegisterSystem("PAY");
    ASSERT_TRUE(Start());
    // Goes down three levels: the groups of document type 2, the nodes with the list's key, and
    // their children, whose keys are the columns in order.
    const auto columns = [](CQVXSysManage& system) {
        std::vector<std::string> keys;
        for (const auto& group : *system.GetDataMap()->GetDocTypeLink(2)->GetAllLow())
            for (const auto& node : *group->GetAllLow())
                if (node->GetKey() == sjis("担当別一覧"))
                    for (const auto& column : *node->GetAllLow()) keys.push_back(column->GetKey());
        return keys;
    };
    ASSERT_EQ(columns(*Frame().GetSysManage()), (std::vector<std::string>{"APPROVER", "CHECKER"}));
    Run(ID_OPTION_SYSTEM, [&](PropertySheet& s) {
        ASSERT_TRUE(ActivatePageWith(s, 562));
        auto* keywords = dynamic_cast<CListCtrlEx*>(platform::ui::FindControl(s.GetActivePage(), 562));
        ASSERT_NE(keywords, nullptr);
        // Stays -1 when the keyword is not listed, and the assertion below then stops the script
        // before a wrong row is deleted.
        int row = -1;
        for (int i = 0; i < keywords->GetItemCount(); ++i)
            if (keywords->GetItemText(i, 0) == "APPROVER") row = i;
        ASSERT_GE(row, 0);
        keywords->clearSelection();
        keywords->SetItemState(row, CListCtrlEx::LVIS_SELECTED, CListCtrlEx::LVIS_SELECTED);
        // The deletion asks for confirmation. Run's general answer presses OK on that box and
        // records it, which is why MS_ADM_0005 is expected in shown.
        Click(s, 567);
    });
    EXPECT_EQ(shown, Messages({"MS_ADM_0005"}));
    // Checked twice: here in the open system, and after Exit in the stored one.
    EXPECT_EQ(columns(*Frame().GetSysManage()), std::vector<std::string>{"CHECKER"});
    CQVXSysManage stored = Exit();
    EXPECT_EQ(stored.GetDataMap()->GetDocKeyword("APPROVER"), nullptr);
    EXPECT_EQ(columns(stored), std::vector<std::string>{"CHECKER"});
}

}  // namespace
}  // namespace sysadmintest
