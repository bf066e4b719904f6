// Attribute texts of screen items: edit patterns, numeric notes, the value
// formatter with zoned decimals, and the lines of composed items.
#include "docdata/tests/formctrl_support.h"

namespace {

using formctrltest::J;
using formctrltest::MinimalScreen;
using formctrltest::RealReader;
using namespace formcompose;

// Checks item attribute texts at two levels. The tests on patterns, formatted values and numeric
// notes call static functions directly, with bare edit words or hand-built field bytes, so no
// definition is loaded. The AttrText tests compose a whole screen, load it through the reader and
// compare the finished text of one item. Those tests change one screen step by step, so an
// expectation depends on the assignments before it as well as on the latest one.
TEST(FormCtrlPattern, EditPatterns) {
    const struct {
        // Bits add up in the pattern: 0xD008 is 0x8000 (leading 9s become Z), 0x4000 (comma), and
        // 0x1000 with 0x0008 (DB behind), which gives "ZZZ,ZZ9DB".
        uint16_t word;
        // Counts with word bit 0x0001: the digits behind the colon, out of eight. 2 gives
        // "999999:99"; 0 gives the same split as 3, and 8 leaves no pattern.
        uint8_t time;
        // Empty where the word yields no pattern, as for 0x0003, which sets the colon bit and a
        // date bit together. The literals with \x5C are split before the 9 because a hex escape
        // takes in all hex digits that follow and would swallow it.
        const char* pattern;
    } cases[] = {
        {0x0000, 0, "9999999"},
        {0x0100, 0, "9999999"},
        {0x0002, 0, "99.99.9999"},
        {0x0004, 0, "9999.99.99"},
        {0x0400, 0, "99.99.99"},
        {0x1008, 0, "9999999DB"},
        {0x1020, 0, "9999999-"},
        {0x1820, 0, "9999999-"},
        {0x1040, 0, "9999999CR"},
        {0x1200, 0, "-9999999"},
        {0x1A00, 0, "-9999999"},
        {0x4000, 0, "999,999"},
        {0x5008, 0, "999,999DB"},
        {0x5820, 0, "999,999-"},
        {0x5040, 0, "999,999CR"},
        {0x5A00, 0, "-999,999"},
        {0x8000, 0, "ZZZZZZ9"},
        {0x8002, 0, "Z9.Z9.ZZZ9"},
        {0x8004, 0, "ZZZ9.Z9.Z9"},
        {0x8010, 0, "ZZZZZZZ"},
        {0x8400, 0, "Z9.Z9.Z9"},
        {0x9000, 0, "------9"},
        {0x9800, 0, "------9"},
        {0x9008, 0, "ZZZZZZ9DB"},
        {0x9820, 0, "ZZZZZZ9-"},
        {0x9830, 0, "ZZZZZZZ-"},
        {0x9040, 0, "ZZZZZZ9CR"},
        {0x9A00, 0, "-ZZZZZZ9"},
        {0x9A10, 0, "-ZZZZZZZ"},
        {0xC000, 0, "ZZZ,ZZ9"},
        {0xC080, 0, "***,**9"},
        {0xD800, 0, "---,--9"},
        {0xD008, 0, "ZZZ,ZZ9DB"},
        {0xD820, 0, "ZZZ,ZZ9-"},
        {0xD040, 0, "ZZZ,ZZ9CR"},
        {0xD088, 0, "***,**9DB"},
        {0xD8A0, 0, "***,**9-"},
        {0xD0C0, 0, "***,**9CR"},
        {0xDA00, 0, "-ZZZ,ZZ9"},
        {0xDA80, 0, "-***,**9"},
        {0xE000, 0,
         "\x5C\x5C\x5C,\x5C\x5C"
         "9"},
        {0xF008, 0,
         "\x5C\x5C\x5C,\x5C\x5C"
         "9DB"},
        {0xF820, 0,
         "\x5C\x5C\x5C,\x5C\x5C"
         "9-"},
        {0xF040, 0,
         "\x5C\x5C\x5C,\x5C\x5C"
         "9CR"},
        {0xFA00, 0,
         "-\x5C\x5C\x5C,\x5C\x5C"
         "9"},
        {0x0001, 0, "99999:999"},
        {0x0001, 1, "9999999:9"},
        {0x0001, 2, "999999:99"},
        {0x0001, 3, "99999:999"},
        {0x0001, 4, "9999:9999"},
        {0x0001, 5, "999:99999"},
        {0x0001, 6, "99:999999"},
        {0x0001, 7, "9:9999999"},
        {0x0101, 7, "9:9999999"},
        {0x8001, 0, "ZZZZZ:ZZ9"},
        {0x8001, 1, "ZZZZZZZ:9"},
        {0x8001, 2, "ZZZZZZ:Z9"},
        {0x8001, 4, "ZZZZ:ZZZ9"},
        {0x8001, 5, "ZZZ:ZZZZ9"},
        {0x8001, 6, "ZZ:ZZZZZ9"},
        {0x8001, 7, "Z:ZZZZZZ9"},
        {0x0001, 8, ""},
        {0x0003, 0, ""},
        {0x1000, 0, ""},
        {0xFFFF, 0, ""},
    };
    // The word is printed in decimal, so a failure at 0x9A10 shows as 39440. Rows that share a
    // word differ in the time value, which is not printed.
    for (const auto& c : cases) EXPECT_EQ(CQVXFormCtrl::GetBitPattern(c.word, c.time), c.pattern) << c.word;
}

// A field definition with the bytes the formatter and the notes read.
std::vector<uint8_t> Field(uint8_t type, uint16_t edit = 0, uint8_t decimals = 0, uint8_t byte7 = 0,
                           uint8_t editChar = 0) {
    // The callees get only a pointer to these bytes and no length, so the vector has to cover
    // every offset they read.
    std::vector<uint8_t> f(22, 0);
    // The type shares its byte with 0x10 and has to fit the low nibble: type 4 gives 0x14.
    f[2] = uint8_t(0x10 | type);
    // The arguments do not follow the byte order: decimals is the third argument but goes to byte
    // 11, byte7 is the fourth.
    f[7] = byte7;
    // The edit word is stored low byte first, so 0x1000 becomes 0x00 here and 0x10 in the next
    // byte.
    f[8] = uint8_t(edit);
    f[9] = uint8_t(edit >> 8);
    f[10] = editChar;
    f[11] = decimals;
    return f;
}

std::string Edit(const std::string& value, const std::vector<uint8_t>& field, uint16_t mode,
                 uint16_t quoted) {
    // The marker shows that the formatter appends to the string it is given; a formatter that
    // assigned would lose it. Expected outputs therefore start with ">" too.
    std::string out = ">";
    CQVXFormCtrl::EditDispSubItemDetail(out, reinterpret_cast<const uint8_t*>(value.data()), field.data(),
                                        uint16_t(value.size()), mode, quoted);
    return out;
}

TEST(FormCtrlPattern, ValueFormatter) {
    const auto unsigned0 = Field(1), one = Field(1, 0, 1), two = Field(1, 0, 2), sign0 = Field(1, 0x1000),
               sign2 = Field(1, 0x1000, 2), alnum = Field(2), mixed = Field(4);
    const struct {
        // A std::string, because the size is handed over separately and zero bytes count:
        // std::string(3, '\0') reaches the formatter as three bytes and comes out as NULL.
        std::string value;
        std::vector<uint8_t> field;
        // With quoted set, values stand between apostrophes, but the words for blank and NULL do
        // not.
        uint16_t mode, quoted;
        // In a signed field the last byte carries sign and digit: 0x53 is minus and 3, so "12\x53"
        // gives -123, while 0x43 gives 123. With two decimals "0105" becomes 1.05 and "0050"
        // becomes .50, but an all-zero value shrinks to 0.
        std::string out;
    } cases[] = {
        {"000", one, 2, 1, ">'0'"},
        {"0105", two, 2, 0, ">1.05"},
        {"0050", two, 2, 0, ">.50"},
        {"00123", unsigned0, 2, 1, ">'123'"},
        {"12\x53", sign0, 2, 0, ">-123"},
        {"12\x43", sign0, 2, 0, ">123"},
        {"00\x55", sign2, 2, 0, ">-.05"},
        {"00\x50", sign2, 2, 1, ">'-0'"},
        {"10\x30", sign2, 2, 0, ">1.00"},
        {"0000", two, 2, 0, ">0"},
        {"AB\0", alnum, 2, 1, ">'AB'"},
        {"AB", mixed, 2, 0, ">AB"},
        {"\x81\x40\x81\x40\x81\x40", alnum, 2, 1, ">" + J("空白")},
        {"   ", mixed, 2, 1, ">" + J("空白")},
        {std::string(3, '\0'), alnum, 2, 1, ">NULL"},
        {"", alnum, 2, 1, ">NULL"},
        {"12", Field(5), 2, 1, ">"},
        {"12", unsigned0, 1, 1, ">'12'"},  // mode 1: alphanumeric whatever the field
    };
    for (const auto& c : cases) EXPECT_EQ(Edit(c.value, c.field, c.mode, c.quoted), c.out) << c.value;
    std::string out;
    // Mode 1 does not need a field definition, so a null pointer is accepted here.
    CQVXFormCtrl::EditDispSubItemDetail(out, reinterpret_cast<const uint8_t*>("AB"), nullptr, 2, 1, 1);
    EXPECT_EQ(out, "'AB'");
}

TEST(FormCtrlPattern, NumericNotes) {
    EXPECT_EQ(CQVXFormCtrl::GetNumericInfo(Field(1).data()), "");
    // Each note starts with its own line break, so the result can be put straight behind a
    // heading; no notes means an empty string.
    EXPECT_EQ(CQVXFormCtrl::GetNumericInfo(Field(1, 0x0100).data()), "\n" + J("全ゼロサプレスあり"));
    EXPECT_EQ(CQVXFormCtrl::GetNumericInfo(Field(1, 0x0801, 0, 0).data()),
              "\n" + J("プラス符号表示あり") + "\n" + J("区切り繰返しあり"));
    // Bit 0x0001 gave the repeat note above; bit 0x08 in byte 7 suppresses it.
    EXPECT_EQ(CQVXFormCtrl::GetNumericInfo(Field(1, 0x0001, 0, 0x08).data()), "");
    EXPECT_EQ(CQVXFormCtrl::GetNumericInfo(Field(1, 0x2000, 0, 0, '$').data()), "\n" + J("通貨記号文字($)"));
    // With 0x0400 set as well, a date bit in EditPatterns, the character is noted as a separator
    // and not as a currency sign.
    EXPECT_EQ(CQVXFormCtrl::GetNumericInfo(Field(1, 0x2400, 0, 0, ',').data()), "\n" + J("区切り文字(,)"));
    // Without 0x2000 in the word the edit character is ignored.
    EXPECT_EQ(CQVXFormCtrl::GetNumericInfo(Field(1, 0x0000, 0, 0, ',').data()), "");
}

// The attribute text of the first item of a screen.
class AttrText : public RealReader {
protected:
    std::string Text(const Screen& s, int index = 0) {
        // Loads anew on every call, since callers edit the screen in between. EXPECT is used
        // because the fatal ASSERT macros only work in functions returning void.
        EXPECT_EQ(Load(s), 1);
        CQVXDispItemInfoArray items;
        EXPECT_EQ(m_ctrl.GetDispItemInfo(&items), 1);
        // A missing item turns into a text that no expectation contains, instead of an access past
        // the end of the list.
        if (index >= items.GetSize()) return "<none>";
        return items.GetAt(index)->attrText;
    }
};

TEST_F(AttrText, HeadingsAndEntryLines) {
    Screen s = MinimalScreen(8);
    // A reference into the screen, so the edits below reach what Text loads. Replacing or growing
    // the item list would leave it dangling.
    Item& it = s.items[0];
    it.type = 1;
    it.edit = 0x0100;
    EXPECT_EQ(Text(s), J("数字項目\n編集文字(9999999)\n全ゼロサプレスあり\n入力値の検査:行わない"));
    // 0x0003 has no edit pattern, so the parentheses stay empty, yet its bit 0x0001 still brings
    // the repeat note.
    it.edit = 0x0003;
    it.check = 0x0200;
    EXPECT_EQ(Text(s), J("数字項目\n編集文字()\n区切り繰返しあり\n入力値の検査:RC1"));
    it.check = 0;
    it.type = 2;
    it.display = 0x0071;
    EXPECT_EQ(Text(s), J("英数字項目\n脱出要求有り\n自動入力有り\nシフト状態:カナ"));
    it.display = 0x0032;  // bit 6 clear: no entry lines
    EXPECT_EQ(Text(s), J("英数字項目\nシフト状態:英数"));
    it.type = 4;
    it.display = 0x0003;
    EXPECT_EQ(Text(s), J("混在項目"));
    it.cls = 0x20;
    it.flags3 = 0x01;
    it.byte12 = 0;
    EXPECT_EQ(Text(s), J("混在項目\nメッセージ表示"));
    it.cls = 0x30;
    it.type = 3;
    EXPECT_EQ(Text(s), J("キーマット日本語項目\n入力値の検査:行わない"));
    it.cls = 0x10;
    // Type 9 has no heading, so the text begins with the line break of its first note.
    it.type = 9;
    it.check = 0x04C0;
    EXPECT_EQ(Text(s), J("\n省略時埋込み文字:NULL\n必須入力指定あり\n全桁入力指定あり"));
}

TEST_F(AttrText, LiteralsRecordsAndSizes) {
    Screen s = MinimalScreen(8);
    s.records.clear();
    Item lit;
    lit.name = "LIT001";
    lit.cls = 0x40;
    lit.type = 11;
    lit.literal = "ABC";
    // Stores a copy of lit; later changes have to go through s.items[0].
    s.items = {lit};
    EXPECT_EQ(Text(s), J("固定リテラル項目\n文字列(ABC)\n日付項目"));
    s.items[0].type = 12;
    s.items[0].literal = "HH:MM";
    EXPECT_EQ(Text(s), J("固定リテラル項目\n文字列(HH:MM)\n時刻項目"));
    s.items[0].type = 3;
    s.items[0].literal = "見出し";
    s.items[0].byte12 = 0x40;
    s.items[0].size16 = 2;
    s.items[0].size17 = 2;
    EXPECT_EQ(Text(s), J("固定リテラル項目\n文字列(見出し)\n半角指定あり\n拡大指定:倍角"));

    // Record-table notes; a special item without a field gets its text alone.
    Screen r = MinimalScreen(8);
    r.records = {{"ITEM01", 1, 0x10, 0x42, 4, 3, 1, 0, 0, 0, 0, ""},
                 {"CUR001", 1, 0, 0x02, 2, 4, 0, 7, 0, 0, 0, ""}};
    ASSERT_EQ(Load(r), 1);
    CQVXDispItemInfoArray items;
    ASSERT_EQ(m_ctrl.GetDispItemInfo(&items), 1);
    // The notes from the record table stand between the heading and the shift state.
    EXPECT_EQ(items.GetAt(0)->attrText, J("英数字項目\n配列項目群\n繰返し方向:横\nシフト状態:標準"));
    EXPECT_EQ(items.GetAt(1)->attrText, J("カーソル位置項目 行"));

    // Sizes of input fields from the size word and byte.
    const struct {
        uint8_t type, word, sizeByte;
        // The same size codes are worded by type: 0x20 with 0 is 1×2 for type 1 but has a name of
        // its own for type 3. An empty line means that no size is written.
        const char* line;
    } sizes[] = {{1, 0x20, 0, "\n拡大指定:1×2"},  {3, 0x20, 0, "\n拡大指定:平体"},
                 {2, 0x30, 2, "\n拡大指定:2×2"},  {3, 0x30, 2, "\n拡大指定:倍角"},
                 {1, 0x10, 0, "\n拡大指定:標準"}, {1, 0x10, 2, "\n拡大指定:2×1"},
                 {3, 0x10, 2, "\n拡大指定:長体"}, {2, 0x30, 1, ""}};
    for (const auto& c : sizes) {
        SCOPED_TRACE(::testing::Message() << int(c.type) << " " << int(c.word) << " " << int(c.sizeByte));
        Screen t = MinimalScreen(8);
        t.items[0].cls = 0x30;
        t.items[0].type = c.type;
        t.items[0].size16 = c.word;
        t.items[0].byte21 = c.sizeByte;
        std::string text = Text(t);
        std::string expected = J(c.line);
        // The empty case needs its own check: an empty string is found in any text, so the search
        // below would prove nothing.
        if (expected.empty())
            EXPECT_EQ(text.find(J("拡大指定")), std::string::npos) << platform::text::ToUtf8(text);
        else
            EXPECT_NE(text.find(expected), std::string::npos) << platform::text::ToUtf8(text);
    }
}

TEST_F(AttrText, ChecksInitialValuesAndSelection) {
    Screen s = MinimalScreen(9);
    s.items[0].type = 2;
    // One more than the initial value "AB", which is therefore expected padded as 'AB '.
    s.items[0].length = 3;
    Checks c;
    c.initial = "AB";
    c.validValues = {"A", "BB", "CCC"};
    s.items[0].checks = c;
    EXPECT_EQ(Text(s), J("英数字項目\nシフト状態:標準\n有効値:'A' 'BB' 'CCC'\n初期値:'AB '"));
    s.items[0].checks->initial = "\xE3\x80\x80\xE3\x80\x80";  // two full-width blanks, UTF-8
    // Two full-width blanks take two bytes each once converted, so they fill four bytes exactly.
    s.items[0].length = 4;
    s.items[0].checks->validValues.clear();
    EXPECT_EQ(Text(s), J("英数字項目\nシフト状態:標準\n初期値:空白"));

    // A selection group whose name has no text shows its own name.
    Screen g = MinimalScreen(9);
    // Bit 0x40 of header byte 52 switches selection on for the screen; the last step clears the
    // byte again.
    g.headerBytes[52] = 0x40;
    g.items[0].select = SelectAttr{};
    g.selGroups = {{"SEL001", "", 0x00, 2, {"ITEM01"}}, {"SEL002", "他", 0x00, 0, {}}};
    EXPECT_EQ(Text(g),
              J("英数字項目\nシフト状態:標準\n選択群名:SEL001\n選択群種別:コマンド選択\n選択属性:選択のみ"));
    g.selGroups[0].comment = "選択";
    g.selGroups[0].control = 0x80;
    g.selGroups[0].kind = 1;
    g.items[0].select = SelectAttr{true, false, "PF05", "KEY"};
    // The text is cut at its blank: only the part before it appears as the attention name.
    g.attentions = {{0xF5, 0, "PF05", "取消 処理"}};
    EXPECT_EQ(Text(g),
              J("英数字項目\nシフト状態:標準\n選択群名:選択            \n選択群種別:チェックボックス\n"
                "選択属性:入力終了選択\nデータ:無\nアテンション名:取消\n項目リテラル:PF05\n"
                "ヘルプキーワード:'KEY'"));
    // Without a selection on the screen no selection attribute is written.
    g.headerBytes[52] = 0x00;
    // The group lines stay because they come from the group table; the item still has its
    // selection data, but none of it is written.
    EXPECT_EQ(Text(g),
              J("英数字項目\nシフト状態:標準\n選択群名:選択            \n選択群種別:チェックボックス"));
}

}  // namespace
