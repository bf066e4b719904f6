// The print-definition list's " UTF32 " marker: both readers' rules on
// letter case and on a marker at the very start, and the joined form.
#include <gtest/gtest.h>

#include "sysstore/QVXPrintDefUTF32.h"

TEST(SourceExtUTF32, SplitsAroundTheMarkerByEachReadersRule) {
    struct Case {
        const char* list;
        bool ignoreCase, atStart;
        bool marked;
        const char* plain;
        const char* utf32;
    };
    const Case cases[] = {
        {"PMD SMD UTF32 PMU", false, true, true, "PMD SMD", "PMU"},
        {"PMD SMD UTF32 PMU", true, false, true, "PMD SMD", "PMU"},
        {"\"pmd\" utf32 \"pmu\"", false, true, false, "\"pmd\" utf32 \"pmu\"", ""},
        {"\"pmd\" utf32 \"pmu\"", true, false, true, "\"pmd\"", "\"pmu\""},
        {"pmd Utf32 pmu pmx", true, false, true, "pmd", "pmu pmx"},
        // A marker at the very start counts only where the reader allows it.
        {" UTF32 PMU PMX", false, true, true, "", "PMU PMX"},
        {" UTF32 PMU PMX", true, false, false, " UTF32 PMU PMX", ""},
        // The marker is a word with a blank on each side.
        {"PMD UTF32PMU", false, true, false, "PMD UTF32PMU", ""},
        {"PMDUTF32 PMU", true, false, false, "PMDUTF32 PMU", ""},
        {"PMD UTF32 ", false, true, true, "PMD", ""},
        {"", true, true, false, "", ""},
        // Only the first marker splits.
        {"A UTF32 B UTF32 C", false, true, true, "A", "B UTF32 C"},
    };
    for (const Case& c : cases) {
        std::string plain = "old", utf32 = "old";
        EXPECT_EQ(QVXSplitUTF32(c.list, plain, utf32, c.ignoreCase, c.atStart), c.marked) << c.list;
        EXPECT_EQ(plain, c.plain) << c.list;
        EXPECT_EQ(utf32, c.utf32) << c.list;
    }
}

TEST(SourceExtUTF32, TheJoinedListSplitsBack) {
    EXPECT_EQ(QVXJoinUTF32("PMD SMD", "PMU"), "PMD SMD UTF32 PMU");
    EXPECT_EQ(QVXJoinUTF32("PMD", ""), "PMD");
    EXPECT_EQ(QVXJoinUTF32("PMD", "", true), "PMD UTF32 ");
    EXPECT_EQ(QVXJoinUTF32("PMD", "PMU", true), "PMD UTF32 PMU");
    for (const auto& [plainIn, utf32In] :
         {std::pair<std::string, std::string>{"PMD SMD", "PMU PMX"}, {"", "PMU"}, {"PMD", ""}}) {
        std::string plain, utf32;
        QVXSplitUTF32(QVXJoinUTF32(plainIn, utf32In), plain, utf32, false, true);
        EXPECT_EQ(plain, plainIn);
        EXPECT_EQ(utf32, utf32In);
    }
}
