// Whole definitions: the text pools, section 12's growth and its references,
// the summary values, the query interface and writing back.
#include <gtest/gtest.h>

#include <filesystem>

#include "formdef/reader/fixture/MedFixture.h"
#include "formdef/reader/tests/reader_support.h"

namespace {

using readertest::Blocks;
using readertest::Bytes;

// A screen in the maker's kanji code (EBCDIC variant 1): two items sharing
// one text ("ABC" and its continuation "ABCDE"), two groups, a short name,
// and a name table. Laid out as the writer lays it out, so that writing it
// back gives the same bytes.
const char* const kScreen = R"(level 0
kind 1
code 0
byte 158 1
word 230 68
word 124 8
word 100 5
word 246 140
word 72 2
# attribute codes
section 1 7D 80 C1 E3 E3 D9
# groups: GRP001 -> record 364, GRP002 -> record 382
section 6 C7 D9 D7 F0 F0 F1 01 6C C7 D9 D7 F0 F0 F2 01 7E
# items
section 7 C9 E3 C5 D4 F0 F1 01 28 C9 E3 C5 D4 F0 F2 01 38 ff ff
# item directory: record, text reference, line, column, A, B, order, 0
section 9 01 4A 01 64 00 01 00 02 00 00 00 03 00 01 00 00 01 56 01 64 00 02 00 02 00 00 00 05 00 02 00 00 ff ff
# item records
section 10 0C 00 12 00 00 00 00 00 00 00 C1 00 0C 00 12 00 00 00 00 00 00 00 C1 00 ff ff
# item text pool
section 11 C1 C2 C3 C4 C5 40 ff ff
# group records (short form: 8-byte base, item references, end mark)
section 12 00 12 00 00 00 00 00 00 01 16 01 28 01 1E 01 38 ff ff 00 0E 00 00 00 00 00 00 01 1E 01 38 ff ff ff ff
# a short name of eight characters and its zero byte
section 21 16 00 00 00 00 00 00 00 C1 C2 C3 C4 09 C1 C2 C3 C4 C5 C6 C7 C8 00 ff ff ff ff
section 32 00 00 00 00 *84:ff
# name table: definition name, item names, group name
section 66 00 20 00 01 00 00 00 00 00 3C 00 02 00 70 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 E2 C3 D9 C5 C5 D5 F0 F1 E2 C1 D3 C5 E2 *11:40 ff ff ff ff C9 E3 C5 D4 F0 F1 40 40 D5 C1 D4 C5 40 D6 D5 C5 *8:40 C9 E3 C5 D4 F0 F2 40 40 D5 C1 D4 C5 40 E3 E6 D6 *8:40 ff ff ff ff C7 D9 D7 F0 F0 F1 40 40 C7 D9 D6 E4 D7 *11:40 ff ff ff ff *116:ff
)";

class Definition : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& description) {
        std::string path = m_dir.file(name);
        medfixture::WriteFile(path, description);
        return path;
    }
    // Loads a word in the machine's own order, through memcpy because the address need not be
    // aligned. The fixture text spells words high byte first (01 64 is 356), so an expectation on
    // W also checks that the read put the integer into machine order.
    static uint16_t W(const uint8_t* p) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    qvtest::TempDir m_dir;
    qvtest::TempRegistry m_registry;
};

TEST_F(Definition, ReadsKxcIntoShiftJisWithPoolsAndSection12Rebuilt) {
    std::string path = Write("s.smd", kScreen);
    Blocks b;
    ASSERT_GE(b.Read(path), 0) << b.msg.lastCode;
    uint8_t* h = b.Header();
    // The shared text is converted once; the continuation follows; the odd
    // length is padded with one space.
    EXPECT_EQ(Bytes(b.Conv(11).address, 6), "ABCDE ");
    // Directory entries are 16 bytes: the text reference stands at 2 and the text length at 10.
    // Both entries must still refer to 356, since ITEM01 uses the first 3 bytes of the text that
    // ITEM02 uses for 5.
    const uint8_t* d9 = b.Conv(9).address;
    EXPECT_EQ(W(d9 + 2), 356);
    EXPECT_EQ(W(d9 + 16 + 2), 356);
    EXPECT_EQ(W(d9 + 10), 3);
    EXPECT_EQ(W(d9 + 16 + 10), 5);
    // Group records gain 20 bytes; the second group's reference moves by 20.
    EXPECT_EQ(b.Conv(12).length, 38 + 34 + 2);
    // The first record was 18 bytes and becomes 38, the second was 14 and becomes 34; with the
    // two-byte end mark the section is 74. The second record therefore starts at 38, and its
    // group's reference goes from 382 (364 + 18) to 402 (364 + 38), while the first group's stays
    // at 364.
    EXPECT_EQ(W(b.Conv(12).address), 38);
    EXPECT_EQ(W(b.Conv(12).address + 38), 34);
    EXPECT_EQ(W(b.Conv(6).address + 6), 364);
    EXPECT_EQ(W(b.Conv(6).address + 8 + 6), 402);
    // The short name keeps its eight characters and zero byte.
    EXPECT_EQ(Bytes(b.Conv(21).address, 22), std::string("\x16\0\0\0\0\0\0\0ABCD\x09"
                                                         "ABCDEFGH\0",
                                                         22));
    // Summary values.
    EXPECT_EQ(W(h + 124), 8);
    EXPECT_EQ(W(h + 100), 5);
    // The terms match the stored sizes of sections 12 (18 + 14 + 2), 21 (22 + 4) and 11 in
    // kScreen. Section 12 counts with its 34 stored bytes, not with the 74 it grows to.
    EXPECT_EQ(W(h + 230), 34 + 26 + 8);
}

TEST_F(Definition, QueryAnswersConstantsGroupsItemsAndAttributes) {
    std::string path = Write("q.smd", kScreen);
    Blocks b;
    ASSERT_GE(b.Read(path), 0) << b.msg.lastCode;
    tagFRMDCST cst;
    tagFRMDITM itm;
    tagFRMDGRP grp;
    tagFRMDATMN atmn;
    // The query calls share this block of the header address and four result structures. The order
    // of the calls below matters, because groups, items and attributes are walked by repeated
    // calls that continue from the one before.
    tagFRMDPB pb{b.Header(), &cst, &itm, &grp, &atmn};
    uint32_t size;
    std::memcpy(&size, b.Header() + 16, 4);
    EXPECT_EQ(frmdinit(&pb), int(size));
    char name[260];
    EXPECT_EQ(frmdcst(2, &pb, name), -4);
    ASSERT_EQ(frmdcst(1, &pb, name), 1);
    EXPECT_EQ(std::string(name), "SALES           ");
    EXPECT_EQ(cst.kind, 1);
    EXPECT_EQ(cst.code, 4);
    EXPECT_EQ(frmedchk(&pb), 1);

    // Mode 1 steps to the next group and mode 2 to the next item of that group. A -1 from mode 2
    // ends only the item walk, so the following mode 1 call still reaches GRP002. That group has
    // no entry in the name table, so its long name comes back empty instead of keeping GROUP from
    // the earlier call.
    ASSERT_EQ(frmdgrp(1, &pb, 1, name, nullptr, 0, nullptr), 1);
    EXPECT_EQ(std::string(grp.name, 6), "GRP001");
    EXPECT_EQ(grp.itemCount, 2);
    EXPECT_EQ(std::string(name), "GROUP           ");
    ASSERT_EQ(frmdgrp(1, &pb, 2, name, nullptr, 0, nullptr), 1);
    EXPECT_EQ(std::string(grp.currentItem, 6), "ITEM01");
    ASSERT_EQ(frmdgrp(1, &pb, 2, name, nullptr, 0, nullptr), 1);
    EXPECT_EQ(std::string(grp.currentItem, 6), "ITEM02");
    EXPECT_EQ(frmdgrp(1, &pb, 2, name, nullptr, 0, nullptr), -1);
    ASSERT_EQ(frmdgrp(1, &pb, 1, name, nullptr, 0, nullptr), 1);
    EXPECT_EQ(std::string(grp.name, 6), "GRP002");
    EXPECT_EQ(grp.itemCount, 1);
    EXPECT_EQ(std::string(name), "");
    EXPECT_EQ(frmdgrp(1, &pb, 1, name, nullptr, 0, nullptr), -1);
    char item[6];
    // Mode 3 looks a group up by name and takes an item number counted from 1; it works here
    // although the walk has ended. GRP001 has two items, so 3 and 0 both give -1, while an unknown
    // group name gives 0.
    EXPECT_EQ(frmdgrp(1, &pb, 3, name, "GRP001", 2, item), 1);
    EXPECT_EQ(std::string(item, 6), "ITEM02");
    EXPECT_EQ(frmdgrp(1, &pb, 3, name, "GRP001", 3, item), -1);
    EXPECT_EQ(frmdgrp(1, &pb, 3, name, "GRP001", 0, item), -1);
    EXPECT_EQ(frmdgrp(1, &pb, 3, name, "NOPE00", 1, item), 0);

    ASSERT_EQ(frmditm(1, &pb, name, 2), 1);
    EXPECT_EQ(std::string(itm.name, 6), "ITEM01");
    EXPECT_EQ(std::string(name), "NAME ONE        ");
    EXPECT_EQ(itm.type, 0x12);
    EXPECT_EQ(itm.line, 1);
    EXPECT_EQ(itm.column, 2);
    ASSERT_EQ(frmditm(1, &pb, name, 2), 1);
    EXPECT_EQ(std::string(name), "NAME TWO        ");
    EXPECT_EQ(frmditm(1, &pb, name, 2), -1);
    EXPECT_EQ(frmditm(1, &pb, name, 2), -1);
    // The end of the item walk repeats as -1 until frreadinit with selector 2 restarts it, after
    // which ITEM01 comes again. Mode 3, valid for frmdgrp, gives -5 for items.
    EXPECT_EQ(frreadinit(1, &pb, 2), 1);
    EXPECT_EQ(frmditm(1, &pb, name, 1), 1);
    EXPECT_EQ(std::string(itm.name, 6), "ITEM01");
    EXPECT_EQ(frmditm(1, &pb, name, 3), -5);

    ASSERT_EQ(frmdatmn(2, &pb, name), 1);
    EXPECT_EQ(std::string(atmn.name, 4), "ATTR");
    EXPECT_EQ(atmn.source, 0xC0);
    EXPECT_EQ(atmn.flag, 17);
    EXPECT_EQ(frmdatmn(2, &pb, name), -1);
    EXPECT_EQ(frreadinit(1, &pb, 4), 1);
    EXPECT_EQ(frreadinit(1, &pb, 3), -6);
}

// Overwrites every third byte of a good file, one at a time, with 0xFF and then 0x7F. No
// particular code is expected, since a change may also leave a readable definition. The rule is
// that a refused read leaves no converted blocks and an accepted one can be queried.
TEST_F(Definition, DamagedBytesGiveCodesNotCrashes) {
    const std::string good = medfixture::Build(kScreen);
    for (size_t i = 0; i < good.size(); i += 3) {
        for (uint8_t v : {uint8_t(0xFF), uint8_t(0x7F)}) {
            std::string bad = good;
            bad[i] = char(v);
            Blocks b;
            int rc = b.ReadMemory(bad);
            if (rc < 0) {
                EXPECT_EQ(b.mem.convBlocks, 0) << i;
                continue;
            }
            tagFRMDCST cst;
            tagFRMDITM itm;
            tagFRMDGRP grp;
            tagFRMDATMN atmn;
            tagFRMDPB pb{b.Header(), &cst, &itm, &grp, &atmn};
            // Return values no longer matter from here on, as damaged content may give various
            // answers. The counts of 8 and 64 bound the outer walks, but the inner mode 2 loop has
            // no count and relies on the item walk reaching its end.
            frmdinit(&pb);
            char name[260];
            frmdcst(1, &pb, name);
            for (int k = 0; k < 8 && frmdgrp(1, &pb, 1, name, nullptr, 0, nullptr) == 1; ++k)
                while (frmdgrp(1, &pb, 2, name, nullptr, 0, nullptr) == 1) {
                }
            for (int k = 0; k < 64 && frmditm(1, &pb, name, 1) > 0; ++k) {
            }
            for (int k = 0; k < 64 && frmdatmn(1, &pb, name) > 0; ++k) {
            }
        }
    }
}

TEST(Query, LevelsAndHeaderChecks) {
    EXPECT_EQ(frflvchk(2, 3), 1);
    EXPECT_EQ(frflvchk(1, 2), -4);
    EXPECT_EQ(frflvchk(4, 0), 0);
    EXPECT_EQ(frflvchk(6, 1), 0);
    uint8_t h[384] = {};
    tagFRMDPB pb{h, nullptr, nullptr, nullptr, nullptr};
    h[13] = 0x91;
    EXPECT_EQ(frmedchk(&pb), 1);
    h[13] = 18;
    EXPECT_EQ(frmedchk(&pb), -3);
    h[28] = 0x20;
    // Byte 13 still holds the refused 18 here, so -2 instead of -3 shows that the test on byte 28
    // takes precedence.
    EXPECT_EQ(frmedchk(&pb), -2);
    EXPECT_EQ(frmdinit(nullptr), 0);
}

TEST_F(Definition, WritingBackGivesTheSameBytes) {
    std::string path = Write("w.smd", kScreen);
    std::string original = qvtest::ReadFile(path);
    Blocks b;
    ASSERT_GE(b.Read(path), 0) << b.msg.lastCode;
    std::string outPath = m_dir.file("out.smd");
    // The write starts from a copy of the read's parameters, so readMode, handle and searchFlags
    // are cleared before the call. Source and target are turned round: Shift-JIS (4, family 2) in
    // memory goes back to the kanji code (0, family 1) of the file.
    tagINMEDPB out = b.in;
    char name[512];
    std::snprintf(name, sizeof name, "%s", outPath.c_str());
    out.name = name;
    out.sourceCode = 4;
    out.sourceFamily = 2;
    out.targetCode = 0;
    out.targetFamily = 1;
    out.readMode = 0;
    out.handle = 0;
    out.searchFlags = 0;
    b.mem.writerMode = 0;
    b.mem.buildTables = 1;
    ASSERT_GE(fcwmain(&out, &b.mem, &b.msg, 1), 0) << b.msg.lastCode;
    EXPECT_EQ(out.readMode, 0);
    std::string written = qvtest::ReadFile(outPath);
    ASSERT_EQ(written.size(), original.size());
    for (size_t i = 0; i < written.size(); ++i)
        ASSERT_EQ(uint8_t(written[i]), uint8_t(original[i])) << "at " << i;
    // Nothing but the definition is left in the folder.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(m_dir.path())) (void)e, ++files;
    EXPECT_EQ(files, 2);
}

TEST_F(Definition, WriterRefusalsAndModes) {
    std::string path = Write("r.smd", kScreen);
    Blocks b;
    ASSERT_GE(b.Read(path), 0);
    std::string before = qvtest::ReadFile(path);
    tagINMEDPB out = b.in;
    out.name = b.name;
    out.sourceCode = 4;
    out.sourceFamily = 2;
    out.targetCode = 7;
    out.targetFamily = 1;
    EXPECT_EQ(fcwmain(&out, &b.mem, &b.msg, 1), -901);
    out.targetCode = 0;
    out.searchFlags = 0;
    b.mem.writerMode = 0;
    // An existing file may not be replaced without leave.
    EXPECT_EQ(fcwmain(&out, &b.mem, &b.msg, 1), -310);
    // The refused call changes writerMode from 0 to 1, so a caller that wants to repeat the same
    // request has to set the mode again. The file is compared with the copy taken beforehand to
    // show that the refusal left its bytes alone.
    EXPECT_EQ(b.mem.writerMode, 1);
    EXPECT_EQ(qvtest::ReadFile(path), before);
    Blocks c;
    ASSERT_GE(c.Read(path), 0);
    tagINMEDPB o2 = c.in;
    std::string other = m_dir.file("none.smd");
    char name[512];
    std::snprintf(name, sizeof name, "%s", other.c_str());
    o2.name = name;
    // With writerMode 2 the call returns 0 yet creates no file. The mode is set back to 0 before
    // level 1 is tried, which gives -906.
    c.mem.writerMode = 2;
    EXPECT_EQ(fcwmain(&o2, &c.mem, &c.msg, 1), 0);
    EXPECT_FALSE(std::filesystem::exists(other));
    o2.level = 1;
    c.mem.writerMode = 0;
    EXPECT_EQ(fcwmain(&o2, &c.mem, &c.msg, 1), -906);
    tagINMEDPB idle = {};
    EXPECT_EQ(fcwcancel(&idle, &c.msg), 0);
}

// Writes the screen in Shift-JIS (read from the kanji code, written back as
// Shift-JIS) and returns its path.
std::string ShiftJisScreen(qvtest::TempDir& dir) {
    std::string kxc = dir.file("k.smd");
    medfixture::WriteFile(kxc, kScreen);
    Blocks b;
    // Failure is reported as an empty path because gtest's ASSERT macros need a function returning
    // void. Callers therefore check for an empty string before they use the path.
    if (b.Read(kxc) < 0) return "";
    std::string path = dir.file("sjis.smd");
    static char name[512];
    std::snprintf(name, sizeof name, "%s", path.c_str());
    tagINMEDPB out = b.in;
    out.name = name;
    out.sourceCode = 4;
    out.sourceFamily = 2;
    out.targetCode = 4;
    out.targetFamily = 2;
    out.readMode = 0;
    out.handle = 0;
    b.mem.buildTables = 1;
    if (fcwmain(&out, &b.mem, &b.msg, 1) < 0) return "";
    return path;
}

TEST_F(Definition, ReadsShiftJisIntoShiftJisAndUcs2) {
    std::string path = ShiftJisScreen(m_dir);
    ASSERT_FALSE(path.empty());
    std::string file = qvtest::ReadFile(path);
    EXPECT_EQ(file[32], 4);
    Blocks same;
    ASSERT_GE(same.Read(path), 0) << same.msg.lastCode;
    EXPECT_EQ(same.in.sourceCode, 4);
    EXPECT_EQ(Bytes(same.Conv(11).address, 6), "ABCDE ");

    Blocks u;
    u.in.targetCode = 5;
    int rc = u.Read(path);
    ASSERT_GE(rc, 0) << u.msg.lastCode;
    // Single-byte item texts become UCS-2: their lengths double.
    EXPECT_TRUE(rc & 0x10);
    EXPECT_EQ(Bytes(u.Conv(11).address, 10), std::string("\0A\0B\0C\0D\0E", 10));
    const uint8_t* d9 = u.Conv(9).address;
    // 3 characters become 6 bytes and 5 become 10. Ten is even, so the shared text needs no
    // padding space, and the section is 12 long with the two-byte end mark.
    EXPECT_EQ(W(d9 + 10), 6);
    EXPECT_EQ(W(d9 + 16 + 10), 10);
    EXPECT_EQ(u.Conv(11).length, 12);
    // The short name is not limited in UCS-2 and keeps its converted length.
    const uint8_t* s21 = u.Conv(21).address;
    EXPECT_EQ(s21[12], 18);
    // 12 bytes of head, the length byte and the text: the stored 9 (eight characters and the zero
    // byte) doubles to 18, so the record grows from 22 to 31 bytes.
    EXPECT_EQ(s21[0], 12 + 1 + 18);
    EXPECT_EQ(Bytes(s21 + 13, 4), std::string("\0A\0B", 4));
    EXPECT_EQ(u.Header()[32] & 0x0F, 5);
}

TEST_F(Definition, ShiftJisWritesBackUnchanged) {
    std::string path = ShiftJisScreen(m_dir);
    ASSERT_FALSE(path.empty());
    std::string original = qvtest::ReadFile(path);
    Blocks b;
    ASSERT_GE(b.Read(path), 0);
    std::string again = m_dir.file("again.smd");
    char name[512];
    std::snprintf(name, sizeof name, "%s", again.c_str());
    tagINMEDPB out = b.in;
    out.name = name;
    out.sourceCode = 4;
    out.sourceFamily = 2;
    out.targetCode = 4;
    out.targetFamily = 2;
    out.readMode = 0;
    out.handle = 0;
    b.mem.buildTables = 1;
    ASSERT_GE(fcwmain(&out, &b.mem, &b.msg, 1), 0) << b.msg.lastCode;
    EXPECT_EQ(qvtest::ReadFile(again), original);
}

}  // namespace
