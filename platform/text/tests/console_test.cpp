// Console text: which locales keep Shift-JIS, and the --raw option.
#include "platform/text/console.h"

#include <gtest/gtest.h>

#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace {

using namespace platform::text;

// Pins down two decisions that settle the form of terminal text: which locale values mean
// Shift-JIS, and how --raw overrides the locale. The table shows LC_ALL ranking above LC_CTYPE and
// LC_CTYPE above LANG, with an empty value skipped like an unset one.
TEST(ConsoleTest, OnlyAShiftJisLocaleKeepsTheBytes) {
    const struct {
        const char *all, *ctype, *lang;
        bool sjis;
    } cases[] = {
        {nullptr, nullptr, nullptr, false},          {nullptr, nullptr, "C", false},
        {nullptr, nullptr, "ja_JP.UTF-8", false},    {nullptr, nullptr, "ja_JP.SJIS", true},
        {nullptr, nullptr, "ja_JP.Shift_JIS", true}, {nullptr, nullptr, "ja_JP.sjis@euro", true},
        {nullptr, nullptr, "ja_JP.eucJP", false},    {nullptr, "ja_JP.CP932", "ja_JP.UTF-8", true},
        {"C.UTF-8", "ja_JP.SJIS", nullptr, false},   {"", "ja_JP.WINDOWS-31J", nullptr, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocaleIsShiftJis(c.all, c.ctype, c.lang), c.sjis)
            << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-") << " " << (c.lang ? c.lang : "-");
}

TEST(ConsoleTest, RawIsTakenOutOfTheArgumentsBeforeTheirEnd) {
    char prog[] = "tool", raw[] = "--raw", a[] = "a", end[] = "--", raw2[] = "--raw";
    char* argv[] = {prog, a, raw, end, raw2, nullptr};
    int argc = 5;
    // LANG names UTF-8 and the stronger variables are empty, so only the --raw switch can explain
    // ConsoleIsUtf8() being false below.
    qvtest::ScopedEnv lang("LANG", "ja_JP.UTF-8");
    qvtest::ScopedEnv all("LC_ALL", "");
    qvtest::ScopedEnv ctype("LC_CTYPE", "");
    EXPECT_TRUE(TakeRawOption(argc, argv));
    // Only the --raw before "--" is removed: argc drops from 5 to 4 and the terminating null moves
    // down to argv[4].
    ASSERT_EQ(argc, 4);
    EXPECT_STREQ(argv[1], "a");
    EXPECT_STREQ(argv[2], "--");
    EXPECT_STREQ(argv[3], "--raw");
    EXPECT_EQ(argv[4], nullptr);
    EXPECT_FALSE(ConsoleIsUtf8());
    EXPECT_EQ(Console(sjis("表")), sjis("表"));
    // With the switch off again, the locale decides and the same text comes out as UTF-8.
    SetConsoleRaw(false);
    EXPECT_TRUE(ConsoleIsUtf8());
    EXPECT_EQ(Console(sjis("表")), "表");
}

}  // namespace
