// Printing a delivered set on a queue of a real print service (the test's
// own daemon, which keeps each job as a PDF file): the wizard takes the
// service's default printer and every document becomes one job, in the
// print order; the progress window stays alive while a job waits; a stopped
// queue stops the run with the print error.
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QTimer>
#include <set>

#include "apps/printmgr/CQVXProgressDlg.h"
#include "apps/printmgr/tests/printmgr_fixture.h"
#include "platform/testing/print_service.h"

namespace printmgrtest {
namespace {

class QueuePrintTest : public PrintMgrTest {
protected:
    void SetUp() override {
        if (!HasSoffice()) GTEST_SKIP() << "LibreOffice is not installed";
        if (!qvtest::PrintService::Installed()) GTEST_SKIP() << "the CUPS daemon is not installed";
        ASSERT_TRUE(service.Running()) << service.Error();
        // The printer comes from the print service, as on a user's desktop.
        platform::ui::SetDefaultPrinterHook({});
        folder = work.file("delivered");
        fs::create_directories(folder);
        // A cover, the program list, and one main program of one item:
        // its module structure, its module list and its definitions.
        MakeDocx(folder + "/cover.docx", "cover");
        MakeXlsx(folder + "/programs.xlsx");
        MakeDocx(folder + "/P1_structure.docx", "P1 module structure");
        MakeXlsx(folder + "/P1_modules.xlsx");
        MakeDocx(folder + "/P1_module.docx", "P1 module definition");
        DoneMaking();
        CQVXDocuments set;
        set.AddDocumentName(210010, "MAIN", "P1", folder + "/P1_module.docx");
        set.AddDocumentName(220020, "MAIN", "P1", folder + "/P1_modules.xlsx");
        set.AddDocumentName(210040, "MAIN", "P1", folder + "/P1_structure.docx");
        set.AddDocumentName(220010, "", "", folder + "/programs.xlsx");
        set.AddDocumentName(110010, "", "SYS", folder + "/cover.docx");
        WriteControl(folder, "SYS", set);
    }

    // The whole program: the wizard is driven to the end on the system's
    // set and the printer it offers.
    Messages PrintFromTheWizard(bool& result) {
        return RunApp(
            [&](CQVXWizardSheet& s) {
                ToSystems(s, folder);
                ASSERT_TRUE(Pick(s, "SYS"));
                ASSERT_TRUE(Next(s));
                ASSERT_EQ(Text(&s.m_OptionPage, IDC_EDIT_PRINTER), qvtest::PrintService::kQueue);
                ASSERT_TRUE(Next(s));
                ASSERT_TRUE(s.PressButton(platform::ui::PSBTN_FINISH));
            },
            &result);
    }

    qvtest::PrintService service;
    std::string folder;
};

TEST_F(QueuePrintTest, EveryDocumentOfTheSetIsOneJobInThePrintOrder) {
    bool result = false;
    EXPECT_EQ(PrintFromTheWizard(result), Messages{"MS_HCP_0004"});
    EXPECT_TRUE(result);
    EXPECT_EQ(app.m_nExitCode, 0);
    ASSERT_TRUE(service.WaitUntilPrinted());
    const std::vector<std::string> expected{"000001-cover.pdf", "000002-programs.pdf",
                                            "000003-P1_structure.pdf", "000004-P1_modules.pdf",
                                            "000005-P1_module.pdf"};
    ASSERT_EQ(service.Printed(), expected);
    for (const std::string& job : expected)
        EXPECT_EQ(qvtest::ReadFile(service.PrintedFolder() + "/" + job).substr(0, 5), "%PDF-") << job;
}

// While a job waits on the print service, the progress window is up and
// alive: shown with its status text, its clip playing; a request to close it
// changes nothing, and the run prints the whole set.
TEST_F(QueuePrintTest, TheProgressWindowIsAliveWhileAJobWaits) {
    // The clip of the installation.
    fs::copy_file(qvtest::SourceDir() + "/product/prt.avi", product.file("prt.avi"));
    struct Seen {
        bool visible;
        std::string status;
        int frame;
    };
    std::vector<Seen> whileWaiting;
    // The first job prints once the window was seen for a while.
    service.HoldPrinting();
    QElapsedTimer held;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* progress = dynamic_cast<CQVXProgressDlg*>(window);
            if (!progress || service.ActiveJobs() == 0) continue;
            auto* clip = FindControlAs<QLabel>(progress, IDC_ANIMATE);
            whileWaiting.push_back({progress->isVisible(), progress->GetStatusText(),
                                    clip && clip->movie() ? clip->movie()->currentFrameNumber() : -1});
            if (!held.isValid()) {
                held.start();
                progress->close();
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(progress, &escape);
            } else if (held.elapsed() > 1000) {
                service.ReleasePrinting();
            }
        }
    });
    watch.start();
    bool result = false;
    EXPECT_EQ(PrintFromTheWizard(result), Messages{"MS_HCP_0004"});
    watch.stop();
    service.ReleasePrinting();
    EXPECT_TRUE(result);
    ASSERT_FALSE(whileWaiting.empty()) << "the window had no turn while a job waited";
    std::set<int> frames;
    for (const Seen& seen : whileWaiting) {
        EXPECT_TRUE(seen.visible);
        EXPECT_EQ(seen.status, sjis("印刷処理中"));
        frames.insert(seen.frame);
    }
    // A frame every 150 ms.
    EXPECT_GE(frames.size(), 4u) << "the clip stood still";
    EXPECT_EQ(frames.count(-1), 0u);
    ASSERT_TRUE(service.WaitUntilPrinted());
    EXPECT_EQ(service.Printed().size(), 5u);
    EXPECT_EQ(app.m_nExitCode, 0);
}

TEST_F(QueuePrintTest, AStoppedQueueStopsTheRunWithThePrintError) {
    ASSERT_TRUE(service.StopQueue());
    bool result = false;
    // The document, then the printer and why it printed nothing.
    EXPECT_EQ(PrintFromTheWizard(result),
              Messages{"MS_HCP_0006" + folder + "/cover.docx\n" + sjis("プリンタ「") +
                       qvtest::PrintService::kQueue + sjis("」は停止しています。")});
    EXPECT_EQ(service.Jobs(), 0);
    EXPECT_TRUE(service.Printed().empty());
    // The program ends with a failure.
    EXPECT_EQ(app.m_nExitCode, 1);
}

}  // namespace
}  // namespace printmgrtest
