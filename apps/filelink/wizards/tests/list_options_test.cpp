// The list option page alone (the availability of comments and Japanese
// names from the system's files) and the list option dialogs' loads and stores.
#include <QAbstractButton>
#include <QKeyEvent>

#include "apps/filelink/wizards/CQVXClassDlg.h"
#include "apps/filelink/wizards/CQVXCopyDlg.h"
#include "apps/filelink/wizards/CQVXFileDlg.h"
#include "apps/filelink/wizards/CQVXFormDlg.h"
#include "apps/filelink/wizards/CQVXModuleDlg.h"
#include "apps/filelink/wizards/CQVXProgramDlg.h"
#include "apps/filelink/wizards/tests/list_fixture.h"
#include "platform/ui/shell_open.h"

namespace filelinktest {
namespace {

// A box as the page shows it.
struct Box {
    // BoxOf and the table rows fill these by position, so their order matters. In Qt isHidden()
    // reports only an explicit hide of the widget itself, not that a parent is off screen.
    bool hidden, enabled, checked;
    // Memberwise equality lets one EXPECT_EQ compare all three states of a box at once.
    bool operator==(const Box&) const = default;
};

// GoogleTest finds this operator when a comparison fails and prints the three states by name
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "{hidden " << b.hidden << ", enabled " << b.enabled << ", checked " << b.checked << "}";
}

// One row of the page test: the members down to dic are set up before the page is shown, the two
// boxes are what it must show, and the rest is what the request must hold after Next.
struct Conversion {
    const char* name;
    int productType;
    int flag4;
    const char* dbRule;    // the database's rule file, under the test folder ("" none)
    const char* bodyRule;  // the comment options' body rule file
    const char* hfRule;    // the comment options' header/footer rule file
    const char* dic;       // the database's dictionary
    Box comment, japanese;
    // After Next.
    int commentOutput, japaneseName;
    // Whether each file's path reaches the request. Where a flag is false the test expects an
    // empty string, so a path left in the request fails the row.
    bool ruleTaken, hfTaken, dicTaken;
};

// Files that exist: rules/*.cmr and dic/item.dic; other names do not.
const Conversion kConversions[] = {
    {"product type 4 hides both",
     4,
     0,
     "rules/body.cmr",
     "",
     "",
     "dic/item.dic",
     {true, true, false},
     {true, true, false},
     0,
     1,
     false,
     false,
     false},
    {"creation flag 4 hides both",
     1,
     1,
     "rules/body.cmr",
     "",
     "",
     "dic/item.dic",
     {true, true, false},
     {true, true, false},
     0,
     1,
     false,
     false,
     false},
    {"the database's rule and dictionary",
     1,
     0,
     "rules/body.cmr",
     "",
     "",
     "dic/item.dic",
     {false, true, true},
     {false, true, true},
     1,
     2,
     true,
     false,
     true},
    {"the options' body rule when the database has none",
     1,
     0,
     "",
     "rules/body.cmr",
     "",
     "",
     {false, true, true},
     {false, false, false},
     1,
     1,
     true,
     false,
     false},
    {"a missing body rule, an existing header rule",
     1,
     0,
     "",
     "rules/missing.cmr",
     "rules/hf.cmr",
     "",
     {false, true, true},
     {false, false, false},
     1,
     1,
     false,
     true,
     false},
    {"a missing body rule alone",
     1,
     0,
     "",
     "rules/missing.cmr",
     "",
     "",
     {false, false, false},
     {false, false, false},
     0,
     1,
     false,
     false,
     false},
    {"a dictionary outside the dictionary and template folders",
     1,
     0,
     "",
     "",
     "",
     "rules/body.cmr",
     {false, false, false},
     {false, false, false},
     0,
     1,
     false,
     false,
     false},
    {"a missing dictionary",
     1,
     0,
     "",
     "",
     "",
     "dic/missing.dic",
     {false, false, false},
     {false, false, false},
     0,
     1,
     false,
     false,
     false},
};

// GoogleTest calls this to describe the parameter, so a failing row is reported by its name and
// not as a dump of pointers and flags.
void PrintTo(const Conversion& c, std::ostream* os) {
    *os << c.name;
}

// Serves both TEST_P and TEST_F. GetParam() is valid only in the TEST_P cases; calling it from a
// TEST_F on this class makes GoogleTest abort.
class ListOptionPageTest : public ListWizardTest, public ::testing::WithParamInterface<Conversion> {
protected:
    // Shows the page in a wizard of its own; the script runs on it, then Next or Back.
    void RunPage(const std::function<void(CQVXListOptionPage&)>& script, bool back = false) {
        // The script that drives the sheet has to be first in the queue; the recorders added by
        // RecordMessages below stand behind it for messages raised while the page is shown or
        // left.
        ui::ClearDialogScripts();
        ui::PushDialogScript([&](ui::Dialog& d) {
            auto& sheet = static_cast<ui::PropertySheet&>(d);
            // Index 1 is the page under test. It sits between two plain pages so that both Back
            // and Next have somewhere to go, and leaving it by either button is what makes it
            // store.
            sheet.SetActivePage(1);
            script(page);
            sheet.PressButton(back ? ui::PSBTN_BACK : ui::PSBTN_NEXT);
        });
        RecordMessages();
        ui::PropertySheet sheet("test");
        sheet.AddPage(&before);
        sheet.AddPage(&page);
        sheet.AddPage(&after);
        sheet.SetWizardMode();
        sheet.DoModal();
        // The pages are fixture members and outlive this local sheet, so they are taken out again
        // before the sheet is destroyed.
        sheet.RemovePage(&after);
        sheet.RemovePage(&page);
        sheet.RemovePage(&before);
    }
    // The cast is unchecked: id must name a button-like control of the page, such as a check box.
    static Box BoxOf(CQVXListOptionPage& p, int id) {
        QWidget* w = p.GetDlgItem(id);
        return {w->isHidden(), w->isEnabled(), static_cast<QAbstractButton*>(w)->isChecked()};
    }
    // An empty name stays empty and so means "no file"; passing it on to the folder would turn it
    // into a path. "dic/item.dic" becomes that file under the test folder.
    std::string Under(const char* name) { return *name ? files.file(name) : std::string(); }

    // These are built before the test body runs, so the page exists before the body fills the
    // system and the request. What it shows must therefore be read when it is activated, not when
    // it is constructed.
    qvtest::TempDir files;
    ui::PropertyPage before{9998};
    CQVXListOptionPage page;
    ui::PropertyPage after{9999};
};

TEST_P(ListOptionPageTest, ConversionBoxes) {
    const Conversion& c = GetParam();
    fs::create_directories(files.path() / "rules");
    fs::create_directories(files.path() / "dic");
    for (const char* name : {"rules/body.cmr", "rules/hf.cmr", "dic/item.dic"})
        qvtest::WriteFile(files.file(name), "x");
    CQVXDatabase* db = sys.GetDb(dbPath);
    db->SetRuleFilename(Under(c.dbRule));
    // The test never creates this folder; it serves as text that must arrive in the request along
    // with a rule file. It is expected even when the rule comes from the comment options, as in
    // the fourth row.
    db->SetCommentFolder("/qv/comments");
    db->SetDicFilename(Under(c.dic));
    // A recognisable value, compared at the end for rows whose dictionary is taken.
    db->SetDicType(3);
    CQVXSysOption* option = sys.GetSysOption();
    option->GetSysOpCommentOpt()->SetRuleFiles(Under(c.bodyRule).c_str(), Under(c.hfRule).c_str());
    option->GetSysOpCommentOpt()->SetLineCommentFlag(1);
    // Sets the boundary for dictionaries: rules/body.cmr exists but lies outside this folder, so
    // the row naming it as dictionary must leave the Japanese-name box disabled.
    option->GetSysOpEnvironment()->SetItemDicFolder(files.file("dic"));
    // The base fixture leaves this pointer null; the page needs it to reach the database and
    // options set up above.
    Info().m_pSysManage = &sys;
    Info().m_strDatabase = dbPath;
    // Left over from an earlier order: the page decides afresh.
    Info().m_nJapaneseName = c.productType == 4 ? 2 : 0;
    // Starting from 1 gives the rows that expect 0 their force: the page has to clear the member,
    // not just leave it alone.
    Info().m_bCommentOutput = 1;
    app->m_nProductType = c.productType;
    app->m_bDbCreateFlag4 = c.flag4;

    Box comment{}, japanese{};
    // The boxes are copied out inside the script, while the page is still active and before
    // RunPage presses Next.
    RunPage([&](CQVXListOptionPage& p) {
        comment = BoxOf(p, CQVXListOptionPage::IDC_COMMENT);
        japanese = BoxOf(p, CQVXListOptionPage::IDC_JAPANESE);
    });
    // A hidden box's mark plays no part.
    if (c.comment.hidden) comment.checked = false;
    if (c.japanese.hidden) japanese.checked = false;
    EXPECT_EQ(comment, c.comment) << c.name;
    EXPECT_EQ(japanese, c.japanese) << c.name;
    // A missing rule or dictionary only turns its box off; no row may raise a message.
    EXPECT_TRUE(m_shown.empty()) << c.name;
    const CQVXOutInfomation& i = Info();
    EXPECT_EQ(i.m_bCommentOutput, c.commentOutput) << c.name;
    EXPECT_EQ(i.m_nJapaneseName, c.japaneseName) << c.name;
    // The expected path is the database's rule if it names one, otherwise the options' body rule.
    // In the fourth row dbRule is empty, so rules/body.cmr from the options is expected.
    EXPECT_EQ(i.m_strCommentRuleFile, c.ruleTaken ? Under(*c.dbRule ? c.dbRule : c.bodyRule) : "") << c.name;
    EXPECT_EQ(i.m_strCommentFolder, c.ruleTaken ? "/qv/comments" : "") << c.name;
    EXPECT_EQ(i.m_strHFRuleFile, c.hfTaken ? Under(c.hfRule) : "") << c.name;
    // The option was set to 1 above, so the request gets 1 when comments are output and 0 when
    // they are not.
    EXPECT_EQ(i.m_nLineCommentFlag, c.commentOutput) << c.name;
    EXPECT_EQ(i.m_strDicFile, c.dicTaken ? Under(c.dic) : "") << c.name;
    // The type means something only together with a dictionary, so the other rows make no claim
    // about it.
    if (c.dicTaken) {
        EXPECT_EQ(i.m_nDicType, 3);
    }
}

// Runs ConversionBoxes once for each of the eight rows, each with a fresh fixture and so fresh
// files, system and page.
INSTANTIATE_TEST_SUITE_P(Files, ListOptionPageTest, ::testing::ValuesIn(kConversions));

// Back stores what Next stores, the Japanese-name choice included.
TEST_F(ListOptionPageTest, BackStoresAsNextDoes) {
    fs::create_directories(files.path() / "dic");
    qvtest::WriteFile(files.file("dic/item.dic"), "x");
    // With an existing dictionary inside the dictionary folder the Japanese-name box opens enabled
    // and checked, as in the third table row; the click below then unchecks it.
    sys.GetDb(dbPath)->SetDicFilename(files.file("dic/item.dic"));
    sys.GetSysOption()->GetSysOpEnvironment()->SetItemDicFolder(files.file("dic"));
    Info().m_pSysManage = &sys;
    Info().m_bTitleShading = 1;
    RunPage(
        [](CQVXListOptionPage& p) {
            EXPECT_TRUE(ui::ClickControl(&p, CQVXListOptionPage::IDC_JAPANESE));
            EXPECT_TRUE(ui::ClickControl(&p, CQVXListOptionPage::IDC_TITLE_SHADING));
            EXPECT_TRUE(ui::ClickControl(&p, CQVXListOptionPage::IDC_RULED_LINE));
        },
        true);
    // An unchecked box stores 1, where a checked one stores 2. Title shading goes from 1 to 0 by
    // its click, the ruled line ends at 1, and line shading, which is not clicked, stays 0.
    EXPECT_EQ(Info().m_nJapaneseName, 1);
    EXPECT_EQ(Info().m_bTitleShading, 0);
    EXPECT_EQ(Info().m_bRuledLine, 1);
    EXPECT_EQ(Info().m_bLineShading, 0);
}

// ---- the option dialogs ----

class ListDialogTest : public ListWizardTest {
protected:
    // Runs the dialog; the script reads and clicks; ends with the button.
    template <class Dlg>
    int RunDialog(const std::function<void(ui::Dialog&)>& script, int button = ui::IDOK) {
        // The script runs first because the button click ends the dialog. Capturing it by
        // reference is sound, since DoModal returns before this function does.
        ui::ClearDialogScripts();
        ui::PushDialogScript([&](ui::Dialog& d) {
            script(d);
            ui::ClickControl(&d, button);
        });
        // Built only here, after the caller has set the request, so the dialog opens on those
        // values. The result is the id of the button that closed it.
        Dlg dialog(nullptr);
        return dialog.DoModal();
    }
    static bool On(ui::Dialog& d, int id) { return d.GetDlgItemAs<QAbstractButton>(id)->isChecked(); }
    static bool Usable(ui::Dialog& d, int id) { return d.GetDlgItem(id)->isEnabled(); }
};

TEST_F(ListDialogTest, ProgramDialog) {
    std::vector<std::string> mains = {"/src/pay/MAIN1.cob"}, none;
    struct Case {
        // Only 1 selects the main-programs radio; the rows with 0 and 2 both open on all programs.
        int mainOnly, external;
        std::vector<std::string>* list;
        bool mainShown, allShown, externalOn, externalUsable;
    };
    // With main programs only, the external box is usable if it is already on or the list has
    // entries: {1, 1, &none} is usable, {1, 0, &none} is not, and a null list counts as empty.
    // With all programs it is off and disabled, even when the member holds 1.
    const Case cases[] = {
        {1, 1, &none, true, false, true, true},    {1, 0, &mains, true, false, false, true},
        {1, 0, &none, true, false, false, false},  {1, 0, nullptr, true, false, false, false},
        {0, 1, &mains, false, true, false, false}, {2, 0, &mains, false, true, false, false},
    };
    for (const Case& c : cases) {
        Info().m_bMainProgramOnly = c.mainOnly;
        Info().m_bExternalMainProgram = c.external;
        Info().m_pMainProgramList = c.list;
        std::vector<bool> seen;
        EXPECT_EQ(RunDialog<CQVXProgramDlg>(
                      [&](ui::Dialog& d) {
                          EXPECT_EQ(ui::FromQString(d.windowTitle()), sjis("オプション（プログラム一覧）"));
                          seen = {On(d, CQVXProgramDlg::IDC_MAIN_ONLY), On(d, CQVXProgramDlg::IDC_ALL),
                                  On(d, CQVXProgramDlg::IDC_EXTERNAL_MAIN),
                                  Usable(d, CQVXProgramDlg::IDC_EXTERNAL_MAIN)};
                      },
                      ui::IDCANCEL),
                  ui::IDCANCEL);
        EXPECT_EQ(seen, (std::vector<bool>{c.mainShown, c.allShown, c.externalOn, c.externalUsable}))
            << c.mainOnly << c.external;
        // Cancel stores nothing, so even the 2 of the last row stays 2 and is not turned into 0.
        EXPECT_EQ(Info().m_bMainProgramOnly, c.mainOnly);
    }

    // The radios switch the external box; an empty list never enables it.
    Info().m_bMainProgramOnly = 0;
    // The blocks from here on build on each other: the external member is still the 0 set by the
    // last table row, and each block starts from what the one before stored.
    Info().m_pMainProgramList = &none;
    RunDialog<CQVXProgramDlg>([&](ui::Dialog& d) {
        ui::ClickControl(&d, CQVXProgramDlg::IDC_MAIN_ONLY);
        EXPECT_FALSE(Usable(d, CQVXProgramDlg::IDC_EXTERNAL_MAIN));
    });
    EXPECT_EQ(Info().m_bMainProgramOnly, 1);
    EXPECT_EQ(Info().m_bExternalMainProgram, 0);
    Info().m_pMainProgramList = &mains;
    RunDialog<CQVXProgramDlg>([&](ui::Dialog& d) {
        // This click comes first, while the main-programs radio is still selected from the block
        // before. After IDC_ALL the box would be disabled and the click would not check it.
        ui::ClickControl(&d, CQVXProgramDlg::IDC_EXTERNAL_MAIN);
        ui::ClickControl(&d, CQVXProgramDlg::IDC_ALL);
        EXPECT_FALSE(Usable(d, CQVXProgramDlg::IDC_EXTERNAL_MAIN));
    });
    // All programs: both members 0, whatever the external box shows.
    EXPECT_EQ(Info().m_bMainProgramOnly, 0);
    EXPECT_EQ(Info().m_bExternalMainProgram, 0);
    RunDialog<CQVXProgramDlg>([&](ui::Dialog& d) {
        ui::ClickControl(&d, CQVXProgramDlg::IDC_MAIN_ONLY);
        EXPECT_TRUE(Usable(d, CQVXProgramDlg::IDC_EXTERNAL_MAIN));
        ui::ClickControl(&d, CQVXProgramDlg::IDC_EXTERNAL_MAIN);
    });
    EXPECT_EQ(Info().m_bMainProgramOnly, 1);
    EXPECT_EQ(Info().m_bExternalMainProgram, 1);
}

TEST_F(ListDialogTest, FileDialog) {
    // The radios stand for the aggregate values 0, 1 and 2 in the order file name, external name,
    // not gathered. Storing maps them back, so clicking "not gathered" on a value of 1 stores 2.
    struct Case {
        int display, aggregate;
        std::vector<bool> radios;
        int click;  // 0: none
        int storedAggregate;
    };
    const Case cases[] = {
        {1, 0, {true, false, false}, 0, 0},
        {0, 1, {false, true, false}, CQVXFileDlg::IDC_NOT_GATHERED, 2},
        {0, 2, {false, false, true}, CQVXFileDlg::IDC_BY_FILE_NAME, 0},
        // Another value checks no radio; OK without one leaves the member.
        {1, 7, {false, false, false}, 0, 7},
    };
    for (const Case& c : cases) {
        Info().m_bFileListDisplayFiles = c.display;
        Info().m_nFileListAggregate = c.aggregate;
        std::vector<bool> radios;
        bool display = false;
        RunDialog<CQVXFileDlg>([&](ui::Dialog& d) {
            display = On(d, CQVXFileDlg::IDC_DISPLAY_FILES);
            radios = {On(d, CQVXFileDlg::IDC_BY_FILE_NAME), On(d, CQVXFileDlg::IDC_BY_EXTERNAL_NAME),
                      On(d, CQVXFileDlg::IDC_NOT_GATHERED)};
            // The states are read above before anything is clicked, since either click changes
            // what the dialog shows.
            if (c.click) ui::ClickControl(&d, c.click);
            // Toggled in every row, so the stored value must be the opposite of the opening one: 1
            // becomes 0 and 0 becomes 1.
            ui::ClickControl(&d, CQVXFileDlg::IDC_DISPLAY_FILES);
        });
        EXPECT_EQ(display, c.display == 1) << c.aggregate;
        EXPECT_EQ(radios, c.radios) << c.aggregate;
        EXPECT_EQ(Info().m_nFileListAggregate, c.storedAggregate) << c.aggregate;
        EXPECT_EQ(Info().m_bFileListDisplayFiles, c.display == 1 ? 0 : 1) << c.aggregate;
    }
}

// The one-box dialogs: what opens checked, what OK stores, Cancel keeps.
TEST_F(ListDialogTest, OneBoxDialogs) {
    // RunDialog takes the dialog class as a template argument, so each row wraps its own
    // instantiation in run. The member pointer aims into the live request, which lets one loop set
    // and check four different fields.
    struct Case {
        const char* caption;
        int* member;
        std::function<int(const std::function<void(ui::Dialog&)>&, int)> run;
        int box;
        std::vector<std::pair<int, bool>> opens;  // member value, box checked
    };
    CQVXOutInfomation& i = Info();
    const Case cases[] = {
        {"オプション（モジュール一覧）",
         &i.m_bCommonModule,
         [this](auto s, int b) { return RunDialog<CQVXModuleDlg>(s, b); },
         CQVXModuleDlg::IDC_COMMON_MODULE,
         {{1, true}, {0, false}, {2, false}}},
        {"オプション（登録集一覧）",
         &i.m_bCommonArea,
         [this](auto s, int b) { return RunDialog<CQVXCopyDlg>(s, b); },
         CQVXCopyDlg::IDC_COMMON_AREA,
         {{1, true}, {0, false}, {2, false}}},
        {"オプション（クラス一覧）",
         &i.m_bOutputKRBASE,
         [this](auto s, int b) { return RunDialog<CQVXClassDlg>(s, b); },
         CQVXClassDlg::IDC_KRBASE,
         {{1, true}, {0, false}, {2, false}}},
        // Any value but 0 counts as on for the form list.
        {"オプション（フォーム一覧）",
         &i.m_bFormCommonProc,
         [this](auto s, int b) { return RunDialog<CQVXFormDlg>(s, b); },
         CQVXFormDlg::IDC_COMMON_PROC,
         {{1, true}, {0, false}, {2, true}}},
    };
    for (const Case& c : cases) {
        for (const auto& [value, checked] : c.opens) {
            *c.member = value;
            // Starts as the opposite of the expected state, so the check below fails if the script
            // never runs.
            bool seen = !checked;
            std::string caption;
            // OK with the box as it opened stores 1 or 0.
            EXPECT_EQ(c.run(
                          [&](ui::Dialog& d) {
                              seen = On(d, c.box);
                              caption = ui::FromQString(d.windowTitle());
                          },
                          ui::IDOK),
                      ui::IDOK);
            EXPECT_EQ(seen, checked) << c.caption << value;
            EXPECT_EQ(caption, sjis(c.caption));
            // OK writes the box, not the old value: a 2 becomes 0 in the module, copy and class
            // dialogs, where it opened unchecked, but 1 in the form dialog, where it opened
            // checked.
            EXPECT_EQ(*c.member, checked ? 1 : 0) << c.caption << value;
        }
        // Cancel after a change keeps the value.
        *c.member = 1;
        // The box opens checked because the member is 1, so this click unchecks it; storing it in
        // spite of Cancel would show up as 0.
        EXPECT_EQ(c.run([&](ui::Dialog& d) { ui::ClickControl(&d, c.box); }, ui::IDCANCEL), ui::IDCANCEL);
        EXPECT_EQ(*c.member, 1) << c.caption;
    }
}

// The help button and F1 both open the dialog's topic.
TEST_F(ListDialogTest, HelpOfTheDialogs) {
    app->m_pHelpMap =
        std::make_unique<CQVXMessageInformationMap>(product.str() + "/", product.file("HELPFILE.CSV"));
    std::vector<std::string> opened;
    // Collects each target in the local vector by reference, so the hook must be removed before
    // this test returns.
    ui::SetShellOpenHook([&](const std::string& target, const std::string&) {
        opened.push_back(target);
        return true;
    });
    // sendEvent delivers the key before it returns, so F1 is handled while the dialog is still
    // open; RunDialog clicks OK only afterwards.
    const auto help = [](ui::Dialog& d) {
        ui::ClickControl(&d, CQVXListOptionDlg::IDC_HELP);
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &f1);
    };
    RunDialog<CQVXProgramDlg>(help);
    RunDialog<CQVXModuleDlg>(help);
    RunDialog<CQVXFileDlg>(help);
    RunDialog<CQVXCopyDlg>(help);
    RunDialog<CQVXClassDlg>(help);
    RunDialog<CQVXFormDlg>(help);
    ui::SetShellOpenHook({});
    std::vector<std::string> expected;
    // The topics follow the order of the RunDialog calls above, each twice: once for the help
    // button, once for F1. The first two entries are both help/hp_wrk_0607.html, from the program
    // dialog.
    for (const char* n : {"0607", "0608", "0609", "0610", "0611", "0614"})
        for (int i = 0; i < 2; ++i) expected.push_back(std::string("help/hp_wrk_") + n + ".html");
    EXPECT_EQ(opened, expected);
    // These dialogs are constructed but never run; only their template ids are read.
    EXPECT_EQ(CQVXCopyDlg().GetTemplateId(), 1519);
    EXPECT_EQ(CQVXClassDlg().GetTemplateId(), 1520);
    EXPECT_EQ(CQVXFileDlg().GetTemplateId(), 1518);
    EXPECT_EQ(CQVXModuleDlg().GetTemplateId(), 1517);
    EXPECT_EQ(CQVXFormDlg().GetTemplateId(), 1526);
    EXPECT_EQ(CQVXProgramDlg().GetTemplateId(), 1515);
}

}  // namespace
}  // namespace filelinktest
