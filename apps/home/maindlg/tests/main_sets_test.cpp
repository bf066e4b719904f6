// The main window's document kind list and document sets as a user meets
// them: registering the ticked documents and the settings as a set,
// choosing a set or a category in the kind list, and the choices the window
// refuses.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "apps/home/docsets/CQVXMakeDocSetDlg.h"
#include "apps/home/maindlg/tests/main_window_fixture.h"
#include "apps/home/targets/CQVXSelectResourceDlg.h"

namespace hometest {
namespace {

using Names = std::vector<std::string>;

// Drives the main window's kind list, the set registration dialog and the target selection through
// scripted dialogs, then compares the controls, the output settings from Info and the set files.
// The constructor fills the system folder with sources and target lists. The helpers write set
// files there or pick entries in the window. The tests open the window with Run and do their work
// in its lambda, so set files and system options have to be in place before that call. State
// carries over from step to step inside one Run. A later step starts with dialogs.Clear, so that
// Shown holds that step's messages alone, and queues its answers and handlers after it.
class MainSetsTest : public MainWindowTest {
protected:
    // The target lists are tab-separated lines of file name, folder and time, ended by CR LF.
    // Their order matters: the tests compare m_KnownPaths, m_KnownTimes and m_KnownMarks by
    // position, so PAYMAIN.sai is entry 0, PAYCALC.sai entry 1 and PAYFORM.hlv entry 2.
    MainSetsTest() {
        fs::create_directories(system.path() / "src");
        for (const char* name : {"PAYMAIN.sai", "PAYCALC.sai", "PAYFORM.hlv", "EMPREC.cbl"})
            qvtest::WriteFile(Src() + "/" + name, "x");
        // Known targets of both subjects from an earlier run.
        qvtest::WriteFile(system.file("PAY_P.RMF"), "PAYMAIN.sai\t" + Src() + "\t2026/01/05 10:00:00\r\n" +
                                                        "PAYCALC.sai\t" + Src() +
                                                        "\t9999/99/99 99:99:99\r\n" + "PAYFORM.hlv\t" +
                                                        Src() + "\t9999/99/99 99:99:99\r\n");
        // The copy library list holds one target only, so a change of subject shows at once in the
        // length of m_KnownPaths: three entries for programs, one here.
        qvtest::WriteFile(system.file("PAY_C.RMF"), "EMPREC.cbl\t" + Src() + "\t9999/99/99 99:99:99\r\n");
    }

    std::string Src() const { return (system.path() / "src").string(); }
    // The name goes into the path byte for byte, so a Japanese name has to be passed through sjis
    // first. The name COPYSET gives PAY_COPYSET.DSF in the system folder.
    std::string SetPath(const std::string& name) const { return system.file("PAY_" + name + ".DSF"); }

    // A comment grammar and an item dictionary that the system can use.
    void MakeCommentsAndDictionaryUsable() {
        // The files are made before the options that point to them. RegisterSystem comes last
        // because it has to see the changes to sys; a test that sets further options does so
        // before calling this helper.
        fs::create_directories(system.path() / "template");
        fs::create_directories(system.path() / "dic");
        qvtest::WriteFile(system.file("template/body.ini"), "[rule]\n");
        qvtest::WriteFile(system.file("dic/items.qdc"), "dictionary");
        CQVXSysOpEnvironment* env = sys.GetSysOption()->GetSysOpEnvironment();
        env->SetTemplateFolder(system.file("template"));
        env->SetItemDicFolder(system.file("dic"));
        sys.GetSysOption()->GetSysOpCommentOpt()->SetRuleFiles("", system.file("template/body.ini").c_str());
        sys.GetSysStruct()->SetDicFilename(system.file("dic/items.qdc"));
        RegisterSystem("PAY");
    }

    // Looked up afresh at each call, so the helpers hold no pointer to the control between steps.
    static QComboBox* Kinds(CQVHOMEDlg& d) {
        return d.GetDlgItemAs<QComboBox>(CQVHOMEDlg::IDC_DOCUMENT_KIND);
    }
    // The entries in the order of the list. The three categories come first and the sets after
    // them, and the tests compare the whole sequence.
    static Names KindEntries(CQVHOMEDlg& d) {
        Names out;
        for (int i = 0; i < Kinds(d)->count(); ++i) out.push_back(Kinds(d)->itemText(i).toStdString());
        return out;
    }
    // Picks the entry of the kind list as the user does.
    static void Choose(CQVHOMEDlg& d, const std::string& utf8) {
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex. The
        // signal is therefore emitted by hand after the index has changed; without it a handler
        // bound to activated would not run.
        QComboBox* kinds = Kinds(d);
        const int index = kinds->findText(QString::fromStdString(utf8), Qt::MatchExactly);
        // A fatal assertion leaves this helper only. The calling test goes on with the entry it
        // had, so a misspelt entry shows up as this failure followed by others.
        ASSERT_GE(index, 0) << utf8;
        kinds->setCurrentIndex(index);
        kinds->activated(index);
    }
    // Picks the kind of copy library as the user does.
    static void ChooseCopyKind(CQVHOMEDlg& d, int index) {
        // The index is the position in the list of copy library kinds: 0 stands for COBCOPY, 1 for
        // FORMDEF and 2 for FILEDEF in the set files. As in Choose, activated has to be emitted by
        // hand.
        auto* list = d.GetDlgItemAs<QComboBox>(CQVHOMEDlg::IDC_SUBJECT_KIND);
        list->setCurrentIndex(index);
        list->activated(index);
    }
    // Takes UTF-8. Setting the text replaces what was there, and an empty string clears the
    // folder.
    static void TypeFolder(CQVHOMEDlg& d, const char* folder) {
        d.GetDlgItemAs<QLineEdit>(CQVHOMEDlg::IDC_OUTPUT_FOLDER)->setText(QString::fromUtf8(folder));
    }
    static bool Checked(CQVHOMEDlg& d, int id) { return platform::ui::IsControlChecked(&d, id); }

    // The registration dialog's next run types the name and presses OK.
    void NameNextSet(const std::string& utf8) {
        // The handler runs later, when the dialog opens, so the name is captured by value. The
        // test object is captured as well, to hand back the offered name.
        dialogs.OnDialog(CQVXMakeDocSetDlg::IDD, [this, utf8](platform::ui::Dialog& dialog) {
            // The offered name has to be read before the next statement overwrites the field with
            // the new one.
            m_strOfferedName =
                dialog.GetDlgItemAs<QLineEdit>(CQVXMakeDocSetDlg::IDC_EDIT_NAME)->text().toStdString();
            dialog.GetDlgItemAs<QLineEdit>(CQVXMakeDocSetDlg::IDC_EDIT_NAME)
                ->setText(QString::fromStdString(utf8));
            platform::ui::ClickControl(&dialog, platform::ui::IDOK);
        });
    }

    // The file matched with the golden text (UTF-8, one line per line),
    // which the file holds in CP932 with CR LF.
    void ExpectGoldenSet(const std::string& path, const std::string& golden) {
        // The golden text is kept in UTF-8 with bare LF so that it can be read and compared as
        // plain text; the two conversions below bring both sides to UTF-8 with CR LF.
        const std::string file = std::string(QVHOME_MAINDLG_GOLDEN_DIR) + "/" + golden + ".txt";
        const std::string text = qvtest::ReadFile(path);
        // With this variable set to any value, even an empty one, the golden file is rewritten
        // from the current output and nothing is compared. Such a run proves nothing about the set
        // file.
        if (std::getenv("QVHOME_UPDATE_GOLDEN")) {
            std::ofstream(file, std::ios::binary) << LinesOf(platform::text::ToUtf8(text));
            return;
        }
        // Binary mode keeps the line ends as they are on every platform. A golden file that cannot
        // be opened reads as empty text, so the comparison fails for a set file with content.
        std::ifstream in(file, std::ios::binary);
        std::stringstream expected;
        expected << in.rdbuf();
        std::string crlf;
        // Turns LF into CR LF character by character. The golden file must not hold CR LF itself,
        // or the expected text would have two CRs in a row.
        for (char c : expected.str()) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        EXPECT_EQ(platform::text::ToUtf8(text), crlf) << golden;
    }

    // A set file as a user's earlier registration left it.
    void WriteSet(const std::string& name, const char* subject, const Names& documents,
                  const Names& settings) {
        // The layout is the subject letter, a line with an asterisk, the document lines, another
        // asterisk and the setting lines. A set PROG of one document thus starts with P, *,
        // 210010:モジュール定義 and *.
        std::string text = std::string(subject) + "\r\n*\r\n";
        for (const std::string& line : documents) text += line + "\r\n";
        text += "*\r\n";
        for (const std::string& line : settings) text += line + "\r\n";
        qvtest::WriteFile(SetPath(name), platform::text::FromUtf8(text));
    }

    // The fourteen setting lines, all off but for the given values.
    static Names Settings(const std::map<std::string, std::string>& given) {
        // An array rather than a map, because the lines have to come out in this order while a map
        // would sort them by key.
        const std::pair<const char*, const char*> base[] = {
            {"主体選択", "プログラム主体:PROGRAM"},
            {"主体選択サブ", "プログラム定義ファイル:PROGRAMDEF"},
            {"表紙出力", "しない:OFF"},
            {"タイトル網がけ", "しない:OFF"},
            {"行網がけ", "しない:OFF"},
            {"罫線出力", "しない:OFF"},
            {"フルパス出力", "しない:OFF"},
            {"登録集出力指定", "原文名／原文名定数:SOURCE"},
            {"コメント出力", "しない:OFF"},
            {"日本語出力", "しない:OFF"},
            {"納品形式", "しない:OFF"},
            {"資産選択", "しない:OFF"},
            {"出力形式", "Word形式:WORD"},
            {"出力先フォルダ", ""},
        };
        Names lines;
        // A given value replaces the base value even when it is empty: {"表紙出力", ""} yields the
        // line "表紙出力=". A key that is not in the base list is dropped without a word, so keys must
        // be spelt exactly as above. The result has fourteen lines in any case.
        for (const auto& [key, value] : base) {
            const auto other = given.find(key);
            lines.push_back(std::string(key) + "=" + (other != given.end() ? other->second : value));
        }
        return lines;
    }

    // The targets chosen in the selection dialog by their file names.
    void ChooseTargets(CQVHOMEDlg& d, const Names& fileNames) {
        // The handler outlives this call's arguments, so the names are captured by value. The cast
        // relies on the handler being bound to this dialog's own template number.
        dialogs.OnDialog(CQVXSelectResourceDlg::IDD, [fileNames](platform::ui::Dialog& dialog) {
            auto& s = static_cast<CQVXSelectResourceDlg&>(dialog);
            // Clears the ticks of an earlier choice first, so that the given names are the whole
            // choice and not an addition to it. A name that matches no row ticks nothing and
            // raises no failure here.
            s.OnClearAll();
            for (int row = 0; row < s.GetRowCount(); ++row)
                for (const std::string& name : fileNames)
                    if (s.GetItemText(row, CQVXSelectResourceDlg::colFileName) == name)
                        s.GetList()->topLevelItem(row)->setCheckState(CQVXSelectResourceDlg::colCheck,
                                                                      Qt::Checked);
            s.OnOK();
        });
        // The handler above has to be in place before the click, since the click is what opens the
        // dialog.
        platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_SELECT_TARGETS);
    }

    // The name the registration dialog opened with (UTF-8).
    std::string m_strOfferedName;
};

// Registers one set for programs, replaces it, then registers a second one for copy libraries, all
// in one window. The golden files fix the exact contents of both sets, and the checks between them
// show how the window switches between a set in use and a category.
TEST_P(MainSetsTest, RegisteringWritesTheTickedDocumentsAndTheSettingsBesideTheSystem) {
    // Programs and classes, the newer Word format, shaded titles and full
    // paths in the design options.
    sys.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage()->SetOcobolFlag(1);
    sys.GetOutOption()->GetOutOpCommon()->GetOutOpOfficeType()->SetOfficeType(1);
    CQVXOutOpDesignCommon* design = sys.GetOutOption()->GetOutOpDesign()->GetOutOpDesignCommon();
    design->SetDecorateFlag(1);
    design->GetOutOpName()->SetFullPathFlag(1);
    design->GetOutOpName()->SetCopyNameFlag(0);
    // Called after the options above, because it ends by registering the system with them.
    MakeCommentsAndDictionaryUsable();
    Run([&](CQVHOMEDlg& d) {
        TypeFolder(d, "/out/pay");
        Do(d, Item(d, {"プログラム関連", "モジュール構造図"}), Press::checkBox);
        Do(d, Item(d, {"プログラム関連", "モジュール定義"}), Press::checkBox);
        Do(d, Item(d, {"ファイル関連", "ファイルレイアウト"}), Press::label);
        NameNextSet("月次");
        ASSERT_TRUE(platform::ui::TriggerCommand(&d, CQVHOMEDlg::ID_REGISTER_DOCUMENT_SET));
        EXPECT_EQ(m_strOfferedName, "") << "no set was in use";
        // The set name is typed as UTF-8 in the dialog but ends up as CP932 in the file name,
        // hence sjis for the path and plain text for the offered name.
        ExpectGoldenSet(SetPath(sjis("月次")), "set_program");
        EXPECT_EQ(Shown(), Messages({}));
        // The new set is the chosen entry, and stays in use.
        EXPECT_EQ(KindEntries(d), (Names{"設計書", "一覧表", "調査用資料", "月次"}));
        EXPECT_EQ(Kinds(d)->currentText(), QString::fromUtf8("月次"));
        EXPECT_EQ(d.GetKindToolTip(), QString::fromUtf8("月次"));
        EXPECT_EQ(d.m_strDocumentSetName, sjis("月次"));
        // While a set is in use, the set decides the subject and the delivery format, so their
        // controls are locked. Registering stays possible, which the next step depends on.
        for (int id :
             {CQVHOMEDlg::IDC_SUBJECT_PROGRAM, CQVHOMEDlg::IDC_SUBJECT_COPY, CQVHOMEDlg::IDC_SUBJECT_KIND,
              CQVHOMEDlg::IDC_SUBJECT_KIND_LABEL, CQVHOMEDlg::IDC_DELIVERY})
            EXPECT_FALSE(Enabled(d, id)) << id;
        EXPECT_TRUE(platform::ui::IsCommandEnabled(&d, CQVHOMEDlg::ID_REGISTER_DOCUMENT_SET));

        // Registering again offers the name in use and asks before replacing.
        Do(d, Item(d, {"プログラム関連", "モジュール定義"}), Press::checkBox);
        // The message list is cleared before the answer is queued. IDYES is for the question
        // whether to replace the existing set, MS_TOP_INF_0440.
        dialogs.Clear();
        dialogs.Answer(platform::ui::IDYES);
        NameNextSet("月次");
        ASSERT_TRUE(platform::ui::TriggerCommand(&d, CQVHOMEDlg::ID_REGISTER_DOCUMENT_SET));
        EXPECT_EQ(m_strOfferedName, "月次");
        EXPECT_EQ(Shown(), Messages({"MS_TOP_INF_0440"}));
        const std::string text = platform::text::ToUtf8(qvtest::ReadFile(SetPath(sjis("月次"))));
        EXPECT_EQ(text.find("210010:"), std::string::npos) << "the unticked document has gone";
        EXPECT_NE(text.find("210040:"), std::string::npos);

        // Copy libraries of screen and form definitions as a second set.
        Choose(d, "設計書");
        EXPECT_TRUE(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_COPY));
        // The radio button can be clicked only now: it was locked by the set and came free when
        // the category was chosen.
        ASSERT_TRUE(platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_SUBJECT_COPY));
        ChooseCopyKind(d, 1);
        // Empties the folder left from the first set, so that the second golden file is about a
        // set without an output folder.
        TypeFolder(d, "");
        Do(d, Item(d, {"登録集関連", "データ領域定義"}), Press::checkBox);
        Do(d, Item(d, {"画面関連", "画面レイアウト"}), Press::checkBox);
        dialogs.Clear();
        NameNextSet("画面");
        ASSERT_TRUE(platform::ui::TriggerCommand(&d, CQVHOMEDlg::ID_REGISTER_DOCUMENT_SET));
        EXPECT_EQ(m_strOfferedName, "") << "choosing a category ended the use of the set";
        EXPECT_EQ(Shown(), Messages({}));
        ExpectGoldenSet(SetPath(sjis("画面")), "set_copy");
        EXPECT_EQ(Kinds(d)->currentText(), QString::fromUtf8("画面"));
        // Three categories and the two sets, 月次 and 画面.
        EXPECT_EQ(Kinds(d)->count(), 5);
    });
}

// Beside the system PAY lies a system PAY_B: a set of PAY named B_... would
// lie in a file that counts as PAY_B's, so the kind list of PAY would never
// show it. The registration refuses the name and says why; another name is
// registered and listed.
TEST_P(MainSetsTest, ASetNameThatTheNeighbouringSystemWouldTakeIsRefused) {
    {
        CQVXRegAccess reg;
        CQVXSystemList* list = reg.ReadSystemList();
        ASSERT_NE(list, nullptr);
        CQVXEntrySystem other;
        other.SetSystemId("PAY_B");
        other.SetFolder(system.str());
        other.SetPlatForm(0);
        list->AddEntrySystem(&other);
        ASSERT_EQ(reg.WriteSystemList(list), 0);
    }
    Run([&](CQVHOMEDlg& d) {
        Do(d, Item(d, {"プログラム関連", "モジュール定義"}), Press::checkBox);
        dialogs.Answer(platform::ui::IDOK);      // the message
        dialogs.Answer(platform::ui::IDCANCEL);  // the dialog, left open by the refusal
        // The lower-case b is deliberate. PAY_b_Monthly.DSF begins like the files of PAY_B except
        // for the case, and the refusal must not depend on it. The message quotes the prefix as
        // typed, b_, and the system as registered, PAY_B.
        NameNextSet("b_Monthly");
        ASSERT_TRUE(platform::ui::TriggerCommand(&d, CQVHOMEDlg::ID_REGISTER_DOCUMENT_SET));
        ASSERT_EQ(Shown().size(), 1u);
        const std::string said = platform::text::ToUtf8(Shown()[0]);
        EXPECT_NE(said.find("「b_」で始まると、システム「PAY_B」のドキュメントセット"), std::string::npos)
            << said;
        // A refusal must leave neither a file nor an entry in the kind list.
        EXPECT_FALSE(fs::exists(SetPath("b_Monthly")));
        EXPECT_EQ(KindEntries(d), (Names{"設計書", "一覧表", "調査用資料"}));

        dialogs.Clear();
        // The same letters at the end of the name are harmless: PAY_Monthly_B.DSF does not begin
        // with PAY_B_.
        NameNextSet("Monthly_B");
        ASSERT_TRUE(platform::ui::TriggerCommand(&d, CQVHOMEDlg::ID_REGISTER_DOCUMENT_SET));
        EXPECT_EQ(Shown(), Messages({}));
        EXPECT_TRUE(fs::exists(SetPath("Monthly_B")));
        EXPECT_EQ(KindEntries(d), (Names{"設計書", "一覧表", "調査用資料", "Monthly_B"}));
    });
}

// Round trip of a set: register it, change everything it covers, choose it again and register it
// once more. The last step compares the two files, so a setting that is lost or altered on the way
// shows up even if no check names it.
TEST_P(MainSetsTest, ARegisteredSetComesBackWholeWhenChosen) {
    sys.GetOutOption()->GetOutOpCommon()->GetOutOpOfficeType()->SetOfficeType(1);
    sys.GetOutOption()->GetOutOpDesign()->GetOutOpDesignCommon()->SetDecorateFlag(1);
    MakeCommentsAndDictionaryUsable();
    Run([&](CQVHOMEDlg& d) {
        ASSERT_TRUE(platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_SUBJECT_COPY));
        ChooseCopyKind(d, 2);
        TypeFolder(d, "/out/c");
        Do(d, Item(d, {"登録集関連", "データレイアウト"}), Press::checkBox);
        NameNextSet("COPYSET");
        ASSERT_TRUE(platform::ui::TriggerCommand(&d, CQVHOMEDlg::ID_REGISTER_DOCUMENT_SET));
        // Kept for the comparison at the end. An empty result would make that comparison
        // meaningless, so the test stops here in that case.
        const std::string registered = qvtest::ReadFile(SetPath("COPYSET"));
        ASSERT_FALSE(registered.empty());

        // Other choices meanwhile: programs, a target, another folder and
        // document.
        Choose(d, "設計書");
        ASSERT_TRUE(platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_SUBJECT_PROGRAM));
        // The chosen program is needed for the message below: going back to the copy library set
        // drops this choice, and MS_TOP_INF_0170 is shown for it.
        ChooseTargets(d, {"PAYMAIN.sai"});
        TypeFolder(d, "/out/other");
        Do(d, Item(d, {"画面関連", "画面項目定義"}), Press::checkBox);

        dialogs.Clear();
        Choose(d, "COPYSET");
        EXPECT_EQ(Shown(), Messages({"MS_TOP_INF_0170"}));
        EXPECT_EQ(d.m_nSubject, 2);
        EXPECT_TRUE(Checked(d, CQVHOMEDlg::IDC_SUBJECT_COPY));
        EXPECT_EQ(d.GetDlgItemAs<QComboBox>(CQVHOMEDlg::IDC_SUBJECT_KIND)->currentIndex(), 2);
        // The targets are now those of the copy library list, with the mark "0" for not chosen,
        // and the count reads 未選択.
        EXPECT_EQ(d.m_KnownPaths, (Names{Src() + "/EMPREC.cbl"}));
        EXPECT_EQ(d.m_KnownMarks, (Names{"0"}));
        EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_TARGET_COUNT), QString::fromUtf8("未選択"));
        EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_OUTPUT_FOLDER), "/out/c");
        // Ticks lists the root and the groups as well as the documents. 画面項目定義, ticked in between,
        // must be gone, so the set replaces the ticks and does not add to them.
        EXPECT_EQ(Ticks(d), (Names{"root", "登録集関連", "登録集関連/データレイアウト"}));

        // Registered again unchanged, it is the same file.
        dialogs.Clear();
        dialogs.Answer(platform::ui::IDYES);
        NameNextSet("COPYSET");
        ASSERT_TRUE(platform::ui::TriggerCommand(&d, CQVHOMEDlg::ID_REGISTER_DOCUMENT_SET));
        EXPECT_EQ(Shown(), Messages({"MS_TOP_INF_0440"}));
        EXPECT_EQ(platform::text::ToUtf8(qvtest::ReadFile(SetPath("COPYSET"))),
                  platform::text::ToUtf8(registered));
    });
}

// The refusal comes before the registration dialog: its template number must not be among the
// dialogs shown. The kind list keeps its three categories and the subject stays free, so no set
// has come into use.
TEST_P(MainSetsTest, WithoutATickedDocumentNoSetIsRegistered) {
    Run([&](CQVHOMEDlg& d) {
        ASSERT_TRUE(platform::ui::TriggerCommand(&d, CQVHOMEDlg::ID_REGISTER_DOCUMENT_SET));
        EXPECT_EQ(Shown(), Messages({"MS_TOP_WAR_0130"}));
        EXPECT_EQ(std::count(dialogs.templates().begin(), dialogs.templates().end(), CQVXMakeDocSetDlg::IDD),
                  0);
        EXPECT_EQ(Kinds(d)->count(), 3);
        EXPECT_TRUE(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_COPY));
    });
    // Looks at every file in the system folder rather than at one path, since no name was typed
    // that could be checked for.
    for (const auto& entry : fs::directory_iterator(system.path()))
        EXPECT_NE(entry.path().extension(), ".DSF") << entry.path();
}

// One row per set file, covering all switches off, all on, an unknown Word code and the three
// kinds of copy library. Each set is chosen in the same window, and both the controls and the
// output settings are compared with the row.
TEST_P(MainSetsTest, ChoosingASetRestoresItsSubjectAndSettings) {
    // A system of the older Office formats: Word documents are format 2.
    sys.GetOutOption()->GetOutOpCommon()->GetOutOpOfficeType()->SetOfficeType(0);
    // The ALLON set asks for comments and Japanese names. Without a usable grammar and dictionary
    // the window would warn and turn them off, and the check for no messages would fail.
    MakeCommentsAndDictionaryUsable();
    // The initialisers below are positional, so a new field has to be added at the same place in
    // every row. Values to know: kind is 4 for the delivery format and 1 otherwise, package is 1
    // with it and 2 without, format is 4 for HTML and 2 for Word, and japanese is 2 for on and 1
    // for off. allResources runs against its setting line: する gives 0 and しない gives 1.
    struct Case {
        const char* name;
        const char* subject;
        std::map<std::string, std::string> settings;
        int windowSubject;
        int kind;
        bool delivery, html, htmlEnabled;
        // The index in the list of copy library kinds, or -1 for a program set, where the list is
        // not compared.
        int copyKind;
        // subjectSub follows the code after the colon: PROGRAMDEF gives 1, PROGRAMDEF/CLASSDEF 3,
        // COBCOPY 4, FILEDEF 8 and FORMDEF 48.
        uint8_t selectSubject, subjectSub;
        int cover, titleShadow, lineShadow, drawFrame, fullPath, copyName, comment;
        uint8_t japanese, format, package;
        int allResources;
        const char* folder;
    };
    const Case cases[] = {
        {"ALLOFF", "P", {}, 1, 1, false, false, false, -1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 2, 1, ""},
        {"ALLON",
         "P",
         {{"主体選択サブ", "プログラム定義ファイル/クラス定義ファイル:PROGRAMDEF/CLASSDEF"},
          {"表紙出力", "する:ON"},
          {"タイトル網がけ", "する:ON"},
          {"行網がけ", "する:ON"},
          {"罫線出力", "する:ON"},
          {"フルパス出力", "する:ON"},
          {"登録集出力指定", "ファイル名:FILENAME"},
          {"コメント出力", "する:ON"},
          {"日本語出力", "する:ON"},
          {"納品形式", "する:ON"},
          {"資産選択", "する:ON"},
          {"出力形式", "HTML形式:HTML"},
          {"出力先フォルダ", "/out/年次"}},
         1,
         4,
         true,
         true,
         true,
         -1,
         1,
         3,
         1,
         1,
         1,
         1,
         1,
         2,
         1,
         2,
         4,
         1,
         0,
         "/out/年次"},
        // Only the code HTML selects HTML.
        {"WORD07", "P",  {{"納品形式", "する:ON"}, {"出力形式", "Word形式:WORD07"}},
         1,        4,    true,
         false,    true, -1,
         1,        1,    0,
         0,        0,    0,
         0,        1,    0,
         1,        2,    1,
         1,        ""},
        {"COBCOPY", "C",   {{"主体選択", "登録集主体:COPY"}, {"主体選択サブ", "COBOL登録集:COBCOPY"}},
         2,         1,     false,
         false,     false, 0,
         2,         4,     0,
         0,         0,     0,
         0,         1,     0,
         1,         2,     2,
         1,         ""},
        {"FORMDEF", "C",   {{"主体選択", "登録集主体:COPY"}, {"主体選択サブ", "画面帳票定義体:FORMDEF"}},
         2,         1,     false,
         false,     false, 1,
         2,         48,    0,
         0,         0,     0,
         0,         1,     0,
         1,         2,     2,
         1,         ""},
        {"FILEDEF",
         "C",
         {{"主体選択", "登録集主体:COPY"},
          {"主体選択サブ", "ファイル定義体:FILEDEF"},
          {"出力先フォルダ", "/out/f"}},
         2,
         1,
         false,
         false,
         false,
         2,
         2,
         8,
         0,
         0,
         0,
         0,
         0,
         1,
         0,
         1,
         2,
         2,
         1,
         "/out/f"},
    };
    const Names documents{"210040:モジュール構造図", "510020:ファイルレイアウト"};
    for (const Case& c : cases) WriteSet(c.name, c.subject, documents, Settings(c.settings));
    Run([&](CQVHOMEDlg& d) {
        // A folder that differs from those of all the sets. A set with an empty folder must clear
        // the field, not leave this text in it.
        TypeFolder(d, "/out/before");
        for (const Case& c : cases) {
            // Goes through the category between two sets. The messages are cleared after that, so
            // the check below covers the set's own choice alone.
            Choose(d, "設計書");
            dialogs.Clear();
            Choose(d, c.name);
            const CQVXOutInfomation& info = Info();
            // The subject changes between some of the sets, yet no message is due, because no
            // target is chosen that could be dropped.
            EXPECT_EQ(Shown(), Messages({})) << c.name;
            EXPECT_EQ(Kinds(d)->currentText().toStdString(), c.name);
            EXPECT_EQ(d.m_strDocumentSetName, c.name);
            EXPECT_EQ(d.m_nSubject, c.windowSubject) << c.name;
            EXPECT_EQ(Checked(d, CQVHOMEDlg::IDC_SUBJECT_PROGRAM), c.windowSubject == 1) << c.name;
            EXPECT_EQ(Checked(d, CQVHOMEDlg::IDC_SUBJECT_COPY), c.windowSubject == 2) << c.name;
            EXPECT_FALSE(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_PROGRAM)) << c.name;
            EXPECT_FALSE(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_COPY)) << c.name;
            EXPECT_FALSE(Enabled(d, CQVHOMEDlg::IDC_DELIVERY)) << c.name;
            EXPECT_EQ(d.m_nDocumentKind, c.kind) << c.name;
            EXPECT_EQ(d.GetRootItem()->text(0), QString::fromUtf8(c.kind == 4 ? "設計書・一覧表" : "設計書"));
            EXPECT_EQ(Checked(d, CQVHOMEDlg::IDC_DELIVERY), c.delivery) << c.name;
            EXPECT_EQ(Checked(d, CQVHOMEDlg::IDC_HTML), c.html) << c.name;
            EXPECT_EQ(Enabled(d, CQVHOMEDlg::IDC_HTML), c.htmlEnabled) << c.name;
            if (c.copyKind >= 0) {
                auto* list = d.GetDlgItemAs<QComboBox>(CQVHOMEDlg::IDC_SUBJECT_KIND);
                EXPECT_EQ(list->currentIndex(), c.copyKind) << c.name;
                EXPECT_EQ(d.m_strSubjectText, platform::ui::FromQString(list->currentText())) << c.name;
            }
            EXPECT_FALSE(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_KIND)) << c.name;
            EXPECT_FALSE(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_KIND_LABEL)) << c.name;
            EXPECT_EQ(info.Subject, c.selectSubject) << c.name;
            EXPECT_EQ(info.DatabaseKind, c.windowSubject) << c.name;
            EXPECT_EQ(info.SubjectSub, c.subjectSub) << c.name;
            EXPECT_EQ(info.OutputCover, c.cover) << c.name;
            EXPECT_EQ(info.TitleShadow, c.titleShadow) << c.name;
            EXPECT_EQ(info.LineShadow, c.lineShadow) << c.name;
            EXPECT_EQ(info.DrawFrame, c.drawFrame) << c.name;
            EXPECT_EQ(info.FullPathName, c.fullPath) << c.name;
            EXPECT_EQ(info.CopyNameType, c.copyName) << c.name;
            EXPECT_EQ(info.OutputComment, c.comment) << c.name;
            EXPECT_EQ(info.OutputJapanese, c.japanese) << c.name;
            EXPECT_EQ(info.OutputFormat, c.format) << c.name;
            EXPECT_EQ(info.OutputPackage, c.package) << c.name;
            // Two fields carry the delivery choice and have to agree, so both are compared with
            // the same column.
            EXPECT_EQ(info.DesignOutputMethod, c.package) << c.name;
            EXPECT_EQ(info.AllResources, c.allResources) << c.name;
            EXPECT_EQ(info.ExternalMainProgram, 0) << c.name;
            EXPECT_EQ(info.DocumentFamily, 1) << c.name;
            EXPECT_EQ(platform::text::ToUtf8(info.OutputFolder), c.folder) << c.name;
            EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_OUTPUT_FOLDER).toStdString(), c.folder) << c.name;
            EXPECT_EQ(Ticks(d), (Names{"root", "プログラム関連", "プログラム関連/モジュール構造図",
                                       "ファイル関連", "ファイル関連/ファイルレイアウト"}))
                << c.name;
            // The set's pairs are the window's, and nothing is left open.
            EXPECT_EQ(d.m_OptionNames.size(), 14u) << c.name;
            EXPECT_EQ(info.SmfAccess, nullptr);
        }
    });
}

TEST_P(MainSetsTest, ASetTicksThoseOfItsDocumentsThatTheTreeStillOffers) {
    WriteSet(
        "MIXED", "P",
        {"210010:モジュール定義", "310010:画面レイアウト", "610010:クラス定義", "510020:ファイル領域定義"},
        Settings({}));
    Run([&](CQVHOMEDlg& d) {
        // A tick from before the set. It must be gone after the choice, although the set does not
        // mention the document.
        Do(d, Item(d, {"帳票関連", "帳票レイアウト"}), Press::checkBox);
        Choose(d, "MIXED");
        EXPECT_EQ(Shown(), Messages({}));
        // A class document the system no longer offers, and a number that
        // names another document, tick nothing.
        EXPECT_EQ(Ticks(d), (Names{"root", "プログラム関連", "プログラム関連/モジュール定義", "画面関連",
                                   "画面関連/画面レイアウト"}));
        // Builds the lines from the ticks and not from the set file, so only two of the four
        // documents come back. 510020 is ファイルレイアウト in the tree, so the line with the name ファイル領域定義
        // does not count for it.
        d.BuildDocumentLines();
        EXPECT_EQ(d.m_DocumentLines, (Names{sjis("210010:モジュール定義"), sjis("310010:画面レイアウト")}))
            << "the ticks are the documents to output";
    });
}

// Shows when a set keeps the chosen targets and when it drops them. What decides is whether the
// subject changes, and the message appears only if there was a choice to lose.
TEST_P(MainSetsTest, ASetOfTheOtherSubjectBringsItsTargetsNoneChosen) {
    WriteSet("COPY", "C", {"910010:データ領域定義"},
             Settings({{"主体選択", "登録集主体:COPY"}, {"主体選択サブ", "COBOL登録集:COBCOPY"}}));
    WriteSet("PROG", "P", {"210010:モジュール定義"}, Settings({}));
    WriteSet("PROG2", "P", {"210040:モジュール構造図"}, Settings({}));
    Run([&](CQVHOMEDlg& d) {
        ChooseTargets(d, {"PAYMAIN.sai"});
        // The count is shown with a leading space, so the expected text is " 1" and not "1".
        ASSERT_EQ(Text(d, CQVHOMEDlg::IDC_TARGET_COUNT), " 1");
        ASSERT_EQ(d.m_nTargetKind, 1);

        // Another subject: the choice is dropped, with a word to the user.
        dialogs.Clear();
        Choose(d, "COPY");
        EXPECT_EQ(Shown(), Messages({"MS_TOP_INF_0170"}));
        EXPECT_EQ(d.m_KnownPaths, (Names{Src() + "/EMPREC.cbl"}));
        EXPECT_EQ(d.m_KnownMarks, (Names{"0"}));
        EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_TARGET_COUNT), QString::fromUtf8("未選択"));
        EXPECT_EQ(d.m_nTargetKind, 0);

        // Back to programs with nothing chosen: no word.
        dialogs.Clear();
        Choose(d, "PROG");
        EXPECT_EQ(Shown(), Messages({}));
        EXPECT_EQ(d.m_KnownPaths,
                  (Names{Src() + "/PAYMAIN.sai", Src() + "/PAYCALC.sai", Src() + "/PAYFORM.hlv"}));
        // The times come back as they stand in the target list, the all-nines entries included, in
        // the same order as the paths.
        EXPECT_EQ(d.m_KnownTimes,
                  (Names{"2026/01/05 10:00:00", "9999/99/99 99:99:99", "9999/99/99 99:99:99"}));
        EXPECT_EQ(d.m_KnownMarks, (Names{"0", "0", "0"}));

        // The same subject keeps the chosen targets.
        ChooseTargets(d, {"PAYCALC.sai"});
        dialogs.Clear();
        Choose(d, "PROG2");
        EXPECT_EQ(Shown(), Messages({}));
        EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_TARGET_COUNT), " 1");
        EXPECT_EQ(d.m_KnownMarks, (Names{"0", "1", "0"}));
        EXPECT_EQ(d.m_nTargetKind, 1);
    });
}

// Walks through sets and categories in one window. The order of the steps is part of the test,
// since the state of a category depends on the set left before it: after DELIVERY the delivery box
// is free again under 設計書, after COPY it stays locked and the copy library kind is free instead.
TEST_P(MainSetsTest, TheCategoriesStartAfreshWithTheirControls) {
    WriteSet("DELIVERY", "P", {"210010:モジュール定義"},
             Settings({{"納品形式", "する:ON"}, {"出力形式", "HTML形式:HTML"}}));
    WriteSet("COPY", "C", {"910010:データ領域定義"},
             Settings({{"主体選択", "登録集主体:COPY"}, {"主体選択サブ", "ファイル定義体:FILEDEF"}}));
    struct Step {
        const char* entry;
        int kind;
        const char* root;
        bool registerCommand, delivery, subjectRadios, copyKind;
        size_t pairs;
    };
    const Step steps[] = {
        // From a set in delivery format.
        {"DELIVERY", 4, "設計書・一覧表", true, false, false, false, 14},
        {"一覧表", 2, "一覧表", false, false, true, false, 0},
        {"DELIVERY", 4, "設計書・一覧表", true, false, false, false, 14},
        {"調査用資料", 3, "調査用資料", false, false, true, false, 0},
        {"DELIVERY", 4, "設計書・一覧表", true, false, false, false, 14},
        {"設計書", 1, "設計書", true, true, true, false, 14},
        // From a set of copy libraries: their kind can be chosen again, the
        // delivery format cannot.
        {"COPY", 1, "設計書", true, false, false, false, 14},
        {"設計書", 1, "設計書", true, false, true, true, 14},
        {"COPY", 1, "設計書", true, false, false, false, 14},
        {"一覧表", 2, "一覧表", false, false, true, true, 0},
    };
    Run([&](CQVHOMEDlg& d) {
        for (const Step& s : steps) {
            Choose(d, s.entry);
            // Tells sets from categories by the first byte: the set names here are ASCII, while
            // the UTF-8 of the Japanese entries starts at 0x80 or above. The cast is needed
            // because char may be signed, and such a byte would then be negative and count as a
            // set. A set added to the steps needs an ASCII name.
            const bool set = static_cast<unsigned char>(s.entry[0]) < 0x80;
            EXPECT_EQ(Kinds(d)->currentText().toStdString(), s.entry);
            EXPECT_EQ(d.GetKindToolTip().toStdString(), s.entry);
            EXPECT_EQ(d.m_strDocumentSetName, set ? std::string(s.entry) : std::string()) << s.entry;
            EXPECT_EQ(d.m_nDocumentKind, s.kind) << s.entry;
            EXPECT_EQ(d.GetRootItem()->text(0).toStdString(), s.root) << s.entry;
            EXPECT_EQ(platform::ui::IsCommandEnabled(&d, CQVHOMEDlg::ID_REGISTER_DOCUMENT_SET),
                      s.registerCommand)
                << s.entry;
            EXPECT_EQ(Enabled(d, CQVHOMEDlg::IDC_DELIVERY), s.delivery) << s.entry;
            EXPECT_EQ(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_PROGRAM), s.subjectRadios) << s.entry;
            EXPECT_EQ(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_COPY), s.subjectRadios) << s.entry;
            EXPECT_EQ(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_KIND), s.copyKind) << s.entry;
            EXPECT_EQ(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_KIND_LABEL), s.copyKind) << s.entry;
            // The design category and the sets carry the fourteen option pairs, the other two
            // categories none. Names and values are parallel lists and must have the same length.
            EXPECT_EQ(d.m_OptionNames.size(), s.pairs) << s.entry;
            EXPECT_EQ(d.m_OptionValues.size(), s.pairs) << s.entry;
            if (!set) {
                // A category has nothing ticked, and no delivery format.
                EXPECT_EQ(Ticks(d), Names{}) << s.entry;
                EXPECT_FALSE(Checked(d, CQVHOMEDlg::IDC_DELIVERY)) << s.entry;
                EXPECT_FALSE(Checked(d, CQVHOMEDlg::IDC_HTML)) << s.entry;
                EXPECT_FALSE(Enabled(d, CQVHOMEDlg::IDC_HTML)) << s.entry;
            }
        }
        EXPECT_EQ(Shown(), Messages({}));
    });
}

// On other systems choosing a category frees the subject buttons that a set has locked. With
// platform 2 they must stay locked, and only the delivery box comes free. The platform is changed
// before RegisterSystem so that the registered system has it.
TEST_P(MainSetsTest, OnALinuxSystemTheSubjectStaysProgramsAfterASet) {
    sys.SetPlatForm(2);
    RegisterSystem("PAY");
    WriteSet("PROG", "P", {"210010:モジュール定義"}, Settings({}));
    Run([&](CQVHOMEDlg& d) {
        Choose(d, "PROG");
        Choose(d, "設計書");
        EXPECT_FALSE(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_PROGRAM));
        EXPECT_FALSE(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_COPY));
        EXPECT_TRUE(Enabled(d, CQVHOMEDlg::IDC_DELIVERY));
    });
}

// Investigation documents are refused for copy libraries, whether these come from a set or from
// the radio button, and for a choice of builder projects alone. After the refusal the list, the
// tool tip, the tree and the set in use must all be as before.
TEST_P(MainSetsTest, RefusedInvestigationDocumentsReturnToTheEntryBefore) {
    WriteSet("COPY", "C", {"910010:データ領域定義"},
             Settings({{"主体選択", "登録集主体:COPY"}, {"主体選択サブ", "COBOL登録集:COBCOPY"}}));
    struct Case {
        const char* before;
        // Brings the window into the state that is refused, once the entry before has been chosen.
        std::function<void(CQVHOMEDlg&)> prepare;
        const char* message;
        int kind;
    };
    const Case cases[] = {
        {"COPY", [](CQVHOMEDlg&) {}, "MS_TOP_WAR_0750", 1},
        {"設計書", [](CQVHOMEDlg& d) { platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_SUBJECT_COPY); },
         "MS_TOP_WAR_0750", 1},
        // Only builder projects chosen.
        {"一覧表", [this](CQVHOMEDlg& d) { ChooseTargets(d, {"PAYFORM.hlv"}); }, "MS_TOP_WAR_0250", 2},
    };
    for (const Case& c : cases) {
        // A window of its own for each case, so that the subject or the targets of one case do not
        // reach the next.
        Run([&](CQVHOMEDlg& d) {
            Choose(d, c.before);
            c.prepare(d);
            // Taken after the preparation and just before the refused choice, so the comparison is
            // with the state the user was in. For the first case the set name is COPY, for the
            // others it is empty.
            const std::string root = d.GetRootItem()->text(0).toStdString();
            const std::string setName = d.m_strDocumentSetName;
            dialogs.Clear();
            Choose(d, "調査用資料");
            EXPECT_EQ(Shown(), Messages({c.message})) << c.before;
            EXPECT_EQ(Kinds(d)->currentText().toStdString(), c.before);
            EXPECT_EQ(d.GetKindToolTip().toStdString(), c.before);
            EXPECT_EQ(d.m_nDocumentKind, c.kind) << c.before;
            EXPECT_EQ(d.GetRootItem()->text(0).toStdString(), root) << c.before;
            EXPECT_EQ(d.m_strDocumentSetName, setName) << c.before;
            // The entry before counts as the previous one from now on.
            dialogs.Clear();
            Choose(d, "調査用資料");
            EXPECT_EQ(Kinds(d)->currentText().toStdString(), c.before);
        });
    }
}

// Choosing a set must take effect as a whole or not at all. The four files fail for different
// reasons: a lower-case subject letter, document number 0, an empty value for a switch, and a file
// that has disappeared, which has a message of its own.
TEST_P(MainSetsTest, ASetFileThatCannotBeReadChangesNothing) {
    const Names documents{"210010:モジュール定義"};
    const struct {
        const char* name;
        const char* subject;
        Names documents;
        std::map<std::string, std::string> settings;
        const char* message;
    } cases[] = {
        {"LOWER", "p", documents, {}, "MS_TOP_ERR_0290"},
        {"ZERO", "C", {"0:モジュール定義"}, {}, "MS_TOP_ERR_0290"},
        {"NOCOVER", "C", documents, {{"表紙出力", ""}}, "MS_TOP_ERR_0290"},
        {"GONE", "C", documents, {}, "MS_TOP_ERR_0410"},
    };
    for (const auto& c : cases) WriteSet(c.name, c.subject, c.documents, Settings(c.settings));
    Run([&](CQVHOMEDlg& d) {
        // Target, folder, tick and cover are set to values that the sets would change. A set
        // applied in part before its error is found would therefore show in one of the checks
        // below.
        ChooseTargets(d, {"PAYMAIN.sai"});
        TypeFolder(d, "/out/keep");
        Do(d, Item(d, {"画面関連", "画面項目定義"}), Press::checkBox);
        Info().OutputCover = 1;
        // Removed only now that the window is open and lists the set. Without the entry in the
        // list, Choose could not pick it.
        fs::remove(SetPath("GONE"));
        for (const auto& c : cases) {
            dialogs.Clear();
            Choose(d, c.name);
            EXPECT_EQ(Shown(), Messages({c.message})) << c.name;
            EXPECT_EQ(Kinds(d)->currentText(), QString::fromUtf8("設計書")) << c.name;
            EXPECT_EQ(d.m_strDocumentSetName, "") << c.name;
            EXPECT_TRUE(d.m_DocumentLines.empty()) << c.name;
            // Three of the four sets are for copy libraries, so a subject taken over too early
            // would turn this into 2.
            EXPECT_EQ(d.m_nSubject, 1) << c.name;
            EXPECT_TRUE(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_COPY)) << c.name;
            EXPECT_TRUE(Enabled(d, CQVHOMEDlg::IDC_DELIVERY)) << c.name;
            EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_TARGET_COUNT), " 1") << c.name;
            EXPECT_EQ(d.m_KnownMarks, (Names{"1", "0", "0"})) << c.name;
            EXPECT_EQ(Info().OutputFolder, "/out/keep") << c.name;
            EXPECT_EQ(Info().OutputCover, 1) << c.name;
            EXPECT_EQ(Info().Subject, 1) << c.name;
            EXPECT_EQ(Ticks(d), (Names{"root", "画面関連", "画面関連/画面項目定義"})) << c.name;
        }
    });
}

// A set may ask for comments and Japanese names that the system has no grammar or dictionary for.
// Each of the two then gives its own warning and is turned off, while the rest of the set is
// applied.
TEST_P(MainSetsTest, CommentsAndJapaneseNamesOnlyWhereTheSystemCanGiveThem) {
    WriteSet("NAMES", "P", {"210010:モジュール定義"},
             Settings({{"コメント出力", "する:ON"}, {"日本語出力", "する:ON"}}));
    const struct {
        bool usable;
        Names messages;
        int comment;
        uint8_t japanese;
    } cases[] = {
        {false, {"MS_TOP_WAR_0830", "MS_TOP_WAR_0840"}, 0, 1},
        {true, {}, 1, 2},
    };
    for (const auto& c : cases) {
        // The case without grammar and dictionary has to come first, as nothing in the loop takes
        // them away again once they are registered.
        if (c.usable) MakeCommentsAndDictionaryUsable();
        Run([&](CQVHOMEDlg& d) {
            dialogs.Clear();
            Choose(d, "NAMES");
            Names expected;
            for (const std::string& id : c.messages) expected.push_back(HomeTest::Text(id));
            EXPECT_EQ(Shown(), expected) << c.usable;
            EXPECT_EQ(Info().OutputComment, c.comment) << c.usable;
            // Here 1 means off and 2 means on, unlike the comment field above, which uses 0 and 1.
            EXPECT_EQ(Info().OutputJapanese, c.japanese) << c.usable;
            EXPECT_EQ(d.m_strDocumentSetName, "NAMES") << "the set is applied all the same";
        });
    }
}

// Tests written with TEST_P run only for the parameters their suite is instantiated with, so this
// line has to stay and has to name the suite.
HOME_TEST_ON_STARTING_SYSTEMS(MainSetsTest);

}  // namespace
}  // namespace hometest
