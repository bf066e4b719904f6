// Record kind handlers and text cuts: variant records chosen by their
// length byte, refusals of malformed records, the character-safe cut.
#include <gtest/gtest.h>

#include "formdef/reader/fixture/MedFixture.h"
#include "formdef/reader/tests/reader_support.h"

namespace {

using readertest::Blocks;
using readertest::Bytes;

// A record of section 10: length byte, then marker words 0x0102 from byte 12 on.
std::string Record10(int length) {
    // Byte 0 is the length, the fixed text covers bytes 1 to 11, and the loop adds one two-byte
    // marker per step, so the length must be even and at least 12. Length 16 gives markers at 12
    // and 14.
    std::string r = "section 10 ";
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X ", length);
    r += buf;
    r += "00 21 00 00 00 00 00 00 00 41 00";
    for (int i = 12; i < length; i += 2) r += " 01 02";
    return r;
}

// Source code 4 and the default target are both Shift-JIS, so integer order is what changes: a
// marker 01 02 on an integer field comes out as 02 01, and one elsewhere stays. Offsets in neither
// list are not checked.
TEST(Handlers, SectionTenVariantsFollowTheLengthByte) {
    // length, offsets (from the record start) of integer fields of the variant
    struct Case {
        int length;
        std::vector<int> swapped, kept;
    } const cases[] = {
        {16, {14}, {12}},
        {18, {12}, {14}},
        {20, {12, 18}, {14}},
        {24, {12, 20, 22}, {14}},
        {32, {12, 20, 22}, {14, 28}},
        {36, {12, 20, 22, 24, 30, 32, 34}, {14}},
    };
    qvtest::TempDir dir;
    qvtest::TempRegistry reg;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string path = dir.file("v.smd");
        medfixture::WriteFile(path, "level 0\nkind 1\ncode 4\n" + Record10(c.length) + "\n");
        Blocks b;
        ASSERT_GE(b.Read(path), 0) << b.msg.lastCode;
        const uint8_t* r = b.Conv(10).address;
        ASSERT_GE(b.Conv(10).length, c.length);
        for (int off : c.swapped) EXPECT_EQ(Bytes(r + off, 2), "\x02\x01") << off;
        for (int off : c.kept) EXPECT_EQ(Bytes(r + off, 2), "\x01\x02") << off;
    }
}

TEST(Handlers, MalformedRecordsAreRefused) {
    qvtest::TempDir dir;
    qvtest::TempRegistry reg;
    // Several sizes overrun what is there: a length byte of 0x24 (36) heads a record of 14 bytes,
    // and a group record and a string table claim 0x40 (64) in sections of 12 and 9 bytes.
    const std::pair<const char*, std::string> cases[] = {
        {"variant beyond the table", Record10(40)},
        {"record cut short", "section 10 24 00 21 00 00 00 00 00 00 00 41 00 01 02"},
        {"group record elements past the section", "section 12 00 40 00 00 00 00 00 00 01 02 ff ff"},
        {"string table size past the section", "kind 14\nsection 34 00 40 00 00 00 00 00 06"},
        {"string without its end", "kind 14\nsection 34 00 08 00 00 00 00 00 08 41 42"},
    };
    for (const auto& [what, section] : cases) {
        SCOPED_TRACE(what);
        std::string path = dir.file("m.smd");
        // Cases that need another kind start with their own kind line; the others get kind 1.
        std::string kind = section.rfind("kind", 0) == 0 ? "" : "kind 1\n";
        medfixture::WriteFile(path, "level 0\ncode 4\n" + kind + section + "\n");
        Blocks b;
        int rc = b.Read(path);
        EXPECT_LT(rc, 0);
        EXPECT_EQ(b.msg.lastCode, rc);
        EXPECT_EQ(b.mem.convBlocks, 0);
    }
}

TEST(Handlers, StringTableGrowsWithItsStrings) {
    qvtest::TempDir dir;
    qvtest::TempRegistry reg;
    std::string path = dir.file("t.pmd");
    // Head {size 12, area 8}, two entries, strings "AB" and "C", area padded to 4.
    medfixture::WriteFile(
        path,
        "level 0\nkind 14\ncode 4\nsection 34 00 0C 00 08 00 00 00 0C 00 00 00 0F 41 42 00 43 00 00 00 00\n");
    Blocks b;
    b.in.targetCode = 5;
    ASSERT_GE(b.Read(path), 0) << b.msg.lastCode;
    const uint8_t* t = b.Conv(34).address;
    uint16_t v[4];
    // This copies the head and the first entry; v[2] and v[3] are then replaced by the string
    // offsets at 6 and 10. The first string stays at 12 and the second moves from 15 to 18, as AB
    // with its zero unit now takes 6 bytes.
    std::memcpy(v, t, 8);
    EXPECT_EQ(v[0], 12);
    EXPECT_EQ(v[1], 12);  // "AB" and "C" in UCS-2 with their zero units: 6 + 4, padded to 12
    std::memcpy(&v[2], t + 6, 2);
    std::memcpy(&v[3], t + 10, 2);
    EXPECT_EQ(v[2], 12);
    EXPECT_EQ(v[3], 18);
    EXPECT_EQ(Bytes(t + 12, 12), std::string("\0A\0B\0\0\0C\0\0\0\0", 12));
}

// The text is cut in place: kept counts the bytes that stay, and the rest up to cap is filler. For
// target 0 the parentheses open and close a double-byte run and the closing one must fit, so A(BC
// cut to 3 keeps only A. An odd cap of 5 in UCS-2 keeps 4.
TEST(Handlers, CharacterSafeCut) {
    struct Case {
        int target;
        std::string text;
        uint32_t cap, kept;
        std::string result;
    } const cases[] = {
        {0, "A(BBCC", 5, 5, "A(BB)"},
        {0, "A(BBCCDD", 6, 5, "A(BB)\x40"},
        {0, "A(BC", 3, 1, "A\x40\x40"},
        {4, "A\x82\xA0", 2, 1, "A "},
        {4, "AB\x82\xA0", 4, 4, "AB\x82\xA0"},
        {3, "\x8E\xB1\xB0\xA1", 3, 2, "\x8E\xB1 "},
        {5, std::string("\0A\0B\0C", 6), 5, 4, std::string("\0A\0B\0", 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string t = c.text;
        uint32_t kept =
            fcr::fcrtextcut(reinterpret_cast<uint8_t*>(t.data()), uint32_t(t.size()), c.cap, c.target);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(t.substr(0, c.cap), c.result);
    }
}

}  // namespace
