// The test main keeps every test away from the user's own folders.
#include <gtest/gtest.h>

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
