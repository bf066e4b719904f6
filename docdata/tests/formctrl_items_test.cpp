// Screen items and item groups over composed screens: the record table, the
// fixed literals under the item option, media items, national lengths in
// UTF-32 definitions, field data and the members of groups.
#include "docdata/tests/formctrl_support.h"

namespace {

using formctrltest::J;
using formctrltest::MinimalScreen;
using formctrltest::RealReader;
using namespace formcompose;

// Joins name and kind as "ITEM01/1", so that a single vector comparison checks order, names and
// kinds together. The kind is printed as a number; literals and media items listed outside the
// record table show 255.
std::vector<std::string> Names(const CQVXDispItemInfoArray& a) {
    std::vector<std::string> names;
    for (int i = 0; i < a.GetSize(); ++i)
        names.push_back(a.GetAt(i)->itemName + "/" + std::to_string(a.GetAt(i)->kind));
    return names;
}

// Builds a fixed literal: class 0x40 and type 2 with its text. It gets no record of its own, so it
// can be listed only through the item option.
Item Literal(const char* name, const char* text) {
    Item it;
    it.name = name;
    it.cls = 0x40;
    it.type = 2;
    it.literal = text;
    return it;
}

// The expected order is record-table entries first, then literals, then media items. MED002 is
// missing from both passes because its flags are 0x01 and no record names it.
TEST_F(RealReader, ItemListsWithAndWithoutFixedLiterals) {
    Screen s = MinimalScreen();
    s.items.push_back(Literal("LIT001", "TITLE"));
    Media m;
    m.name = "MED001";
    m.flags = 0x02;  // generated data: listed on its own
    s.media.push_back(m);
    Media file = m;
    file.name = "MED002";
    file.flags = 0x01;  // file name data: only through the record table
    s.media.push_back(file);
    // Option 1 runs before option 0 on the same control, so the second pass also shows that
    // literals disappear again once the option is taken back.
    for (int option : {1, 0}) {
        SCOPED_TRACE(option);
        m_ctrl.SetItemOption(option);
        ASSERT_EQ(Load(s), 1);
        CQVXDispItemInfoArray items;
        ASSERT_EQ(m_ctrl.GetDispItemInfo(&items), 1);
        std::vector<std::string> expected = {"ITEM01/1"};
        if (option) expected.push_back("LIT001/255");
        expected.push_back("MED001/255");
        EXPECT_EQ(Names(items), expected);
    }
    // Without a record table the literals and media items are still listed;
    // -1 only when nothing at all is.
    m_ctrl.SetItemOption(1);
    Screen bare = s;
    // ITEM01 stays in the screen's item list here, but without its record it is no longer
    // reported.
    bare.records.clear();
    ASSERT_EQ(Load(bare), 1);
    CQVXDispItemInfoArray items;
    ASSERT_EQ(m_ctrl.GetDispItemInfo(&items), 1);
    EXPECT_EQ(Names(items), (std::vector<std::string>{"LIT001/255", "MED001/255"}));
    // Keeps ITEM01 alone and drops the literal. With the media gone too, nothing qualifies, and
    // the getter returns -1 and leaves the array empty.
    bare.items.resize(1);
    bare.media.clear();
    ASSERT_EQ(Load(bare), 1);
    CQVXDispItemInfoArray none;
    EXPECT_EQ(m_ctrl.GetDispItemInfo(&none), -1);
    EXPECT_EQ(none.GetSize(), 0);
}

// Records decide which entries appear and in what order; the item or media of the same name
// supplies position, colours and attributes. The asserts follow one number, one media item and one
// name that matches neither.
TEST_F(RealReader, RecordTableEntriesAndTheirFields) {
    Screen s = MinimalScreen(8);
    s.records.clear();
    Item num;
    num.name = "NUM001";
    num.comment = "数量";
    num.line = 4;
    num.column = 7;
    num.type = 1;
    // The stored length includes the decimals: 7 with 3 decimals is reported as length 4 and
    // fraction 3.
    num.length = 7;
    num.decimals = 3;
    num.edit = 0x1000;
    // 0x0300 sets bits 8 and 9, which come back as attrBit8 and attrBit9. Bits 0x0C00 hold the
    // intensity; both are clear here, which reads as 1.
    num.display = 0x0300;
    // The high bit marks the colour as given and the low bits hold its number, so 0x80 | 47 is
    // reported as 47. The second colour is stored without that bit.
    num.color = 0x80 | 47;
    num.color2 = 23;
    s.items = {num};
    Media pic;
    pic.name = "PIC001";
    pic.line = 2;
    pic.column = 3;
    pic.flags = 0x01;
    pic.textLength = 8;
    pic.color = 0x80 | 5;
    s.media = {pic};
    // NONE01 matches no item or media yet still yields an entry, whereas the record with the empty
    // name yields none. Four records therefore give three entries.
    s.records = {{"NUM001", 2, 1, 0x40, 7, 12, 1, 0, 0, 0, 0, ""},
                 {"PIC001", 3, 0, 0x40, 8, 0, 0, 0, 0, 0, 0, ""},
                 {"NONE01", 4, 0, 0x40, 2, 0, 0, 0, 0, 0, 0, ""},
                 {"", 5, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, ""}};
    ASSERT_EQ(Load(s), 1);
    CQVXDispItemInfoArray items;
    ASSERT_EQ(m_ctrl.GetDispItemInfo(&items), 1);
    ASSERT_EQ(items.GetSize(), 3);  // the empty slot is passed over
    const tagQVXDISPITEMINFO* n = items.GetAt(0);
    EXPECT_EQ(n->kind, 2);
    // Comments are padded with spaces to 16 bytes: two characters of two bytes each, then 12
    // spaces.
    EXPECT_EQ(n->itemComment, J("数量") + std::string(12, ' '));
    EXPECT_EQ(n->line, 5);
    EXPECT_EQ(n->column, 8);
    EXPECT_EQ(n->attrClass, 0xA4);
    EXPECT_EQ(n->length, 4);
    EXPECT_EQ(n->fraction, 3);
    EXPECT_EQ(n->repeatCount, 12);
    EXPECT_EQ(n->ioClass, 1);
    EXPECT_EQ(n->intensity, 1);
    EXPECT_EQ(n->attrBit8, 1);
    EXPECT_EQ(n->attrBit9, 1);
    EXPECT_EQ(n->color, 47);
    EXPECT_EQ(n->color2, 23);
    const tagQVXDISPITEMINFO* p = items.GetAt(1);
    EXPECT_EQ(p->line, 3);
    EXPECT_EQ(p->column, 4);
    EXPECT_EQ(p->attrClass, 10);
    EXPECT_EQ(p->length, 8);
    EXPECT_EQ(p->intensity, 0xFF);
    EXPECT_EQ(p->color2, 11);  // a coloured text item: colour number 5 is pink
    const tagQVXDISPITEMINFO* none = items.GetAt(2);
    // An entry without a matching item keeps 0xFFFF as its line and has no attribute text.
    EXPECT_EQ(none->line, 0xFFFF);
    EXPECT_EQ(none->attrText, "");
}

// Two tables, each row loaded as a screen of its own: the first maps type, decimals and edit word
// to a class and length, the second maps display bits and colour bytes to codes or to a refusal.
TEST_F(RealReader, DataClassesIntensitiesAndColours) {
    const struct {
        uint8_t type, decimals;
        uint16_t edit, length;
        uint8_t attrClass;
        uint16_t expectLength;
    } classes[] = {{1, 0, 0x0000, 5, 0xA1, 5}, {1, 0, 0x1000, 5, 0xA2, 5}, {1, 2, 0x0000, 5, 0xA3, 3},
                   {1, 2, 0x1000, 5, 0xA4, 3}, {2, 0, 0, 6, 10, 6},        {6, 0, 0, 6, 10, 6},
                   {7, 0, 0, 6, 10, 6},        {10, 0, 0, 6, 10, 6},       {3, 0, 0, 20, 3, 10},
                   {4, 0, 0, 9, 4, 9},         {5, 0, 0, 9, 0xFF, 0xFFFF}};
    for (const auto& c : classes) {
        SCOPED_TRACE(int(c.type));
        Screen s = MinimalScreen();
        s.items[0].type = c.type;
        s.items[0].decimals = c.decimals;
        s.items[0].edit = c.edit;
        s.items[0].length = c.length;
        ASSERT_EQ(Load(s), 1);
        CQVXDispItemInfoArray items;
        ASSERT_EQ(m_ctrl.GetDispItemInfo(&items), 1);
        EXPECT_EQ(items.GetAt(0)->attrClass, c.attrClass);
        EXPECT_EQ(items.GetAt(0)->length, c.expectLength);
    }
    // Display bits 0x0000, 0x0800 and 0x0C00 give intensity 1, 2 and 0, while 0x0400 alone is
    // refused. A colour byte of 0 reads as 160, but 0x80 with number 0 or 9 is refused, as is a
    // second colour of 9.
    const struct {
        uint16_t display;
        uint8_t color, color2;
        int result;
        uint8_t intensity, code, code2;
    } looks[] = {{0x0000, 0x00, 0, 1, 1, 160, 1},       {0x0800, 0x83, 4, 1, 2, 3, 4},
                 {0x0C00, 0x80 | 55, 48, 1, 0, 55, 48}, {0x0400, 0x00, 0, 0, 0xFF, 0xFF, 0xFF},
                 {0x0000, 0x80, 0, 0, 1, 0xFF, 0xFF},   {0x0000, 0x80 | 9, 0, 0, 1, 0xFF, 0xFF},
                 {0x0000, 0x00, 9, 0, 1, 160, 0xFF}};
    for (const auto& c : looks) {
        SCOPED_TRACE(::testing::Message() << c.display << " " << int(c.color) << " " << int(c.color2));
        Screen s = MinimalScreen();
        s.items[0].display = c.display;
        s.items[0].color = c.color;
        s.items[0].color2 = c.color2;
        ASSERT_EQ(Load(s), 1);
        CQVXDispItemInfoArray items;
        EXPECT_EQ(m_ctrl.GetDispItemInfo(&items), c.result);
        // Rows with result 0 stop at the return code; their last three values are not compared.
        if (c.result) {
            EXPECT_EQ(items.GetAt(0)->intensity, c.intensity);
            EXPECT_EQ(items.GetAt(0)->color, c.code);
            EXPECT_EQ(items.GetAt(0)->color2, c.code2);
        }
    }
}

// One control reads three definitions in turn, so the test also covers whether the UTF-32 state
// follows the definition loaded last.
TEST_F(RealReader, NationalLengthsInUtf32Definitions) {
    Screen s = MinimalScreen();
    s.items[0].type = 3;
    s.items[0].length = 20;
    ASSERT_EQ(Load(s, "smu"), 1);
    CQVXDispItemInfoArray plain;
    ASSERT_EQ(m_ctrl.GetDispItemInfo(&plain), 1);
    EXPECT_EQ(plain.GetAt(0)->length, 10);

    s.utf32 = true;
    // The second argument lists the extensions that mean UTF-32, separated by a space. "SMU"
    // matches the .smu file, so case does not matter, and neither does the place in the list.
    ASSERT_EQ(Load(s, "pmu SMU", ".smu"), 1);
    EXPECT_TRUE(m_ctrl.IsUtf32());
    CQVXDispItemInfoArray wide;
    ASSERT_EQ(m_ctrl.GetDispItemInfo(&wide), 1);
    // The same 20 bytes now count four to a character: 5 instead of 10.
    EXPECT_EQ(wide.GetAt(0)->length, 5);

    // The same file under an extension that is not listed: the reader
    // refuses a UTF-32 definition it was not told of.
    EXPECT_EQ(Load(s, "pmu", ".smu"), 11);
    // A later definition that is not UTF-32 is counted as such.
    s.utf32 = false;
    ASSERT_EQ(Load(s, "pmu", ".smd"), 1);
    EXPECT_FALSE(m_ctrl.IsUtf32());
    CQVXDispItemInfoArray again;
    ASSERT_EQ(m_ctrl.GetDispItemInfo(&again), 1);
    EXPECT_EQ(again.GetAt(0)->length, 10);
}

// Members come back sorted by byte value with duplicates removed: "A00001" precedes "AB" because
// '0' sorts before 'B'. The plain name starting with "]" is left out.
TEST_F(RealReader, ItemGroupMembers) {
    Screen s = MinimalScreen();
    for (const char* n : {"B00001", "A00001", "C00001"}) {
        Item it;
        it.name = n;
        it.length = 2;
        s.items.push_back(it);
    }
    s.items.push_back(Item{});
    s.items.back().name = "AB";
    s.plainNames = {"]SKIP1"};
    // Of the four groups two survive. "%HIDE1" and GRP002, whose flag is true, are dropped, while
    // GRP003 is kept although it has no members.
    s.groups = {{"GRP001", "グループ", {"C00001", "A00001", "B00001", "A00001", "]SKIP1", "AB"}, false, {}},
                {"%HIDE1", "", {"A00001"}, false, {}},
                {"GRP002", "", {"ITEM01"}, true, {}},
                {"GRP003", "", {}, false, {}}};
    // Both storage forms must give the same groups, so the expectations do not depend on the flag.
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended);
        s.extended = extended;
        ASSERT_EQ(Load(s), 1);
        CQVXItemGroupInfoArray groups;
        ASSERT_EQ(m_ctrl.GetDispItemGroupInfo(&groups), 1);
        ASSERT_EQ(groups.GetSize(), 2);
        const tagQVXITEMGROUPINFO* g = groups.GetAt(0);
        EXPECT_EQ(g->groupName, "GRP001");
        EXPECT_EQ(g->groupComment, J("グループ") + std::string(8, ' '));
        EXPECT_EQ(g->members, (std::vector<std::string>{"A00001", "AB", "B00001", "C00001"}));
        EXPECT_EQ(groups.GetAt(1)->groupName, "GRP003");
        EXPECT_TRUE(groups.GetAt(1)->members.empty());
    }
    // A screen without groups gives -1, which callers can tell apart from a list holding an empty
    // group.
    Screen none = MinimalScreen();
    ASSERT_EQ(Load(none), 1);
    CQVXItemGroupInfoArray groups;
    EXPECT_EQ(m_ctrl.GetDispItemGroupInfo(&groups), -1);
}

// Only 0xC0 keeps names whole. Under 0x00 and 0x80 they take a fixed 16 bytes: the title is cut
// after eight two-byte characters, and the five-character comment is filled up with six spaces.
TEST_F(RealReader, NamesUnderBothNameRules) {
    for (uint8_t rule : {uint8_t(0x00), uint8_t(0x80), uint8_t(0xC0)}) {
        SCOPED_TRACE(int(rule));
        Screen s = MinimalScreen();
        s.nameRule = rule;
        s.title = "とても長い定義体の名前です";
        s.items[0].comment = "項目の名前";
        ASSERT_EQ(Load(s), 1);
        tagQVXCOMMONINFO common;
        ASSERT_EQ(m_ctrl.GetDefCommonInfo(&common), 1);
        CQVXDispItemInfoArray items;
        ASSERT_EQ(m_ctrl.GetDispItemInfo(&items), 1);
        if (rule == 0xC0) {
            EXPECT_EQ(common.name, J("とても長い定義体の名前です"));
            EXPECT_EQ(items.GetAt(0)->itemComment, J("項目の名前"));
        } else {
            EXPECT_EQ(common.name, J("とても長い定義体"));
            EXPECT_EQ(items.GetAt(0)->itemComment, J("項目の名前") + std::string(6, ' '));
        }
    }
}

}  // namespace
