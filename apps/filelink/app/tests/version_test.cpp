// Tests of the version level comparison against the required COBOL product.
#include <gtest/gtest.h>

#include "apps/filelink/app/CQVFILELINKApp.h"

namespace {

TEST(VersionLevelTest, TextAgainstRequiredVersion) {
    struct Case {
        const char* version;
        int major, minor, level, sub;
        int expected;
    };
    const Case cases[] = {
        {"V72L10", 72, 0, 10, 0, 1},
        {"V72L09", 72, 0, 10, 0, 0},
        {"V80L01", 72, 0, 10, 0, 1},
        {"V71L99", 72, 0, 10, 0, 0},
        {"V7.2L10", 72, 0, 10, 0, 0},   // major 7
        {"V72.1L01", 72, 0, 10, 0, 1},  // minor above
        {"72L10", 72, 0, 10, 0, 0},     // no V
        {"V72", 72, 0, 10, 0, 0},       // no L
        {"VL10", 72, 0, 10, 0, 0},      // no major
        {"V72 L 10", 72, 0, 10, 0, 1},  // parts are trimmed
        {"  V 72 L10 ", 72, 0, 10, 0, 1},
        {"COBOL V72L10", 72, 0, 10, 0, 1},
        {"V72L10.1", 72, 0, 10, 2, 0},
        {"V72L10.2", 72, 0, 10, 2, 1},
        {"V72L11.0", 72, 0, 10, 5, 1},
        {"V72.3L01", 72, 4, 0, 0, 0},
        {"V72L", 72, 0, 10, 0, 0},  // no level: level 0
        {"V72L", 72, 0, 0, 0, 1},
        {"VxL10", 0, 0, 10, 0, 1},    // no digits read as 0
        {"v72l10", 72, 0, 10, 0, 0},  // the letters are capitals
        {"V99999999999999L1", 72, 0, 10, 0, 1},
    };
    CQVFILELINKApp app;
    for (const Case& c : cases)
        EXPECT_EQ(app.CompareVersionLevel(c.version, c.major, c.minor, c.level, c.sub), c.expected)
            << c.version;
}

}  // namespace
