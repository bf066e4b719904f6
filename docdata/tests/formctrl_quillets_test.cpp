// Form-design-product getters and the attribute texts they use: lengths in
// each unit, colours from the form's table (and numbers outside it), signs,
// arrangements, rectangles, barcodes, repetitions with their divisors,
// slips, zoom and overlay records.
#include "docdata/tests/formctrl_support.h"

namespace {

using formctrltest::J;
using formctrltest::RealReader;
using namespace formcompose;

// Fixture for print forms. A test builds a form with One, changes bytes or records in it, and
// passes it to Items, which loads it and returns the getter's code.
class Quillets : public RealReader {
protected:
    int LoadForm(const Screen& s) { return Load(s, "", ".pmd"); }
    // A form with one item of the block and an entry for it.
    static Screen One(Block block, uint16_t length = 4) {
        // Later tests rely on these tables: colour 0 is red, colour 1 is (10, 20, 30), and the
        // fonts are numbered 1 and 3, so that number 2 names no font.
        Screen s;
        s.form = true;
        s.kind = 0x85;
        s.extended = true;
        s.title = "帳票";
        s.headerBytes = {{60, 0x04}, {896, 0x10}};
        s.colors = {{255, 0, 0}, {10, 20, 30}};
        s.fonts = {{1, "明朝"}, {3, "欧文"}};
        Item it;
        it.name = "ITEM01";
        it.comment = "項目";
        it.length = length;
        it.block = std::move(block);
        s.items.push_back(it);
        // Has to follow the push_back, since the record is made for an item already in the form.
        // Tests then edit it as records[0].
        AddRecords(s);
        return s;
    }
    // A valid alphanumeric item: byte 6 is the colour without its table bit, byte 15 the font
    // number and byte 18 the arrangement. Tests overwrite one of these bytes to make a single
    // thing wrong.
    static Block Alnum(uint8_t arrangement = 0x00) {
        Block b = Attribute(36, 0x20, 2);
        b.Byte(6, 17).Byte(15, 1).Byte(18, arrangement);
        return b;
    }
    int Items(const Screen& s, CQVXQltsItemInfoArray* items) {
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros need a function returning
        // void. After a failed load the getter still runs and its code goes back to the caller.
        EXPECT_EQ(LoadForm(s), 1);
        return m_ctrl.GetQuilletsItemInfo(items);
    }
};

// Lengths are stored in 1/1440 inch. Unit 0x00 gives inches with two decimals (1800 / 1440 =
// 1.25), 0x10 millimetres with one (1440 is 25.4), and 0x30 halves the number and drops the
// remainder (1441 gives 720). A tiny length does not vanish: 7 / 1440 is 0.0049 but is reported as
// 0.01, and 1 as 0.1 mm.
TEST(QuilletsLengths, EachUnit) {
    struct Case {
        uint8_t unit;
        uint32_t length;
        double value;
    };
    for (const Case& c : std::vector<Case>{{0x00, 0, 0},
                                           {0x00, 7, 0.01},
                                           {0x00, 1440, 1},
                                           {0x00, 1800, 1.25},
                                           {0x10, 0, 0},
                                           {0x10, 1, 0.1},
                                           {0x10, 2, 0.1},
                                           {0x10, 10, 0.2},
                                           {0x10, 1440, 25.4},
                                           {0x30, 7, 3},
                                           {0x30, 0, 0},
                                           {0x30, 1441, 720}}) {
        SCOPED_TRACE(::testing::Message() << int(c.unit) << " " << c.length);
        double v = -1;
        ASSERT_TRUE(CQVXFormCtrl::ConvertLength(c.unit, c.length, &v));
        EXPECT_DOUBLE_EQ(v, c.value);
    }
    // An unknown unit returns false and leaves the output as it was, which the -1 set beforehand
    // makes visible.
    double v = -1;
    EXPECT_FALSE(CQVXFormCtrl::ConvertLength(0x20, 10, &v));
    EXPECT_EQ(v, -1);
}

// The static text functions need no loaded form. Codes without a text, such as colour 36,
// arrangement 0x60 or postal 0x10, give an empty string, not an error.
TEST(QuilletsTexts, ColoursArrangementsAndPostal) {
    EXPECT_EQ(CQVXFormCtrl::GetColorName(35), J("暗い水"));
    EXPECT_EQ(CQVXFormCtrl::GetColorName(36), "");
    EXPECT_EQ(CQVXFormCtrl::GetColorName(4), J("白"));
    EXPECT_EQ(CQVXFormCtrl::GetColorName(55), J("暗い灰"));
    uint8_t code = 0;
    // Colour number 0 counts as given only with a non-zero last argument, and then yields 160.
    // Number 40 is taken over when the third argument is set and refused when it is 0; number 5 is
    // refused even with it set.
    EXPECT_EQ(CQVXFormCtrl::GetColor(&code, 0, 1, 0), 0);
    EXPECT_EQ(CQVXFormCtrl::GetColor(&code, 0, 1, 3), 1);
    EXPECT_EQ(code, 160);
    EXPECT_EQ(CQVXFormCtrl::GetColor(&code, 40, 0, 0), 0);
    EXPECT_EQ(CQVXFormCtrl::GetColor(&code, 40, 1, 0), 1);
    EXPECT_EQ(code, 40);
    EXPECT_EQ(CQVXFormCtrl::GetColor(&code, 5, 1, 0), 0);
    EXPECT_EQ(CQVXFormCtrl::GetArrangeChar(0x30), J("\n文字配置(両端揃え)"));
    EXPECT_EQ(CQVXFormCtrl::GetArrangeChar(0x60), "");
    // One flag byte can produce several lines: 0x60 yields both postal texts, each with its own
    // leading newline.
    EXPECT_EQ(CQVXFormCtrl::GetYubin(0x60), J("\n郵便指定あり(空白表示)\n郵便指定あり(ハイフン表示)"));
    EXPECT_EQ(CQVXFormCtrl::GetYubin(0x10), "");
}

// One record is printed in each unit. The margins follow the unit, while the line height is always
// in points.
TEST(QuilletsTexts, RectangleMargins) {
    uint8_t rect[48] = {};
    // Writes the low byte first, the order in which GetRectInfo reads its words.
    auto word = [&](int at, uint16_t v) {
        rect[at] = uint8_t(v);
        rect[at + 1] = uint8_t(v >> 8);
    };
    // Words 24 to 30 are the top, bottom, left and right margins; word 32 is the line height in
    // twentieths of a point, so 241 is 12.05 and prints as 12.0pt. The right margin of 3600 is
    // 2.50 inch or 63.5 mm.
    word(24, 7);
    word(26, 1440);
    word(28, 0);
    word(30, 3600);
    word(32, 241);
    EXPECT_EQ(CQVXFormCtrl::GetRectInfo(0x00, rect),
              J("\n行の高さ（12.0pt）\n上端余白（0.01inch）\n下端余白（1.00inch）\n左端余白（0."
                "00inch）\n右端余白（2.50inch）"));
    EXPECT_EQ(CQVXFormCtrl::GetRectInfo(0x10, rect),
              J("\n行の高さ（12.0pt）\n上端余白（0.1mm）\n下端余白（25.4mm）\n左端余白（0."
                "0mm）\n右端余白（63.5mm）"));
    // Unit 0x30 prints the stored numbers unchanged, unlike ConvertLength, which halves them for
    // the same unit.
    EXPECT_EQ(
        CQVXFormCtrl::GetRectInfo(0x30, rect),
        J("\n行の高さ（12.0pt）\n上端余白（7dt）\n下端余白（1440dt）\n左端余白（0dt）\n右端余白（3600dt）"));
    // With an unknown unit the margins are left out and the line height remains.
    EXPECT_EQ(CQVXFormCtrl::GetRectInfo(0x20, rect), J("\n行の高さ（12.0pt）"));
}

// The return code tells which output counts: 0 means a colour code was set, 1 means red, green and
// blue were. -2 is a number beyond the table, and -1 means that the form has no table, even for
// number 0.
TEST_F(Quillets, ColoursFromTheTable) {
    ASSERT_EQ(LoadForm(QuilletsSample(1, 0x10)), 1);
    uint8_t code = 0, r = 0, g = 0, b = 0;
    EXPECT_EQ(m_ctrl.GetColorFromNo(&code, &r, &g, &b, 1), 0);
    EXPECT_EQ(code, 23);
    EXPECT_EQ(m_ctrl.GetColorFromNo(&code, &r, &g, &b, 2), 1);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 20);
    EXPECT_EQ(b, 30);
    EXPECT_EQ(m_ctrl.GetColorFromNo(&code, &r, &g, &b, 3), -2);
    EXPECT_EQ(m_ctrl.GetColorFromNo(&code, &r, &g, &b, 31), -2);
    Screen none = QuilletsSample(1, 0x10);
    none.colors.clear();
    ASSERT_EQ(LoadForm(none), 1);
    EXPECT_EQ(m_ctrl.GetColorFromNo(&code, &r, &g, &b, 0), -1);
}

// A colour number outside the form's colour table makes the definition
// invalid wherever it stands: an item's colour, its negative colour, the grid.
TEST_F(Quillets, ColourNumbersOutsideTheTableAreInvalid) {
    Block item = Alnum();
    // The high bit makes the rest an index into the form's table. That table has two entries, so 5
    // lies outside it and 1 is the second, (10, 20, 30).
    item.Byte(6, 0x80 | 5);
    CQVXQltsItemInfoArray items;
    EXPECT_EQ(Items(One(item), &items), 0);
    item.Byte(6, 0x80 | 1);
    CQVXQltsItemInfoArray ok;
    ASSERT_EQ(Items(One(item), &ok), 1);
    EXPECT_EQ(ok.GetAt(0)->colorRed, 10);
    // A colour found by its components has no code, so the code field holds 0xFF.
    EXPECT_EQ(ok.GetAt(0)->fontColor, 0xFF);

    Block number = Attribute(32, 0x20, 1);
    // Byte 25 is the colour of negative numbers; bit 0x40 makes its number an index into the
    // table, where 7 does not exist.
    number.Byte(6, 17).Word(8, 0x1000).Byte(15, 1).Byte(25, 0x80 | 0x40 | 7);
    CQVXQltsItemInfoArray sign;
    EXPECT_EQ(Items(One(number), &sign), 0);

    Screen grid = One(Alnum());
    // The grid's colour is checked by its getter and not while loading: both versions load with 1.
    // Index 0 is the red entry, reported as code 8.
    grid.headerBytes[897] = 0x80;
    grid.headerBytes[898] = 0x80 | 9;
    ASSERT_EQ(LoadForm(grid), 1);
    tagQVXQUILLETSLAYGRIDINFO g;
    EXPECT_EQ(m_ctrl.GetQuilletsLayGridInfo(&g), 0);
    grid.headerBytes[898] = 0x80 | 0;
    ASSERT_EQ(LoadForm(grid), 1);
    ASSERT_EQ(m_ctrl.GetQuilletsLayGridInfo(&g), 1);
    EXPECT_EQ(g.gridColor, 8);
}

// The sign text is composed from the edit word, byte 24 (the sign character) and byte 25 (the
// colour). Values 0, 1 and 2 of byte 24 stand for －, △ and ▲; a table colour without a name is
// written as its hexadecimal components, 10, 20, 30 as a, 14, 1e.
TEST_F(Quillets, SignsOfNegativeNumbers) {
    struct Case {
        uint16_t edit;
        uint8_t b24, b25;
        bool table;
        const char* text;
    };
    const char* head = "数字項目\n編集文字(";
    for (const Case& c : std::vector<Case>{
             // Edit word bit 5 and a red emphasis: the two colour lines only.
             {0x1020, 0, 0x80 | 8, true, "負の数表示形式：色強調あり\n負の数表示形式：色（赤）"},
             {0x1000, 2, 0x00, true, "負の数表示形式：前符号文字（▲）"},
             {0x1000, 1, 0x80 | 0x40 | 1, true,
              "負の数表示形式：前符号文字（△）\n負の数表示形式：色強調あり\n負の数表示形式：色（a，14，1e）"},
             {0x1000, 0, 0x80 | 0x40 | 0, true,
              "負の数表示形式：前符号文字（－）\n負の数表示形式：色強調あり\n負の数表示形式：色（赤）"},
             // A colour that cannot be shown empties the whole text.
             {0x1000, 0, 0x80 | 5, true, ""},
             {0x1000, 0, 0x80 | 0x40 | 0, false, ""},
         }) {
        SCOPED_TRACE(c.text);
        Block b = Attribute(32, 0x20, 1);
        b.Byte(6, 17).Word(8, c.edit).Byte(15, 1).Byte(24, c.b24).Byte(25, c.b25);
        Screen s = One(b);
        // Removing the table leaves index 0 without a colour. Here the getter still returns 1 and
        // drops the sign text, whereas an index beyond an existing table makes it return 0.
        if (!c.table) s.colors.clear();
        CQVXQltsItemInfoArray items;
        ASSERT_EQ(Items(s, &items), 1);
        // The bit pattern is taken from the control's own function, so this test checks where it
        // stands in the text and not its digits. The newline is added only when a sign text
        // follows.
        std::string expected =
            J(head) + CQVXFormCtrl::GetBitPattern(c.edit, 0) + ")" + (*c.text ? "\n" + J(c.text) : "");
        expected += J("\n文字配置(指定なし)");
        EXPECT_EQ(items.GetAt(0)->attrText, expected);
    }
}

TEST_F(Quillets, ArrangementsRectanglesAndBarcodes) {
    // A plain item needs an arrangement with a text; a rectangle item has none.
    CQVXQltsItemInfoArray items;
    EXPECT_EQ(Items(One(Alnum(0x60)), &items), 0);
    // Adds 0x08 to the very arrangement refused above. As a rectangle item it is accepted, and its
    // text ends with the rectangle's own alignment line.
    Screen rect = One(Alnum(0x60 | 0x08));
    Block r(48);
    // Byte 2 holds the flag that makes the record count. Words 20 and 22 are height and width: 720
    // is half an inch, 12.7 mm, and 1440 is 25.4 mm. Word 32 is 200 twentieths of a point, 10.0pt.
    r.Byte(2, 0x20).Word(20, 720).Word(22, 1440).Word(32, 200);
    rect.rectangles = {r};
    rect.items[0].rectangle = 0;
    CQVXQltsItemInfoArray boxes;
    ASSERT_EQ(Items(rect, &boxes), 1);
    EXPECT_EQ(boxes.GetAt(0)->attrText, J("矩形項目（英数字項目）\n行の高さ（10.0pt）\n上端余白（0."
                                          "0mm）\n下端余白（0.0mm）\n左端余白（0.0mm）"
                                          "\n右端余白（0.0mm）\n配置（上揃え）"));
    EXPECT_DOUBLE_EQ(boxes.GetAt(0)->extentVert, 12.7);
    EXPECT_DOUBLE_EQ(boxes.GetAt(0)->extentHorz, 25.4);
    // A rectangle record without its flag is no rectangle.
    rect.rectangles[0].Byte(2, 0x00);
    CQVXQltsItemInfoArray plain;
    // Without the flag the item is treated as plain again, so its arrangement has no text and the
    // definition is refused.
    EXPECT_EQ(Items(rect, &plain), 0);

    // Customer barcodes print their text by bit 5; other kinds unless bit 1.
    struct Case {
        // Flags 0x22 set both bits at once, so the same byte prints for kind 0xD1 and does not
        // print for kind 3.
        uint8_t kind, flags;
        bool printed;
    };
    for (const Case& c :
         std::vector<Case>{{0xD1, 0x22, true}, {3, 0x22, false}, {3, 0x20, true}, {0xD1, 0x02, false}}) {
        SCOPED_TRACE(::testing::Message() << int(c.kind) << " " << int(c.flags));
        Screen s = One(Attribute(36, 0x20, 14), 13);
        s.items[0].extra = Block(12);
        s.items[0].extra->Byte(1, c.kind).Word(2, 360).Word(4, 720).Byte(6, c.flags);
        CQVXQltsItemInfoArray bars;
        ASSERT_EQ(Items(s, &bars), 1);
        EXPECT_EQ(bars.GetAt(0)->attrText.find(J("文字印刷あり")) != std::string::npos, c.printed);
        // Word 2 is 360, a quarter inch or 6.35 mm, reported with one decimal as 6.3.
        EXPECT_DOUBLE_EQ(bars.GetAt(0)->extentVert, 6.3);
    }

    // A postal insertion direction of 192 or more is invalid.
    for (auto [direction, result] : std::vector<std::pair<uint8_t, int>>{{191, 1}, {192, 0}}) {
        Block p = Attribute(36, 0x20, 6);
        p.Byte(6, 17);
        Screen s = One(p, 7);
        s.items[0].extra = Block(6);
        s.items[0].extra->Byte(1, direction);
        CQVXQltsItemInfoArray postal;
        EXPECT_EQ(Items(s, &postal), result);
    }
}

// The repetition needs its count per row or column: 0 there makes the
// definition invalid instead of dividing by zero; a direction other than
// down or across is invalid too.
TEST_F(Quillets, RepetitionsAndTheirDivisors) {
    // With a repeat of 6 and 2 per line the other count is 6 / 2 = 3; direction 0 gives 2 down and
    // 3 across, direction 1 swaps them. A repeat of 0 means no repetition, so the zero divisor
    // does no harm and both counts stay -1.
    struct Case {
        uint16_t repeat, perLine;
        uint8_t direction;
        int result;
        int16_t vert, horz;
    };
    for (const Case& c : std::vector<Case>{{6, 2, 0, 1, 2, 3},
                                           {6, 2, 1, 1, 3, 2},
                                           {6, 0, 0, 0, -1, -1},
                                           {6, 2, 2, 0, -1, -1},
                                           {0, 0, 0, 1, -1, -1}}) {
        SCOPED_TRACE(::testing::Message() << c.repeat << " " << c.perLine << " " << int(c.direction));
        // 0x40 marks a named record and 0x00 an unnamed one. The counts and refusals must be the
        // same for both; the spacings differ.
        for (uint8_t flags : {uint8_t(0x40), uint8_t(0x00)}) {
            Screen s = One(Alnum());
            s.records[0].flags = flags;
            s.records[0].repeat = c.repeat;
            s.records[0].w14 = c.perLine;
            s.records[0].direction = c.direction;
            s.records[0].w10 = 720;
            s.records[0].w12 = 360;
            CQVXQltsItemInfoArray items;
            ASSERT_EQ(Items(s, &items), c.result);
            if (c.result != 1) continue;
            EXPECT_EQ(items.GetAt(0)->repeatCountVert, c.vert);
            EXPECT_EQ(items.GetAt(0)->repeatCountHorz, c.horz);
            // Spacings of 1/720 inch, for named items only.
            if (c.repeat && flags) {
                // These words are in 1/720 inch, unlike the 1/1440 inch of other lengths: 720 is
                // 25.4 mm and 360 is 12.7 mm.
                EXPECT_DOUBLE_EQ(items.GetAt(0)->repeatPitchHorz, 25.4);
                EXPECT_DOUBLE_EQ(items.GetAt(0)->repeatPitchVert, 12.7);
            }
        }
    }
    // An unnamed national field of 20 bytes.
    Screen s = One(Alnum());
    // With the flag cleared, type and length come from the record: 20 bytes are 10 national
    // characters. The reported name is the text 項目 padded to 16 bytes, not ITEM01.
    s.records[0].flags = 0;
    s.records[0].type = 2;
    s.records[0].length = 20;
    CQVXQltsItemInfoArray items;
    ASSERT_EQ(Items(s, &items), 1);
    EXPECT_EQ(items.GetAt(0)->attrClass, 179);
    EXPECT_EQ(items.GetAt(0)->length, 10);
    EXPECT_EQ(items.GetAt(0)->itemName, J("項目            "));
}

// The slip count divides header word 400 by word 402 when byte 404 is set:
// a zero divisor makes the definition invalid.
TEST_F(Quillets, SlipCountAndItsDivisor) {
    // Word 392 is the size of one slip, 1440 or 25.4 mm. With byte 404 set the span is 12 / 4 = 3
    // slips, 76.2 mm; without it word 402 is itself the count, 4 slips or 101.6 mm. A 0 there is
    // then valid and gives a span of 0.
    struct Case {
        uint16_t w400, w402;
        uint8_t b404;
        int result;
        double span;
    };
    for (const Case& c :
         std::vector<Case>{{12, 4, 1, 1, 76.2}, {12, 4, 0, 1, 101.6}, {12, 0, 1, 0, 0}, {12, 0, 0, 1, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.w400 << " " << c.w402 << " " << int(c.b404));
        Screen s = QuilletsSample(3, 0x10);
        s.headerWords[392] = 1440;
        s.headerWords[400] = c.w400;
        s.headerWords[402] = c.w402;
        s.headerBytes[404] = c.b404;
        ASSERT_EQ(LoadForm(s), 1);
        tagQVXQUILLETSLAYDENPYOINFO d;
        EXPECT_EQ(m_ctrl.GetQuilletsLayDenpyoInfo(&d), c.result);
        // The span is compared only after success; the refused row has no result to look at.
        if (c.result == 1) {
            EXPECT_DOUBLE_EQ(d.slipSpan, c.span);
        }
    }
    // Sub-kinds below 3 have no slip.
    Screen s = QuilletsSample(3, 0x10);
    // Same form with sub-kind 2: the getter reports -1, no slip, instead of 0 for an invalid one.
    s.kind = 0x82;
    ASSERT_EQ(LoadForm(s), 1);
    tagQVXQUILLETSLAYDENPYOINFO d;
    EXPECT_EQ(m_ctrl.GetQuilletsLayDenpyoInfo(&d), -1);
}

TEST_F(Quillets, ZoomPercentsAndOverlays) {
    // Both limits are inclusive: 50 and 200 pass, 49 and 201 do not.
    for (auto [percent, result] :
         std::vector<std::pair<uint8_t, int>>{{49, 0}, {50, 1}, {200, 1}, {201, 0}, {100, 1}}) {
        SCOPED_TRACE(int(percent));
        Screen s = QuilletsSample(1, 0x10);
        s.headerBytes[96] = percent;
        ASSERT_EQ(LoadForm(s), 1);
        tagQVXQUILLETSLAYZOOMINFO z;
        EXPECT_EQ(m_ctrl.GetQuilletsLayZoomInfo(&z), result);
        if (result) {
            EXPECT_EQ(z.zoomPercent, percent);
        }
    }
    // The record's length includes 6 bytes ahead of the name: 18 leaves the 12 characters of
    // QLTOVL01.OVD, 10 leaves QLTO, and 6 leaves an empty name, which is refused. With flag 0x40
    // clear, the name is the eight characters without the extension.
    struct Case {
        uint8_t flags;
        uint16_t length;
        int result;
        const char* name;
    };
    for (const Case& c : std::vector<Case>{{0x40, 18, 1, "QLTOVL01.OVD"},
                                           {0x40, 10, 1, "QLTO"},
                                           {0x40, 6, 0, ""},
                                           {0x40, 2, 0, ""},
                                           {0x40, 60, 0, ""},  // past the record
                                           {0x00, 18, 1, "QLTOVL01"}}) {
        SCOPED_TRACE(c.length);
        Screen s = QuilletsSample(1, 0x10);
        s.overlay->Byte(1, c.flags).Word(2, c.length);
        ASSERT_EQ(LoadForm(s), 1);
        std::vector<std::string> names;
        EXPECT_EQ(m_ctrl.GetQuilletsLayOverlayNames(names), c.result);
        if (c.result == 1) {
            EXPECT_EQ(names, std::vector<std::string>{c.name});
        }
    }
}

// Fonts are looked up by their number and not by position: 3 is the second entry. The list of
// names joins them with commas in table order.
TEST_F(Quillets, FontNames) {
    ASSERT_EQ(LoadForm(One(Alnum())), 1);
    EXPECT_EQ(m_ctrl.GetFontNameFromNo(3), J("欧文"));
    EXPECT_EQ(m_ctrl.GetFontNameFromNo(2), "");
    EXPECT_EQ(m_ctrl.GetQuilletsLayFontNames(), J("明朝,欧文"));
    // An item whose font number names no font is invalid.
    Block b = Alnum();
    b.Byte(15, 2);
    CQVXQltsItemInfoArray items;
    EXPECT_EQ(Items(One(b), &items), 0);
}

}  // namespace
