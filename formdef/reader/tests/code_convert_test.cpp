// Character code conversions: own tables, the runtime path, and the runtime
// missing.
#include <gtest/gtest.h>

#include <vector>

#include "kxc_tables.h"
#include "formdef/reader/tests/reader_support.h"

namespace {

using readertest::Bytes;

using Routine = int (*)(const uint8_t*, uint32_t, uint8_t*, uint32_t, uint32_t*, uint16_t, uint8_t,
                        const char*, const char*, uint8_t, tagICONVBIND*);

// Checks the character code conversions by sending short byte strings through one common call
// shape and comparing result code and output. The common cases run with the own tables and again
// through the runtime, which holds both to the same answers. Further tests cover an absent
// runtime, bad substitution texts, short destinations, byte order and round trips over whole
// mapping tables. The fixture's binding remembers the load state, so the order of calls matters
// wherever a test registers the runtime late.
struct ConvCase {
    const char* what;
    Routine fn;
    std::string in;
    // Selects the EBCDIC table: byte 0x81 gives the kana B1 under 1 and the letter a under 2, and
    // 3 answers as 2. Cases without a KXC side pass 0.
    uint16_t variant;
    // 1 is single-byte, 2 double-byte, 3 mixed text. Adding 0x10 asks for the full EUC form: user
    // code F0 40 becomes 8F DD A1 under 0x12 but the packed DD 21 under 2.
    uint8_t mode;
    // 0 is a full conversion, 1 means a substitute was written, 2 that a code was dropped;
    // negative values are errors.
    int rc;
    // Compared only when rc is not negative.
    std::string out;
};

// Runs one conversion and hands back its result code. The output text is emptied on an error, so a
// test cannot compare leftovers of an earlier call.
int Convert(Routine fn, const std::string& in, uint16_t variant, uint8_t mode, uint8_t use,
            tagICONVBIND* bind, std::string* out, const char* half = "?", const char* full = "\x81\x48",
            uint32_t cap = 256) {
    uint8_t buf[300];
    // The fill byte marks untouched space; the loop below looks for it from cap to the end of the
    // buffer, so even a failing call is checked for writes past its destination.
    std::memset(buf, 0xEE, sizeof buf);
    uint32_t n = 0;
    int rc = fn(reinterpret_cast<const uint8_t*>(in.data()), uint32_t(in.size()), buf, cap, &n, variant, mode,
                half, full, use, bind);
    *out = rc >= 0 ? Bytes(buf, n) : std::string();
    for (uint32_t i = cap; i < sizeof buf; ++i)
        if (buf[i] != 0xEE) ADD_FAILURE() << "written beyond the destination";
    return rc;
}

// Cases the own tables and the runtime must answer alike.
const ConvCase kCommonCases[] = {
    {"KXC mixed (kanji) alone", ebkxctosjis, "\x28\xB0\xA1\x29", 1, 3, 0, "\x88\x9F"},
    {"KXC space", ebkxctosjis, "\x40\x40", 1, 2, 0, "\x81\x40"},
    {"kana EBCDIC 0x81", ebkxctosjis, "\x81", 1, 1, 0, "\xB1"},
    {"Latin EBCDIC 0x81", ebkxctosjis, "\x81", 2, 1, 0, "a"},
    {"variant 3 is variant 2", ebkxctosjis, "\x81\xE0", 3, 1, 0, "a\\"},
    {"KXC user row to user area", ebkxctosjis, "\x80\xA1\x99\xFE", 1, 2, 0, "\xF0\x40\xFC\xFC"},
    {"KXC exception pair", ebkxctosjis, "\xB0\xB3", 1, 2, 0, "\xE9\xCB"},
    {"Shift-JIS mixed to KXC", sjistoebkxc,
     "A\x88\x9F"
     "B",
     1, 3, 0, "\xC1\x28\xB0\xA1\x29\xC2"},
    {"Shift-JIS space to KXC", sjistoebkxc, "\x81\x40", 1, 2, 0, "\x40\x40"},
    {"user area back to KXC", sjistoebkxc, "\xF0\x40", 1, 2, 0, "\x80\xA1"},
    {"JIS exception back", sjistoebkxc, "\xE9\xCB", 1, 2, 0, "\xB0\xB3"},
    {"Shift-JIS to EUC", sjistou90, "\x88\x9F", 0, 2, 0, "\xB0\xA1"},
    {"full kana", sjistou90, "\xB1", 0, 0x11, 0, "\x8E\xB1"},
    {"packed kana", sjistou90, "\xB1", 0, 1, 0, "\xB1"},
    {"user area to supplementary rows", sjistou90, "\xF0\x40", 0, 0x12, 0, "\x8F\xDD\xA1"},
    {"user area packed", sjistou90, "\xF0\x40", 0, 2, 0, "\xDD\x21"},
    {"EUC to Shift-JIS", fcr::fcceuctosjis, "\xB0\xA1\xDD\x21", 0, 2, 0, "\x88\x9F\xF0\x40"},
    {"KXC to EUC", fcr::fcckxctoeuc, "\x40\x40\xB0\xA1", 1, 2, 0, "\xA1\xA1\xB0\xA1"},
    {"KXC user row to supplementary", fcr::fcckxctoeuc, "\x80\xA1", 1, 0x12, 0, "\x8F\xDD\xA1"},
    {"EBCDIC without mapping", ebkxctosjis, "\x41", 2, 1, 1, "?"},
    {"KXC 0x30C0 dropped", ebkxctosjis, "\x28\x30\xC0\xB0\xA1\x29", 1, 3, 2, "\x88\x9F"},
};

// Cases of the own tables alone (the runtime's chart answers otherwise or not at all).
const ConvCase kOwnCases[] = {
    {"ends inside a run", sjistoebkxc, "A\x88\x9F", 1, 3, 0, "\xC1\x28\xB0\xA1\x29"},
    {"EUC supplementary to KXC", fcr::fcceuctokxc, "\x8F\xDD\xA1", 1, 0x12, 0, "\x80\xA1"},
    {"EUC mixed to KXC", fcr::fcceuctokxc, "A\xB0\xA1", 1, 0x13, 0, "\xC1\x28\xB0\xA1\x29"},
    {"bad variant", ebkxctosjis, "A", 7, 1, -1, ""},
    {"KXC without JIS form", ebkxctosjis, "\x41\xA1", 1, 2, 1, "\x81\x48"},
    {"KXC extended kanji to supplementary", fcr::fcckxctoeuc, "\x41\xA1", 1, 0x12, 0, "\x8F\xA1\xA1"},
    {"packed supplementary", fcr::fcckxctoeuc, "\x41\xA1", 1, 2, 0, "\xA1\x21"},
    {"KXC row 0x76 by the row rule", fcr::fcckxctoeuc, "\x76\xA1", 1, 2, 0, "\xF7\xA1"},
    {"KXC row 0xF7 has no EUC form", fcr::fcckxctoeuc, "\xF7\xA1", 1, 2, 1, "\xA2\xA3"},
    {"EUC row 0xF7 back to KXC", fcr::fcceuctokxc, "\xF7\xA1", 1, 2, 0, "\x76\xA1"},
    {"EUC supplementary without Shift-JIS form", fcr::fcceuctosjis, "\x8F\xA1\xA1", 0, 0x12, 1, "\x81\x48"},
    {"lead byte in a single-byte text", sjistoebkxc, "\x88\x9F", 1, 1, -1, ""},
    {"mixed EUC needs the full form", sjistou90, "A", 0, 3, -1, ""},
};

class CodeConvert : public ::testing::Test {
protected:
    qvtest::TempRegistry m_registry;
    // Must start zeroed, as the library takes its load state from here. Each test gets its own
    // fixture object and thus a fresh binding.
    tagICONVBIND m_bind = {};
    void TearDown() override { miconv_relase(&m_bind); }
};

// Use 2 keeps to the own tables, so no runtime is registered. In the mixed cases 28 and 29 bracket
// a double-byte run: A, 88 9F, B becomes C1 28 B0 A1 29 C2, and a run still open at the end of the
// text is closed as well.
TEST_F(CodeConvert, OwnTables) {
    for (const auto& table : {std::vector<ConvCase>(std::begin(kCommonCases), std::end(kCommonCases)),
                              std::vector<ConvCase>(std::begin(kOwnCases), std::end(kOwnCases))})
        for (const ConvCase& c : table) {
            std::string out;
            // The substitute is written as given, so this case, whose target is EUC, brings an EUC
            // pair and expects those same bytes back.
            const char* full =
                std::string(c.what) == "KXC row 0xF7 has no EUC form" ? "\xA2\xA3" : "\x81\x48";
            EXPECT_EQ(Convert(c.fn, c.in, c.variant, c.mode, 2, &m_bind, &out, "?", full), c.rc) << c.what;
            if (c.rc >= 0) {
                EXPECT_EQ(out, c.out) << c.what;
            }
        }
}

// Use 1 demands the runtime. The own-table cases are left out because the runtime does not answer
// them alike.
TEST_F(CodeConvert, RuntimeGivesTheSameResults) {
    readertest::RegisterRuntime(true);
    for (const ConvCase& c : kCommonCases) {
        std::string out;
        EXPECT_EQ(Convert(c.fn, c.in, c.variant, c.mode, 1, &m_bind, &out), c.rc) << c.what;
        if (c.rc >= 0) {
            EXPECT_EQ(out, c.out) << c.what;
        }
    }
    // Equal output proves little, as the own tables give the same; the flag shows that the runtime
    // was really loaded.
    EXPECT_EQ(m_bind.loaded, 1u);
}

TEST_F(CodeConvert, WithoutRuntimeTheOwnTablesAnswerAndTheRegistryIsReadOnce) {
    readertest::RegisterRuntime(false);
    std::string out;
    // Use 0 falls back to the own tables when the runtime cannot be loaded, and the failure is
    // noted in the binding.
    EXPECT_EQ(Convert(ebkxctosjis, "\x28\xB0\xA1\x29", 1, 3, 0, &m_bind, &out), 0);
    EXPECT_EQ(out, "\x88\x9F");
    EXPECT_EQ(m_bind.loadFailed, 1u);
    // Installed later: this binding does not look again.
    readertest::RegisterRuntime(true);
    uint8_t buf[16];
    uint32_t n = 0;
    // UCS-2 output cannot fall back in this way, so the noted failure surfaces as -3 even though
    // the runtime is registered by now.
    EXPECT_EQ(EbkxcToUCS2(reinterpret_cast<const uint8_t*>("\xB0\xA1"), 2, buf, 16, &n, 1, 2, "?", "\x30\x00",
                          0, 0, &m_bind),
              -3);
    EXPECT_EQ(Convert(ebkxctosjis, "\x28\xB0\xA1\x29", 1, 3, 1, &m_bind, &out), -3);
    // A zeroed binding carries no noted failure, so the same call succeeds through it.
    tagICONVBIND fresh = {};
    EXPECT_EQ(EbkxcToUCS2(reinterpret_cast<const uint8_t*>("\xB0\xA1"), 2, buf, 16, &n, 1, 2, "?", "\x30\x00",
                          0, 0, &fresh),
              0);
    EXPECT_EQ(Bytes(buf, n), "\x4E\x9C");
    // With the little-endian switch set, the substitute is passed in swapped order too.
    EXPECT_EQ(EbkxcToUCS2(reinterpret_cast<const uint8_t*>("\xB0\xA1"), 2, buf, 16, &n, 1, 2, "?", "\x00\x30",
                          0, 1, &fresh),
              0);
    EXPECT_EQ(Bytes(buf, n), "\x9C\x4E");
    miconv_relase(&fresh);
}

TEST_F(CodeConvert, OwnTablesOnlyMeansNoRuntime) {
    readertest::RegisterRuntime(true);
    uint8_t buf[16];
    uint32_t n = 0;
    const uint8_t src[] = {0xB0, 0xA1};
    // These conversions need the runtime. Under use 2 they answer 4, not the -3 of a failed load,
    // and the binding must stay unloaded.
    EXPECT_EQ(fcr::fccconvert(src, 2, buf, 16, &n, 1, 2, "?", "\x81\x48", 2, 6, &m_bind), 4);
    EXPECT_EQ(EbkxcToUCS2(src, 2, buf, 16, &n, 1, 2, "?", "\x30\x00", 2, 0, &m_bind), 4);
    EXPECT_EQ(m_bind.loaded, 0u);
}

TEST_F(CodeConvert, SubstitutionTextIsCheckedWhenNeeded) {
    std::string out;
    // The half substitute is a lone lead byte and thus unusable, but C1 converts to A and the text
    // is not needed. The next call has no mapping for 41, needs the substitute and fails with -2.
    EXPECT_EQ(Convert(ebkxctosjis, "\xC1", 2, 1, 2, &m_bind, &out, "\x81"), 0);
    EXPECT_EQ(Convert(ebkxctosjis, "\x41", 2, 1, 2, &m_bind, &out, "\x81"), -2);
    // "AB" is two single-byte characters, not one double-byte character, so it cannot replace 41
    // A1.
    EXPECT_EQ(Convert(ebkxctosjis, "\x41\xA1", 1, 2, 2, &m_bind, &out, "?", "AB"), -2);
}

TEST_F(CodeConvert, OutputLongerThanTheDestinationFails) {
    std::string out;
    for (uint8_t use : {uint8_t(2), uint8_t(1)}) {
        readertest::RegisterRuntime(use == 1);
        tagICONVBIND bind = {};
        // The full result, C1 28 B0 A1 29, takes five bytes and the destination has three. The
        // fill check in Convert also covers the bytes behind them.
        EXPECT_EQ(Convert(sjistoebkxc, "A\x88\x9F", 1, 3, use, &bind, &out, "?", "\x81\x48", 3), -1)
            << int(use);
        miconv_relase(&bind);
    }
}

// Kinds 8 to 10 write the high byte first and kind + 3 is the same conversion with the low byte
// first, so 9 pairs with 12.
TEST_F(CodeConvert, LittleEndianKindsSwapEveryPair) {
    readertest::RegisterRuntime(true);
    const uint8_t src[] = {0x88, 0x9F, 'A', 0};
    for (int kind : {8, 9, 10}) {
        uint8_t be[16], le[16];
        uint32_t nb = 0, nl = 0;
        // Kind 9 reads Shift-JIS and takes three bytes of src; kinds 8 and 10 get the two-byte
        // code B0 A1.
        const uint8_t* in = kind == 8 ? reinterpret_cast<const uint8_t*>("\xB0\xA1") : src;
        uint32_t len = kind == 9 ? 3 : 2;
        if (kind == 10) in = reinterpret_cast<const uint8_t*>("\xB0\xA1");
        ASSERT_GE(fcr::fccconvert(in, len, be, 16, &nb, 1, 0x12, "?", "\x30\x00", 1, kind, &m_bind), 0)
            << kind;
        ASSERT_GE(fcr::fccconvert(in, len, le, 16, &nl, 1, 0x12, "?", "\x00\x30", 1, kind + 3, &m_bind), 0)
            << kind;
        ASSERT_EQ(nb, nl);
        // Stepping by two compares each byte with its neighbour in the other output: 4E 9C against
        // 9C 4E.
        for (uint32_t i = 0; i + 1 < nb; i += 2) {
            EXPECT_EQ(be[i], le[i + 1]);
            EXPECT_EQ(be[i + 1], le[i]);
        }
    }
}

TEST_F(CodeConvert, KxcToJis) {
    struct {
        uint16_t code;
        int rc;
        uint16_t jis;
    } const cases[] = {{0x4040, 0, 0x2121}, {0xA1A1, 0, 0x2121}, {0xB0A1, 0, 0x3021},
                       {0x76A7, 0, 0x224C}, {0x80A1, 0, 0x0021}, {0x41A1, 1, 0},
                       {0x9AA1, 1, 0},      {0x30C0, -1, 0},     {0x4120, -1, 0}};
    // Most double-byte codes drop the top bit of both bytes, B0A1 to 3021, while 76A7 is an
    // exception from the table. A user-row code such as 80A1 succeeds with a zero row byte; 1
    // means no JIS form and -1 an invalid code.
    for (auto c : cases) {
        uint8_t code[2] = {uint8_t(c.code >> 8), uint8_t(c.code)};
        uint16_t jis = 0;
        EXPECT_EQ(kxctojis(code, &jis, 2, &m_bind), c.rc) << std::hex << c.code;
        if (c.rc == 0) {
            EXPECT_EQ(jis, c.jis) << std::hex << c.code;
        }
    }
    // The user rows have no JIS form for kxctojis2: the substitute is stored.
    uint8_t user[2] = {0x80, 0xA1}, subst[2] = {0x22, 0x2E}, bad[2] = {0x81, 0x48};
    uint16_t jis = 0;
    EXPECT_EQ(kxctojis2(user, &jis, subst, 2, &m_bind), 1);
    // Compared as bytes because the substitute is stored in its given order; read as a number on a
    // little-endian machine it would be 0x2E22.
    EXPECT_EQ(std::memcmp(&jis, subst, 2), 0);
    // 81 48 is a Shift-JIS pair, not a JIS one, so it is refused as a substitute.
    EXPECT_EQ(kxctojis2(user, &jis, bad, 2, &m_bind), -2);
    EXPECT_EQ(kxctojis2(nullptr, &jis, subst, 2, &m_bind), -1);
    readertest::RegisterRuntime(true);
    uint8_t kanji[2] = {0xB0, 0xA1};
    EXPECT_EQ(kxctojis(kanji, &jis, 1, &m_bind), 0);
    EXPECT_EQ(jis, 0x3021);
}

TEST_F(CodeConvert, EveryKnownKxcEucPairConvertsBothWays) {
    // Splits the table's 16-bit codes high byte first and converts to EUC and back. Supplementary
    // codes get the 8F prefix, which is why mode 0x12, the full form, is used both ways.
    auto check = [&](const kxc::CodePair& p, bool supp) {
        std::string k{char(p.from >> 8), char(p.from & 0xFF)}, e, out;
        e = supp ? std::string{char(0x8F), char(p.to >> 8), char(p.to & 0xFF)}
                 : std::string{char(p.to >> 8), char(p.to)};
        EXPECT_EQ(Convert(fcr::fcckxctoeuc, k, 1, 0x12, 2, &m_bind, &out), 0);
        EXPECT_EQ(out, e) << std::hex << p.from;
        EXPECT_EQ(Convert(fcr::fcceuctokxc, e, 1, 0x12, 2, &m_bind, &out), 0);
        EXPECT_EQ(out, k) << std::hex << p.to;
    };
    for (const auto& p : kxc::kKxcToEucMain) check(p, false);
    for (const auto& p : kxc::kKxcToEucSupp) check(p, true);
    // The 115 JIS exceptions go both ways through Shift-JIS.
    for (const auto& p : kxc::kKxcToJis) {
        std::string k{char(p.from >> 8), char(p.from & 0xFF)}, sj, back;
        ASSERT_EQ(Convert(ebkxctosjis, k, 1, 2, 2, &m_bind, &sj), 0);
        // Only the return to the starting code is checked, not the Shift-JIS value between, so two
        // table entries sharing one value would show up here.
        ASSERT_EQ(Convert(sjistoebkxc, sj, 1, 2, 2, &m_bind, &back), 0);
        EXPECT_EQ(back, k) << std::hex << p.from;
    }
}

TEST_F(CodeConvert, EbcdicTablesMapTheirCounts) {
    int kana = 0, latin = 0;
    for (int b = 0; b < 256; ++b) {
        // 0xFF marks a byte without a mapping, so the sums count mapped bytes; an entry lost or
        // added by a table edit changes them.
        kana += kxc::kEbcdicKana[b] != 0xFF;
        latin += kxc::kEbcdicLatin[b] != 0xFF;
    }
    EXPECT_EQ(kana, 165);
    EXPECT_EQ(latin, 128);
    // 0x40 is the EBCDIC space.
    EXPECT_EQ(kxc::kSjisToEbcdicKana[0xA0], 0x40);
}

TEST_F(CodeConvert, ShiftJisAndUcs2ThroughTheSystem) {
    uint8_t buf[16];
    uint32_t n = 0;
    const uint8_t sj[] = {0x88, 0x9F};
    // These two routines take no binding, so no runtime is registered. Kind 9 gives the high byte
    // first and kind 12 the low byte first.
    EXPECT_EQ(fcr::fccsjistoucs2(sj, 2, buf, 16, &n, 2, "?", nullptr, 9), 0);
    EXPECT_EQ(Bytes(buf, n), "\x4E\x9C");
    EXPECT_EQ(fcr::fccsjistoucs2(sj, 2, buf, 16, &n, 2, "?", nullptr, 12), 0);
    EXPECT_EQ(Bytes(buf, n), "\x9C\x4E");
    // One byte cannot hold a UCS-2 pair, so the call fails instead of storing half of it.
    EXPECT_EQ(fcr::fccsjistoucs2(sj, 2, buf, 1, &n, 2, "?", nullptr, 9), -1);
    const uint8_t ucs[] = {0x4E, 0x9C, 0x00, 0xE9};  // e-acute has no CP932 form
    // The first pair converts to 88 9F. The second has no counterpart and is replaced by the
    // one-byte text, giving three bytes and result 1.
    EXPECT_EQ(fcr::fccucs2tosjis(ucs, 4, buf, 16, &n, 2, "?", nullptr, 22), 1);
    EXPECT_EQ(Bytes(buf, n), "\x88\x9F?");
}

}  // namespace
