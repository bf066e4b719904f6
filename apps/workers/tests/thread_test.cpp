// The worker runner and the jobs' log: exit codes, the caller's events kept
// flowing while the worker runs, and logs that cannot be made.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "apps/workers/CQVXThread.h"
#include "apps/workers/tests/workers_fixture.h"

namespace {

unsigned ReturnsSeven(void* param) {
    *static_cast<int*>(param) += 1;
    return 7;
}

unsigned Throws(void*) {
    throw std::runtime_error("worker failed");
}

// Asks the main thread to set the flag and waits until it has: only a
// runner that dispatches the caller's events lets this end.
unsigned NeedsTheMainThread(void* param) {
    auto* flag = static_cast<std::atomic<bool>*>(param);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [flag]() { *flag = true; }, Qt::QueuedConnection);
    // Bounded only so that a broken runner fails instead of hanging.
    for (int i = 0; i < 6000 && !*flag; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return *flag ? 0 : 3;
}

TEST(RunWorkerThread, ReturnsTheThreadsExitCode) {
    int calls = 0;
    EXPECT_EQ(RunWorkerThread(ReturnsSeven, &calls), 7);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(RunWorkerThread(nullptr, &calls), 1);
    EXPECT_EQ(RunWorkerThread(Throws, nullptr), 1);
}

TEST(RunWorkerThread, KeepsTheCallersEventsFlowing) {
    std::atomic<bool> flag{false};
    EXPECT_EQ(RunWorkerThread(NeedsTheMainThread, &flag), 0);
    EXPECT_TRUE(flag);
}

TEST(WorkerLog, ALogThatCannotBeMadeMeansNoLog) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.file("plain"), "x");
    // The log's folder would have to be made below a plain file.
    const std::string path = dir.file("plain/sub/log.txt");
    CQVXThread job;
    job.OpenLog(path);
    job.WriteLog("line");
    job.CloseLog();
    EXPECT_FALSE(std::filesystem::exists(path));

    // An existing log is replaced; lines end in CR LF, as do breaks inside.
    const std::string log = dir.file("logs/run.txt");
    std::filesystem::create_directories(dir.path() / "logs");
    qvtest::WriteFile(log, "old content that is longer");
    CQVXThread again;
    again.OpenLog(log);
    again.WriteLog("a\nb");
    again.WriteLog("c");
    again.CloseLog();
    again.WriteLog("after close");
    EXPECT_EQ(qvtest::ReadFile(log), "a\r\nb\r\nc\r\n");
}

}  // namespace
