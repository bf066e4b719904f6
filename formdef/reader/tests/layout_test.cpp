// File layout and memory image routines: header checks at their bounds,
// block packing, rotation, fill and the path checks.
#include <gtest/gtest.h>

#include "formdef/reader/fixture/MedFixture.h"
#include "formdef/reader/tests/reader_support.h"

namespace {

using readertest::Blocks;

// Fixture that gives the layout routines a working memory block without reading a definition.
// m_frame owns the tables and b.mem only points into them. It is declared before b, so it is still
// alive when the destructor of b calls fcmfree on that block.
class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        b.mem.secDir = m_frame.secDir;
        b.mem.layouts = m_frame.layouts;
        b.mem.fields = m_frame.fields;
        b.mem.masks = m_frame.masks;
        // The four table pointers must be in place first, because fcrlaytbl and fcrsecdir get
        // nothing but the memory block to work on.
        fcr::fcrlaytbl(&b.mem);
        fcr::fcrsecdir(&b.mem, 0);
    }
    fcr::Frame m_frame = {};
    Blocks b;
};

TEST_F(Layout, HeaderSizeLimits) {
    struct {
        int kind;
        uint32_t size;
        int rc;
    } const cases[] = {{5, 0x40000, 0},       {5, 0x40001, -253},    {0x89, 0x40001, 0}, {0x89, 0x60000, 0},
                       {0x89, 0x60001, -253}, {0x85, 0x40001, -253}, {1, 256, 0}};
    // The size limit depends on the kind: kinds 5 and 0x85 stop at 0x40000, while 0x89 goes on to
    // 0x60000. One byte more gives -253.
    for (auto c : cases) {
        std::string h = medfixture::Build("level 0\nkind " + std::to_string(c.kind) + "\nsize " +
                                          std::to_string(c.size) + "\n");
        // One request block serves all the cases, so the level is reset before the next header is
        // checked.
        b.in.level = 0;
        EXPECT_EQ(
            fcr::fcrhedchk(&b.in, reinterpret_cast<const uint8_t*>(h.data()), uint32_t(h.size()), &b.msg),
            c.rc)
            << c.kind << " " << c.size;
    }
    std::string h = medfixture::Build("level 0\nkind 1\ncode 4\nrule 2\n");
    EXPECT_EQ(fcr::fcrhedchk(&b.in, reinterpret_cast<const uint8_t*>(h.data()), 256, &b.msg), 0);
    EXPECT_EQ(b.in.sourceFamily, 2);
    // A level 16 header takes the 384-byte path. Its family comes back as 3, and byte 266 of the
    // header comes back as formatByte.
    h = medfixture::Build("level 16\nkind 3\ncode 3\nfamily3\nbyte 266 0xC0\nsize 400\n");
    EXPECT_EQ(fcr::fcrhedchk(&b.in, reinterpret_cast<const uint8_t*>(h.data()), 384, &b.msg), 0);
    EXPECT_EQ(b.in.sourceFamily, 3);
    EXPECT_EQ(b.in.formatByte, 0xC0);
}

TEST_F(Layout, SectionsPackIntoBlocks) {
    struct {
        std::vector<int> lengths;
        std::vector<uint32_t> blocks;
    } const cases[] = {{{65000, 65000, 1100}, {130000, 1100}}, {{65000, 65000, 10}, {130010}}};
    // Sections share a block while they fit: 65000 + 65000 + 10 = 130010 stays in one, but 65000 +
    // 65000 + 1100 = 131100 does not, so the third section opens a second block of 1100.
    for (const auto& c : cases) {
        std::string d = "level 0\nkind 14\ncode 4\n";
        for (size_t i = 0; i < c.lengths.size(); ++i)
            d += "section " + std::to_string(33 + i) + " *" + std::to_string(c.lengths[i]) + ":00\n";
        std::string file = medfixture::Build(d);
        // The header entry borrows the string's storage. It is cleared again before fcmfree runs
        // and before the string ends with this pass.
        b.Conv(0) = {reinterpret_cast<uint8_t*>(file.data()), 1024, 0};
        // Lengths left by the previous case would otherwise still stand in the read entries.
        for (int s = 0; s < FCR_SECTIONS; ++s) b.sects[s] = {};
        ASSERT_EQ(fcr::fcmblkset(1, &b.mem, &b.msg, 2), 0);
        ASSERT_EQ(b.mem.readBlocks, c.blocks.size());
        // Read blocks are compared from index 1 on; entry 0 of the block table is not part of the
        // expected sizes.
        for (size_t i = 0; i < c.blocks.size(); ++i) EXPECT_EQ(b.blocks[i + 1].size, c.blocks[i]);
        EXPECT_EQ(b.sects[0].length, 1024);
        EXPECT_EQ(b.sects[33].length, c.lengths[0]);
        b.Conv(0) = {};
        fcmfree(&b.mem, &b.msg, 0);
        EXPECT_EQ(b.mem.readBlocks, 0);
    }
}

TEST_F(Layout, GapBehindA384ByteHeaderGoesToTheOverflowEntry) {
    // Section 64 starts 200 bytes behind the 384-byte header, and entry 63 must account for
    // exactly those 200 bytes.
    std::string file = medfixture::Build("level 16\nkind 3\ncode 4\nskip 200\nsection 64 *20:00\n");
    b.Conv(0) = {reinterpret_cast<uint8_t*>(file.data()), 384, 0};
    ASSERT_EQ(fcr::fcrseclen(&b.mem, 1, &b.msg), 0);
    EXPECT_EQ(b.sects[0].length, 384);
    EXPECT_EQ(b.sects[63].length, 200);
    EXPECT_EQ(b.sects[64].length, 20);
    b.Conv(0) = {};
}

TEST_F(Layout, AlternativeOrderRotates) {
    // The second argument selects the alternative order, in which the overflow entry is 64 instead
    // of 63.
    fcr::fcrsecdir(&b.mem, 1);
    EXPECT_EQ(b.mem.secDir[63].offsetField, 208);
    EXPECT_EQ(b.mem.secDir[64].offsetField, 0);
    EXPECT_EQ(b.mem.secDir[65].offsetField, 280);
    EXPECT_EQ(b.mem.secDir[30].secClass, 2);
    EXPECT_EQ(fcr::OverflowEntry(&b.mem), 64);
    // Each length is set to its own index, so that it shows where an entry has moved.
    for (int s = 63; s <= 68; ++s) b.Conv(s).length = uint16_t(s);
    // Direction 1 moves entries 64 to 68 down by one and puts 63 at the end; direction 2 below
    // must restore the start exactly.
    fcr::fcrsecrot(&b.mem, 1);
    EXPECT_EQ(b.Conv(63).length, 64);
    EXPECT_EQ(b.Conv(68).length, 63);
    b.mem.addressMode = 0;  // address mode 1 would rotate the read image
    fcr::fcrsecrot(&b.mem, 2);
    for (int s = 63; s <= 68; ++s) EXPECT_EQ(b.Conv(s).length, s);
    // The lengths were only markers with no memory behind them, so they are cleared before the
    // fixture frees its blocks.
    for (int s = 63; s <= 68; ++s) b.Conv(s) = {};
}

TEST_F(Layout, FillModes) {
    tagCNVPB cnv = {};
    uint8_t buf[300];
    struct {
        uint8_t mode;
        uint32_t pos, n;
    } const cases[] = {{0, 5, 0}, {1, 5, 2}, {2, 4, 4}, {2, 5, 7}, {2, 7, 5}, {3, 256, 0}, {3, 250, 6}};
    // Mode 0 adds nothing. The mode 2 results are four bytes plus the distance to the next
    // multiple of four, so position 5 gives 4 + 3 = 7. Mode 3 fills up to a multiple of 256, so
    // 250 gives 6 and 256 gives 0.
    for (auto c : cases) {
        ASSERT_EQ(fcr::fcrfill(buf, c.pos, c.mode, &cnv, sizeof buf), 0);
        EXPECT_EQ(cnv.outLength, c.n) << int(c.mode) << " " << c.pos;
    }
    EXPECT_EQ(fcr::fcrfill(buf, 0, 4, &cnv, sizeof buf), -903);
}

TEST_F(Layout, ShortNameTest) {
    struct {
        const char* name;
        int rc;
    } const cases[] = {{"ABCDEFGHI", -114}, {"A1.SMD", 0}, {"1A.SMD", -114}, {"ABC.", -114},
                       {"ABC.DEFG", -114},  {"ABC.D", 0},  {"A_B", -114},    {"", -114}};
    char full[256];
    // With the last argument 1 the short form applies: "ABCDEFGHI" fails with nine characters,
    // "1A.SMD" for its leading digit, and "ABC." and "ABC.DEFG" for a suffix of no or four
    // characters.
    for (auto c : cases) EXPECT_EQ(fckpathchk(c.name, full, 1), c.rc) << c.name;
    EXPECT_EQ(fckpathchk(std::string(300, 'a').c_str(), full, 0), -111);
    char folder[256], file[16];
    // The folder keeps its trailing slash, so folder and file can be joined again as they stand.
    // An empty path is no error and gives an empty folder.
    ASSERT_EQ(fckgetdirfile("/tmp/x/A1.SMD", folder, file, 1), 0);
    EXPECT_STREQ(folder, "/tmp/x/");
    EXPECT_STREQ(file, "A1.SMD");
    EXPECT_EQ(fckgetdirfile("", folder, file, 1), 0);
    EXPECT_STREQ(folder, "");
}

TEST_F(Layout, FreeModesAndFlags) {
    EXPECT_EQ(fcmfree(&b.mem, &b.msg, 3), 0);
    std::string hdr(256, '\0');
    hdr[33] = 0x41;
    // The flag routine reads the header through read entry 0, so a bare string with only byte 33
    // set is enough. The entry is cleared before the string goes away.
    b.sects[0].address = reinterpret_cast<uint8_t*>(hdr.data());
    EXPECT_EQ(fcr::fcrhedflg(&b.mem, 3, 1), 1);
    EXPECT_EQ(fcr::fcrhedflg(&b.mem, 1, 0), 2);
    EXPECT_EQ(fcr::fcrhedflg(&b.mem, 2, 1), 0);
    b.sects[0] = {};
    EXPECT_TRUE(fccIsPmdFile(14));
    EXPECT_TRUE(fccIsPmdFile(0x81));
    EXPECT_FALSE(fccIsPmdFile(13));
}

}  // namespace
