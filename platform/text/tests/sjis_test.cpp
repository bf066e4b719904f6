// CP932 helpers, with the byte patterns that break code unaware of trail bytes.
#include "platform/text/sjis.h"

#include <gtest/gtest.h>

using namespace platform::text;

namespace {
const std::string kHyo = "\x95\x5C";   // 表: trail byte is a backslash
const std::string kSo = "\x83\x5C";    // ソ
const std::string kPo = "\x83\x7C";    // ポ: trail byte is '|'
const std::string kHalfKa = "\xB6";    // ｶ half-width katakana, single byte
const std::string kFullA = "\x82\x60"; // Ａ full-width A: trail byte is '`'
}  // namespace

TEST(Sjis, LeadBytes) {
    EXPECT_TRUE(IsLeadByte('\x81'));
    EXPECT_TRUE(IsLeadByte('\x9F'));
    EXPECT_TRUE(IsLeadByte('\xE0'));
    EXPECT_TRUE(IsLeadByte('\xFC'));
    EXPECT_FALSE(IsLeadByte('\xA0'));
    EXPECT_FALSE(IsLeadByte('\xB6'));
    EXPECT_FALSE(IsLeadByte('\xDF'));
    EXPECT_FALSE(IsLeadByte('\\'));
}

TEST(Sjis, StepsAndCounts) {
    std::string s = "a" + kHyo + kHalfKa + kSo + "\\";
    EXPECT_EQ(CharCount(s), 5u);
    EXPECT_EQ(NextChar(s, 0), 1u);
    EXPECT_EQ(NextChar(s, 1), 3u);
    EXPECT_EQ(NextChar(s, 3), 4u);
    EXPECT_EQ(PrevChar(s, s.size()), 6u);
    EXPECT_EQ(PrevChar(s, 6), 4u);
    EXPECT_EQ(PrevChar(s, 3), 1u);
    EXPECT_FALSE(IsCharBoundary(s, 2));
    EXPECT_TRUE(IsCharBoundary(s, 3));
}

TEST(Sjis, LeadByteAtEndCountsAsOneCharacter) {
    std::string s = "ab\x95";
    EXPECT_EQ(CharCount(s), 3u);
    EXPECT_EQ(CharLen(s, 2), 1u);
    EXPECT_EQ(NextChar(s, 2), 3u);
    EXPECT_EQ(TruncateBytes(kHyo + kHyo, 3), kHyo);
}

TEST(Sjis, FindNeverMatchesAtTrailBytes) {
    std::string s = kHyo + kSo + kPo;
    EXPECT_EQ(FindChar(s, '\\'), std::string::npos);
    EXPECT_EQ(FindChar(s, '|'), std::string::npos);
    EXPECT_EQ(ReverseFindChar(s, '\\'), std::string::npos);
    EXPECT_EQ(Find(s + "\\", "\\"), 6u);
    EXPECT_EQ(ReverseFindChar("a\\b" + kHyo, '\\'), 1u);
    // "\x5C\x83" spans the end of 表 and the start of ソ: not a match
    EXPECT_EQ(Find(s, "\x5C\x83"), std::string::npos);
    EXPECT_EQ(Find(s, kSo), 2u);
}

TEST(Sjis, CaseFoldingLeavesTrailBytesAlone) {
    // Ａ's trail byte 0x60 and ｶ must survive; the trail byte 0x5C of 表 too.
    std::string s = "ab" + kFullA + kHalfKa + kHyo;
    EXPECT_EQ(ToUpperAscii(s), "AB" + kFullA + kHalfKa + kHyo);
    std::string t = "\x82\x61";  // Ｂ has trail byte 'a'
    EXPECT_EQ(ToUpperAscii(t), t);
    EXPECT_EQ(ToLowerAscii("\x82\x41"), "\x82\x41");  // trail 'A' kept
    EXPECT_TRUE(EqualsNoCase("main.cob", "MAIN.COB"));
    EXPECT_FALSE(EqualsNoCase("\x82\x61", "\x82\x41"));
    EXPECT_EQ(FindNoCase("x" + t, "A"), std::string::npos);
    EXPECT_EQ(FindNoCase("x" + t + "a", "A"), 3u);
    EXPECT_LT(CompareNoCase("abc", "ABD"), 0);
    EXPECT_GT(CompareNoCase("abcd", "ABC"), 0);
}

TEST(Sjis, Trim) {
    EXPECT_EQ(Trim("  \t" + kHyo + " \r\n"), kHyo);
    EXPECT_EQ(TrimRight(kSo + "  "), kSo);
    EXPECT_EQ(TrimLeft(""), "");
}

TEST(Sjis, Format) {
    EXPECT_EQ(Format("%s~QV%05d.qvo", "a", 7), "a~QV00007.qvo");
    std::string big(1000, 'x');
    EXPECT_EQ(Format("%s!", big.c_str()), big + "!");
}

TEST(Sjis, Conversions) {
    EXPECT_EQ(FromUtf8("表ソ能ｶ"), kHyo + kSo + "\x94\x5C" + kHalfKa);
    EXPECT_EQ(ToUtf8(kHyo + kSo + kHalfKa), "表ソｶ");
    EXPECT_EQ(ToUtf16(kHyo + "A"), u"表A");
    EXPECT_EQ(FromUtf16(u"ソ\\"), kSo + "\\");
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("日本語")), "日本語");
    // No CP932 form: replaced, not dropped.
    EXPECT_EQ(FromUtf8("a\xF0\x9F\x98\x80" "b"), "a?b");
    // Invalid CP932 (lead byte at the end) does not lose the rest.
    EXPECT_EQ(ToUtf8("a\x95"), "a\xEF\xBF\xBD");
    EXPECT_EQ(&sjis("表"), &sjis("表"));
    EXPECT_EQ(sjis("表"), kHyo);
}
