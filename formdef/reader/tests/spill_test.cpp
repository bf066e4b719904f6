// A section longer than one entry holds: its tail in the overflow entry is
// read with it, and a converted section too long for one entry continues in
// the overflow entry, whose fill then follows the whole section.
#include <gtest/gtest.h>

#include "formdef/reader/fixture/MedFixture.h"
#include "formdef/reader/tests/reader_support.h"

namespace {

using readertest::Blocks;

class Spill : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& description) {
        std::string path = m_dir.file(name);
        medfixture::WriteFile(path, description);
        return path;
    }
    static uint16_t W(const uint8_t* p) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    qvtest::TempDir m_dir;
    qvtest::TempRegistry m_registry;
};

// One record of section 62: its length (4 + area), two zero bytes, the text
// of count units and zero bytes up to the area.
std::string Record62(uint32_t count, const std::string& unit, uint32_t area) {
    std::string r = " be16:" + std::to_string(4 + area) + " 00 00";
    for (uint32_t i = 0; i < count; ++i) r += " " + unit;
    uint32_t used = count * uint32_t((unit.size() + 1) / 3);
    if (area > used) r += " *" + std::to_string(area - used) + ":00";
    return r;
}

TEST_F(Spill, TailInTheOverflowEntryIsReadWithItsSection) {
    // 1025 records of 64 bytes: 65600 bytes, 66 of them behind the first 65534.
    std::string d = "level 0\nkind 14\ncode 5\nrelative\nsection 62";
    for (int i = 0; i < 1024; ++i) d += Record62(30, "00 41", 60);
    d += Record62(30, "00 42", 60);
    d += "\nsection 65 01 02 03 04 05 06\n";
    std::string path = Write("u.pmd", d);
    Blocks b;
    int rc = b.Read(path);
    ASSERT_GE(rc, 0) << b.msg.lastCode;
    // Every record arrives, the last one (all in the tail) included: 30
    // Shift-JIS bytes in a 32-byte area behind the 4-byte head.
    const tagMEDSECT& s62 = b.Conv(62);
    ASSERT_GE(s62.length, 1025u * 36);
    const uint8_t* last = s62.address + 1024 * 36;
    EXPECT_EQ(W(last), 36);
    EXPECT_EQ(readertest::Bytes(last + 4, 30), std::string(30, 'B'));
    EXPECT_EQ(readertest::Bytes(s62.address + 1023 * 36 + 4, 30), std::string(30, 'A'));
    // The overflow entry holds only its fill, right behind the section.
    const tagMEDSECT& s63 = b.Conv(63);
    EXPECT_EQ(s63.address, s62.address + s62.length);
    for (uint32_t i = 0; i < s63.length; ++i) ASSERT_EQ(s63.address[i], 0xFF) << i;
    EXPECT_EQ((1024u + s62.length + s63.length) % 256, 0u);
    EXPECT_EQ(readertest::Bytes(b.Conv(65).address, 4), "\x01\x02\x03\x04");
}

// Shift-JIS records laid out as the writer lays them out: 1023 of 28
// characters that grow to 64 bytes in UCS-2 and one of 26 that grows to 60;
// with its 4 fill bytes the converted section is 65536 bytes long.
std::string GrowingDefinition(uint32_t lastCount = 26) {
    std::string d = "level 0\nkind 14\ncode 4\nrelative\nsection 62";
    for (int i = 0; i < 1023; ++i) d += Record62(28, "41", 32);
    d += Record62(lastCount, "42", lastCount + 4 - lastCount % 4);
    // The section's fill; 1024 + 36864 needs no fill of the overflow entry.
    d += " *4:ff\nword 826 36864\n";
    // Section 65 keeps all but its last 2 bytes and gets 2 bytes of fill.
    d += "section 65 01 02 *254:ff\n";
    return d;
}

TEST_F(Spill, ConvertedSectionLongerThanAnEntryContinuesInTheOverflowEntry) {
    std::string path = Write("g.pmd", GrowingDefinition());
    Blocks b;
    b.in.targetCode = 5;
    int rc = b.Read(path);
    ASSERT_GE(rc, 0) << b.msg.lastCode;
    const tagMEDSECT& s62 = b.Conv(62);
    const tagMEDSECT& s63 = b.Conv(63);
    ASSERT_EQ(s62.length, 65534);
    ASSERT_EQ(s63.address, s62.address + 65534);
    // The rest of the section's fill; 1024 + 65536 is a multiple of 256, so
    // the overflow entry adds no fill of its own.
    EXPECT_EQ(s63.length, 2);
    EXPECT_EQ(readertest::Bytes(s62.address + 65532, 4), "\xff\xff\xff\xff");
    const uint8_t* last = s62.address + 1023 * 64;
    EXPECT_EQ(W(last), 60);
    EXPECT_EQ(readertest::Bytes(last + 4, 4), std::string("\0B\0B", 4));
    // The next section starts behind the overflow entry.
    uint32_t off65;
    std::memcpy(&off65, b.Header() + 284, 4);
    EXPECT_EQ(off65, 1024u + 65536);
    EXPECT_EQ(b.Conv(65).address, s63.address + 2);

    // Written back as Shift-JIS, the section is read whole from both entries.
    std::string original = qvtest::ReadFile(path);
    std::string outPath = m_dir.file("back.pmd");
    char name[512];
    std::snprintf(name, sizeof name, "%s", outPath.c_str());
    tagINMEDPB out = b.in;
    out.name = name;
    out.sourceCode = 5;
    out.sourceFamily = 2;
    out.targetCode = 4;
    out.targetFamily = 2;
    out.readMode = 0;
    out.handle = 0;
    b.mem.buildTables = 1;
    ASSERT_GE(fcwmain(&out, &b.mem, &b.msg, 1), 0) << b.msg.lastCode;
    std::string written = qvtest::ReadFile(outPath);
    ASSERT_EQ(written.size(), original.size());
    for (size_t i = 0; i < written.size(); ++i)
        ASSERT_EQ(uint8_t(written[i]), uint8_t(original[i])) << "at " << i;
}

TEST_F(Spill, SectionTooLongEvenForTwoEntriesIsRefused) {
    // Without the relative bit a section may not pass 32768 bytes; with it,
    // not 65536, also when it could continue in the overflow entry.
    for (bool relative : {false, true}) {
        std::string d = GrowingDefinition();
        if (!relative)
            d.replace(d.find("relative\n"), 9, "");
        else
            d = GrowingDefinition(28);
        std::string path = Write("t.pmd", d);
        Blocks b;
        b.in.targetCode = 5;
        EXPECT_EQ(b.Read(path), -253) << relative;
        EXPECT_EQ(b.mem.convBlocks, 0);
    }
}

}  // namespace
