// Real printing through the office suite to a print-to-file folder: the
// jobs of a delivered set in their order, a run stopped by a missing
// document, and a whole run from the wizard.
#include <algorithm>

#include "apps/printmgr/QVXPrintDocumentSet.h"
#include "apps/printmgr/tests/print_run_fixture.h"
#include "apps/printmgr/tests/printmgr_fixture.h"

namespace printmgrtest {
namespace {

// The expected job order is built in the same loop that makes the files. Within an item the
// workbook is recorded before the structure document but expected after it, so the order of
// recording cannot produce the right result by accident.
TEST_F(PrintRunTest, TwoMainProgramsPrintItemByItemAndTheDefinitionsTogether) {
    if (!HasSoffice()) GTEST_SKIP() << "LibreOffice is not installed";
    CQVXDocuments set;
    std::vector<std::string> expected;
    for (const char* main : {"M1", "M2"}) {
        for (const char* item : {"A", "B"}) {
            const std::string p = std::string(main) + item;
            MakeDocx(folder + "/" + p + "_structure.docx", p + " module structure");
            MakeXlsx(folder + "/" + p + "_modules.xlsx");
            set.AddDocumentName(220020, main, p, folder + "/" + p + "_modules.xlsx");
            set.AddDocumentName(210040, main, p, folder + "/" + p + "_structure.docx");
            expected.push_back(p + "_structure");
            expected.push_back(p + "_modules");
        }
        // The definitions of both items in one call after the items.
        const std::string def = std::string(main) + "B_module";
        // Only item B gets a definition, so the call for the main program's definitions holds one
        // file. Each main program therefore gives five jobs: 0001-M1A_structure.pdf up to
        // 0005-M1B_module.pdf, then 0006 to 0010 for M2.
        MakeDocx(folder + "/" + def + ".docx", def);
        set.AddDocumentName(210010, main, std::string(main) + "B", folder + "/" + def + ".docx");
        expected.push_back(def);
    }
    // Quits the Word and Excel that made the documents, so the run under test starts with none of
    // the fixture's own still open.
    DoneMaking();
    WriteControl(folder, "SYS", set);
    EXPECT_EQ(Act([&] {
                  EXPECT_TRUE(app.RunPrinting(app.m_strWordPrinter, app.m_strExcelPrinter, folder,
                                              "PRTCTRL(SYS).PMF"));
              }),
              Messages{"MS_HCP_0004"});
    // The number in front of each job name comes from its place in the run, so comparing sorted
    // names also checks the order of printing.
    EXPECT_EQ(Jobs(), Numbered(expected));
    // A PDF file begins with the bytes %PDF-, so this tells a real print from an empty or broken
    // file.
    for (const std::string& job : Jobs())
        EXPECT_EQ(qvtest::ReadFile(spool + job).substr(0, 5), "%PDF-") << job;
}

// The structure document is recorded but never made. The workbook after it does exist, so its
// absence from the jobs shows that the run stopped instead of skipping one document.
TEST_F(PrintRunTest, AMissingDocumentStopsTheRunWithItsPath) {
    if (!HasSoffice()) GTEST_SKIP() << "LibreOffice is not installed";
    CQVXDocuments set;
    MakeDocx(folder + "/cover.docx", "cover");
    MakeXlsx(folder + "/programs.xlsx");
    MakeXlsx(folder + "/P1_modules.xlsx");
    DoneMaking();
    set.AddDocumentName(110010, "", "SYS", folder + "/cover.docx");
    set.AddDocumentName(220010, "", "", folder + "/programs.xlsx");
    set.AddDocumentName(210040, "MAIN", "P1", folder + "/P1_structure.docx");
    set.AddDocumentName(220020, "MAIN", "P1", folder + "/P1_modules.xlsx");
    WriteControl(folder, "SYS", set);
    EXPECT_EQ(Act([&] { EXPECT_EQ(PrintDocumentSet(&app), 0); }),
              Messages{"MS_HCP_0005" + folder + "/P1_structure.docx"});
    // What was printed before the failure stays in the spool folder.
    EXPECT_EQ(Jobs(), Numbered({"cover", "programs"}));
}

// Built on PrintMgrTest and not on PrintRunTest, because the folder, file name and printer must
// reach the application through the wizard instead of being set beforehand.
TEST_F(PrintMgrTest, AFinishedWizardPrintsTheChosenSystem) {
    if (!HasSoffice()) GTEST_SKIP() << "LibreOffice is not installed";
    const std::string folder = work.file("delivered");
    fs::create_directories(folder);
    MakeDocx(folder + "/cover_b.docx", "cover of B");
    MakeDocx(folder + "/cover_a.docx", "cover of A");
    DoneMaking();
    CQVXDocuments a, b;
    a.AddDocumentName(110010, "", "A", folder + "/cover_a.docx");
    b.AddDocumentName(110010, "", "B", folder + "/cover_b.docx");
    // Both control files lie in one folder, so only the pick in the wizard decides that B's cover
    // is printed and A's is not.
    WriteControl(folder, "B", b);
    WriteControl(folder, "A", a);
    const std::string spool = work.file("spool") + "/";
    bool result = false;
    const Messages shown = RunApp(
        [&](CQVXWizardSheet& s) {
            ToSystems(s, folder);
            ASSERT_TRUE(Pick(s, "B"));
            ASSERT_TRUE(Next(s));
            // The answer has to be queued before the button is clicked, since the click opens the
            // print dialog.
            platform::ui::PushPrintDialogScript([&](const platform::ui::PrinterChoice&) {
                return std::optional<platform::ui::PrinterChoice>({"file:" + spool, "FILE:"});
            });
            ASSERT_TRUE(platform::ui::ClickControl(&s.m_OptionPage, IDC_BUTTON_SELECT));
            ASSERT_TRUE(Next(s));
            ASSERT_TRUE(s.PressButton(platform::ui::PSBTN_FINISH));
        },
        &result);
    EXPECT_EQ(shown, Messages{"MS_HCP_0004"});
    EXPECT_TRUE(result);
    std::vector<std::string> jobs;
    for (const auto& e : fs::directory_iterator(work.file("spool"))) jobs.push_back(e.path().filename());
    EXPECT_EQ(jobs, std::vector<std::string>{"0001-cover_b.pdf"});
}

}  // namespace
}  // namespace printmgrtest
