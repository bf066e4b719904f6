// Tests of the search engine through its exported functions: plain and
// regular-expression searches, compile errors, limits and replacement.
#include "comment/regex/qvregex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comment/regex/CMsgTitle.h"
#include "comment/regex/CZelFindDrvApp.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

using platform::text::sjis;

namespace {

// sjis() for tests that build strings from UTF-8 pieces.
std::string S(const char* utf8) {
    return sjis(utf8);
}

// What one search left behind: the return value, then the found position, found length and error
// code, the first two counted in characters.
struct Result {
    int ret;
    int pos;
    int len;
    int err;
};

// Gives a test its own open handle. The handle table outlives the single test, so TearDown closes
// the slot and the next SetUp can take it again.
class Engine : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&m_info, 0, sizeof m_info);
        ASSERT_EQ(zelFindInit(&m_info), 1);
    }
    void TearDown() override { zelFindClose(&m_info); }

    int Set(const std::string& pattern, int mode) { return zelFindSetStr(&m_info, pattern.c_str(), mode); }

    // Sets the pattern and searches in one go. A refused pattern skips the search and returns -9
    // for position and length, which cannot pass for the -1 of a search without a match.
    Result Find(const std::string& pattern, int mode, const std::string& text, int start = 0, int dir = 0,
                int matchCase = 1) {
        if (!Set(pattern, mode)) return {0, -9, -9, m_info.nErrorCode};
        m_info.nStartPos = start;
        m_info.nDirection = dir;
        m_info.nMatchCase = matchCase;
        int r = zelFindExec(&m_info, text.c_str());
        return {r, m_info.nFoundPos, m_info.nFoundLen, m_info.nErrorCode};
    }

    tagZELFINDINFO m_info;
};

TEST_F(Engine, InitialRecord) {
    EXPECT_EQ(m_info.nMatchCase, 1);
    EXPECT_EQ(m_info.nShowMessage, 0);
    EXPECT_EQ(m_info.nErrorCode, 0);
    EXPECT_EQ(m_info.nStartPos, 0);
    // Closing a handle and initialising again hands the same slot out.
    int first = m_info.nHandle;
    zelFindClose(&m_info);
    EXPECT_EQ(m_info.nErrorCode, 0);
    ASSERT_EQ(zelFindInit(&m_info), 1);
    EXPECT_EQ(m_info.nHandle, first);
    // The first handle is open again at this point, so the second call has to take another slot.
    tagZELFINDINFO second{};
    ASSERT_EQ(zelFindInit(&second), 1);
    EXPECT_NE(second.nHandle, first);
    zelFindClose(&second);
}

TEST_F(Engine, SearchStringLimits) {
    // The limit is 255 bytes: 255 pass, 256 give code 18 and the empty string gives 3. The last
    // step shows that a successful call resets the error code to 0.
    EXPECT_EQ(Set(std::string(255, 'a'), 0), 1);
    EXPECT_EQ(Set(std::string(256, 'a'), 0), 0);
    EXPECT_EQ(m_info.nErrorCode, 18);
    EXPECT_EQ(Set("", 0), 0);
    EXPECT_EQ(m_info.nErrorCode, 3);
    EXPECT_EQ(Set("ok", 1), 1);
    EXPECT_EQ(m_info.nErrorCode, 0);
}

// One search and its expected outcome. The start, pos and len values count characters, so a
// double-byte character is 1, and so are CR and LF separately; dir 0 is forward, and ret 0 goes
// with pos -1 and len 0.
struct SearchCase {
    const char* name;
    std::string pattern;
    int mode;
    std::string text;
    int start, dir, matchCase;
    int ret, pos, len;
};

class Search : public Engine, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(Search, Finds) {
    const SearchCase& c = GetParam();
    // A search without a match is no error, so the error code has to be 0 in the cases that expect
    // ret 0 as well.
    Result r = Find(c.pattern, c.mode, c.text, c.start, c.dir, c.matchCase);
    EXPECT_EQ(r.err, 0);
    EXPECT_EQ(r.ret, c.ret);
    EXPECT_EQ(r.pos, c.pos);
    EXPECT_EQ(r.len, c.len);
}

// These three characters share the trail byte 5C, the code of the ASCII backslash. A search that
// went by bytes would stop inside them.
const std::string kHyo = S("表"), kSo = S("ソ"), kNo = S("能");

// AcrossCrLf shows the counting: one character, CR and LF take positions 0 to 2, so the match is
// at 3. BackwardEarlierLine starts at 4, the first character of the second line, and has to go
// back over the line end to reach 0. NoMatchInTrail looks for 5C followed by "a", bytes that do
// occur in the text but begin in the middle of a character.
INSTANTIATE_TEST_SUITE_P(
    Plain, Search,
    ::testing::Values(SearchCase{"FoldAscii", "AB", 0, "xab", 0, 0, 0, 1, 1, 2},
                      SearchCase{"ExactCase", "AB", 0, "xab", 0, 0, 1, 0, -1, 0},
                      SearchCase{"ThirdDbcs", kNo, 0, kHyo + kSo + kNo, 0, 0, 1, 1, 2, 1},
                      SearchCase{"AcrossCrLf", kSo, 0, kHyo + "\r\n" + kSo, 0, 0, 1, 1, 3, 1},
                      SearchCase{"Backward", "ab", 0, "abab", 4, 1, 1, 1, 2, 2},
                      SearchCase{"BackwardEarlierLine", "ab", 0, "ab\r\nxx", 4, 1, 1, 1, 0, 2},
                      SearchCase{"FromStart", "ab", 0, "abab", 1, 0, 1, 1, 2, 2},
                      SearchCase{"AtEnd", "a", 0, "ba", 2, 0, 1, 0, -1, 0},
                      // 0x5C trail bytes are not backslashes and never start a match.
                      SearchCase{"TrailBackslash", "\\", 0, kHyo + kSo + "\\", 0, 0, 1, 1, 2, 1},
                      // Case folding never touches the trail byte: "ア" (83 41) is not "ヂ" (83 61).
                      SearchCase{"FoldKeepsTrail", S("ア"), 0, S("ヂア"), 0, 0, 0, 1, 1, 1},
                      SearchCase{"FoldNoTrailHit", S("ヂ"), 0, S("ア"), 0, 0, 0, 0, -1, 0},
                      SearchCase{"HalfKana", "\xB1\xB2", 0, "x\xB0\xB1\xB2", 0, 0, 1, 1, 2, 2},
                      SearchCase{"NoMatchInTrail",
                                 "\x5C"
                                 "a",
                                 0, kHyo + "a", 0, 0, 1, 0, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Where several matches start at one place the longest counts, so "a|ab" takes 2 characters.
// EmptyDiscarded passes over the empty matches at 0 and 1 and reports the "a" at 2. DollarCrLf has
// length 5 because "$" takes the CR and LF with it, whereas DollarEnd adds nothing. CaretLiteral
// and DollarLiteral show both signs matching themselves in mid-pattern, and CaseExact that
// matchCase 0 does not fold in a regular expression.
INSTANTIATE_TEST_SUITE_P(
    RegExp, Search,
    ::testing::Values(SearchCase{"StarLong", "ab*", 1, "abbbx", 0, 0, 1, 1, 0, 4},
                      SearchCase{"StarNoC", "ab*c", 1, "abd", 0, 0, 1, 0, -1, 0},
                      SearchCase{"Longest", "a|ab", 1, "ab", 0, 0, 1, 1, 0, 2},
                      SearchCase{"GroupAlt", "(ab|a)c", 1, "abc", 0, 0, 1, 1, 0, 3},
                      SearchCase{"Range", "[a-z]", 1, "Q1q", 0, 0, 1, 1, 2, 1},
                      SearchCase{"NegClass", "[^0-9]", 1, "5x", 0, 0, 1, 1, 1, 1},
                      SearchCase{"MinusFirst", "[-a]+", 1, "x-a-", 0, 0, 1, 1, 1, 3},
                      SearchCase{"MinusLast", "[a-]+", 1, "x-a", 0, 0, 1, 1, 1, 2},
                      SearchCase{"BracketFirst", "[]a]+", 1, "x]a", 0, 0, 1, 1, 1, 2},
                      SearchCase{"DotNoCrLf", "a.b", 1, "a\nb a\rb axb", 0, 0, 1, 1, 8, 3},
                      SearchCase{"DotsDbcs", "...", 1, kHyo + kSo + kNo, 0, 0, 1, 1, 0, 3},
                      SearchCase{"CaretStart", "^abc", 1, "abc", 0, 0, 1, 1, 0, 3},
                      SearchCase{"CaretAfterLf", "^abc", 1, "xabc\r\nabc", 1, 0, 1, 1, 6, 3},
                      SearchCase{"CaretMidLine", "^abc", 1, "xabc", 0, 0, 1, 0, -1, 0},
                      SearchCase{"CaretLiteral", "x^a", 1, "x^a", 0, 0, 1, 1, 0, 3},
                      SearchCase{"DollarCrLf", "abc$", 1, "abc\r\nz", 0, 0, 1, 1, 0, 5},
                      SearchCase{"DollarEnd", "abc$", 1, "abc", 0, 0, 1, 1, 0, 3},
                      SearchCase{"DollarLiteral", "a$b", 1, "a$b", 0, 0, 1, 1, 0, 3},
                      SearchCase{"EmptyDiscarded", "a*", 1, "xxa", 0, 0, 1, 1, 2, 1},
                      SearchCase{"Tab", "\\t", 1, "a\tb", 0, 0, 1, 1, 1, 1},
                      SearchCase{"EscDot", "\\.", 1, "ab.", 0, 0, 1, 1, 2, 1},
                      SearchCase{"CaseExact", "AB", 1, "ab", 0, 0, 0, 0, -1, 0},
                      SearchCase{"HiraganaRange", S("[ぁ-ん]+"), 1, S("表ひらがな") + "x", 0, 0, 1, 1, 1, 4},
                      SearchCase{"KatakanaRange", S("[ァ-ヶ]+"), 1, S("表ソ能ア"), 0, 0, 1, 1, 1, 1},
                      SearchCase{"HalfKanaRange", "[\xA6-\xDF]+", 1,
                                 "a\xB1\xB2\xDF"
                                 "b",
                                 0, 0, 1, 1, 1, 3},
                      SearchCase{"TrailBackslashLiteral", kSo + "+", 1, "a" + kSo + kSo, 0, 0, 1, 1, 1, 2},
                      SearchCase{"BackwardRegex", "ab", 1, "abab", 4, 1, 1, 1, 2, 2},
                      SearchCase{"GroupPlus", "(ab)+", 1, "xababa", 0, 0, 1, 1, 1, 4},
                      SearchCase{"NestedEmpty", "(a*)+b", 1, "aab", 0, 0, 1, 1, 0, 3},
                      SearchCase{"FullWidthLiteral", S("（ａ）＊"), 1, S("（ａ）＊"), 0, 0, 1, 1, 0, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// A pattern that must be refused, with the error code it has to leave.
struct CompileCase {
    std::string pattern;
    int code;
};

class CompileError : public Engine, public ::testing::WithParamInterface<CompileCase> {};

TEST_P(CompileError, Fails) {
    // A refused pattern must also drop what an earlier call compiled. The plain search at the end
    // shows that the same handle works again without being reopened.
    EXPECT_EQ(Set(GetParam().pattern, 1), 0);
    EXPECT_EQ(m_info.nErrorCode, GetParam().code);
    // No graph survives: every search fails with 6 until a good pattern is set.
    m_info.nStartPos = 0;
    EXPECT_EQ(zelFindExec(&m_info, "abc"), 0);
    EXPECT_EQ(m_info.nErrorCode, 6);
    EXPECT_EQ(Set("b", 0), 1);
    EXPECT_EQ(zelFindExec(&m_info, "abc"), 1);
    EXPECT_EQ(m_info.nFoundPos, 1);
}

// Neighbouring cases differ in their code: "()" gives 25, but an empty alternative beside a filled
// one gives 24. For ranges, a falling one gives 27 and ends of different width give 22, while
// "[!-/]" gives 26 although its ends rise. A bracket without its end gives 21, an unpaired
// parenthesis 11.
INSTANTIATE_TEST_SUITE_P(Cases, CompileError,
                         ::testing::Values(CompileCase{"*a", 20}, CompileCase{"a**", 23},
                                           CompileCase{"()", 25}, CompileCase{"(a|)", 24},
                                           CompileCase{"(|a)", 24}, CompileCase{"|a", 24},
                                           CompileCase{"a)", 11}, CompileCase{"(a", 11},
                                           CompileCase{"a\\", 17}, CompileCase{"[z-a]", 27},
                                           CompileCase{S("[a-９]"), 22}, CompileCase{"[!-/]", 26},
                                           CompileCase{"[a-b-c]", 28}, CompileCase{"[", 21},
                                           CompileCase{"[abc", 21}, CompileCase{"a)b", 11}));

TEST_F(Engine, StartPositionBounds) {
    // Position 3 is the end of the three-character text and a valid start that finds nothing; 4
    // and -1 lie outside and give code 5.
    Result r = Find("b", 0, "abc", 3);
    EXPECT_EQ(r.ret, 0);
    EXPECT_EQ(r.err, 0);
    m_info.nFoundPos = 77;
    m_info.nStartPos = 4;
    EXPECT_EQ(zelFindExec(&m_info, "abc"), 0);
    EXPECT_EQ(m_info.nErrorCode, 5);
    EXPECT_EQ(m_info.nFoundPos, 77);  // a failed search keeps the found fields
    m_info.nStartPos = -1;
    EXPECT_EQ(zelFindExec(&m_info, "abc"), 0);
    EXPECT_EQ(m_info.nErrorCode, 5);
}

TEST_F(Engine, EmptyTextIsNoError) {
    // Start 0 equals the text's length here, the same border case as a start at the end of a
    // longer text.
    Result r = Find("a", 0, "");
    EXPECT_EQ(r.ret, 0);
    EXPECT_EQ(r.err, 0);
}

TEST_F(Engine, ShorterTextLeavesNoTrace) {
    EXPECT_EQ(Find("cd", 0, "abcdef").ret, 1);
    // The second text is a prefix of the first: nothing of "cdef" may remain.
    EXPECT_EQ(Find("cd", 0, "abc").ret, 0);
    // Without a line end, "$" matches at the end of the text and adds no characters, so the length
    // is 1. A remainder of the earlier, longer text behind the "c" would make this search fail.
    EXPECT_EQ(Find("c$", 1, "abc").ret, 1);
    EXPECT_EQ(m_info.nFoundLen, 1);
}

TEST_F(Engine, LinesAtTheBufferEdge) {
    // 65,535 bytes fit with their terminator; the match sits at the very end.
    std::string text(65533, 'x');
    // The text now has 65,533 + 2 = 65,535 bytes but 65,534 characters, so the last character is
    // at position 65,533.
    text += kSo;
    Result r = Find(kSo, 0, text);
    EXPECT_EQ(r.ret, 1);
    EXPECT_EQ(r.pos, 65533);
    // The search starts on the last character itself, so "$" has to recognise the end directly
    // behind it.
    r = Find(kSo + "$", 1, text, 65533);
    EXPECT_EQ(r.ret, 1);
    EXPECT_EQ(r.pos, 65533);
    EXPECT_EQ(r.len, 1);
    // Backward from the end over a second line.
    std::string two = std::string(32000, 'y') + "ab\r\n" + std::string(33531, 'z');
    // 32,000 + 4 + 33,531 bytes fill the buffer exactly. Single-byte text makes positions equal to
    // byte offsets, hence the match at 32,000.
    ASSERT_EQ(two.size(), 65535u);
    r = Find("ab", 0, two, 65535, 1);
    EXPECT_EQ(r.ret, 1);
    EXPECT_EQ(r.pos, 32000);
    // 65,536 bytes no longer fit: refused, not written past the buffer.
    text += "x";
    r = Find(kSo, 0, text);
    EXPECT_EQ(r.ret, 0);
    EXPECT_EQ(r.err, 2);
}

TEST_F(Engine, MessagesAndShowing) {
    // The message is chosen by the code in the caller's record, so the test can set it by hand.
    // Code 99 lies outside the known range and gets the general message.
    m_info.nErrorCode = 5;
    EXPECT_STREQ(zelFindGetMsg(&m_info), S("検索開始位置が検索対象外です。").c_str());
    m_info.nErrorCode = 99;
    EXPECT_STREQ(zelFindGetMsg(&m_info), S("検索エンジンでエラー発生が発生しました。").c_str());

    std::vector<std::pair<std::string, std::string>> shown;
    // The sink holds a reference to the local list. It is taken out again below before the list
    // goes out of scope, because the application object lives on after the test.
    CZelFindDrvApp::Get().SetMessageSink(
        [&](const std::string& title, const std::string& text) { shown.emplace_back(title, text); });
    m_info.nShowMessage = 1;
    EXPECT_EQ(Set("", 0), 0);
    CZelFindDrvApp::Get().SetMessageSink(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, S("エディタ"));
    EXPECT_EQ(shown[0].second, S("検索文字列が未設定です。"));
}

TEST_F(Engine, BadHandle) {
    tagZELFINDINFO bad = m_info;
    // An index beyond the table and a negative one both give code 7. The message function then has
    // no text to return: it gives null and puts 7 in place of the code it was asked about.
    bad.nHandle = 9999;
    EXPECT_EQ(zelFindSetStr(&bad, "a", 0), 0);
    EXPECT_EQ(bad.nErrorCode, 7);
    bad.nHandle = -1;
    EXPECT_EQ(zelFindGetMsg(&bad), nullptr);
    EXPECT_EQ(bad.nErrorCode, 7);
}

TEST_F(Engine, ClosedHandleReopensOnUse) {
    // Closing leaves the index in the caller's record, so the next call finds the closed record
    // under it and initialises it again.
    zelFindClose(&m_info);
    EXPECT_EQ(Find("b", 0, "abc").ret, 1);
    EXPECT_EQ(m_info.nFoundPos, 1);
}

TEST_F(Engine, Replace) {
    std::string text = "abc\r\ndef";
    // The match starts at 2 and has 4 characters, CR and LF included, so the replacement also
    // joins the two lines: "ab" + "XY" + "ef".
    ASSERT_EQ(Find("c\r\nd", 0, text).ret, 1);
    char buf[64];
    std::strcpy(buf, text.c_str());
    ASSERT_EQ(zelFindRep(&m_info, buf, sizeof buf, "XY"), 1);
    EXPECT_STREQ(buf, "abXYef");
    // The buffer and its shifted line table serve the next search.
    m_info.nStartPos = 0;
    EXPECT_EQ(zelFindSetStr(&m_info, "ef", 0), 1);
    EXPECT_EQ(zelFindExec(&m_info, buf), 1);
    EXPECT_EQ(m_info.nFoundPos, 4);

    // Another text than the buffer's is walked by characters.
    char other[16];
    std::strcpy(other, (kHyo + kSo + "z").c_str());
    // The found fields are set by hand, as a caller may do. Position 1 is the second character,
    // which starts at byte 2.
    m_info.nFoundPos = 1;
    m_info.nFoundLen = 1;
    ASSERT_EQ(zelFindRep(&m_info, other, sizeof other, kNo.c_str()), 1);
    EXPECT_EQ(std::string(other), kHyo + kNo + "z");

    // A range beyond the text, and a result too long for the caller's buffer.
    m_info.nFoundPos = 3;
    m_info.nFoundLen = 2;
    EXPECT_EQ(zelFindRep(&m_info, other, sizeof other, "q"), 0);
    EXPECT_EQ(m_info.nErrorCode, 12);
    m_info.nFoundPos = 0;
    m_info.nFoundLen = 1;
    // Five bytes less the two of the first character plus four make 7, or 8 with the terminator,
    // against a size of 6. The comparison that follows proves that the text was not touched.
    EXPECT_EQ(zelFindRep(&m_info, other, 6, "0123"), 0);
    EXPECT_EQ(m_info.nErrorCode, 8);
    EXPECT_EQ(std::string(other), kHyo + kNo + "z");
}

// Editions come from the settings file beside the program.
class EditionTest : public ::testing::Test {
protected:
    // The folder is kept in the process-wide application object. Left set, it would send later
    // tests to a temporary folder that is gone.
    void TearDown() override { CZelFindDrvApp::Get().SetProgramFolder({}); }
};

TEST_F(EditionTest, FullWidthMetaInEditionZero) {
    qvtest::TempDir dir;
    // The name is written in lower case on purpose: the comparison ignores case, and this one
    // selects edition 0.
    qvtest::WriteFile(dir.file("ZelEdit.ini"), "[INSTALL]\r\nEnvironment=rindle\r\n");
    CZelFindDrvApp::Get().SetProgramFolder(dir.str());
    tagZELFINDINFO info{};
    ASSERT_EQ(zelFindInit(&info), 1);
    ASSERT_EQ(zelFindSetStr(&info, S("（ａ）＊ｂ").c_str(), 1), 1);
    // In this edition the full-width parentheses and star act as operators, so the match covers
    // all three characters.
    ASSERT_EQ(zelFindExec(&info, S("ａａｂ").c_str()), 1);
    EXPECT_EQ(info.nFoundPos, 0);
    EXPECT_EQ(info.nFoundLen, 3);
    // "－" joins a range and "］" closes the class in edition 0.
    ASSERT_EQ(zelFindSetStr(&info, S("[ａ－ｚ］＋").c_str(), 1), 1);
    ASSERT_EQ(zelFindExec(&info, S("Ａｑｒ").c_str()), 1);
    EXPECT_EQ(info.nFoundPos, 1);
    EXPECT_EQ(info.nFoundLen, 2);
    zelFindClose(&info);
}

TEST_F(EditionTest, MissingSettingsFails) {
    qvtest::TempDir dir;
    CZelFindDrvApp::Get().SetProgramFolder(dir.str());
    tagZELFINDINFO info{};
    // The value 42 stands for a handle the caller already had: a failed initialisation must leave
    // it alone and report code 16.
    info.nHandle = 42;
    EXPECT_EQ(zelFindInit(&info), 0);
    EXPECT_EQ(info.nErrorCode, 16);
    EXPECT_EQ(info.nHandle, 42);
}

}  // namespace

TEST(MsgTitle, EditorTitleFromTheRegistryElseTheBuiltInOne) {
    namespace reg = platform::registry;
    // The title is asked for before the key exists, so the first check sees the built-in one.
    qvtest::TempRegistry registry;
    EXPECT_EQ(CMsgTitle(1).GetTitle(), platform::text::sjis("エディタ"));
    reg::HKEY key = nullptr;
    ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, "Software\\Korvane\\Tabrin\\REVAZ\\Editor", 0, nullptr,
                                  0, reg::KEY_WRITE, nullptr, &key, nullptr),
              reg::ERROR_SUCCESS);
    const std::string title = platform::text::sjis("給与エディタ");
    // The size passed for a string value includes its terminator, hence the 1 added.
    ASSERT_EQ(reg::RegSetValueEx(key, "Title", 0, reg::REG_SZ, reinterpret_cast<const reg::BYTE*>(title.c_str()),
                                 static_cast<reg::DWORD>(title.size() + 1)),
              reg::ERROR_SUCCESS);
    reg::RegCloseKey(key);
    // The same edition gives another title as soon as the value is there, so it is looked up again
    // instead of being kept from the first call.
    EXPECT_EQ(CMsgTitle(1).GetTitle(), title);
    EXPECT_EQ(CMsgTitle(2).GetTitle(), platform::text::sjis("エディタ"));  // another edition's key
    EXPECT_EQ(CMsgTitle(3).GetTitle(), platform::text::sjis("エディタ"));  // no product path
}
