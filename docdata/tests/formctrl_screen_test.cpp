// Screen layout getters over composed screens read through the reader: split
// arrangements, attention and menu identifiers, menu labels, orders, help,
// media names and damaged definitions.
#include <functional>
#include <set>

#include "docdata/tests/formctrl_support.h"

namespace {

using formctrltest::J;
using formctrltest::MinimalScreen;
using formctrltest::RealReader;
using namespace formcompose;

// Fills in the size word that belongs to the kind: word 4 for 0x40, word 8 for 0x80, word 10 for
// 0x20. The getter refuses a size of 0 there, so the arrangement tests need some non-zero value.
// Other kinds, such as 0xA0 or 0x60, pass with zeros.
Separator Sep(uint8_t kind, uint16_t w6 = 0) {
    Separator s;
    s.kind = kind;
    s.w4 = kind == 0x40 ? 7 : 0;
    s.w6 = w6;
    s.w8 = kind == 0x80 ? 9 : 0;
    s.w10 = kind == 0x20 ? 5 : 0;
    return s;
}

// The arrangement is found by comparing the whole sequence of kinds, so order matters: 0x80, 0x40
// is arrangement 4, while 0x40, 0x80 matches nothing and gives 0.
TEST_F(RealReader, SplitArrangements) {
    const struct {
        std::vector<uint8_t> kinds;
        // Word 6 of the 0x40 separator. It tells apart arrangements 11 and 14, which have the same
        // three kinds in the same order, with 1 and 2.
        uint16_t word40;
        int arrangement;
    } cases[] = {
        {{0x80}, 0, 1},
        {{0x40}, 0, 2},
        {{0x20}, 0, 3},
        {{0x80, 0x40}, 0, 4},
        {{0x80, 0x20}, 0, 5},
        {{0x40, 0x20}, 0, 6},
        {{0x20, 0x80}, 0, 7},
        {{0x20, 0x40}, 0, 8},
        {{0x80, 0x40, 0x20}, 0, 9},
        {{0x80, 0x20, 0x40}, 0, 10},
        {{0x20, 0x80, 0x40}, 1, 11},
        {{0xA0, 0x80, 0x20}, 0, 12},
        {{0x60, 0x40, 0x20}, 0, 13},
        {{0x20, 0x80, 0x40}, 2, 14},
        {{0x80, 0x60, 0x40, 0x20}, 0, 15},
        {{0xA0, 0x80, 0x40, 0x20}, 0, 16},
        {{0x20, 0x80, 0x60, 0x40}, 0, 17},
        {{0xA0, 0x80, 0x20, 0x40}, 0, 18},
        {{0x10, 0x11, 0x12, 0x13, 0x14, 0x15}, 0, 19},
        {{0x40, 0x80}, 0, 0},                                            // no such row
        {{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, 0, 0},              // seven: no row
        {{0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10}, 0, 0},  // more than eight
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arrangement);
        Screen s = MinimalScreen(9);
        // Header byte 29 comes back unchanged as splitOption.
        s.headerBytes[29] = 0x40;
        for (uint8_t k : c.kinds) s.separators.push_back(Sep(k, k == 0x40 ? c.word40 : 0));
        ASSERT_EQ(Load(s), 1);
        tagQVXDISPLAYSEPARATEINFO info;
        EXPECT_EQ(m_ctrl.GetDispLaySeparateInfo(&info), c.arrangement ? 1 : 0);
        // Where no arrangement is expected, only the return code 0 is checked.
        if (!c.arrangement) continue;
        EXPECT_EQ(info.arrangement, c.arrangement);
        EXPECT_EQ(info.splitOption, 0x40);
    }
}

TEST_F(RealReader, SplitAreasAndScreensWithoutSplit) {
    Screen s = MinimalScreen(9);
    // The fields are kind, flag, then words 4, 6, 8 and 10. The sizes 12, 6 and 4 each stand in
    // the word of their kind, and a flag of 0x80 or 0x40 reads as 1.
    s.separators = {{0x80, 0x80, 0, 0, 12, 0}, {0x40, 0x00, 6, 1, 0, 0}, {0x20, 0x40, 0, 0, 0, 4}};
    ASSERT_EQ(Load(s), 1);
    tagQVXDISPLAYSEPARATEINFO info;
    ASSERT_EQ(m_ctrl.GetDispLaySeparateInfo(&info), 1);
    EXPECT_EQ(info.arrangement, 9);
    EXPECT_EQ(info.area80Size, 12);
    EXPECT_EQ(info.area80Flag, 1);
    EXPECT_EQ(info.area40Size, 6);
    EXPECT_EQ(info.area40Flag, 0);
    EXPECT_EQ(info.area20Size, 4);
    EXPECT_EQ(info.area20Flag, 1);
    // A size word of 0 is invalid.
    s.separators[1].w4 = 0;
    ASSERT_EQ(Load(s), 1);
    EXPECT_EQ(m_ctrl.GetDispLaySeparateInfo(&info), 0);
    // Without a separator table, and below kind 9: not split.
    for (int kind : {9, 8}) {
        Screen t = MinimalScreen(uint8_t(kind));
        // The separator is added only for kind 8, to show that it is ignored there. Kind 9 has no
        // table. Both return 1 with arrangement 0 and sizes of 0xFFFF: an unsplit screen is a
        // valid answer.
        if (kind == 8) t.separators = {Sep(0x80)};
        ASSERT_EQ(Load(t), 1);
        ASSERT_EQ(m_ctrl.GetDispLaySeparateInfo(&info), 1);
        EXPECT_EQ(info.arrangement, 0);
        EXPECT_EQ(info.area80Size, 0xFFFF);
    }
}

// Both ends of a range are included, so a single identifier is written with the same value twice,
// as in {0x6D, 0x6D}.
bool InRanges(int id, std::initializer_list<std::pair<int, int>> ranges) {
    for (auto [a, b] : ranges)
        if (id >= a && id <= b) return true;
    return false;
}

// Tries the 256 values of the identifier byte, each in a screen with one attention and one menu
// item pointing to it. An identifier outside the set makes the whole getter return 0 and not just
// skip the entry.
TEST_F(RealReader, AttentionAndMenuIdentifierSets) {
    for (int id = 0; id < 256; ++id) {
        SCOPED_TRACE(id);
        bool key = InRanges(id, {{0x00, 0x3F},
                                 {0x4A, 0x4C},
                                 {0x4E, 0x4F},
                                 {0x5D, 0x5F},
                                 {0x69, 0x6A},
                                 {0x6D, 0x6D},
                                 {0x7A, 0x7E},
                                 {0xC1, 0xCF},
                                 {0xD1, 0xD4},
                                 {0xD8, 0xD8},
                                 {0xDA, 0xDF},
                                 {0xE6, 0xE6},
                                 {0xEA, 0xEF},
                                 {0xF1, 0xFF}});
        // A subset of the attention identifiers: 0x4E, 0x4F, 0x5D to 0x5F, 0x69, 0x6A, 0xD1 to
        // 0xD4 and 0xD8 are valid for an attention but not for a menu item.
        bool menu = InRanges(id, {{0x00, 0x3F},
                                  {0x4A, 0x4C},
                                  {0x6D, 0x6D},
                                  {0x7A, 0x7E},
                                  {0xC1, 0xCF},
                                  {0xDA, 0xDF},
                                  {0xE6, 0xE6},
                                  {0xEA, 0xEF},
                                  {0xF1, 0xFF}});
        Screen s = MinimalScreen();
        s.attentions = {{uint8_t(id), 0x80, "KEY1", "キー"}};
        // The menu item refers to the attention by its name, KEY1, and takes its identifier from
        // there.
        s.menus = {{1, 0, "M", {{1, 0, 0x80, "L", "KEY1"}}}};
        ASSERT_EQ(Load(s), 1);
        CQVXDisplayAttentionInfoArray keys;
        EXPECT_EQ(m_ctrl.GetDispLayAttentionInfo(&keys), key ? 1 : 0);
        CQVXDisplayMenuInfoArray menus;
        EXPECT_EQ(m_ctrl.GetDispLayMenuInfo(&menus), menu ? 1 : 0);
        // Skips no menu check, since an identifier refused for attentions is also refused for
        // menus.
        if (!key) continue;
        ASSERT_EQ(keys.GetSize(), 1);
        const tagQVXDISPLAYATTENTIONINFO* a = keys.GetAt(0);
        // 0xFF is reported as 160, in both the attention list and the menu item; the others are
        // unchanged.
        EXPECT_EQ(a->aid, id == 0xFF ? 160 : id);
        // The stored flag is 0x80 throughout, yet 0x6D and 0x7E report 0.
        EXPECT_EQ(a->attentionFlag, id == 0x6D || id == 0x7E ? 0 : 1);
        EXPECT_EQ(a->attentionName, "KEY1");
        EXPECT_EQ(a->attentionComment, J("キー") + std::string(12, ' '));
        if (menu) {
            EXPECT_EQ(menus.GetAt(0)->menuItems.GetAt(0)->aid, id == 0xFF ? 160 : id);
        }
    }
}

TEST_F(RealReader, AttentionFlagsAndEmptyNames) {
    Screen s = MinimalScreen();
    s.attentions = {{0x7D, 0x00, "ENTR", ""},
                    {0xE6, 0x00, "E6E6", ""},
                    {0x01, 0x00, "K001", ""},
                    {0x02, 0x80, "K002", ""},
                    {0x7E, 0x80, "K7E ", ""}};
    ASSERT_EQ(Load(s), 1);
    CQVXDisplayAttentionInfoArray keys;
    ASSERT_EQ(m_ctrl.GetDispLayAttentionInfo(&keys), 1);
    ASSERT_EQ(keys.GetSize(), 5);
    // Identifiers 0x7D and 0xE6 report 1 without the stored bit, 0x7E reports 0 in spite of it,
    // and 0x01 and 0x02 simply follow it.
    const int flags[] = {1, 1, 0, 1, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(keys.GetAt(i)->attentionFlag, flags[i]) << i;
    // A single empty name refuses the list as a whole, although the five entries before it are
    // valid.
    s.attentions.push_back({0x03, 0x00, "", ""});
    ASSERT_EQ(Load(s), 1);
    CQVXDisplayAttentionInfoArray more;
    EXPECT_EQ(m_ctrl.GetDispLayAttentionInfo(&more), 0);
    Screen none = MinimalScreen();
    ASSERT_EQ(Load(none), 1);
    EXPECT_EQ(m_ctrl.GetDispLayAttentionInfo(&more), -1);
    // A null array gives 0 even though this screen has no menus, so the argument is tested before
    // the missing table can give -1.
    EXPECT_EQ(m_ctrl.GetDispLayMenuInfo(nullptr), 0);
    CQVXDisplayMenuInfoArray menus;
    EXPECT_EQ(m_ctrl.GetDispLayMenuInfo(&menus), -1);
}

// Reads a valid pair of menus at the limits of their numbers, then breaks one field at a time in a
// copy.
TEST_F(RealReader, MenuLabelsNumbersAndTitles) {
    Screen s = MinimalScreen();
    s.attentions = {{0xF1, 0, "PF01", "登録"}};
    Menu m;
    m.no = 8;
    m.title = "メニュー";
    const char* const labels[] = {"貼り付け", "削除", "移動", "複写", "転送", "復元"};
    // Codes 0xFA to 0xFF get item numbers 1 to 6 and an empty label, because the getter supplies
    // the standard label for these codes.
    for (int code = 0xFA; code <= 0xFF; ++code)
        m.items.push_back({uint8_t(code - 0xF9), uint8_t(code), 0x80, "", "PF01"});
    // Code 0x00 needs a label of its own. 0x89 sets bits 7, 3 and 0, and the last two come back as
    // menuFlag3 and menuFlag0. Item number 20 is the highest accepted; 21 is refused below.
    m.items.push_back({20, 0x00, 0x89, "独自の項目", "PF01"});
    // The second menu has a title but no items, which is valid and gives an empty item list.
    s.menus = {m, {1, 0, "次", {}}};
    ASSERT_EQ(Load(s), 1);
    CQVXDisplayMenuInfoArray menus;
    ASSERT_EQ(m_ctrl.GetDispLayMenuInfo(&menus), 1);
    ASSERT_EQ(menus.GetSize(), 2);
    const tagQVXDISPLAYMENUINFO* first = menus.GetAt(0);
    EXPECT_EQ(first->menuNo, 8);
    EXPECT_EQ(first->menuTitle, J("メニュー"));
    ASSERT_EQ(first->menuItems.GetSize(), 7);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(first->menuItems.GetAt(i)->label, J(labels[i])) << i;
    const tagQVXDISPLAYMENUITEMINFO* own = first->menuItems.GetAt(6);
    EXPECT_EQ(own->label, J("独自の項目"));
    EXPECT_EQ(own->itemNo, 20);
    EXPECT_EQ(own->menuFlag3, 1);
    EXPECT_EQ(own->menuFlag0, 1);
    // Identifier and comment come from the attention named PF01, not from the menu entry itself.
    EXPECT_EQ(own->aid, 0xF1);
    EXPECT_EQ(own->attentionComment, J("登録") + std::string(12, ' '));
    EXPECT_EQ(menus.GetAt(1)->menuItems.GetSize(), 0);

    // Each change is applied to a fresh copy of the valid screen, so a refusal can come from that
    // one field alone. The copies still load with 1, because the checks are made in the getter.
    const struct {
        const char* what;
        std::function<void(Screen&)> change;
    } invalid[] = {
        {"menu number 9", [](Screen& t) { t.menus[0].no = 9; }},
        {"menu number 0", [](Screen& t) { t.menus[0].no = 0; }},
        {"item number 21", [](Screen& t) { t.menus[0].items[0].no = 21; }},
        {"unknown attention", [](Screen& t) { t.menus[0].items[0].attention = "NONE"; }},
        {"empty own label", [](Screen& t) { t.menus[0].items[6].label = ""; }},
        {"empty title", [](Screen& t) { t.menus[1].title = ""; }},
    };
    for (const auto& c : invalid) {
        SCOPED_TRACE(c.what);
        Screen t = s;
        c.change(t);
        ASSERT_EQ(Load(t), 1);
        CQVXDisplayMenuInfoArray a;
        EXPECT_EQ(m_ctrl.GetDispLayMenuInfo(&a), 0);
    }
}

// Entry 'C' describes the order itself and becomes orderKind 3 with target MAIN, so four entries
// leave three items. 'P' and 'F' become kinds 1 and 2; the unknown 'Q' is kept as kind 0 without
// its target.
TEST_F(RealReader, OrdersWithTheirNotes) {
    Screen s = MinimalScreen();
    Order o;
    o.name = "ORDER01";
    o.text = "注文";
    o.entries = {{'C', "MAIN"}, {'P', "PROG01"}, {'F', "FORM01"}, {'Q', "OTHER"}};
    // Note numbers count the items from 1 without the 'C' entry: note 1 goes to PROG01 and note 3
    // to the 'Q' item, while FORM01 has none and gets an empty text.
    o.notes1 = {{1, "一"}, {3, "三"}};
    o.notes2 = {{1, "二"}};
    s.order = o;
    ASSERT_EQ(Load(s), 1);
    tagQVXDISPLAYORDERINFO info;
    CQVXDisplayOrderItemInfoArray items;
    ASSERT_EQ(m_ctrl.GetDispLayOrderInfo(&info, &items), 1);
    EXPECT_EQ(info.orderName, "ORDER01");
    EXPECT_EQ(info.orderText, J("注文"));
    EXPECT_EQ(info.orderKind, 3);
    EXPECT_EQ(info.orderTarget, "MAIN");
    ASSERT_EQ(items.GetSize(), 3);
    EXPECT_EQ(items.GetAt(0)->kind, 1);
    EXPECT_EQ(items.GetAt(0)->target, "PROG01");
    EXPECT_EQ(items.GetAt(0)->note1, J("一"));
    EXPECT_EQ(items.GetAt(0)->note2, J("二"));
    EXPECT_EQ(items.GetAt(1)->kind, 2);
    EXPECT_EQ(items.GetAt(1)->note1, "");
    EXPECT_EQ(items.GetAt(2)->kind, 0);
    EXPECT_EQ(items.GetAt(2)->target, "");
    EXPECT_EQ(items.GetAt(2)->note1, J("三"));

    Screen none = MinimalScreen();
    ASSERT_EQ(Load(none), 1);
    EXPECT_EQ(m_ctrl.GetDispLayOrderInfo(&info, &items), -1);
}

// Kinds 10, 11 and 12 stand on either side of two limits: help is read from kind 11 on, the media
// name from kind 12 on. Below its limit help gives -1, but the media name still gives 1 with an
// empty string.
TEST_F(RealReader, HelpTextsAndMediaNameByKind) {
    for (int kind : {10, 11, 12}) {
        SCOPED_TRACE(kind);
        Screen s = MinimalScreen(uint8_t(kind));
        // 0xA0 sets bits 7 and 5 and leaves bit 6 clear, so the third text is stored but not
        // reported.
        s.help = Help{0xA0, "ゼロ", "いち", "に"};
        s.mediaName = "DATA.MED";
        ASSERT_EQ(Load(s), 1);
        tagQVXDISPLAYHELPINFO help;
        int rc = m_ctrl.GetDispLayHelpInfo(&help);
        EXPECT_EQ(rc, kind >= 11 ? 1 : -1);
        if (rc == 1) {
            EXPECT_EQ(help.helpText0, J("ゼロ"));
            EXPECT_EQ(help.helpText1, J("いち"));
            EXPECT_EQ(help.helpText2, "");  // bit 6 clear
        }
        // A value set beforehand shows that the getter empties the string when there is no name.
        std::string name = "old";
        EXPECT_EQ(m_ctrl.GetDispLayMediaName(name), 1);
        EXPECT_EQ(name, kind >= 12 ? "DATA.MED" : "");
    }
    Screen s = MinimalScreen(12);
    ASSERT_EQ(Load(s), 1);
    std::string name = "old";
    EXPECT_EQ(m_ctrl.GetDispLayMediaName(name), 1);
    EXPECT_EQ(name, "");
    tagQVXDISPLAYHELPINFO help;
    EXPECT_EQ(m_ctrl.GetDispLayHelpInfo(&help), -1);
}

// Damage is found at two points: the reader refuses a truncated file on loading, while altered
// bytes inside an otherwise whole file load and are refused by the getter that meets them.
TEST_F(RealReader, DamagedDefinitionsGiveZero) {
    Screen base = Sample(12, 0x00, false);
    ASSERT_EQ(Load(base), 1);
    // Reads back the file written by the load above, so that load has to come first.
    std::string bytes = qvtest::ReadFile(m_dir.file("screen1.smd"));

    // Truncated: the reader refuses it.
    EXPECT_EQ(LoadBytes(bytes.substr(0, bytes.size() - 40)), 20);
    tagQVXDISPLAYDEFINEINFO define;
    // The good definition loaded before must not show through after a failed load.
    EXPECT_EQ(m_ctrl.GetDispLayDefineInfo(&define), 0);

    // Each patch replaces bytes at an offset within one table entry. Words are written high byte
    // first: 03 E8 is the repeat count 1000, and 0x31 is level 49. The last number selects the
    // getter that has to notice.
    const struct {
        const char* what;
        int entry;
        uint32_t offset;
        std::string bytes;
        int getter;  // 0 menus, 1 items, 2 groups, 3 order
    } cases[] = {
        {"a menu entry of length 0", 21, 0, std::string(1, '\0'), 0},
        {"a menu entry longer than its table", 21, 0, "\xF0", 0},
        {"an index past the image", 7, 6, "\xFF\xFE", 1},
        {"a record-table level of 49", 68, 1, "\x31", 1},
        {"a repeat count of 1000", 68, 6, "\x03\xE8", 1},
        {"a selection-group member past the image", 23, 18, "\x7F\xF0", 1},
        {"an item colour outside the codes", 10, 1, "\x89", 1},
        {"intensity bits 0x400", 10, 4, "\x04\x00", 1},
        {"a group table without its end mark", 6, 24, "\x41\x41", 2},
        {"a group member past the image", 12, 8, "\x7F\xF0", 2},
        {"an order text past the image", 20, 16, "\x7F\x00", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Screen s = base;
        // The patch goes into a copy of the base, so damage does not add up from row to row.
        s.patches = {{c.entry, c.offset, c.bytes}};
        int rc = Load(s);
        ASSERT_EQ(rc, 1);
        CQVXDisplayMenuInfoArray menus;
        CQVXDispItemInfoArray items;
        CQVXItemGroupInfoArray groups;
        tagQVXDISPLAYORDERINFO order;
        CQVXDisplayOrderItemInfoArray orderItems;
        // One getter is called for each row, the one that reads the patched table; the other
        // arrays stay unused.
        switch (c.getter) {
            case 0: EXPECT_EQ(m_ctrl.GetDispLayMenuInfo(&menus), 0); break;
            case 1: EXPECT_EQ(m_ctrl.GetDispItemInfo(&items), 0); break;
            case 2: EXPECT_EQ(m_ctrl.GetDispItemGroupInfo(&groups), 0); break;
            case 3: EXPECT_EQ(m_ctrl.GetDispLayOrderInfo(&order, &orderItems), 0); break;
        }
    }
}

}  // namespace
