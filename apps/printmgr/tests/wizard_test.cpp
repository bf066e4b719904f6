// The print manager's wizard: the folder, the systems of its print control
// files, the printer, the summary and what Finish hands on.
#include <QListWidget>

#include "apps/printmgr/tests/printmgr_fixture.h"

namespace printmgrtest {
namespace {

// The name runs from the first opening parenthesis to the last closing one, so "PRTCTRL(A)B).PMF"
// gives "A)B" and nested pairs stay whole. If either is missing or they stand in the wrong order,
// the name is empty. Its letter case is kept.
TEST(SystemName, IsCutFromThePrintControlFileName) {
    const struct {
        const char* file;
        const char* system;
    } cases[] = {
        {"PRTCTRL(PAYROLL).PMF", "PAYROLL"},
        {"prtctrl(pay).pmf", "pay"},
        {"PRTCTRL().PMF", ""},
        {"PRTCTRL.PMF", ""},       // no parentheses
        {"PRTCTRL(OPEN.PMF", ""},  // no closing one
        {"PRTCTRL)X(.PMF", ""},    // the closing one comes first
        {"PRTCTRL(A(B)).PMF", "A(B)"},
        {"PRTCTRL(A)B).PMF", "A)B"},
    };
    for (const auto& c : cases) EXPECT_EQ(CQVXWizardSelectSystem::SystemNameOf(c.file), c.system) << c.file;
    // A Japanese id keeps its bytes.
    EXPECT_EQ(CQVXWizardSelectSystem::SystemNameOf(sjis("PRTCTRL(給与表).PMF")), sjis("給与表"));
}

// Two delivered folders for the tests that walk through the wizard. These tests open the sheet
// directly and never start a print run.
class WizardTest : public PrintMgrTest {
protected:
    WizardTest() {
        // Two systems delivered into one folder beside their documents, and
        // a matching name without parentheses.
        folder = work.file("delivered");
        fs::create_directories(folder);
        // The documents recorded here are never made on disk. The wizard gets by with the control
        // files alone.
        CQVXDocuments zeta, alpha;
        zeta.AddDocumentName(110010, "", "ZETA", folder + "/cover_zeta.docx");
        alpha.AddDocumentName(220010, "", "", folder + "/programs_alpha.xlsx");
        WriteControl(folder, "ZETA", zeta);
        WriteControl(folder, "ALPHA", alpha);
        qvtest::WriteFile(folder + "/PRTCTRLX.PMF", "");
        // A second folder with one system, for the test that changes the folder after a choice.
        other = work.file("other");
        fs::create_directories(other);
        CQVXDocuments beta;
        WriteControl(other, "BETA", beta);
    }

    std::string folder;
    std::string other;
};

// ZETA is written first but must come last. The order follows the system name and not the file
// name: by file name PRTCTRLX.PMF would stand behind both others, since "(" sorts before "X", but
// its empty system name puts it first.
TEST_F(WizardTest, TheSystemsComeSortedAndAChoiceNamesItsOwnFile) {
    auto sheet = OpenSheet();
    ToSystems(*sheet, folder);
    const auto entries = sheet->m_SelectPage.GetEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].system, "");
    EXPECT_EQ(entries[0].fileName, "PRTCTRLX.PMF");
    EXPECT_EQ(entries[1].system, "ALPHA");
    EXPECT_EQ(entries[1].fileName, "PRTCTRL(ALPHA).PMF");
    EXPECT_EQ(entries[2].system, "ZETA");
    EXPECT_EQ(entries[2].fileName, "PRTCTRL(ZETA).PMF");
    EXPECT_EQ(sheet->m_SelectPage.m_FileNames.size(), 3u);

    // Nothing chosen yet, then the entry without a name: both refused.
    EXPECT_EQ(Act([&] { Next(*sheet); }), Messages{"MS_HCP_0003"});
    // The nameless entry can be selected and does set the file name, yet Next still refuses it. So
    // the system name decides whether a choice counts, not the file name.
    ASSERT_TRUE(Pick(*sheet, ""));
    EXPECT_EQ(sheet->m_SelectPage.m_strFileName, "PRTCTRLX.PMF");
    EXPECT_EQ(Act([&] { Next(*sheet); }), Messages{"MS_HCP_0003"});
    EXPECT_EQ(sheet->GetActiveIndex(), 2);

    ASSERT_TRUE(Pick(*sheet, "ZETA"));
    EXPECT_EQ(Text(&sheet->m_SelectPage, IDC_EDIT_SYSTEM), "ZETA");
    EXPECT_EQ(sheet->m_SelectPage.m_strFileName, "PRTCTRL(ZETA).PMF");
    // The field only displays the choice; it is disabled, so a system cannot be typed in.
    EXPECT_FALSE(FindControlAs<QLineEdit>(&sheet->m_SelectPage, IDC_EDIT_SYSTEM)->isEnabled());
    EXPECT_EQ(Act([&] { Next(*sheet); }), Messages{});
    EXPECT_EQ(sheet->GetActiveIndex(), 3);
}

// Three inputs are refused before one is accepted: an empty field with MS_HCP_0001, then a folder
// without a control file and a folder that does not exist, both with MS_HCP_0002. The page must
// stay the same each time.
TEST_F(WizardTest, TheFolderPageWantsAFolderWithAPrintControlFile) {
    auto sheet = OpenSheet();
    // There is nothing to go back to on the first page, so it offers Next alone.
    EXPECT_EQ(sheet->GetWizardButtons(), unsigned(platform::ui::PSWIZB_NEXT));
    ASSERT_TRUE(Next(*sheet));
    EXPECT_EQ(sheet->GetWizardButtons(), unsigned(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT));
    EXPECT_EQ(Act([&] { Next(*sheet); }), Messages{"MS_HCP_0001"});
    EXPECT_EQ(sheet->GetActiveIndex(), 1);
    // Documents alone are no delivered set.
    const std::string bare = work.file("bare");
    fs::create_directories(bare);
    qvtest::WriteFile(bare + "/cover.docx", "");
    // The name has to end in .PMF; a copy with a further ending does not count as a control file.
    qvtest::WriteFile(bare + "/PRTCTRL(X).PMF.bak", "");
    SetText(&sheet->m_FolderPage, IDC_EDIT_FOLDER, bare);
    EXPECT_EQ(Act([&] { Next(*sheet); }), Messages{"MS_HCP_0002"});
    SetText(&sheet->m_FolderPage, IDC_EDIT_FOLDER, work.file("missing"));
    EXPECT_EQ(Act([&] { Next(*sheet); }), Messages{"MS_HCP_0002"});
    EXPECT_EQ(sheet->GetActiveIndex(), 1);
    // The name's letter case does not matter.
    qvtest::WriteFile(bare + "/prtctrl(x).pmf", "");
    // The field still holds the missing folder from the step before, so the folder is entered
    // again.
    SetText(&sheet->m_FolderPage, IDC_EDIT_FOLDER, bare);
    EXPECT_EQ(Act([&] { Next(*sheet); }), Messages{});
    EXPECT_EQ(sheet->GetActiveIndex(), 2);
    EXPECT_EQ(sheet->m_FolderPage.m_strFolder, bare) << "taken from the edit on Next";
}

// HOME points to the working folder, so the start folder for an empty field is known and does not
// depend on who runs the test. It is set before the sheet opens and restored at the end of the
// test.
TEST_F(WizardTest, TheBrowserStartsAtTheEditElseTheDocumentsFolder) {
    qvtest::ScopedEnv home("HOME", work.str());
    auto sheet = OpenSheet();
    ASSERT_TRUE(Next(*sheet));
    std::vector<std::string> starts;
    platform::ui::PushFolderBrowseScript([&](const platform::ui::FolderBrowseRequest& r) {
        starts.push_back(r.startFolder);
        return std::optional<std::string>(folder);
    });
    // An answer without a value stands for Cancel. The two scripts are used in the order in which
    // they were queued, one for each click.
    platform::ui::PushFolderBrowseScript([&](const platform::ui::FolderBrowseRequest& r) {
        starts.push_back(r.startFolder);
        return std::optional<std::string>();
    });
    ASSERT_TRUE(platform::ui::ClickControl(&sheet->m_FolderPage, IDC_BUTTON_SELECT));
    EXPECT_EQ(Text(&sheet->m_FolderPage, IDC_EDIT_FOLDER), folder);
    ASSERT_TRUE(platform::ui::ClickControl(&sheet->m_FolderPage, IDC_BUTTON_SELECT));
    EXPECT_EQ(Text(&sheet->m_FolderPage, IDC_EDIT_FOLDER), folder) << "Cancel keeps the edit";
    // The outer parentheses keep the comma in the braces from splitting the macro's argument.
    EXPECT_EQ(starts, (std::vector<std::string>{work.str(), folder}));
}

// Entering the system page again does not always reset it: the choice is dropped only when the
// folder has changed.
TEST_F(WizardTest, AnotherFolderClearsTheChoiceTheSameFolderKeepsIt) {
    auto sheet = OpenSheet();
    ToSystems(*sheet, folder);
    ASSERT_TRUE(Pick(*sheet, "ALPHA"));
    // Back and forward again without a change.
    ASSERT_TRUE(Back(*sheet));
    ASSERT_TRUE(Next(*sheet));
    EXPECT_EQ(sheet->m_SelectPage.m_strSystemName, "ALPHA");
    EXPECT_EQ(Text(&sheet->m_SelectPage, IDC_EDIT_SYSTEM), "ALPHA");
    // Still three, so entering the page again did not add the files a second time.
    EXPECT_EQ(sheet->m_SelectPage.GetEntries().size(), 3u);

    ASSERT_TRUE(Back(*sheet));
    SetText(&sheet->m_FolderPage, IDC_EDIT_FOLDER, other);
    ASSERT_TRUE(Next(*sheet));
    EXPECT_EQ(sheet->m_SelectPage.m_strSystemName, "");
    EXPECT_EQ(Text(&sheet->m_SelectPage, IDC_EDIT_SYSTEM), "");
    const auto entries = sheet->m_SelectPage.GetEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].system, "BETA");
    // The cleared choice counts as none, so Next asks for a system again although the list has
    // just one.
    EXPECT_EQ(Act([&] { Next(*sheet); }), Messages{"MS_HCP_0003"});
}

// The page reads the default printer each time it is entered, which has two effects: a default set
// later is picked up, and a printer picked by hand is lost when the user comes back to the page.
TEST_F(WizardTest, ThePrinterPageTakesTheDefaultOnEveryEntry) {
    auto sheet = OpenSheet();
    ToSystems(*sheet, folder);
    ASSERT_TRUE(Pick(*sheet, "ZETA"));
    // Without a default printer the page refuses to go on.
    ASSERT_TRUE(Next(*sheet));
    EXPECT_EQ(Text(&sheet->m_OptionPage, IDC_EDIT_PRINTER), "");
    EXPECT_EQ(Act([&] { Next(*sheet); }), Messages{"MS_HCP_0008"});
    EXPECT_EQ(sheet->GetActiveIndex(), 3);

    defaultPrinter = {"hall_laser", sjis("１階ホール")};
    // The change of the default shows only on the next entry, so the test has to leave the page
    // and return.
    ASSERT_TRUE(Back(*sheet));
    ASSERT_TRUE(Next(*sheet));
    EXPECT_EQ(Text(&sheet->m_OptionPage, IDC_EDIT_PRINTER), "hall_laser");

    platform::ui::PrinterChoice start;
    platform::ui::PushPrintDialogScript([&](const platform::ui::PrinterChoice& s) {
        // Keeps what the page hands to the dialog, to check that the dialog opens on the printer
        // now shown and not on an empty one.
        start = s;
        return std::optional<platform::ui::PrinterChoice>({"room_color", sjis("３階 会議室")});
    });
    ASSERT_TRUE(platform::ui::ClickControl(&sheet->m_OptionPage, IDC_BUTTON_SELECT));
    EXPECT_EQ(start.device, "hall_laser");
    EXPECT_EQ(Text(&sheet->m_OptionPage, IDC_EDIT_PRINTER), "room_color");
    // Cancel in the dialog keeps the printer picked.
    platform::ui::PushPrintDialogScript(
        [](const platform::ui::PrinterChoice&) { return std::optional<platform::ui::PrinterChoice>(); });
    ASSERT_TRUE(platform::ui::ClickControl(&sheet->m_OptionPage, IDC_BUTTON_SELECT));
    EXPECT_EQ(Text(&sheet->m_OptionPage, IDC_EDIT_PRINTER), "room_color");

    ASSERT_TRUE(Next(*sheet));
    EXPECT_EQ(sheet->GetWizardButtons(), unsigned(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_FINISH));
    // The summary names the device only, without its port. The folder is already in the bytes the
    // program uses, so only the Japanese parts around it are converted.
    EXPECT_EQ(Text(&sheet->m_FinishPage, IDC_EDIT_SUMMARY),
              sjis("[印刷対象ドキュメント]\n    ZETA\n[ドキュメント格納場所]\n    ") + folder +
                  sjis("\n[プリンタ名]\n    room_color"));
    ASSERT_TRUE(Back(*sheet));
    EXPECT_EQ(Text(&sheet->m_OptionPage, IDC_EDIT_PRINTER), "hall_laser") << "the default again";
    // The summary showed room_color, but going back replaced it, so what Finish hands on below is
    // hall_laser.
    ASSERT_TRUE(Next(*sheet));
    EXPECT_EQ(sheet->PressButton(platform::ui::PSBTN_FINISH), true);
    EXPECT_EQ(sheet->result(), platform::ui::ID_WIZFINISH);
    // Device and port are joined differently for each application: " - " between them for Word and
    // " on " for Excel.
    EXPECT_EQ(sheet->m_strWordPrinter, "hall_laser - " + sjis("１階ホール"));
    EXPECT_EQ(sheet->m_strExcelPrinter, "hall_laser on " + sjis("１階ホール"));
    EXPECT_EQ(sheet->m_strFolder, folder);
    EXPECT_EQ(sheet->m_strFileName, "PRTCTRL(ZETA).PMF");
}

// Help is pressed on the first page and on the system page, and the topics must differ. The hook
// of the fixture records the page instead of opening it.
TEST_F(WizardTest, HelpShowsTheTopicOfTheStep) {
    auto sheet = OpenSheet();
    ASSERT_TRUE(sheet->PressButton(platform::ui::PSBTN_HELP));
    ToSystems(*sheet, folder);
    ASSERT_TRUE(sheet->PressButton(platform::ui::PSBTN_HELP));
    // Ends the test here when a page is missing, because the lines below read both entries.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[0].find("hp_hcp_0010"), std::string::npos) << opened[0];
    EXPECT_NE(opened[1].find("hp_hcp_0030"), std::string::npos) << opened[1];
}

}  // namespace
}  // namespace printmgrtest
