// The list wizard shown: scripted runs by control id to Finish for every
// list kind through its option dialog, the page flow and help numbers, the
// buttons of the option page per list, and the program run with -Ol.
#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "apps/filelink/wizards/CQVXClassDlg.h"
#include "apps/filelink/wizards/CQVXCopyDlg.h"
#include "apps/filelink/wizards/CQVXFileDlg.h"
#include "apps/filelink/wizards/CQVXFormDlg.h"
#include "apps/filelink/wizards/CQVXModuleDlg.h"
#include "apps/filelink/wizards/CQVXProgramDlg.h"
#include "apps/filelink/wizards/QVXOutputChoice.h"
#include "apps/filelink/wizards/tests/list_fixture.h"
#include "outside/qvprogdlg/include/CQVXDods541Dlg.h"
#include "platform/ui/shell_open.h"

namespace filelinktest {
namespace {

// One list kind: where it is offered, its option dialog and what the script
// clicks there, and the record members the clicks change.
struct ListKind {
    const char* category;
    const char* list;
    int dialog;  // 0: the list has no option dialog
    std::vector<int> clicks;
    std::function<std::vector<int>(const CQVXOutInfomation&)> members;
    std::vector<int> before, after;
};

// GoogleTest finds this by argument-dependent lookup when it prints the parameter, so a failing
// case shows its dialog number instead of the raw bytes of a struct that holds a function object.
void PrintTo(const ListKind& k, std::ostream* os) {
    *os << k.dialog;
}

// The function in members returns its values in the order that before and after use, so the three
// must be changed together. The file list reads {display files, aggregate}: {0, 0} before the
// clicks and {1, 1} after. The program list's second member starts at 1 and is expected to be 1
// still after its click.
const ListKind kKinds[] = {
    {"プログラム設計書",
     "プログラム一覧",
     CQVXProgramDlg::IDD,
     {CQVXProgramDlg::IDC_MAIN_ONLY, CQVXProgramDlg::IDC_EXTERNAL_MAIN},
     [](const CQVXOutInfomation& i) {
         return std::vector<int>{i.m_bMainProgramOnly, i.m_bExternalMainProgram};
     },
     {0, 1},
     {1, 1}},
    {"プログラム設計書",
     "モジュール一覧",
     CQVXModuleDlg::IDD,
     {CQVXModuleDlg::IDC_COMMON_MODULE},
     [](const CQVXOutInfomation& i) { return std::vector<int>{i.m_bCommonModule}; },
     {0},
     {1}},
    {"ファイル関連",
     "ファイル一覧",
     CQVXFileDlg::IDD,
     {CQVXFileDlg::IDC_DISPLAY_FILES, CQVXFileDlg::IDC_BY_EXTERNAL_NAME},
     [](const CQVXOutInfomation& i) {
         return std::vector<int>{i.m_bFileListDisplayFiles, i.m_nFileListAggregate};
     },
     {0, 0},
     {1, 1}},
    {"ファイル関連",
     "登録集一覧",
     CQVXCopyDlg::IDD,
     {CQVXCopyDlg::IDC_COMMON_AREA},
     [](const CQVXOutInfomation& i) { return std::vector<int>{i.m_bCommonArea}; },
     {0},
     {1}},
    {"クラス関連",
     "クラス一覧",
     CQVXClassDlg::IDD,
     {CQVXClassDlg::IDC_KRBASE},
     [](const CQVXOutInfomation& i) { return std::vector<int>{i.m_bOutputKRBASE}; },
     {0},
     {1}},
    {"フォーム関連",
     "フォーム一覧",
     CQVXFormDlg::IDD,
     {CQVXFormDlg::IDC_COMMON_PROC},
     [](const CQVXOutInfomation& i) { return std::vector<int>{i.m_bFormCommonProc}; },
     {0},
     {1}},
    {"登録集関連",
     "サブスキーマ一覧",
     0,
     {},
     [](const CQVXOutInfomation&) { return std::vector<int>{}; },
     {},
     {}},
};

// Runs one script per row of kKinds. Undo serves the last step of the test, where the request is
// built again without the dialog's changes.
class ListKindTest : public ListWizardTest, public ::testing::WithParamInterface<ListKind> {
protected:
    // The record members of the kind set back to their values before the dialog.
    void Undo(const ListKind& k) {
        CQVXOutInfomation& i = Info();
        // These values repeat the before column of kKinds by hand, so a row whose starting values
        // change needs its case here changed too. For the program list they are 0 and 1, not 0 and
        // 0.
        switch (k.dialog) {
            case CQVXProgramDlg::IDD: i.m_bMainProgramOnly = 0, i.m_bExternalMainProgram = 1; break;
            case CQVXModuleDlg::IDD: i.m_bCommonModule = 0; break;
            case CQVXFileDlg::IDD: i.m_bFileListDisplayFiles = 0, i.m_nFileListAggregate = 0; break;
            case CQVXCopyDlg::IDD: i.m_bCommonArea = 0; break;
            case CQVXClassDlg::IDD: i.m_bOutputKRBASE = 0; break;
            case CQVXFormDlg::IDD: i.m_bFormCommonProc = 0; break;
            default: break;
        }
    }
};

// The script copies what it sees into locals, and the checks follow once the sheet has ended. The
// finished request is then compared as text with the one UnattendedDump gives for the same
// category and list, so both ways of ordering a list have to agree.
TEST_P(ListKindTest, ReachesFinishThroughItsOptionDialog) {
    const ListKind& k = GetParam();
    std::vector<int> before;
    int shownDialog = 0;
    bool methodEnabled = false, optionsEnabled = false, commentHidden = false, japaneseHidden = false;
    const int result = RunSheet([&](CQVXListSheet& s) {
        ToOptionPage(s, k.category, k.list);
        CQVXListOptionPage& page = s.m_OptionPage;
        methodEnabled = page.GetDlgItem(CQVXListOptionPage::IDC_NAME_METHOD)->isEnabled();
        optionsEnabled = page.GetDlgItem(CQVXListOptionPage::IDC_OPTIONS)->isEnabled();
        // The database carries creation flag 4: no conversion.
        commentHidden = page.GetDlgItem(CQVXListOptionPage::IDC_COMMENT)->isHidden();
        japaneseHidden = page.GetDlgItem(CQVXListOptionPage::IDC_JAPANESE)->isHidden();
        // Read on the option page but before the dialog opens, so the comparison with k.before
        // tells what the record held when the dialog took over.
        before = k.members(Info());
        if (k.dialog) {
            // The answer is registered ahead of the click that brings the dialog up. If no dialog
            // comes, shownDialog stays 0 and the comparison with k.dialog fails for a list that
            // has one.
            Answer([&](ui::Dialog& d) {
                shownDialog = d.GetTemplateId();
                for (int id : k.clicks) EXPECT_TRUE(ui::ClickControl(&d, id)) << id;
                ui::ClickControl(&d, ui::IDOK);
            });
            EXPECT_TRUE(ui::ClickControl(&page, CQVXListOptionPage::IDC_OPTIONS));
        }
        ToFinish(s, out.file("list.xls"));
    });
    EXPECT_EQ(result, ui::ID_WIZFINISH);
    // The streamed part is evaluated on failure alone, so front() is not called on an empty
    // m_shown.
    EXPECT_TRUE(m_shown.empty()) << m_shown.front();
    EXPECT_EQ(shownDialog, k.dialog);
    EXPECT_EQ(optionsEnabled, k.dialog != 0);
    EXPECT_EQ(methodEnabled, k.dialog != 0);
    EXPECT_TRUE(commentHidden);
    EXPECT_TRUE(japaneseHidden);
    EXPECT_EQ(before, k.before);
    EXPECT_EQ(k.members(Info()), k.after);
    EXPECT_EQ(Info().m_bCommentOutput, 0);
    EXPECT_EQ(Info().m_nJapaneseName, 1);
    EXPECT_EQ(Info().m_strStorageFolder, out.file("list.xls"));
    EXPECT_EQ(Info().m_pSmfAccess, nullptr);

    const std::string shown = Dump();
    EXPECT_EQ(shown, UnattendedDump(k.category, k.list));
    // The dialog's choice reached the request.
    if (k.dialog) {
        // Equal dumps above would also come about if neither request carried the option. Setting
        // the members back, for the file list from {1, 1} to {0, 0}, must therefore change the
        // unattended request.
        Undo(k);
        EXPECT_NE(shown, UnattendedDump(k.category, k.list));
    }
}

// A new list kind needs a row in kKinds and, if it has an option dialog, a case in Undo.
INSTANTIATE_TEST_SUITE_P(EveryList, ListKindTest, ::testing::ValuesIn(kKinds));

// Walks through the pages forwards and backwards, noting at each stop the page's template id, the
// sheet's own page number and the help target opened. The three records are compared as whole
// sequences, so a missing or extra stop shifts them and fails.
TEST_F(ListWizardTest, PagesHelpNumbersAndTitles) {
    app->m_pHelpMap =
        std::make_unique<CQVXMessageInformationMap>(product.str() + "/", product.file("HELPFILE.CSV"));
    std::vector<std::string> opened;
    // Records the target and returns true in place of opening it. The lambda holds a reference to
    // the local vector, which is why the hook is taken out again before the test ends.
    ui::SetShellOpenHook([&](const std::string& target, const std::string&) {
        opened.push_back(target);
        return true;
    });
    std::vector<int> help, pages;
    RunSheet([&](CQVXListSheet& s) {
        // Each page's help goes to the sheet, which opens the page's topic.
        const auto note = [&] {
            pages.push_back(Active(s));
            help.push_back(s.m_nCurrentPage);
            EXPECT_TRUE(s.PressButton(ui::PSBTN_HELP));
        };
        note();
        // The wizards' icon.
        EXPECT_FALSE(s.windowIcon().isNull());
        Next(s);
        note();
        // Lists have no delivery format.
        EXPECT_FALSE(s.m_FormPage.GetDlgItem(CQVXDocumentFormPage::IDC_DELIVERY)->isEnabled());
        Next(s);
        note();
        Next(s);
        note();
        ChooseList(s, "プログラム設計書", "プログラム一覧");
        Next(s);
        note();
        Back(s);
        note();
        // The first Next only returns to the option page, which has been noted already; the second
        // reaches the output page.
        Next(s);
        Next(s);
        note();
        // A real file name has to be set before Next, because the name the page offers at first is
        // a pattern that Next refuses.
        SetPath(s, out.file("list.xls"));
        Next(s);
        note();
        Back(s);
        note();
    });
    EXPECT_EQ(pages, (std::vector<int>{1502, 1503, 1504, 1505, 1516, 1505, 1507, 1508, 1507}));
    // The sheet counts its pages 1 to 7 in page order, independently of the template ids: 1516 is
    // page 5 although 1507 and 1508 come after it. Going back lowers the number again, as in 4, 5,
    // 4.
    EXPECT_EQ(help, (std::vector<int>{1, 2, 3, 4, 5, 4, 6, 7, 6}));
    ui::SetShellOpenHook({});
    std::vector<std::string> topics;
    for (const char* n : {"0601", "0602", "0603", "0604", "0605", "0604", "0612", "0613", "0612"})
        topics.push_back(std::string("help/hp_wrk_") + n + ".html");
    EXPECT_EQ(opened, topics);

    EXPECT_EQ(CQVXListSheet::HelpTopic(1), "HP_WRK_0601");
    EXPECT_EQ(CQVXListSheet::HelpTopic(5), "HP_WRK_0605");
    EXPECT_EQ(CQVXListSheet::HelpTopic(6), "HP_WRK_0612");
    EXPECT_EQ(CQVXListSheet::HelpTopic(7), "HP_WRK_0613");
    // Numbers outside 1 to 7 give an empty topic; 0 and 8 test both edges.
    EXPECT_EQ(CQVXListSheet::HelpTopic(0), "");
    EXPECT_EQ(CQVXListSheet::HelpTopic(8), "");
    CQVXListSheet sheet(IDS_FLK_LIST_CAPTION, nullptr, 0);
    ASSERT_EQ(sheet.GetPageCount(), 7);
    EXPECT_EQ(sheet.GetTitle(), sjis("一覧表"));
    const char* const titles[] = {"開始",       "出力形式選択", "主体選択", "ドキュメント選択",
                                  "オプション", "格納指示",     "最終確認"};
    // Parallel to titles and in page order, so index i belongs to page number i + 1. For i = 0 the
    // expected title is "ドキュメント出力（一覧表・開始）", converted to Shift-JIS before the comparison.
    const int ids[] = {1502, 1503, 1504, 1505, 1516, 1507, 1508};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(sheet.GetPage(i)->GetTemplateId(), ids[i]);
        EXPECT_EQ(sheet.GetPage(i)->GetTitle(),
                  sjis((std::string("ドキュメント出力（一覧表・") + titles[i] + "）").c_str()));
    }
}

// The option page's buttons follow the list chosen, also when it changes.
TEST_F(ListWizardTest, TheFileNameMethodAndTheChosenListsButtons) {
    // Both start at 1 so that the dialog's choice, which gives 2 for each, shows up as a change.
    Info().m_nFileNameOut = 1;
    Info().m_nCopyNameOut = 1;
    std::string caption;
    std::vector<bool> options;
    RunSheet([&](CQVXListSheet& s) {
        ToOptionPage(s, "登録集関連", "サブスキーマ一覧");
        CQVXListOptionPage& page = s.m_OptionPage;
        options.push_back(page.GetDlgItem(CQVXListOptionPage::IDC_OPTIONS)->isEnabled());
        options.push_back(page.GetDlgItem(CQVXListOptionPage::IDC_NAME_METHOD)->isEnabled());
        // The same page object is left and entered again, so its buttons must be worked out anew
        // on entry: disabled for the subschema list, enabled for the module list.
        Back(s);
        ChooseList(s, "プログラム設計書", "モジュール一覧");
        Next(s);
        // A failed ASSERT returns from the lambda alone. The rest of the test still runs and then
        // finds too few entries in options.
        ASSERT_EQ(Active(s), CQVXListOptionPage::IDD);
        options.push_back(page.GetDlgItem(CQVXListOptionPage::IDC_OPTIONS)->isEnabled());
        options.push_back(page.GetDlgItem(CQVXListOptionPage::IDC_NAME_METHOD)->isEnabled());
        Answer([&](ui::Dialog& d) {
            caption = ui::FromQString(d.windowTitle());
            ui::ClickControl(&d, CQVXDods541Dlg::IDC_RADIO_FILEONLY);
            ui::ClickControl(&d, CQVXDods541Dlg::IDC_RADIO_COPYFILE);
            ui::ClickControl(&d, ui::IDOK);
        });
        EXPECT_TRUE(ui::ClickControl(&page, CQVXListOptionPage::IDC_NAME_METHOD));
        // The decoration goes back and forth through the record.
        ui::ClickControl(&page, CQVXListOptionPage::IDC_LINE_SHADING);
        // Leaving the page writes the shading click to the record. The ruled line is then set in
        // the record directly, and entering the page again must show it in the check box, which
        // covers both directions.
        Back(s);
        EXPECT_EQ(Info().m_bLineShading, 1);
        Info().m_bRuledLine = 1;
        Next(s);
        EXPECT_TRUE(page.GetDlgItemAs<QAbstractButton>(CQVXListOptionPage::IDC_RULED_LINE)->isChecked());
    });
    EXPECT_EQ(options, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(caption, sjis("一覧表出力方法"));
    EXPECT_EQ(Info().m_nFileNameOut, 2);
    EXPECT_EQ(Info().m_nCopyNameOut, 2);
}

// The program started with -Ol shows the wizard and hands its request over.
TEST_F(ListWizardTest, TheProgramRunsTheWizardAndHandsTheRequestOver) {
    ui::ClearDialogScripts();
    bool reached = false;
    // Run shows the sheet itself, so the script is queued beforehand. The cast inside relies on
    // the first dialog of an -Ol run being the list sheet.
    ui::PushDialogScript([&](ui::Dialog& d) {
        QCoreApplication::processEvents();
        auto& s = static_cast<CQVXListSheet&>(d);
        ToOptionPage(s, "ファイル関連", "ファイル一覧");
        // A picture of the option page when asked for (QV_WIZARD_SHOTS names a folder).
        if (const char* folder = std::getenv("QV_WIZARD_SHOTS"))
            s.grab().save(QString::fromStdString(std::string(folder) + "/list_option.png"));
        ToFinish(s, out.file("files.xls"));
        reached = true;
    });
    EXPECT_EQ(Run({"-Ol"}), 0);
    // Shows that the script got to its end; a return value of 0 alone does not, since a cancelled
    // wizard returns 0 as well.
    EXPECT_TRUE(reached);
    EXPECT_EQ(generator.calls, 1);
    EXPECT_EQ(generator.fromMain, 0);
    EXPECT_EQ(app->m_OutInfo.m_nDocFamily, 2);
    const std::string shown = Dump();
    // The dump of the wizard's request is already held as text, so setting the message map and the
    // product type here affects the unattended build alone.
    app->m_pMessageMap =
        std::make_unique<CQVXMessageInformationMap>(product.str() + "/", product.file("MSGFILE.CSV"));
    app->m_nProductType = 1;
    EXPECT_EQ(shown, UnattendedDump("ファイル関連", "ファイル一覧"));
}

TEST_F(ListWizardTest, CancelHandsNothingOver) {
    ui::ClearDialogScripts();
    ui::PushDialogScript([&](ui::Dialog& d) {
        QCoreApplication::processEvents();
        auto& s = static_cast<CQVXListSheet&>(d);
        ToOptionPage(s, "ファイル関連", "ファイル一覧");
        EXPECT_TRUE(s.PressButton(ui::PSBTN_CANCEL));
    });
    EXPECT_EQ(Run({"-Ol"}), 0);
    EXPECT_EQ(generator.calls, 0);
}

}  // namespace
}  // namespace filelinktest

namespace filelinktest {
namespace {

// Takes a copy of the request it is handed.
class CapturingGenerator : public CQVXDocGenerator {
public:
    // Keeps a reference, so the request passed in must outlive every StartOutput call on this
    // generator.
    explicit CapturingGenerator(CQVXOOpOption& request) : m_request(request) {}
    int StartOutput(CQVXOOpOption* request, int, int, int, uint32_t& errorCode) override {
        m_request = *request;
        errorCode = 0;
        return 1;
    }

private:
    CQVXOOpOption& m_request;
};

// The wizard's request equals the one of the run ordered by the main
// program with the same settings.
TEST_F(ListWizardTest, TheWizardAndTheMainProgramsRunOrderTheSameList) {
    ui::ClearDialogScripts();
    ui::PushDialogScript([&](ui::Dialog& d) {
        QCoreApplication::processEvents();
        auto& s = static_cast<CQVXListSheet&>(d);
        ToOptionPage(s, "ファイル関連", "ファイル一覧");
        ui::ClickControl(&s.m_OptionPage, CQVXListOptionPage::IDC_RULED_LINE);
        Answer([&](ui::Dialog& dialog) {
            ui::ClickControl(&dialog, CQVXFileDlg::IDC_DISPLAY_FILES);
            ui::ClickControl(&dialog, CQVXFileDlg::IDC_BY_EXTERNAL_NAME);
            ui::ClickControl(&dialog, ui::IDOK);
        });
        EXPECT_TRUE(ui::ClickControl(&s.m_OptionPage, CQVXListOptionPage::IDC_OPTIONS));
        ToFinish(s, out.file("files.xls"));
    });
    ASSERT_EQ(Run({"-Ol"}), 0);
    ASSERT_EQ(generator.calls, 1);
    const std::string shown = Dump();
    const CQVXOutInfomation& wizard = app->m_OutInfo;
    // Copied into plain values because wizard refers into the application object, which is
    // destroyed below before the second run.
    const bool fullPath = wizard.m_nFileNameOut == 1, source = wizard.m_nCopyNameOut == 1;

    namespace reg = platform::registry;
    const auto set = [](const char* name, const std::string& value) {
        reg::HKEY key = nullptr;
        reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, QVXHomeSectionKey().c_str(), 0, nullptr, 0,
                            reg::KEY_ALL_ACCESS, nullptr, &key, nullptr);
        // The length passed includes the terminating zero, hence size() + 1.
        reg::RegSetValueEx(key, name, 0, reg::REG_SZ, reinterpret_cast<const reg::BYTE*>(value.c_str()),
                           static_cast<reg::DWORD>(value.size() + 1));
        reg::RegCloseKey(key);
    };
    set("SelectSubject", "PROGRAM");
    set("SelectSubjectSub", "PROGRAM");
    set("OutputFolder", out.file("files.xls"));
    set("DocumentList", "1:520010|");
    set("ListDocName", sjis("1\rファイル一覧\n"));
    set("DrawFrame", "ON");
    set("OutputFullPathName", fullPath ? "ON" : "OFF");
    set("OutputTypeOfCopy", source ? "SOURCE" : "FILE");
    set("OutputDspPrnRepFile", "ON");
    set("CollectionUnit", "EXTERNAL");
    CQVXOOpOption ordered;
    // The first application is destroyed before the second is constructed, so the two never exist
    // side by side.
    app.reset();
    app = std::make_unique<CQVFILELINKApp>();
    app->SetDocGenerator(std::make_unique<CapturingGenerator>(ordered));
    app->SetCommandLine({"-MOl", "-S", OwnTargetList()});
    app->InitInstance();
    app->ExitInstance();
    // Dump serializes the application's own output option, so the captured request is put there
    // first.
    app->m_OutputOption = ordered;
    // The main program's run marks the order as one of all assets, a mark
    // only delivery format reads; the wizard leaves the record's value.
    const std::string dumped = Dump();
    // ReplaceAll leaves the text alone when it finds nothing, so the presence of the line is
    // checked separately. After the replacement no other difference between the two requests is
    // accepted.
    EXPECT_NE(dumped.find("NohinAllOut = 1\n"), std::string::npos);
    EXPECT_EQ(shown, ReplaceAll(dumped, "NohinAllOut = 1\n", "NohinAllOut = 0\n"));
}

}  // namespace
}  // namespace filelinktest

namespace filelinktest {
namespace {

// The sheet closes the record's system file when it goes, and forgets the
// main-program list that lived in the file's tree.
TEST_F(ListWizardTest, TheSheetClosesTheSystemFile) {
    { CQVXListSheet sheet(IDS_FLK_LIST_CAPTION, nullptr, 0); }
    EXPECT_EQ(Info().m_pSmfAccess, nullptr);

    auto* access = new CQVXSmfAccess;
    ASSERT_EQ(access->OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeRead, 1), 0);
    Info().m_pSmfAccess = access;
    Info().m_pSysManage = access->ReadSmf(nullptr);
    ASSERT_NE(Info().m_pSysManage, nullptr);
    // Fills m_pMainProgramList from the system tree read just above, so that pointer must not
    // outlive the file. The sheet has to clear all three pointers together.
    ASSERT_EQ(LoadExternalMainPrograms(Info()), 1);
    { CQVXListSheet sheet(IDS_FLK_LIST_CAPTION, nullptr, 0); }
    EXPECT_EQ(Info().m_pSmfAccess, nullptr);
    EXPECT_EQ(Info().m_pSysManage, nullptr);
    EXPECT_EQ(Info().m_pMainProgramList, nullptr);
    // The lock went with it.
    CQVXSmfAccess again;
    // Opening the same file for reading and writing succeeds once the earlier access no longer
    // holds it.
    EXPECT_EQ(again.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
    again.CloseSmf();

    // A confirmed list of the record stays.
    Info().m_MainProgramsChosen = CQVXStringArray{"/src/pay/MAIN1.cob"};
    // This list is a member of the record, not part of the file's tree, so the pointer stays valid
    // and must be left as it is.
    Info().m_pMainProgramList = &Info().m_MainProgramsChosen;
    { CQVXListSheet sheet(IDS_FLK_LIST_CAPTION, nullptr, 0); }
    EXPECT_EQ(Info().m_pMainProgramList, &Info().m_MainProgramsChosen);
}

}  // namespace
}  // namespace filelinktest

namespace filelinktest {
namespace {

// The destination the page offers at first is a pattern, "<folder>/*.xls":
// Next refuses it as a bad path, and no file of that name is made.
TEST_F(ListWizardTest, TheOfferedWildcardNameIsRefusedAtTheTrialCreation) {
    std::string offered;
    RunSheet([&](CQVXListSheet& s) {
        ToOptionPage(s, "プログラム設計書", "プログラム一覧");
        Next(s);
        ASSERT_EQ(Active(s), 1507);
        offered = ui::PathFromQString(
            s.m_OutputPage.GetDlgItemAs<QLineEdit>(CQVXDocumentOutputPage::IDC_PATH)->text());
        // Drops messages collected on the way here, so that m_shown ends up with one entry for
        // each of the two refusals.
        m_shown.clear();
        s.PressButton(ui::PSBTN_NEXT);
        EXPECT_EQ(Active(s), 1507);
        // The second try has a "?" in a folder the test owns, so the refusal depends neither on
        // the asterisk nor on the offered folder.
        SetPath(s, out.file("list?.xls"));
        s.PressButton(ui::PSBTN_NEXT);
        EXPECT_EQ(Active(s), 1507);
    });
    // Position 0 means that the file name itself begins with the asterisk, as in "*.xls".
    EXPECT_EQ(fs::path(offered).filename().string().find('*'), 0u) << offered;
    const std::string badPath = LinesOf(catalogue->GetMessage("MS_DBM_ERR_0402"));
    EXPECT_EQ(m_shown, (std::vector<std::string>{badPath, badPath}));
    EXPECT_FALSE(fs::exists(offered)) << "nothing was created";
    EXPECT_FALSE(fs::exists(out.file("list?.xls")));
}

}  // namespace
}  // namespace filelinktest
