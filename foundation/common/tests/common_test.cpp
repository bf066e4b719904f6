// Error record, internal exception, keywords and time text.
#include <gtest/gtest.h>

#include <regex>

#include "foundation/common/QVXCommon.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

// Pins down what callers of the common library rely on: normalised error codes, outputs left alone
// on failure, fallback values and the exact bytes of a stored string array. Each test builds its
// own objects, and the registry test sets up a TempRegistry before its first access. Within that
// test the order of steps matters, because several checks need a key or value that has not been
// written yet.
TEST(ErrorInf, EngineCodesAreNormalised) {
    struct Case {
        int code, raw, detail;
    } cases[] = {
        {0x30000, 1, 0x30001},  {0x30000, 2, 0x30002},   {0x30000, 5, 0x30002},  {0x30000, 6, 0x30004},
        {0x30000, 11, 0x30004}, {0x30000, 14, 0x30004},  {0x30000, 8, 0x30005},  {0x30000, 13, 0x30005},
        {0x30000, 15, 0x30001}, {0x30000, -1, 0x30001},  {0x40000, 1, 0x40001},  {0x40000, 2, 0x40002},
        {0x40000, 3, 0x40003},  {0x40000, 7, 0x40003},   {0x40000, 8, 0x40001},  {0x40000, -5, 0x40001},
        {0x20000, 77, 0x20001}, {0x90000, 0x70002, 0x70002},
    };
    for (const Case& c : cases) {
        CQVXErrorInf e;
        e.SetErrorInfo(2, 'h', c.code, c.raw, 3, 9);
        EXPECT_EQ(e.GetErrorDetailCode(), c.detail) << std::hex << c.code << " " << c.raw;
        // Code 0x20000 is the one case whose main code changes as well; the others change only in
        // the detail code.
        EXPECT_EQ(e.GetErrorCode(), c.code == 0x20000 ? 0x20001 : c.code);
        EXPECT_EQ(e.GetErrorDocument(), 3u);
        EXPECT_EQ(e.GetOleErrorCode(), 9);
        EXPECT_TRUE(e.IsSetError());
    }
}

TEST(ErrorInf, CauseZeroClearsTheRecord) {
    for (int code : {0x30000, 0x40000}) {
        CQVXErrorInf e;
        // Fills the record first; on a fresh object the zeros checked below would prove nothing.
        e.SetErrorInfo(1, 'e', 5, 6, 7, 8);
        e.SetErrorInfo(2, 'h', code, 0, 4, 1);
        EXPECT_FALSE(e.IsSetError());
        EXPECT_EQ(e.GetErrorPhase(), 0);
        EXPECT_EQ(e.GetErrorProcess(), 0);
        EXPECT_EQ(e.GetErrorCode(), 0);
        EXPECT_EQ(e.GetErrorDetailCode(), 0);
        EXPECT_EQ(e.GetErrorDocument(), 0u);
        EXPECT_EQ(e.GetOleErrorCode(), 0);
    }
}

TEST(ErrorInf, OtherProcessesAreStoredUnchanged) {
    CQVXErrorInf e;
    // The same code and zero cause that clear the record for process 'h' are stored as they are
    // for 'g'.
    e.SetErrorInfo(3, 'g', 0x30000, 0, 1, 2);
    EXPECT_EQ(e.GetErrorDetailCode(), 0);
    EXPECT_EQ(e.GetErrorCode(), 0x30000);
    EXPECT_TRUE(e.IsSetError());
    CQVXErrorInf copy(e);
    EXPECT_EQ(copy.GetErrorProcess(), 'g');
    CQVXErrorInf assigned;
    assigned = e;
    EXPECT_EQ(assigned.GetErrorDocument(), 1u);
}

TEST(InternalException, ThrowsItsCode) {
    try {
        ThrowQVXInternalException(6);
        // Reached only when nothing was thrown.
        FAIL();
    } catch (const CQVXInternalException& e) {
        EXPECT_EQ(e.m_nCode, 6);
    }
    EXPECT_EQ(CQVXInternalException().m_nCode, 0);
}

TEST(Keywords, TableAndGaps) {
    // The preset text shows that a failed lookup writes nothing. Code 4 lies in a gap, 0 and 145
    // just outside the two ends.
    std::string k = "keep", l = "keep";
    EXPECT_FALSE(GetKeywordName(4, k, l));
    EXPECT_EQ(k, "keep");
    EXPECT_EQ(l, "keep");
    EXPECT_FALSE(GetKeywordName(0, k, l));
    EXPECT_FALSE(GetKeywordName(145, k, l));
    ASSERT_TRUE(GetKeywordName(57, k, l));
    EXPECT_EQ(k, "PROGRAM-CALLED");
    EXPECT_EQ(l, platform::text::sjis("呼出し元"));
    ASSERT_TRUE(GetKeywordName(40, k, l));
    EXPECT_EQ(k, "NUMBER");
    EXPECT_EQ(l, "No.");
    int present = 0;
    for (int code = 1; code <= 144; ++code) present += GetKeywordName(code, k, l) ? 1 : 0;
    // The number of table rows, so adding or removing a keyword in this range means changing it.
    EXPECT_EQ(present, 78);
}

TEST(TimeString, Format) {
    std::string s;
    GetCurrentTimeString(s);
    // The time itself cannot be foretold, so only its shape is checked; regex_match must cover the
    // whole string.
    EXPECT_TRUE(std::regex_match(s, std::regex(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2})"))) << s;
}

TEST(RegValues, FixedKeysDefaultsAndProductDirectory) {
    qvtest::TempRegistry reg;
    std::string dir = "untouched";
    // Has to run before Product_Directory is written further down.
    EXPECT_FALSE(GetProductDirectory(dir));
    EXPECT_EQ(dir, "untouched");

    EXPECT_EQ(GetRegIntData(0x10000003, "X", 42), 42);  // unknown code
    EXPECT_FALSE(SetRegStrData(0x10000003, "X", "v"));
    // Both root bits are set, which matches none of the listed codes.
    EXPECT_FALSE(SetRegIntData(0x30000000, "X", 1));
    EXPECT_EQ(GetRegIntData(REGKEY_WORD_INIT, "Missing", 7), 7);

    ASSERT_TRUE(SetRegIntData(REGKEY_WORD_INIT, "FontSize", 12));
    // The default 0 differs from the stored 12, so a silent fallback would show up.
    EXPECT_EQ(GetRegIntData(REGKEY_WORD_INIT, "FontSize", 0), 12);
    ASSERT_TRUE(SetRegStrData(REGKEY_PRODUCT, "Product_Directory", "/opt/qv"));
    ASSERT_TRUE(GetProductDirectory(dir));
    EXPECT_EQ(dir, "/opt/qv/");

    // Exactly large enough for "/opt/qv", seven characters and the terminator.
    char buf[8];
    EXPECT_EQ(GetRegStrData(REGKEY_PRODUCT, "Product_Directory", "dflt", buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "/opt/qv");
    // too long for the buffer: the default is put back
    ASSERT_TRUE(SetRegStrData(REGKEY_PRODUCT, "Long", "0123456789"));
    // The ten digits need 11 bytes with their terminator and the buffer has 8, yet the result is
    // still 0.
    EXPECT_EQ(GetRegStrData(REGKEY_PRODUCT, "Long", "dflt", buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "dflt");
    // a key that cannot be opened: the system's code, buffer holds the default
    EXPECT_NE(GetRegStrData(REGKEY_TOLP, "Dir", "none", buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "none");
    // This key has not been created yet; the string form gives the default and drops the error
    // code.
    EXPECT_EQ(GetRegStrData(REGKEY_EXCEL_INIT, "Nope", std::string("d")), "d");
    ASSERT_TRUE(SetRegStrData(REGKEY_EXCEL_INIT, "Font", platform::text::sjis("ＭＳ 明朝").c_str()));
    EXPECT_EQ(GetRegStrData(REGKEY_EXCEL_INIT, "Font", std::string()), platform::text::sjis("ＭＳ 明朝"));
}

TEST(StringArray, FindCompareAndArchive) {
    CQVXStringArray empty;
    EXPECT_EQ(empty.Find("a"), -1);
    CQVXStringArray twice{"x", "a", "a"};
    // With duplicates the first position counts.
    EXPECT_EQ(twice.Find("a"), 1);
    EXPECT_EQ(twice.FindNoCase("A"), 1);
    EXPECT_EQ(twice.Find("A"), -1);

    CQVXStringArray ab{"A", "B"}, ba{"B", "A"}, aa{"A", "A"}, abc{"A", "B", "C"};
    EXPECT_TRUE(ab.Compare(ba));
    EXPECT_TRUE(ab.Compare(aa));   // every element of A, A is in A, B
    EXPECT_FALSE(aa.Compare(ab));  // B is not in A, A
    EXPECT_FALSE(ab.Compare(abc));
    CQVXStringArray lower{"a", "b"};
    // Neither order nor letter case matters here.
    EXPECT_TRUE(lower.CompareNoCase(ba));

    platform::archive::MemoryStream mem;
    // Covers plain text, double-byte text, an empty string and one too long for a one-byte length.
    CQVXStringArray src{"one", platform::text::sjis("表ソ"), "", std::string(300, 'z')};
    {
        platform::archive::Archive ar(mem, platform::archive::Archive::store);
        src.Serialize(ar);
        ar.Close();
    }
    // A two-byte count comes first, then each text behind its length in bytes; the two double-byte
    // characters count as 4. Length 300 is 0x012C, written as FF and then 2C 01, low byte first.
    // The pieces that contain zero bytes are built with explicit sizes, since a plain literal
    // would end at the first zero.
    std::string expect = std::string("\x04\x00", 2) + "\x03one" + "\x04" + platform::text::sjis("表ソ") +
                         std::string("\x00", 1) + std::string("\xFF\x2C\x01", 3) + std::string(300, 'z');
    EXPECT_EQ(mem.Bytes(), expect);
    // Storing left the position at the end, so loading has to start with a rewind.
    mem.SeekToBegin();
    CQVXStringArray back;
    platform::archive::Archive ar(mem, platform::archive::Archive::load);
    back.Serialize(ar);
    // Compared as plain vectors, because Compare ignores order and would accept a differing array.
    EXPECT_EQ(static_cast<const std::vector<std::string>&>(back), static_cast<const std::vector<std::string>&>(src));
}
