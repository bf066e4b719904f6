// Composed screens of every kind, both name rules and both index forms, read
// through the definition reader: the dump of every getter matches its golden
// file (QV_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "docdata/formctrl/CQVXFormCtrl.h"
#include "docdata/tests/support_formcompose.h"
#include "foundation/common/QVXRegFunc.h"
#include "platform/testing/qvtest.h"
#include "tools/formctl-dump/CQVXFormCtlDumper.h"

namespace {

using namespace formcompose;

// A screen that uses every section its kind allows.
Screen Full(uint8_t kind, uint8_t nameRule, bool extended) {
    Screen s;
    s.kind = kind;
    s.nameRule = nameRule;
    s.extended = extended;
    s.key = "SCRN01";
    s.title = nameRule == 0xC0 ? "受注登録画面（長い名前の定義体）" : "受注登録画面";
    s.lines = 24;
    s.columns = 80;
    s.headerBytes = {{26, 0x80 | 15}, {28, 8}, {30, 'A'}, {31, 'B'}, {48, 0xC0}, {49, 0x13},
                     {50, 0xD8}, {51, 0x24}, {52, 0xE0}, {53, 0x87}};
    bool big = kind >= 8;

    Item code;
    code.name = "CODE01";
    code.comment = "得意先コード";
    code.line = 2;
    code.column = 10;
    code.cls = 0x10;
    code.type = 1;
    code.length = 5;
    code.edit = 0xC000;
    code.editChar = ',';
    code.display = 0x0870;
    code.check = 0x04C1;
    code.byte12 = '0';
    code.color = 0x80 | 8;
    code.color2 = 16;
    code.size16 = 0x30;
    code.byte21 = 2;
    if (big) {
        Checks c;
        c.minDigits = 3;
        c.validValues = {"00100", "00200"};
        c.lower = "00010";
        c.upper = "99990";
        c.initial = "00100";
        c.keyword = "CODEHELP";
        code.checks = c;
    }
    s.items.push_back(code);

    Item name;
    name.name = "NAME01";
    name.comment = "得意先名";
    name.line = 3;
    name.column = 10;
    name.cls = 0x10;
    name.type = 3;
    name.length = 20;
    name.check = 0x1000;
    name.display = 0x0C00;
    if (big) {
        Checks c;
        c.initial = "山田商店";
        c.rectangle = {{2, 20}};
        name.checks = c;
    }
    s.items.push_back(name);

    Item memo;
    memo.name = "MEMO01";
    memo.comment = "備考";
    memo.line = 4;
    memo.column = 10;
    memo.cls = 0x20;
    memo.type = 4;
    memo.length = 30;
    memo.flags3 = 0x01;
    memo.byte12 = 0x10;
    memo.size16 = 2;
    memo.size17 = 2;
    memo.color = 0x80 | 35;
    if (big) {
        Checks c;
        c.initial = "ﾒﾓ";
        memo.checks = c;
    }
    s.items.push_back(memo);

    Item amount;
    amount.name = "AMNT01";
    amount.comment = "金額";
    amount.line = 5;
    amount.column = 10;
    amount.cls = 0x20;
    amount.type = 1;
    amount.length = 9;
    amount.decimals = 2;
    amount.edit = 0x9200 | 0x1000;
    s.items.push_back(amount);

    Item title;
    title.name = "LIT001";
    title.line = 0;
    title.column = 30;
    title.cls = 0x40;
    title.type = 2;
    title.literal = "ORDER ENTRY";
    s.items.push_back(title);

    Item date;
    date.name = "LIT002";
    date.line = 0;
    date.column = 70;
    date.cls = 0x40;
    date.type = 11;
    date.literal = "YY/MM/DD";
    s.items.push_back(date);

    Item key;
    key.name = "KEYM01";
    key.comment = "キー";
    key.line = 22;
    key.column = 0;
    key.cls = 0x30;
    key.type = 2;
    key.length = 4;
    s.items.push_back(key);

    if (big) {
        Item opt1;
        opt1.name = "OPT001";
        opt1.comment = "区分１";
        opt1.line = 6;
        opt1.column = 10;
        opt1.cls = 0x10;
        opt1.type = 2;
        opt1.length = 1;
        opt1.display = 0x0001;
        opt1.select = SelectAttr{true, true, "PF01", "OPTHELP"};
        s.items.push_back(opt1);
        Item opt2 = opt1;
        opt2.name = "OPT002";
        opt2.comment = "区分２";
        opt2.column = 20;
        opt2.select = SelectAttr{};
        s.items.push_back(opt2);
        SelGroup g;
        g.name = "SELG01";
        g.comment = "区分選択";
        g.control = 0x80;
        g.kind = 0;
        g.members = {"OPT001", "OPT002"};
        s.selGroups.push_back(g);
    }

    Media pic;
    pic.name = "PIC001";
    pic.comment = "商品画像";
    pic.line = 8;
    pic.column = 40;
    pic.rows = 6;
    pic.width = 20;
    pic.format = 128;
    pic.flags = 0x01 | 0x40;
    pic.textLength = 12;
    pic.color = 0x80 | 2;
    if (big) pic.initial = "noimage.bmp";
    s.media.push_back(pic);
    Media graph;
    graph.name = "GRF001";
    graph.line = 15;
    graph.column = 40;
    graph.rows = 4;
    graph.width = 30;
    graph.format = 16;
    graph.flags = 0x02 | 0x10;
    s.media.push_back(graph);

    AddRecords(s);
    s.records[1].repeat = 3;
    s.records[1].direction = 1;
    Record cursor;
    cursor.name = "CSRL01";
    cursor.flags = 0;
    cursor.special = 7;
    cursor.length = 2;
    s.records.push_back(cursor);
    Record array;
    array.name = "ARRY01";
    array.type = 0x10;
    array.flags = 0x02;
    array.repeat = 5;
    s.records.push_back(array);

    s.plainNames = {"]HIDE1"};
    s.groups.push_back({"GRP001", "ヘッダ部", {"NAME01", "CODE01", "CODE01", "]HIDE1"}});
    s.groups.push_back({"%GRP02", "", {"MEMO01"}});
    s.groups.push_back({"GRP003", "明細部", {"AMNT01", "MEMO01"}});

    s.attentions = {{0xF1, 0x80, "PF01", "登録"}, {0x7D, 0, "ENTR", "実行"}, {0xFF, 0, "CLR ", ""},
                    {0x4E, 0, "PA01", "中断"}};
    Menu m1;
    m1.no = 1;
    m1.title = "ファイル";
    m1.items = {{1, 0, 0x80 | 0x08, "登録する", "PF01"}, {2, 0xFC, 0x81, "", "ENTR"}};
    s.menus.push_back(m1);
    Menu m2;
    m2.no = 2;
    m2.title = "編集";
    m2.items = {{1, 0xFA, 0x80, "", "CLR "}};
    s.menus.push_back(m2);

    Order o;
    o.name = "ORD1";
    o.text = "受注処理";
    o.entries = {{'P', "JUCHU01"}, {'F', "SCRN02"}, {'C', "EXIT"}, {'X', "OTHER"}};
    o.notes1 = {{1, "次画面"}, {3, "その他"}};
    o.notes2 = {{2, "終了"}};
    s.order = o;

    if (kind >= 9) {
        s.separators = {{0x20, 0x40, 0, 0, 0, 3}, {0x80, 0x80, 0, 0, 10, 0}, {0x40, 0x80, 5, 1, 0, 0}};
        s.headerBytes[29] = 0x40;
    }
    if (kind >= 11) s.help = Help{0xE0, "ヘルプ０", "ヘルプ１", "ヘルプ２"};
    if (kind >= 12) s.mediaName = "MEDIA.DAT";
    if (kind == 5 || kind == 13) {
        s.headerBytes[36] = 0x41;
        s.headerBytes[39] = 2;
        s.headerBytes[40] = 12;
        s.headerBytes[41] = 4;
        s.headerBytes[44] = 3;
    }
    return s;
}

struct Case {
    std::string name;
    Screen screen;
    std::string utf32;
    int itemOption = 1;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (int kind = 1; kind <= 17; ++kind) {
        bool extended = kind % 2 == 0;
        uint8_t rule = kind % 3 == 0 ? 0xC0 : kind % 3 == 1 ? 0x00 : 0x80;
        cases.push_back({"kind" + std::to_string(kind), Full(uint8_t(kind), rule, extended), "", 1});
    }
    cases.push_back({"plain_rule_c0", Full(12, 0xC0, false), "", 1});
    cases.push_back({"extended_rule_00", Full(12, 0x00, true), "", 1});
    Case utf{"utf32", Full(10, 0x00, false), "smu pmu", 1};
    utf.screen.utf32 = true;
    utf.screen.items[1].length = 40;
    cases.push_back(utf);
    cases.push_back({"no_literals", Full(10, 0x80, true), "", 0});
    return cases;
}

class FormCtlDump : public ::testing::Test {
protected:
    // The reader is found through the product folder.
    void SetUp() override {
        ASSERT_TRUE(SetRegStrData(REGKEY_PRODUCT, "Product_Directory", (qvtest::BuildLibDir() + "/").c_str()));
    }
    qvtest::TempDir m_dir;
    qvtest::TempRegistry m_registry;
};

TEST_F(FormCtlDump, ComposedScreensMatchGoldenDumps) {
    bool update = std::getenv("QV_UPDATE_GOLDEN") != nullptr;
    CQVXFormCtrl ctrl;
    ASSERT_EQ(ctrl.CreateDll(), 1);
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::string ext = c.screen.utf32 ? ".smu" : ".smd";
        std::string path = m_dir.file(c.name + ext);
        Write(path, c.screen);
        if (const char* d = std::getenv("TMP_DESC")) qvtest::WriteFile(std::string(d) + "/" + c.name, Describe(c.screen));
        ctrl.SetItemOption(c.itemOption);
        int rc = ctrl.FormConvert(path, c.utf32);
        std::string dump = "convert " + std::to_string(rc) + "\n";
        if (rc == 1) dump += CQVXFormCtlDumper(ctrl).Dump(c.name + ext);
        ctrl.FreeFormConvert();
        std::string golden = std::string(FORMCTL_GOLDEN_DIR) + "/" + c.name + ".txt";
        if (update) {
            qvtest::WriteFile(golden, dump);
            continue;
        }
        ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
        EXPECT_EQ(dump, qvtest::ReadFile(golden));
    }
}

}  // namespace
