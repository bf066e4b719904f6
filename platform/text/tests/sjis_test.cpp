// CP932 helpers, with the byte patterns that break code unaware of trail bytes.
#include "platform/text/sjis.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdint>

#include "platform/text/utf8.h"

using namespace platform::text;

namespace {
const std::string kHyo = "\x95\x5C";    // 表: trail byte is a backslash
const std::string kSo = "\x83\x5C";     // ソ
const std::string kPo = "\x83\x7C";     // ポ: trail byte is '|'
const std::string kHalfKa = "\xB6";     // ｶ half-width katakana, single byte
const std::string kFullA = "\x82\x60";  // Ａ full-width A: trail byte is '`'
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
    EXPECT_EQ(FromUtf8("a\xF0\x9F\x98\x80"
                       "b"),
              "a?b");
    // Invalid CP932 (lead byte at the end) does not lose the rest.
    EXPECT_EQ(ToUtf8("a\x95"), "a\xEF\xBF\xBD");
    EXPECT_EQ(&sjis("表"), &sjis("表"));
    EXPECT_EQ(sjis("表"), kHyo);
}

namespace {

// What glibc's converter makes of CP932 text, stepping over what it cannot
// read as the helpers always have: a lead byte with the byte after it, any
// other byte alone, each as one U+FFFD.
std::string IconvToUtf8(std::string_view in) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    std::string out;
    char* ip = const_cast<char*>(in.data());
    size_t left = in.size();
    while (left > 0) {
        char buf[64];
        char* op = buf;
        size_t room = sizeof buf;
        const size_t r = iconv(cd, &ip, &left, &op, &room);
        out.append(buf, static_cast<size_t>(op - buf));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            const size_t skip = left >= 2 && IsLeadByte(*ip) ? 2 : 1;
            ip += skip;
            left -= skip;
            out += "\xEF\xBF\xBD";
        }
    }
    iconv_close(cd);
    return out;
}

bool IconvExact(std::string_view in, const char* from, const char* to, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    out.clear();
    char* ip = const_cast<char*>(in.data());
    size_t left = in.size();
    bool ok = true;
    while (ok && left > 0) {
        char buf[64];
        char* op = buf;
        size_t room = sizeof buf;
        const size_t r = iconv(cd, &ip, &left, &op, &room);
        out.append(buf, static_cast<size_t>(op - buf));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) ok = false;
    }
    iconv_close(cd);
    if (!ok) out.clear();
    return ok;
}

}  // namespace

// The built-in chart reads CP932 as glibc does, for every byte and pair of
// bytes, alone and between ASCII text, and to the same U+FFFD where it
// cannot (lead bytes at the end, trail bytes out of range, unassigned pairs).
TEST(Sjis, ChartReadsCp932AsTheCLibraryDoes) {
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        ASSERT_EQ(ToUtf8(one), IconvToUtf8(one)) << b;
        ASSERT_EQ(ToUtf8("ab" + one), IconvToUtf8("ab" + one)) << b;
        for (int t = 0; t < 256; ++t) {
            const std::string two{static_cast<char>(b), static_cast<char>(t)};
            const std::string text = "x" + two + "yz";
            ASSERT_EQ(ToUtf8(text), IconvToUtf8(text)) << b << " " << t;
            std::string mine, theirs;
            const bool ok = IconvExact(two, "CP932", "UTF-8", theirs);
            ASSERT_EQ(ConvertExact(two, "CP932", "UTF-8", mine), ok) << b << " " << t;
            ASSERT_EQ(mine, theirs) << b << " " << t;
        }
    }
    // A long ASCII text goes through unchanged; one high byte at its end does not.
    const std::string ascii(100, 'A');
    EXPECT_EQ(ToUtf8(ascii), ascii);
    EXPECT_EQ(ToUtf8(ascii + "\x82\xA0"), ascii + "あ");
    EXPECT_EQ(ToUtf8(ascii + "\x82"), ascii + "\xEF\xBF\xBD");
}

// UTF-8 to CP932 without replacement, as glibc converts it: every character
// of the Basic Multilingual Plane, and sequences that are not UTF-8.
TEST(Sjis, ChartWritesCp932AsTheCLibraryDoes) {
    auto utf8 = [](uint32_t c) {
        std::string s;
        platform::text::AppendUtf8(s, c);
        return s;
    };
    for (uint32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string in = "a" + utf8(c) + "b";
        std::string mine, theirs;
        const bool ok = IconvExact(in, "UTF-8", "CP932", theirs);
        ASSERT_EQ(ConvertExact(in, "UTF-8", "CP932", mine), ok) << c;
        ASSERT_EQ(mine, theirs) << c;
    }
    const char* const bad[] = {
        "\xC0\x80",          // overlong NUL
        "\xE0\x80\x80",      // overlong
        "\xED\xA0\x80",      // a surrogate
        "\xE3\x81",          // cut short
        "\x81",              // a lone continuation byte
        "\xF0\x9F\x98\x80",  // beyond the plane: no CP932 form
        "\xF4\x90\x80\x80",  // beyond Unicode
        "\xFF",
    };
    for (const char* b : bad) {
        std::string mine = "x", theirs;
        EXPECT_FALSE(IconvExact(b, "UTF-8", "CP932", theirs)) << b;
        EXPECT_FALSE(ConvertExact(b, "UTF-8", "CP932", mine)) << b;
        EXPECT_TRUE(mine.empty());
    }
}
