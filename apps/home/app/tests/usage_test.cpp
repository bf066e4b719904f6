// The main program's command line: --help prints what it takes and ends
// before any window, display or setting is needed.
#include <gtest/gtest.h>

#include <string>

#include "platform/process/process.h"
#include "platform/testing/qvtest.h"

namespace {

// A platform Qt cannot load: a program that starts Qt's GUI with it fails.
platform::process::SpawnOptions WithoutAnyDisplay(const std::string& registry) {
    platform::process::SpawnOptions options;
    options.environment = {{"QT_QPA_PLATFORM", "qv-no-such-platform"},
                           {"DISPLAY", ""},
                           {"WAYLAND_DISPLAY", ""},
                           {"QVX_REGISTRY_DIR", registry}};
    return options;
}

TEST(UsageTest, HelpPrintsTheCommandLineBeforeStartingTheWindow) {
    qvtest::TempDir registry;
    const std::string program = qvtest::BuildBinDir() + "/qvhome";
    for (const char* flag : {"--help", "-h", "-?", "/?"}) {
        SCOPED_TRACE(flag);
        const auto r = platform::process::Run({program, flag}, WithoutAnyDisplay(registry.str()), 20000);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out.rfind("usage: qvhome\n", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("takes no arguments"), std::string::npos) << r.out;
        EXPECT_EQ(r.err, "");
    }
    // The same environment stops a start that reaches Qt.
    const auto started = platform::process::Run({program}, WithoutAnyDisplay(registry.str()), 20000);
    EXPECT_NE(started.exitCode, 0);
    EXPECT_EQ(started.out.find("usage:"), std::string::npos);
}

}  // namespace
