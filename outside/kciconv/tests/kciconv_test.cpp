// Tests of the conversion runtime, loaded by name as its callers load it.
#include "kciconv.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/module/library.h"
#include "platform/testing/qvtest.h"

namespace {

using OpenFn = kciconv_t (*)(const char*, const char*);
using ExtFn = int (*)(kciconv_t, const void*);
using ConvFn = long (*)(kciconv_t, char**, size_t*, char**, size_t*);
using ErrFn = int (*)();
using CloseFn = int (*)(kciconv_t);

// Checks the conversion runtime through its exported C entries, which SetUp looks up by name in
// the loaded library. Most tests go through Convert, which opens a converter, sets an option
// block, converts one string and closes again, so no shift state passes from one case to the next.
// Convert never flushes, and expected KXC or JIS output may therefore end inside an open
// double-byte run. The last test drives the entries directly to cover the flush.
class KciconvRuntime : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_lib.Load(qvtest::BuildLibDir(), "KCICONV.DLL")) << m_lib.LastErrorText();
        m_open = m_lib.GetProc<OpenFn>("iconv_open");
        m_ext = m_lib.GetProc<ExtFn>("iconv_ext");
        m_conv = m_lib.GetProc<ConvFn>("iconv");
        m_err = m_lib.GetProc<ErrFn>("iconv_error");
        m_close = m_lib.GetProc<CloseFn>("iconv_close");
        ASSERT_TRUE(m_open && m_ext && m_conv && m_err && m_close);
    }

    // err is 0 unless rc is negative. out and consumed are filled on failure too, since the
    // converter stops in front of the character that failed and keeps what came before.
    struct Result {
        long rc;
        int err;
        std::string out;
        size_t consumed;
    };

    // One conversion with an option block; subst empty = no substitution.
    Result Convert(const char* to, const char* from, const std::string& in, const std::string& subst = "",
                   bool skip3 = false, size_t cap = 256) {
        kciconv_t cd = m_open(to, from);
        EXPECT_NE(cd, KCICONV_INVALID);
        unsigned char opt[KCICONV_OPT_SIZE] = {};
        // subst must hold three bytes: first the single-byte substitute, then the two bytes of the
        // double-byte one. "?\x81\x48" sets '?' and 0x8148.
        if (!subst.empty()) {
            int32_t on = KCICONV_SUBST_ON;
            memcpy(opt + KCICONV_OPT_SUBST_MODE, &on, 4);
            opt[KCICONV_OPT_HALF_SUBST] = uint8_t(subst[0]);
            opt[KCICONV_OPT_FULL_SUBST] = uint8_t(subst[1]);
            opt[KCICONV_OPT_FULL_SUBST + 1] = uint8_t(subst[2]);
        }
        // The 3 is just a value other than KCICONV_SKIP_3XC0, so that the codes fail as they do by
        // default.
        int32_t skip = skip3 ? KCICONV_SKIP_3XC0 : 3;
        memcpy(opt + KCICONV_OPT_KXC_SKIP, &skip, 4);
        EXPECT_EQ(m_ext(cd, opt), 0);
        std::string buf(cap, '\0');
        char* ip = const_cast<char*>(in.data());
        size_t il = in.size();
        char* op = buf.data();
        size_t ol = cap;
        long rc = m_conv(cd, &ip, &il, &op, &ol);
        // Read before the close, while the failed conversion is still the last failed call of this
        // thread.
        int err = rc < 0 ? m_err() : 0;
        m_close(cd);
        // Both lengths come from what the converter left over: the output is the capacity less the
        // room left, consumed is the input less the bytes left.
        return {rc, err, buf.substr(0, cap - ol), in.size() - il};
    }

    platform::module::Library m_lib;
    OpenFn m_open = nullptr;
    ExtFn m_ext = nullptr;
    ConvFn m_conv = nullptr;
    ErrFn m_err = nullptr;
    CloseFn m_close = nullptr;
};

struct Case {
    const char* to;
    const char* from;
    std::string in;
    std::string out;
};

TEST_F(KciconvRuntime, ConvertsBetweenCodeSets) {
    // Strings with a zero byte are given an explicit length, as the literal would otherwise end
    // there. Some literals are split because a following letter such as A or b would be read as
    // another digit of the hex escape.
    const Case cases[] = {
        // Shift-JIS "A" + kanji + half-width kana
        {KCICONV_UCS2, KCICONV_SJIS, "A\x88\x9F\xB1",
         std::string("\x00"
                     "A\x4E\x9C\xFF\x71",
                     6)},
        {KCICONV_UCS2LE, KCICONV_SJIS, "\x88\x9F", "\x9C\x4E"},
        {KCICONV_SJIS, KCICONV_UCS2, std::string("\x4E\x9C\x00\x41", 4),
         "\x88\x9F"
         "A"},
        {KCICONV_UTF8, KCICONV_SJIS, "\x88\x9F", "\xE4\xBA\x9C"},
        {KCICONV_SJIS, KCICONV_UTF8, "\xE4\xBA\x9C", "\x88\x9F"},
        // EUC main set, kana and the user area of the supplementary set
        {KCICONV_SJIS, KCICONV_EUC, "\xB0\xA1\x8E\xB1", "\x88\x9F\xB1"},
        {KCICONV_EUC, KCICONV_SJIS, "\xF0\x40", "\x8F\xDD\xA1"},
        {KCICONV_SJIS, KCICONV_EUC, "\x8F\xDD\xA1", "\xF0\x40"},
        // KXC mixed text: kana EBCDIC 0x81 is katakana A; a double-byte run in shift bytes
        {KCICONV_SJIS, KCICONV_KXC_KANA, "\x81\x28\xB0\xA1\x29\xC1",
         "\xB1\x88\x9F"
         "A"},
        {KCICONV_SJIS, KCICONV_KXC_ASCII, "\x81", "a"},
        {KCICONV_KXC_ASCII, KCICONV_SJIS,
         "a\x88\x9F"
         "b",
         "\x81\x28\xB0\xA1\x29\x82"},
        // the KXC space and an exception pair of the code chart
        {KCICONV_SJIS, KCICONV_KXC_KANA, "\x28\x40\x40", "\x81\x40"},
        {KCICONV_EUC, KCICONV_KXC_KANA, "\x28\x76\xA7", "\xA2\xCC"},
        // user rows of KXC come out in the Shift-JIS user area and back
        {KCICONV_SJIS, KCICONV_KXC_KANA, "\x28\x80\xA1", "\xF0\x40"},
        {KCICONV_KXC_KANA, KCICONV_SJIS, "\xF0\x40", "\x28\x80\xA1"},
        {KCICONV_JIS8, KCICONV_KXC_KANA, "\x28\xB0\xA1", "\x1B$B\x30\x21"},
        {KCICONV_UCS2LE, KCICONV_UCS2, std::string("\x30\x42", 2), std::string("\x42\x30", 2)},
    };
    for (const Case& c : cases) {
        // An expected rc of 0 also asserts that no character was replaced by a substitute.
        Result r = Convert(c.to, c.from, c.in);
        EXPECT_EQ(r.rc, 0) << c.from << "->" << c.to << " err " << r.err;
        EXPECT_EQ(r.out, c.out) << c.from << "->" << c.to;
    }
}

TEST_F(KciconvRuntime, SubstitutesOrFailsOnCharactersWithoutForm) {
    // KXC row 0xF7 has no character; EBCDIC 0xFF none either.
    Result r = Convert(KCICONV_SJIS, KCICONV_KXC_KANA, "\x28\xF7\xA1\x29\xFF", "?\x81\x48");
    // 0xF7A1 is a double-byte character without a form and gives 0x81 0x48; 0xFF after the closing
    // shift is a single-byte one and gives '?'. The shift bytes themselves are not counted.
    EXPECT_EQ(r.rc, 2);
    EXPECT_EQ(r.out, "\x81\x48?");
    r = Convert(KCICONV_SJIS, KCICONV_KXC_KANA, "\xC1\x28\xF7\xA1");
    EXPECT_EQ(r.rc, -1);
    EXPECT_EQ(r.err, KCICONV_ENOCONV);
    // The byte 0xC1 and the shift 0x28 are done, and the pair 0xF7 0xA1 is left in the input.
    EXPECT_EQ(r.consumed, 2u);  // stands at the pair that failed
    EXPECT_EQ(r.out, "A");
    // A substitute that is no JIS character is refused for the JIS target.
    r = Convert(KCICONV_JIS8, KCICONV_KXC_KANA, "\x28\xF7\xA1", "?\x81\x48");
    // 0x81 lies outside 0x21-0x7E, so the call fails although substitution is on.
    EXPECT_EQ(r.err, KCICONV_ENOCONV);
}

TEST_F(KciconvRuntime, KxcCode30C0FailsUnlessSkipped) {
    Result r = Convert(KCICONV_SJIS, KCICONV_KXC_KANA, "\x28\x30\xC0\xB0\xA1");
    EXPECT_EQ(r.err, KCICONV_ENOCONV);
    // Only the shift byte was taken; the failing code stays in the input.
    EXPECT_EQ(r.consumed, 1u);
    r = Convert(KCICONV_SJIS, KCICONV_KXC_KANA, "\x28\x30\xC0\xB0\xA1\x30\xC1", "", true);
    // Dropped codes are not substitutes, so the count stays 0. Of the three pairs only 0xB0A1
    // leaves output.
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.out, "\x88\x9F");
}

TEST_F(KciconvRuntime, ReportsBadInputFullOutputAndUnknownNames) {
    // 0x88 opens a pair that 0x20 cannot complete, which is an invalid sequence. In the next line
    // the second byte is absent, and that is reported as incomplete input instead.
    EXPECT_EQ(Convert(KCICONV_UCS2, KCICONV_SJIS, "\x88\x20").err, KCICONV_EILSEQ);
    EXPECT_EQ(Convert(KCICONV_UCS2, KCICONV_SJIS, "\x88").err, KCICONV_EINVAL);
    // Four bytes hold two UCS-2 characters. A and B are written whole, and C fails without leaving
    // part of itself in the output.
    Result r = Convert(KCICONV_UCS2, KCICONV_SJIS, "ABC", "", false, 4);
    EXPECT_EQ(r.err, KCICONV_E2BIG);
    EXPECT_EQ(r.out, std::string("\0A\0B", 4));
    EXPECT_EQ(m_open("UCS2", "nosuch"), KCICONV_INVALID);
    EXPECT_EQ(m_err(), KCICONV_ENOTSUP);
    // The JIS set is known by name but serves only as a target, so it is refused as a source.
    EXPECT_EQ(m_open("sjis", "jiskana8"), KCICONV_INVALID);
    EXPECT_EQ(m_close(KCICONV_INVALID), -1);
}

TEST_F(KciconvRuntime, FlushClosesAnOpenDoubleByteRun) {
    kciconv_t cd = m_open(KCICONV_KXC_KANA, KCICONV_SJIS);
    char in[] = "\x88\x9F";
    char out[16];
    char* ip = in;
    size_t il = 2;
    char* op = out;
    size_t ol = sizeof out;
    // Writes 0x28 0xB0 0xA1 and returns with the double-byte run still open.
    ASSERT_EQ(m_conv(cd, &ip, &il, &op, &ol), 0);
    // The null input makes this a flush. op and ol carry on from the first call, so the closing
    // 0x29 lands right behind the kanji.
    ASSERT_EQ(m_conv(cd, nullptr, nullptr, &op, &ol), 0);
    EXPECT_EQ(std::string(out, op - out), "\x28\xB0\xA1\x29");
    m_close(cd);
}

}  // namespace
