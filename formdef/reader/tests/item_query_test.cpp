// Item enumeration over a converted print-form image: partitions and the area
// marker, the position and column width rules, and the size code.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "formdef/reader/qvscreenread.h"

namespace {

// A converted image in address mode 1: section fields hold distances from the
// header, integers stand in the machine's order, references are relative.
class PrintImage {
public:
    PrintImage() : m_b(1400, 0) {
        Put32(16, uint32_t(m_b.size()));
        m_b[33] = 0x01;
        Put32(176, kDir);
        Put32(180, kRec);
        Put32(184, kText);
        Put32(164, kItems);
        Put32(168, kItems8);
        Put32(192, kRec13);
    }
    void Put16(size_t at, uint16_t v) { std::memcpy(&m_b[at], &v, 2); }
    void Put32(size_t at, uint32_t v) { std::memcpy(&m_b[at], &v, 4); }
    uint8_t& operator[](size_t at) { return m_b[at]; }

    // Item i of section 7: name, directory entry and a 40-byte item record.
    void Item(int i, const char* name, uint8_t attr, uint16_t line, uint16_t column, uint16_t order,
              uint16_t mergeOrder) {
        std::memcpy(&m_b[kItems + 8 * i], name, 6);
        Put16(kItems + 8 * i + 6, uint16_t(8 * i));
        size_t d = kDir + 16 * i;
        Put16(d, uint16_t(40 * i));
        Put16(d + 2, uint16_t(4 * i));  // direct text at 8 * i in section 11
        Put16(d + 4, line);
        Put16(d + 6, column);
        Put16(d + 10, order);
        Put16(d + 12, mergeOrder);
        m_b[kRec + 40 * i + 2] = attr;
        Put16(72, uint16_t(i + 1));
        Put16(226, uint16_t(8 * (i + 1)));
    }
    size_t Record(int i) const { return kRec + 40 * i; }
    size_t Text(int i) const { return kText + 8 * i; }
    // Item i of section 8 with its 18-byte section-13 record.
    void Item8(int i, const char* name, uint16_t line, uint16_t mergeOrder, uint16_t order) {
        std::memcpy(&m_b[kItems8 + 8 * i], name, 6);
        Put16(kItems8 + 8 * i + 6, uint16_t(9 * i));
        size_t r = kRec13 + 18 * i;
        m_b[r] = 18;
        m_b[r + 3] = 0x01;
        Put16(r + 4, line);
        Put16(r + 12, mergeOrder);
        Put16(r + 14, order);
        Put16(90, uint16_t(i + 1));
    }
    void PitchTable(const std::vector<uint8_t>& pitches) {
        Put32(64, kPitch);
        std::memcpy(&m_b[kPitch], pitches.data(), pitches.size());
    }
    uint8_t* data() { return m_b.data(); }

private:
    static constexpr uint32_t kDir = 400, kRec = 600, kText = 900, kItems = 1000, kItems8 = 1100,
                              kRec13 = 1200, kPitch = 1300;
    std::vector<uint8_t> m_b;
};

// Absolute units of line n (from 1) at 40 units a line, and of column c at 24.
uint16_t AbsLine(int n) {
    return uint16_t(6 * (40 * (n - 1) + 5));
}
uint16_t AbsColumn(int c) {
    return uint16_t(6 * 24 * c);
}

class ItemQuery : public ::testing::Test {
protected:
    ItemQuery() {
        // Print form with partitions: area lines 10 to 19, its first part
        // up to line 10 + 10 / 2; positions in absolute units; 30 lines.
        m_img[36] = 0x43;
        m_img[39] = 10;
        m_img[40] = 10;
        m_img[41] = 2;
        m_img[42] = 20;
        m_img.Put16(44, 132);
        m_img[56] = 0x20;
        m_img.Put16(20, 30);
        m_img.Item(0, "ITEMA0", 0x12, AbsLine(2), AbsColumn(5), 1, 10);
        m_img.Item(1, "ITEMB0", 0x22, AbsLine(12), AbsColumn(3), 2, 20);
        m_img.Item(2, "ITEMC0", 0x12, AbsLine(16), 0, 3, 30);
        m_img.Item(3, "ITEMD0", 0x17, AbsLine(22), 0, 4, 40);
        m_img.Item(4, "ITEME0", 0x42, AbsLine(3), 0, 5, 50);
        m_img.Item8(0, "ITEMF0", AbsLine(11), 15, 7);
        // B: 3 columns and one unit wide; its attribute word loses bits 12, 11, 7 and 3.
        m_img.Put16(m_img.Record(1) + 4, uint16_t(AbsColumn(3) + 1));
        m_img.Put16(m_img.Record(1) + 12, 0x1889);
        // D (class 7): its text's size word.
        m_img[m_img.Text(3) + 1] = 0x11;
        m_img.Put16(m_img.Text(3) + 2, 0x0560);  // high byte 0x05, low byte 0x60 (machine order)
        m_img[m_img.Text(3) + 4] = 0x22;
    }
    int Next(uint8_t level, uint8_t mode) { return frmditm(level, &m_pb, m_name, mode); }
    std::string ItemName() const { return std::string(m_itm.name, 6); }

    PrintImage m_img;
    tagFRMDITM m_itm{};
    tagFRMDPB m_pb{m_img.data(), nullptr, &m_itm, nullptr, nullptr};
    char m_name[260] = {};
};

TEST_F(ItemQuery, PrintAreaGetsItsMarkerPartitionsAndSkipsItsSecondPart) {
    struct Expect {
        const char* name;
        uint8_t partition;
        uint16_t line;
    };
    const Expect expected[] = {
        {"ITEMA0", 1, 2}, {"", 1, 0}, {"ITEMF0", 2, 11}, {"ITEMB0", 2, 12}, {"ITEMD0", 1, 22},
    };
    for (const Expect& e : expected) {
        ASSERT_EQ(Next(1, 1), 1) << e.name;
        EXPECT_EQ(std::string(m_itm.name, strnlen(m_itm.name, 6)), e.name);
        EXPECT_EQ(m_itm.partition, e.partition) << e.name;
        EXPECT_EQ(m_itm.line, e.line) << e.name;
        EXPECT_STREQ(m_name, "");
        if (*e.name == 0) {
            EXPECT_EQ(m_itm.order, 0);
            EXPECT_EQ(m_itm.flag1, 16);
            EXPECT_EQ(m_itm.flag2, 1);
            EXPECT_EQ(m_itm.width, 132);
        }
    }
    EXPECT_EQ(Next(1, 1), -1);
    EXPECT_EQ(Next(1, 1), -1);
    // Restarted, the marker comes again.
    ASSERT_EQ(frreadinit(1, &m_pb, 2), 1);
    ASSERT_EQ(Next(1, 1), 1);
    ASSERT_EQ(Next(1, 1), 1);
    EXPECT_EQ(m_itm.flag1, 16);
}

TEST_F(ItemQuery, MarkerWidthFollowsHeaderByte36) {
    struct Case {
        uint8_t b36;
        uint16_t width;
    };
    // Word 44 in the machine's order is 132: its first byte is 132 too.
    for (Case c : {Case{0x43, 132}, Case{0x41, 132}, Case{0x40, 2}}) {
        m_img.Put16(44, c.b36 == 0x41 ? 0x0184 : 132);
        m_img[36] = c.b36;
        m_itm = {};
        ASSERT_EQ(Next(1, 1), 1);
        ASSERT_EQ(Next(1, 1), 1);
        EXPECT_EQ(m_itm.width, c.width) << int(c.b36);
    }
}

TEST_F(ItemQuery, PositionsAndWidthsAreConverted) {
    ASSERT_EQ(Next(2, 2), 1);
    EXPECT_EQ(ItemName(), "ITEMA0");
    EXPECT_EQ(m_itm.line, 2);
    EXPECT_EQ(m_itm.column, 5);
    ASSERT_EQ(Next(2, 2), 1);
    EXPECT_EQ(ItemName(), "ITEMB0");
    EXPECT_EQ(m_itm.r4, 4);  // rounded up
    EXPECT_EQ(m_itm.attrWord, 0x0001);
    // Without the absolute bit positions come as stored.
    m_img[56] = 0;
    ASSERT_EQ(frreadinit(1, &m_pb, 2), 1);
    ASSERT_EQ(Next(2, 2), 1);
    EXPECT_EQ(m_itm.line, AbsLine(2));
    EXPECT_EQ(m_itm.column, AbsColumn(5));
}

TEST_F(ItemQuery, ItemRecordPitchDecidesTheWidth) {
    // Bit 12 of the attribute word: 240 (2400) divided by the record's word at 20.
    struct Case {
        uint8_t b71;
        uint16_t own;
        uint16_t r4;
        uint16_t columns;
    };
    for (Case c : {Case{0, 12, 240, 2}, Case{1, 100, 144, 1}, Case{0, 300, 145, 2}, Case{0, 0, 145, 2}}) {
        m_img[71] = c.b71;
        m_img.Put16(m_img.Record(1) + 20, c.own);
        m_img.Put16(m_img.Record(1) + 4, c.r4);
        m_itm = {};
        ASSERT_EQ(Next(2, 2), 1);
        ASSERT_EQ(Next(2, 2), 1);
        EXPECT_EQ(m_itm.r4, c.columns) << c.own;
    }
}

TEST_F(ItemQuery, LinePitchTable) {
    // Heights 40, 30 (12 columns an inch), 20, then a pitch the rule does not know.
    m_img.PitchTable({0x00, 0x81, 0x02, 0x03});
    struct Case {
        uint16_t line, column;
        uint16_t wantLine, wantColumn;
    };
    const Case cases[] = {
        {6 * 39, 6 * 48, 1, 2},      // the first line ends at 39
        {6 * 60, 6 * 40, 2, 2},      // line 2, columns of 20
        {6 * 85, 6 * 48, 3, 2},      // line 3
        {6 * 100, 6 * 48, 100, 48},  // line 4's pitch stops the rule
    };
    for (const Case& c : cases) {
        m_img.Put16(400 + 4, c.line);
        m_img.Put16(400 + 6, c.column);
        m_itm = {};
        ASSERT_EQ(Next(1, 2), 1);
        EXPECT_EQ(m_itm.line, c.wantLine) << c.line;
        EXPECT_EQ(m_itm.column, c.wantColumn) << c.line;
    }
}

TEST_F(ItemQuery, Class7SizeCodeFromLevel3) {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Next(2, 2), 1);
    ASSERT_EQ(Next(2, 2), 1);
    EXPECT_EQ(ItemName(), "ITEMD0");
    EXPECT_EQ(m_itm.text1, 0x11);
    EXPECT_EQ(m_itm.text4, 0x22);
    EXPECT_EQ(m_itm.text2, 0x0560);
    struct Case {
        uint16_t word;
        uint8_t b5;
        uint16_t code;
    };
    const Case cases[] = {
        {0x3007, 0, 9 * 256 + 7},   {0x4000, 0, 12 * 256},
        {0x6001, 0, 18 * 256 + 1},  {0x8002, 0, 24 * 256 + 2},
        {0x9003, 0, 27 * 256 + 3},  {0xA004, 0, 30 * 256 + 4},
        {0xC005, 0, 36 * 256 + 5},  {0x5006, 0, 6},
        {0x6001, 16, 16 * 256 + 1}, {0x6001, 7, 32 * 256 + 1},
    };
    for (const Case& c : cases) {
        m_img.Put16(m_img.Text(3) + 2, c.word);
        m_img[m_img.Text(3) + 5] = c.b5;
        m_itm = {};
        for (int i = 0; i < 4; ++i) ASSERT_EQ(Next(3, 2), 1);
        EXPECT_EQ(m_itm.text2, c.code) << std::hex << c.word << " " << int(c.b5);
    }
}

TEST_F(ItemQuery, ModeTwoTakesGroup40FromLevel2AndSection8Items) {
    std::vector<std::string> level1, level2;
    for (int k = 0; k < 10 && Next(1, 2) > 0; ++k) level1.push_back(ItemName());
    m_itm = {};
    for (int k = 0; k < 10 && Next(2, 2) > 0; ++k) level2.push_back(ItemName());
    EXPECT_EQ(level1, (std::vector<std::string>{"ITEMA0", "ITEMB0", "ITEMC0", "ITEMD0", "ITEMF0"}));
    EXPECT_EQ(level2, (std::vector<std::string>{"ITEMA0", "ITEMB0", "ITEMC0", "ITEMD0", "ITEME0", "ITEMF0"}));
}

}  // namespace
