// The workers under a host of a program other than the document work
// program: quiet runs, the main window disabled while a progress window is
// up, the run-state bit of a stop, the comment files written and the
// dependency job's stop event.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "apps/workers/CQVXCommentProgressDlg.h"
#include "apps/workers/CQVXCommentResourceList.h"
#include "apps/workers/CQVXThread.h"
#include "apps/workers/CQVXWorkerHost.h"
#include "apps/workers/tests/workers_fixture.h"
#include "foundation/common/QVXCommentFile.h"
#include "platform/sync/named_event.h"
#include "platform/ui/control_id.h"

namespace {

namespace fs = std::filesystem;

const char* const kCommentEvent = "QVX_TOP_COMMENT_ANALYZE_TERMINATE";

class TestHost : public CQVXWorkerHost {
public:
    bool IsQuiet() const override { return quiet; }
    QWidget* GetMainWindow() const override { return mainWindow; }
    void SetRunStateBits(int bits) override { runState |= bits; }
    void AddCommentFile(const std::string& path) override { files.push_back(path); }
    std::string GetDependStopEventName() const override { return "QVX_TOP_GETDEPEND_TERMINATE"; }
    void PumpWaitingMessages() override {
        ++pumps;
        CQVXWorkerHost::PumpWaitingMessages();
    }

    bool quiet = false;
    std::atomic<int> pumps{0};
    QWidget* mainWindow = nullptr;
    int runState = 0;
    std::vector<std::string> files;
};

class HostedWorkers : public wrktest::WorkerTest {
protected:
    void SetUp() override { QVXSetWorkerHost(&m_host); }
    void TearDown() override { QVXSetWorkerHost(nullptr); }

    TestHost m_host;
};

TEST_F(HostedWorkers, AQuietHostShowsNoWindowAndNoTaskBarEntry) {
    for (bool quiet : {false, true}) {
        SCOPED_TRACE(quiet);
        m_host.quiet = quiet;
        CQVXCommentProgressDlg dlg;
        ASSERT_EQ(dlg.Create(nullptr, 1, kCommentEvent), 1);
        EXPECT_EQ(dlg.testAttribute(Qt::WA_DontShowOnScreen), quiet);
        EXPECT_EQ((dlg.windowFlags() & Qt::WindowType_Mask) == Qt::Tool, quiet);
    }
}

TEST_F(HostedWorkers, TheMainWindowIsDisabledWhileTheProgressWindowIsUp) {
    QWidget mainWindow;
    mainWindow.show();
    m_host.mainWindow = &mainWindow;
    {
        // The starters' way: no parent, the owner left enabled.
        CQVXCommentProgressDlg dlg;
        ASSERT_EQ(dlg.Create(nullptr, 1, kCommentEvent), 1);
        EXPECT_FALSE(mainWindow.isEnabled());
        EXPECT_TRUE(platform::ui::FindControl(&dlg, IDC_PROGRESS_STOP)->isEnabled());
        dlg.DestroyWindow();
        EXPECT_TRUE(mainWindow.isEnabled());
    }
    {
        // The destructor gives it back as well.
        CQVXCommentProgressDlg dlg;
        ASSERT_EQ(dlg.Create(nullptr, 1, kCommentEvent), 1);
        EXPECT_FALSE(mainWindow.isEnabled());
    }
    EXPECT_TRUE(mainWindow.isEnabled());
    // A window disabled by someone else stays disabled.
    mainWindow.setEnabled(false);
    {
        CQVXCommentProgressDlg dlg;
        ASSERT_EQ(dlg.Create(nullptr, 1, kCommentEvent), 1);
        dlg.DestroyWindow();
    }
    EXPECT_FALSE(mainWindow.isEnabled());
}

// Waits until the starter has handled its events through the host once.
unsigned NeedsAPump(void* param) {
    auto* pumps = static_cast<std::atomic<int>*>(param);
    // Bounded only so that a runner that never pumps fails instead of hanging.
    for (int i = 0; i < 500 && *pumps == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return *pumps > 0 ? 0 : 3;
}

TEST_F(HostedWorkers, TheStarterHandlesItsEventsThroughTheHostBetweenWaits) {
    EXPECT_EQ(RunWorkerThread(NeedsAPump, &m_host.pumps), 0);
    EXPECT_GE(m_host.pumps, 1);
}

TEST_F(HostedWorkers, StopSetsBitTwoOfTheRunState) {
    m_host.runState = 1;
    CQVXCommentProgressDlg dlg;
    ASSERT_EQ(dlg.Create(nullptr, 1, kCommentEvent), 1);
    EXPECT_EQ(m_host.runState, 1);
    QTest::mouseClick(platform::ui::FindControlAs<QPushButton>(&dlg, IDC_PROGRESS_STOP), Qt::LeftButton);
    EXPECT_EQ(m_host.runState, 3);
    platform::sync::NamedEvent stop;
    ASSERT_TRUE(stop.Open(kCommentEvent));
    EXPECT_TRUE(stop.IsSet());
    stop.Reset();
}

TEST_F(HostedWorkers, EveryCommentFileWrittenIsListed) {
    wrktest::SeedRegistry(wrktest::Mods("fake"));
    const fs::path src = m_dir.path() / "src";
    const std::string folder = m_dir.file("cmt");
    const std::string listPath = m_dir.file("PAY.cri");
    fs::create_directories(src);
    CQVXCommentResourceList list;
    // The scanner writes nothing for B@6 (a failure that goes on).
    for (const char* name : {"A.cob", "B@6.cob", "C.cpy"}) {
        qvtest::WriteFile((src / name).string(), "       IDENTIFICATION DIVISION.\n");
        list.Add((src / name).string(), 2, nullptr, 4);
    }
    ASSERT_EQ(list.Write(listPath.c_str()), 1);
    uint32_t status = 0;
    ASSERT_EQ(StartCommentAnalysis(m_dir.file("PAY.dbm"), listPath, "", folder, 4, 0, &status), 0);
    EXPECT_EQ(m_host.files, (std::vector<std::string>{GetCommentFilePath(folder, (src / "A.cob").string()),
                                                      GetCommentFilePath(folder, (src / "C.cpy").string())}));
    for (const std::string& file : m_host.files) EXPECT_TRUE(fs::exists(file)) << file;
    // Up-to-date files are not written again, so not listed again; B@6
    // is scanned again and fails again.
    m_host.files.clear();
    ASSERT_EQ(StartCommentAnalysis(m_dir.file("PAY.dbm"), listPath, "", folder, 4, 0, &status), 6);
    EXPECT_EQ(m_host.files, std::vector<std::string>{});
}

TEST_F(HostedWorkers, TheDependencyJobStopsOnTheHostsEvent) {
    wrktest::SeedRegistry(m_dir.str());
    const std::string db = wrktest::BuildPayDatabase(m_dir.str());
    const std::string listPath = m_dir.file("PAY.cri");
    // The document work program's event means nothing to this host's job.
    {
        platform::sync::NamedEvent other;
        other.Create("QVX_WRK_GETDEPEND_TERMINATE", false);
        other.Set();
        EXPECT_EQ(StartDependencyCollection(db, listPath, 1), 0);
    }
    platform::sync::NamedEvent stop;
    stop.Create("QVX_TOP_GETDEPEND_TERMINATE", false);
    stop.Set();
    qvtest::WriteFile(listPath, "old list");
    EXPECT_EQ(StartDependencyCollection(db, listPath, 1), 2);
    EXPECT_EQ(qvtest::ReadFile(listPath), "old list");
    stop.Close();
    // Without a host the document work program's event is the one again.
    QVXSetWorkerHost(nullptr);
    platform::sync::NamedEvent own;
    own.Create("QVX_WRK_GETDEPEND_TERMINATE", false);
    own.Set();
    EXPECT_EQ(StartDependencyCollection(db, listPath, 1), 2);
}

}  // namespace
