// The test main keeps every test away from the user's own folders.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/testing/qvtest.h"

TEST(Sandbox, FoldersPointIntoTheBuildTree) {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "QVX_REGISTRY_DIR"}) {
        const char* v = std::getenv(name);
        ASSERT_NE(v, nullptr) << name;
        EXPECT_NE(std::string(v).find("test-sandbox"), std::string::npos) << name << "=" << v;
    }
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "offscreen");
    EXPECT_FALSE(qvtest::SourceDir().empty());
}

// CTest takes gtest's skip line as "skipped" whatever the exit code: a
// suite whose set-up failed must not print it, a test that skips still does.
TEST(Sandbox, AFailedSuiteSetUpIsAFailureNotASkip) {
    const std::string probe = std::string(std::getenv("QV_BUILD_BIN_DIR")) + "/qvtest_setup_failure_probe";
    struct Case {
        const char* filter;
        int exitCode;
        bool skipLine;
    };
    for (const Case& c : {Case{"BrokenSetUp.NeverRuns", 1, false}, Case{"Probe.Skips", 0, true},
                          Case{"Probe.Passes", 0, false}}) {
        const std::string command = probe + " --gtest_filter='" + c.filter + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        const int status = pclose(pipe);
        const bool skipLine = output.find("[  SKIPPED ]") != std::string::npos;
        // Shown in lower case, or CTest would take this test's own failure for a skip.
        for (size_t at; (at = output.find("[  SKIPPED ]")) != std::string::npos;)
            output.replace(at, 12, "[  skipped ]");
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.exitCode) << c.filter << "\n" << output;
        EXPECT_EQ(skipLine, c.skipLine) << c.filter << "\n" << output;
    }
}
