// Wildcard comparison cases, including the retry after a star.
#include <gtest/gtest.h>

#include "foundation/common/QVXWildCard.h"
#include "platform/text/sjis.h"

using platform::text::sjis;

namespace {
// Checks wildcard matching by a table of pattern and text pairs, then by double-byte text and by
// lists of patterns. The table runs through the plain comparison, while the two later tests cover
// what a table of single-byte text cannot show.
struct Case {
    std::string pattern, text;
    int ignoreCase;
    int expected;
};

// In "*AB?D" against "ABxABCD" the first AB fits, but D then meets A. The star has to take in
// "ABx" and try again, where AB, C and D fit.
const Case kCases[] = {
    {"*.cob", "MAIN.COB", 1, 1},
    {"*.cob", "MAIN.COB", 0, 0},
    {"*.cob", "main.cob", 0, 1},
    {"A?C", "ABC", 0, 1},
    {"A?C", "AC", 0, 0},
    {"*", "", 0, 1},
    {"", "", 0, 1},
    {"", "a", 0, 0},
    {"*AB?D", "ABxABCD", 0, 1},
    {"*AB?D", "ABxABCE", 0, 0},
    {"a*b*c", "axxbyyc", 0, 1},
    {"a*b*c", "axxbyy", 0, 0},
    {"*x", "abc", 0, 0},
    {"abc", "abcd", 0, 0},
    {"abc*", "abcd", 0, 1},
    {"?", "", 0, 0},
    {"??", "a", 0, 0},
};
}  // namespace

TEST(WildCdChk, Table) {
    for (const Case& c : kCases)
        EXPECT_EQ(WildCdChk(c.pattern.c_str(), c.text.c_str(), c.ignoreCase), c.expected)
            << "pattern '" << c.pattern << "' text '" << c.text << "'";
}

TEST(WildCdChk, QuestionMarkTakesOneDoubleByteCharacter) {
    const std::string hyo = sjis("表");  // trail byte 0x5C
    EXPECT_EQ(WildCdChk("A?C", ("A" + hyo + "C").c_str(), 0), 1);
    EXPECT_EQ(WildCdChk("A??C", ("A" + hyo + "C").c_str(), 0), 0);
    // Both characters end in 0x5C, so the star has to advance by whole characters and not by
    // bytes.
    EXPECT_EQ(WildCdChk(("*" + sjis("ソ")).c_str(), (sjis("表ソ")).c_str(), 0), 1);
    // Case folding never touches the trail byte of Ａ (0x82 0x60) or Ｂ (0x82 0x61).
    EXPECT_EQ(WildCdChk("\x82\x61", "\x82\x41", 1), 0);
}

TEST(WildCdChk, ExTriesPatternsInOrder) {
    // An empty list matches nothing.
    EXPECT_EQ(WildCdChkEx({}, "a", 0), 0);
    EXPECT_EQ(WildCdChkEx({"*.cbl", "*.cob"}, "X.cob", 0), 1);
    EXPECT_EQ(WildCdChkEx({"*.cbl", "*.cob"}, "X.txt", 0), 0);
}
