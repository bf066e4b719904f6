// Print-form getters over composed print forms: the record table's limits,
// items defined several times, the attribute text's invalid codes and zero
// pitches, slips, partitions, overlay records, paper and print settings.
#include "docdata/tests/formctrl_support.h"

namespace {

using formctrltest::J;
using formctrltest::RealReader;
using namespace formcompose;

class PrintForms : public RealReader {
protected:
    int LoadPrint(const Screen& s) { return Load(s, "", ".pmd"); }
    int Items(const Screen& s, CQVXFormsItemInfoArray* items) {
        EXPECT_EQ(LoadPrint(s), 1);
        return m_ctrl.GetFormsItemInfo(items);
    }
    // A print form with one alphanumeric item and its record-table entry.
    static Screen Minimal(uint8_t layoutForm = 0x00) {
        Screen s;
        s.form = true;
        s.title = "帳票";
        s.headerBytes = {{28, 0x8A}, {36, layoutForm}, {60, 0x04}};
        Item it;
        it.name = "ITEM01";
        it.comment = "項目";
        it.length = 4;
        it.block = Attribute(20, 0x20, 2);
        s.items.push_back(it);
        AddRecords(s);
        return s;
    }
};

TEST_F(PrintForms, RecordTableLimits) {
    struct Case {
        uint8_t level;
        uint16_t repeat;
        uint8_t flags;
        int result;
    };
    for (const Case& c : std::vector<Case>{{0, 0, 0, 0},
                                           {49, 0, 0, 0},
                                           {1, 1000, 0, 0},
                                           {48, 999, 0, 1},
                                           {1, 1000, 0x40, 0},
                                           {0, 0, 0x40, 0},
                                           {49, 999, 0x40, 0}}) {
        SCOPED_TRACE(::testing::Message() << int(c.level) << " " << c.repeat << " " << int(c.flags));
        Screen s = Minimal();
        s.records[0].level = c.level;
        s.records[0].repeat = c.repeat;
        s.records[0].flags = c.flags;
        CQVXFormsItemInfoArray items;
        EXPECT_EQ(Items(s, &items), c.result);
    }
    // Neither record entries nor literals nor images: -1.
    Screen bare = Minimal();
    bare.records.clear();
    CQVXFormsItemInfoArray none;
    EXPECT_EQ(Items(bare, &none), -1);
}

// On a partition form an item defined several times (attribute byte 3 bit
// 2) gives one record per definition, the later ones without name, and one
// record left at its initial values.
TEST_F(PrintForms, ItemsDefinedSeveralTimes) {
    for (uint8_t form : {uint8_t(0x20), uint8_t(0xA0), uint8_t(0x00)}) {
        SCOPED_TRACE(int(form));
        Screen s = Minimal(form);
        s.items[0].block->Byte(3, 0x04);
        Item again = s.items[0];
        again.line = 9;
        s.items.push_back(again);
        CQVXFormsItemInfoArray items;
        ASSERT_EQ(Items(s, &items), 1);
        if (form == 0x00) {
            ASSERT_EQ(items.GetSize(), 1);
            continue;
        }
        ASSERT_EQ(items.GetSize(), 3);
        EXPECT_EQ(items.GetAt(0)->itemName, "ITEM01");
        EXPECT_EQ(items.GetAt(0)->itemComment.substr(0, 4), J("項目"));
        EXPECT_EQ(items.GetAt(0)->line, 1);
        EXPECT_EQ(items.GetAt(1)->itemName, "");
        EXPECT_EQ(items.GetAt(1)->level, 0xFF);
        EXPECT_EQ(items.GetAt(1)->line, 10);
        EXPECT_EQ(items.GetAt(1)->attrText, J("英数字項目\n項目色:標準\n拡大指定:標準"));
        EXPECT_EQ(*items.GetAt(2), tagQVXFORMSITEMINFO{});
    }
}

TEST_F(PrintForms, AttributeTextsAndTheirInvalidCodes) {
    // A numeric with an edit pattern and zero suppression: the kind, the
    // pattern, and the numeric notes directly behind it.
    Screen s = Minimal();
    s.items[0].block = Attribute(20, 0x20, 1);
    s.items[0].block->Word(8, 0x0100);
    s.items[0].length = 5;
    s.records[0].type = 1;
    CQVXFormsItemInfoArray items;
    ASSERT_EQ(Items(s, &items), 1);
    EXPECT_EQ(items.GetAt(0)->attrText, J("数字項目\n編集文字(") + CQVXFormCtrl::GetBitPattern(0x0100, 0) +
                                            J(")\n全ゼロサプレスあり") + J("\n項目色:標準\n拡大指定:標準"));

    // A plain record-table field repeated across has only that line.
    Screen plain = Minimal();
    plain.records[0].flags = 0;
    plain.records[0].repeat = 3;
    plain.records[0].direction = 1;
    CQVXFormsItemInfoArray repeated;
    ASSERT_EQ(Items(plain, &repeated), 1);
    EXPECT_EQ(repeated.GetAt(0)->attrText, J("繰返し方向:横"));
    plain.records[0].direction = 2;
    CQVXFormsItemInfoArray badDirection;
    EXPECT_EQ(Items(plain, &badDirection), 0);

    // A colour code outside the list fails the whole list; so does a type
    // that no class has.
    Screen color = Minimal();
    color.items[0].block->Byte(6, 5);
    CQVXFormsItemInfoArray badColor;
    EXPECT_EQ(Items(color, &badColor), 0);
    Screen type = Minimal();
    type.items[0].block = Attribute(20, 0x20, 5);
    CQVXFormsItemInfoArray badType;
    EXPECT_EQ(Items(type, &badType), 0);
}

// A fixed width from a pitch of 0 cannot be worked out: the definition is
// invalid (the list fails) instead of dividing by zero.
TEST_F(PrintForms, FixedWidthFromAZeroPitchIsInvalid) {
    struct Case {
        uint8_t type;
        uint32_t length;
        uint16_t f, w;
        uint16_t pitch20, pitch32;
        int result;
        const char* line;
    };
    for (const Case& c : std::vector<Case>{{2, 24, 0x1008, 0, 12, 0, 1, "固定幅指定: 200ドット"},
                                           {2, 24, 0x1008, 0, 0, 0, 0, nullptr},
                                           {3, 24, 0x1008, 0, 0, 0, 0, nullptr},
                                           {3, 24, 0x2008, 0, 0, 0, 1, "固定幅指定: 240ドット"},
                                           {4, 36, 0x0008, 0x1000, 10, 0, 0, nullptr},
                                           {4, 36, 0x0008, 0x1000, 0, 15, 1, "固定幅指定: 160ドット"}}) {
        SCOPED_TRACE(::testing::Message()
                     << int(c.type) << " " << c.f << " " << c.pitch20 << " " << c.pitch32);
        Screen s = Minimal();
        Block b = Attribute(c.length, 0x20, c.type);
        b.Word(12, c.f).Word(20, c.pitch20).Word(22, 100);
        if (c.length == 36) b.Word(24, c.w).Word(32, c.pitch32).Word(34, 100);
        s.items[0].block = b;
        s.items[0].width = 10;
        CQVXFormsItemInfoArray items;
        ASSERT_EQ(Items(s, &items), c.result);
        if (c.line) {
            EXPECT_NE(items.GetAt(0)->attrText.find(J(c.line)), std::string::npos)
                << items.GetAt(0)->attrText;
        }
    }
}

TEST_F(PrintForms, SlipAndPartitionLayouts) {
    Screen slip = Minimal(0x40);
    slip.headerBytes.insert({{37, 4}, {38, 2}, {39, 0}, {40, 66}, {41, 4}, {42, 1}, {43, 7}});
    slip.lines = 66;
    ASSERT_EQ(LoadPrint(slip), 1);
    tagQVXFORMSLAYDENPYOINFO d;
    ASSERT_EQ(m_ctrl.GetFormsLayDenpyoInfo(&d), 1);
    EXPECT_EQ(d.slipTop, 0);
    EXPECT_EQ(d.slipCount, 1);
    EXPECT_EQ(d.slipLines, 16);
    EXPECT_EQ(d.slipGap, 0);  // the slip fills the form
    // A step of 0 is refused before it is divided by.
    slip.headerBytes[41] = 0;
    ASSERT_EQ(LoadPrint(slip), 1);
    EXPECT_EQ(m_ctrl.GetFormsLayDenpyoInfo(&d), 0);
    ASSERT_EQ(LoadPrint(Minimal(0x00)), 1);
    EXPECT_EQ(m_ctrl.GetFormsLayDenpyoInfo(&d), -1);

    // Summary-table partition forms name their groups by kind; a free
    // partition form takes any name with kind 0.
    Screen summary = Minimal(0xA0);
    summary.groups = {{"PH0001", "", {"ITEM01"}, false, {}}, {"RH0001", "", {"ITEM01"}, false, {}}};
    ASSERT_EQ(LoadPrint(summary), 1);
    CQVXFormsLayItemGroupInfoArray groups;
    EXPECT_EQ(m_ctrl.GetFormsLayItemGroupInfo(&groups), 0);
    summary.headerBytes[36] = 0x20;
    ASSERT_EQ(LoadPrint(summary), 1);
    CQVXFormsLayItemGroupInfoArray free;
    ASSERT_EQ(m_ctrl.GetFormsLayItemGroupInfo(&free), 1);
    ASSERT_EQ(free.GetSize(), 2);
    EXPECT_EQ(free.GetAt(1)->groupKind, 0);
    // A group without a name is invalid.
    summary.groups[1].name = "      ";
    ASSERT_EQ(LoadPrint(summary), 1);
    CQVXFormsLayItemGroupInfoArray blank;
    EXPECT_EQ(m_ctrl.GetFormsLayItemGroupInfo(&blank), 0);
}

TEST_F(PrintForms, OverlayNames) {
    struct Case {
        uint8_t length;
        std::vector<std::string> names;
        int result;
    };
    std::string ten;
    std::vector<std::string> tenNames;
    for (int k = 0; k < 11; ++k) {
        std::string n = "OVL0000" + std::to_string(k % 10);
        ten += n;
        if (k < 10) tenNames.push_back(n);
    }
    for (const Case& c : std::vector<Case>{{90, tenNames, 1},
                                           {12, {"OVL00000"}, 1},
                                           {9, {}, 0},   // the name runs past the record
                                           {10, {}, 0},  // ... by two bytes
                                           {4, {}, 1}}) {
        SCOPED_TRACE(int(c.length));
        Screen s = Minimal();
        Block overlay(92);
        overlay.Byte(0, c.length).Text(4, ten.substr(0, 88));
        s.overlay = overlay;
        ASSERT_EQ(LoadPrint(s), 1);
        std::vector<std::string> names;
        EXPECT_EQ(m_ctrl.GetFormsLayOverlayNames(names), c.result);
        if (c.result == 1) {
            EXPECT_EQ(names, c.names);
        }
    }
    // A short name ends at its zero byte, also inside a short record.
    Screen s = Minimal();
    Block overlay(12);
    overlay.Byte(0, 9).Text(4, "OV1");
    s.overlay = overlay;
    ASSERT_EQ(LoadPrint(s), 1);
    std::vector<std::string> names;
    EXPECT_EQ(m_ctrl.GetFormsLayOverlayNames(names), 1);
    EXPECT_EQ(names, std::vector<std::string>{"OV1"});
    ASSERT_EQ(LoadPrint(Minimal()), 1);
    EXPECT_EQ(m_ctrl.GetFormsLayOverlayNames(names), -1);
}

TEST_F(PrintForms, PaperAndPrintSettings) {
    struct Case {
        uint8_t b56, b59, b60;
        int result;
        uint8_t size, reduction;
    };
    for (const Case& c : std::vector<Case>{{0x00, 0x0C, 0x15, 1, 181, 8},  // B5, B4 to B5
                                           {0x00, 0x0C, 0x04, 1, 164, 0},  // A4 with a code for B sizes
                                           {0x00, 0x04, 0x05, 1, 165, 3},
                                           {0x00, 0x08, 0x04, 1, 164, 5},
                                           {0x04, 0x00, 0x00, 1, 1, 1},
                                           {0x08, 0x04, 0x00, 1, 0, 0},
                                           {0x0C, 0x00, 0x04, 0, 0xFF, 0xFF},
                                           {0x00, 0x00, 0x09, 0, 0xFF, 0xFF},
                                           {0x00, 0x00, 0x16, 0, 0xFF, 0xFF}}) {
        SCOPED_TRACE(::testing::Message() << int(c.b56) << " " << int(c.b59) << " " << int(c.b60));
        Screen s = Minimal();
        s.headerBytes[56] = c.b56;
        s.headerBytes[59] = c.b59;
        s.headerBytes[60] = c.b60;
        ASSERT_EQ(LoadPrint(s), 1);
        tagQVXFORMSLAYPAPERINFO paper;
        EXPECT_EQ(m_ctrl.GetFormsLayPaperInfo(&paper), c.result);
        EXPECT_EQ(paper.paperSize, c.size);
        if (c.result) {
            EXPECT_EQ(paper.reduction, c.reduction);
        }
    }
    // Line spacing other than 1/6 and 1/8 inch stays unset; the getter
    // still succeeds.
    Screen s = Minimal();
    s.headerBytes[63] = 3;
    ASSERT_EQ(LoadPrint(s), 1);
    tagQVXFORMSLAYPAPERINFO paper;
    EXPECT_EQ(m_ctrl.GetFormsLayPaperInfo(&paper), 1);
    EXPECT_EQ(paper.lineSpacing, 0xFF);
    // Orientation and feed codes outside their lists fail the print record.
    for (auto [b60, b61, result] : std::vector<std::tuple<uint8_t, uint8_t, int>>{
             {0xE4, 255, 1}, {0x84, 0, 0}, {0xA4, 0, 0}, {0xC4, 0, 0}, {0x04, 2, 0}}) {
        SCOPED_TRACE(::testing::Message() << int(b60) << " " << int(b61));
        s.headerBytes[60] = b60;
        s.headerBytes[61] = b61;
        ASSERT_EQ(LoadPrint(s), 1);
        tagQVXFORMSLAYPRINTINFO print;
        EXPECT_EQ(m_ctrl.GetFormsLayPrintInfo(&print), result);
    }
}

// Print forms list every group of the table but the flagged ones; a name
// beginning with "%" hides a group on screens only.
TEST_F(PrintForms, ItemGroups) {
    Screen s = Minimal(0x20);
    s.groups = {{"GRP001", "見出し", {"ITEM01"}, false, {}},
                {"%GRP02", "", {"ITEM01"}, false, {}},
                {"GRP003", "", {"ITEM01"}, true, {}}};
    ASSERT_EQ(LoadPrint(s), 1);
    CQVXItemGroupInfoArray groups;
    ASSERT_EQ(m_ctrl.GetFormsItemGroupInfo(&groups), 1);
    ASSERT_EQ(groups.GetSize(), 2);
    EXPECT_EQ(groups.GetAt(1)->groupName, "%GRP02");
    EXPECT_EQ(groups.GetAt(0)->members, std::vector<std::string>{"ITEM01"});
    ASSERT_EQ(LoadPrint(Minimal()), 1);
    EXPECT_EQ(m_ctrl.GetFormsItemGroupInfo(&groups), -1);
}

TEST_F(PrintForms, DefinitionRecordChecks) {
    Screen s = Minimal();
    ASSERT_EQ(LoadPrint(s), 1);
    tagQVXFORMSLAYDEFINEINFO d;
    ASSERT_EQ(m_ctrl.GetFormsLayDefineInfo(&d), 1);
    EXPECT_EQ(d.attrShare, 10);
    for (auto [off, value] : std::vector<std::pair<uint32_t, uint8_t>>{{36, 0x60}, {36, 0x80}, {158, 0x40}}) {
        SCOPED_TRACE(off);
        Screen bad = Minimal();
        bad.headerBytes[off] = value;
        if (off == 158) bad.nameRule = value;
        ASSERT_EQ(LoadPrint(bad), 1);
        EXPECT_EQ(m_ctrl.GetFormsLayDefineInfo(&d), 0);
    }
}

}  // namespace
