// Child processes: argument vectors without a shell, exit codes, waits,
// kills, working folder, environment and captured output.
#include "platform/process/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "platform/testing/qvtest.h"

namespace proc = platform::process;

namespace {

TEST(ProcessTest, ExitCodeAndPid) {
    proc::Process p;
    // Without a child there is no code at all, which is different from kStillActive.
    EXPECT_FALSE(p.ExitCode().has_value());
    ASSERT_TRUE(p.Start({"/bin/sh", "-c", "exit 7"}));
    EXPECT_GT(p.Pid(), 0);
    EXPECT_TRUE(p.Wait());
    EXPECT_FALSE(p.IsRunning());
    EXPECT_EQ(p.ExitCode(), 7);
    // Answered from the recorded end; the pid is not waited for a second time.
    EXPECT_TRUE(p.Wait(0));  // already ended
    // The same object starts the next child once the last one ended.
    ASSERT_TRUE(p.Start({"sh", "-c", "exit 0"}));  // looked up on PATH
    p.Wait();
    EXPECT_EQ(p.ExitCode(), 0);
}

// Each failure must come back through err and leave the object without a child, so the same object
// is used for all the attempts.
TEST(ProcessTest, ProgramsThatCannotStart) {
    qvtest::TempDir dir;
    proc::Process p;
    int err = 0;
    EXPECT_FALSE(p.Start({dir.file("missing")}, {}, &err));
    EXPECT_EQ(err, ENOENT);
    EXPECT_FALSE(p.Start({"qv-no-such-program"}, {}, &err));
    EXPECT_EQ(err, ENOENT);
    // The program exists here and only the folder is missing: the failed folder change in the
    // child is reported as the error of the spawn.
    EXPECT_FALSE(p.Start({"/bin/true"}, {dir.file("no-folder"), {}}, &err));
    EXPECT_EQ(err, ENOENT);
    EXPECT_FALSE(p.Start({}, {}, &err));
    EXPECT_FALSE(p.IsStarted());
    auto r = proc::Run({dir.file("missing")});
    EXPECT_FALSE(r.started);
    EXPECT_EQ(r.error, ENOENT);
}

TEST(ProcessTest, WaitWithTimeoutAndKill) {
    proc::Process p;
    ASSERT_TRUE(p.Start({"/bin/sleep", "30"}));
    // A timeout of 0 is a mere look at the child and must not block.
    EXPECT_FALSE(p.Wait(0));
    EXPECT_FALSE(p.Wait(20));
    EXPECT_TRUE(p.IsRunning());
    EXPECT_EQ(p.ExitCode(), proc::kStillActive);
    EXPECT_TRUE(p.Kill());
    EXPECT_TRUE(p.Wait());
    // The code is final only after the Wait above; until the child is reaped, ExitCode may still
    // say kStillActive.
    EXPECT_EQ(p.ExitCode(), 128 + 9);
    EXPECT_FALSE(p.Kill());
}

TEST(ProcessTest, ArgumentsReachTheChildVerbatim) {
    // No shell in between: blanks, "$" and "*" stay as they are.
    auto r = proc::Run({"/usr/bin/printf", "%s|", "a b", "$HOME", "*", ""});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "a b|$HOME|*||");
}

TEST(ProcessTest, WorkingFolderEnvironmentAndBothOutputs) {
    qvtest::TempDir dir;
    qvtest::ScopedEnv inherited("QV_INHERITED", "kept");
    qvtest::ScopedEnv replaced("QV_REPLACED", "old");
    proc::SpawnOptions options;
    options.workingFolder = dir.str();
    // One name is new and one is already set in this process, so both adding and replacing are
    // covered; QV_INHERITED shows that the rest is passed on.
    options.environment = {{"QV_ADDED", "v1"}, {"QV_REPLACED", "new"}};
    auto r = proc::Run(
        {"/bin/sh", "-c", "pwd; echo $QV_ADDED $QV_REPLACED $QV_INHERITED; echo oops >&2; exit 3"}, options);
    ASSERT_TRUE(r.started);
    char real[4096];
    // The folder for temporary files may be reached through a link, while pwd prints the resolved
    // path.
    ASSERT_NE(realpath(dir.str().c_str(), real), nullptr);
    EXPECT_EQ(r.out, std::string(real) + "\nv1 new kept\n");
    EXPECT_EQ(r.err, "oops\n");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_FALSE(r.timedOut);
}

TEST(ProcessTest, ChildGetsNoOtherDescriptor) {
    qvtest::TempDir dir;
    int leaky = ::open(dir.file("f").c_str(), O_CREAT | O_RDWR, 0600);  // no close-on-exec
    // Below 3 the number would be one of the child's own standard streams, and the probe would
    // find it open in any case.
    ASSERT_GE(leaky, 3);
    std::string probe = "test -e /proc/self/fd/" + std::to_string(leaky) + " && echo leaked || echo closed";
    auto r = proc::Run({"/bin/sh", "-c", probe});
    ::close(leaky);
    EXPECT_EQ(r.out, "closed\n");
}

TEST(ProcessTest, RunStopsAChildThatOverrunsItsTime) {
    // sleep writes nothing and keeps its pipes open, so only the deadline of 50 ms can end the
    // loop in Run.
    auto r = proc::Run({"/bin/sleep", "30"}, {}, 50);
    ASSERT_TRUE(r.started);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.exitCode, 128 + 9);
}

TEST(ProcessTest, ShellOpenNeedsXdgOpen) {
    qvtest::TempDir dir;
    {
        // PATH names just the temporary folder, which holds no xdg-open yet; one installed on the
        // machine is not found.
        qvtest::ScopedEnv path("PATH", dir.str());
        EXPECT_FALSE(proc::ShellOpen(dir.file("doc.docx")));
    }
    std::string opener = dir.file("xdg-open");
    // The record is written under another name and then moved, so the wait loop below never sees a
    // half-written file. "$0" is the path of the script, which puts the record beside it.
    qvtest::WriteFile(opener,
                      "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.arg.tmp\"\nmv \"$0.arg.tmp\" \"$0.arg\"\n");
    chmod(opener.c_str(), 0755);
    std::string doc = dir.file("my doc.docx");
    {
        qvtest::ScopedEnv path("PATH", dir.str() + ":/usr/bin:/bin");
        EXPECT_TRUE(proc::ShellOpen(doc));
    }
    // The opener runs on its own; wait (bounded) for its record.
    for (int i = 0; i < 500 && !std::ifstream(opener + ".arg"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(qvtest::ReadFile(opener + ".arg"), doc);
    // A document name is never taken for an option of the opener.
    std::remove((opener + ".arg").c_str());
    {
        qvtest::ScopedEnv path("PATH", dir.str() + ":/usr/bin:/bin");
        EXPECT_TRUE(proc::ShellOpen("--help"));
    }
    // At most 500 steps of 10 ms, about 5 seconds; after that the comparison below fails instead
    // of the test hanging.
    for (int i = 0; i < 500 && !std::ifstream(opener + ".arg"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(qvtest::ReadFile(opener + ".arg"), "./--help");
}

}  // namespace
