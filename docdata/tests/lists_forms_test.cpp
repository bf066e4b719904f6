// The screen, print-form and GUI-COBOL form lists.
#include <gtest/gtest.h>

#include "docdata/lists/CQVXListDocDisp.h"
#include "docdata/lists/CQVXListDocForms.h"
#include "docdata/lists/CQVXListDocHvnForm.h"
#include "request/CQVXOOpOutDocInfForm.h"
#include "support_docdata.h"
#include "writers/testing/CQVXOutputRecordProc.h"

using namespace doctest;

namespace {

// Three screens, none sorted by file name: a full row with a line break in its alias, one with a
// known type but a size of 0xFFFF, and one whose type has no text and whose size is never set.
CQVXListDocDisp ScreenFixture() {
    CQVXListDocDisp list;
    list.SetDocumentNum(320010);
    list.AddData();
    list.SetBaseName("KEY1");
    list.SetFileName("/defs/scr/MENU01.smd");
    list.SetDefName(J("メニュー"));
    list.SetDefType(0);
    list.SetSize(24, 80);
    list.SetAlias(J("説明\r\n二行"));
    list.AddData();
    list.SetBaseName("KEY2");
    list.SetFileName("/defs/scr/ENTRY.SMD");
    list.SetDefName(J("入力"));
    list.SetDefType(64);
    // Written as 0/0, the same as a size that was not set.
    list.SetSize(0xFFFF, 0xFFFF);
    list.AddData();
    list.SetBaseName("KEY3");
    list.SetFileName("/defs/scr/ZZ.smd");
    list.SetDefType(7);
    return list;
}

}  // namespace

TEST(ListDocDisp, RowsAndColumns) {
    CQVXListDocDisp list = ScreenFixture();
    std::string head = Dword(1) + Dword(1) + Dword(3) + Str("KEY1") + Str("/defs/scr/MENU01.smd") +
                       Str(J("メニュー")) + std::string(1, '\0') + Word(24) + Word(80) +
                       Str(J("説明\r\n二行"));
    // The base part takes the first 13 bytes, so the comparison starts at the first version word.
    // Rows and columns are stored as two bytes each, after the one-byte screen type.
    EXPECT_EQ(Store(list).substr(13, head.size()), head);
    auto back = RoundTrip(list);
    TestRequest request;
    request.SetDocument(320010, {"NUMBER", "DESCRIPTOR-NAME"});
    request.SetListOptions(0, 0);
    // Rows are sorted by the file name in the first column, not by the key, which does not appear
    // in the table. The alias goes under the file name in the same cell, with its CR LF cut to LF.
    EXPECT_EQ(
        Output(*back, request),
        "WriteFmtTable(320010)\n"
        "  keywords: NUMBER DESCRIPTOR-NAME\n"
        "  [0] DESCRIPTOR-NAME=\"ENTRY.SMD\" NOTE=\"\" NUMBER=\"2\" SCREEN-NAME=\"入力\" SCREEN-SIZE=\"0/0\""
        " SCREEN-TYPE=\"伝票形式\"\n"
        "  [1] DESCRIPTOR-NAME=\"MENU01.smd\\n説明\\n二行\" NOTE=\"\" NUMBER=\"1\" SCREEN-NAME=\"メニュー\""
        " SCREEN-SIZE=\"24/80\" SCREEN-TYPE=\"自由形式\"\n"
        "  [2] DESCRIPTOR-NAME=\"ZZ.smd\" NOTE=\"\" NUMBER=\"3\" SCREEN-NAME=\"\" SCREEN-SIZE=\"0/0\""
        " SCREEN-TYPE=\"\"\n");
    // By name: the file name without folder and extension.
    request.SetListOptions(1, 1);
    std::string out = Output(*back, request);
    EXPECT_NE(out.find("DESCRIPTOR-NAME=\"MENU01\\n説明\\n二行\""), std::string::npos) << out;
    // The search uses the key as stored, with its case, although the key is not written out.
    EXPECT_EQ(back->IsFind("KEY2"), 1);
    EXPECT_EQ(back->IsFind("key2"), 0);
    EXPECT_EQ(back->IsFind(""), 0);
    EXPECT_EQ(LoadFailure<CQVXListDocDisp>(BasePart() + Dword(1) + Dword(4020) + Dword(0)),
              platform::ArchiveException::badSchema);
}

// The form kind selects the code tables. Paper code 2 is レター for a print form but Letter for a
// form design, and format code 32 of the one has the same text as code 0 of the other. Codes
// without a text, such as 99 and 200, leave the cell empty.
TEST(ListDocForms, FormatAndPaperByFormKind) {
    CQVXListDocForms list;
    list.SetDocumentNum(420010);
    list.AddData(CQVXListDocForms::kindPrintForm);
    list.SetBaseName("R1");
    list.SetFileName("/defs/prt/RPT1.pmd");
    list.SetDefName(J("請求書"));
    list.SetDefType(32);
    list.SetPaperSize(2);
    list.AddOverlay("OV1");
    list.AddOverlay("OV2");
    list.AddData(CQVXListDocForms::kindFormDesign);
    list.SetBaseName("F1");
    list.SetFileName("/defs/fd/FD1.fdf");
    list.SetDefType(0);
    list.SetPaperSize(2);
    list.AddData(CQVXListDocForms::kindFormDesign);
    list.SetFileName("/defs/fd/FD2.fdf");
    list.SetDefType(99);
    list.SetPaperSize(200);
    // Byte 25 is where the first row begins: 13 bytes of base part, two version words and the row
    // count. The form kind is stored ahead of the name, and R1 takes a length byte and two
    // characters.
    EXPECT_EQ(Store(list).substr(25, 4 + 3), Dword(2) + Str("R1"));
    auto back = RoundTrip(list);
    EXPECT_EQ(back->GetRows()[1].FormKind, 1);
    TestRequest request;
    request.SetDocument(420010, {"FORMS-NAME"});
    EXPECT_EQ(
        Output(*back, request),
        "WriteFmtTable(420010)\n"
        "  keywords: FORMS-NAME\n"
        "  [0] DESCRIPTOR-NAME=\"FD1.fdf\" FORMS-FORM-SIZE=\"Letter\" FORMS-NAME=\"\" FORMS-ORVERLAY-ID=\"\""
        " FORMS-TYPE=\"自由パーティション形式\" NOTE=\"\" NUMBER=\"2\"\n"
        "  [1] DESCRIPTOR-NAME=\"FD2.fdf\" FORMS-FORM-SIZE=\"\" FORMS-NAME=\"\" FORMS-ORVERLAY-ID=\"\""
        " FORMS-TYPE=\"\" NOTE=\"\" NUMBER=\"3\"\n"
        "  [2] DESCRIPTOR-NAME=\"RPT1.pmd\" FORMS-FORM-SIZE=\"レター\" FORMS-NAME=\"請求書\""
        " FORMS-ORVERLAY-ID=\"OV1, \\nOV2\" FORMS-TYPE=\"自由パーティション形式\" NOTE=\"\" NUMBER=\"1\"\n");
}

// Tries format and paper codes under both kinds, 2 for print forms and 1 for form designs. Most
// formats have a text in just one of them: 64 is 伝票形式 for a print form and empty for a design,
// while 1 is empty for a print form and ページ形式 for a design.
TEST(ListDocForms, CodeTables) {
    struct Case {
        int kind;
        uint8_t type, paper;
        const char *format, *size;
    } cases[] = {
        {2, 0, 0, "自由形式", "指定なし"},
        {1, 0, 0, "自由パーティション形式", ""},
        {2, 1, 1, "", "自由"},
        {1, 1, 1, "ページ形式", ""},
        {2, 3, 3, "", ""},
        {1, 3, 3, "段組み伝票形式", "Legal"},
        {2, 4, 4, "", ""},
        {1, 4, 4, "タックシール形式", "任意"},
        {2, 5, 163, "", "A3"},
        {1, 5, 164, "集計表形式", "A4"},
        {2, 64, 165, "伝票形式", "A5"},
        {1, 64, 166, "", "A6"},
        {2, 160, 180, "集計表パーティション形式", "B4"},
        {1, 160, 181, "", "B5"},
        {2, 32, 167, "自由パーティション形式", ""},
        {1, 32, 2, "", "Letter"},
    };
    TestRequest request;
    for (const Case& c : cases) {
        CQVXListDocForms list;
        list.AddData(c.kind);
        list.SetDefType(c.type);
        list.SetPaperSize(c.paper);
        std::string out = Output(list, request);
        // With the closing quote in the search, an empty expected text demands an empty cell, and
        // 自由 does not match 自由形式.
        EXPECT_NE(out.find("FORMS-FORM-SIZE=\"" + std::string(c.size) + "\""), std::string::npos) << out;
        EXPECT_NE(out.find("FORMS-TYPE=\"" + std::string(c.format) + "\""), std::string::npos) << out;
    }
}

// Stand-ins for the GUI-COBOL project reader's objects, walked through the
// functions the form list looks for beside them.
namespace fakegui {

// Declared ahead because entries point to lists and lists hold entries.
struct List;
struct Entry {
    int pb = 0;
    int events = 0;
    // Null for an entry without children. The lists and entries are not owned, so they must
    // outlive the walk.
    const List* children = nullptr;
};
struct List {
    std::vector<const Entry*> entries;
};
const std::vector<const Entry*>& QVXHvnEntries(const List& list) {
    return list.entries;
}
int QVXHvnPBFlg(const Entry* e) {
    return e->pb;
}
int QVXHvnEventCount(const Entry* e) {
    return e->events;
}
const List* QVXHvnChildren(const Entry* e) {
    return e->children;
}

struct Project {
    std::string GetHLVName() const { return "/proj/APP.hlv"; }
    std::string GetTitle() const { return J("題"); }
    std::string GetSubject() const { return "S"; }
    std::string GetAuthor() const { return "A"; }
    std::string GetCompanyName() const { return "C"; }
};
struct Module {
    int type = 0;
    std::string GetModName() const { return "MOD1"; }
    int GetType() const { return type; }
    int GetMajorVersion() const { return 2; }
    int GetMinorVersion() const { return 10; }
};
struct Form {
    std::string name = "FORM1";
    const List* lists[7] = {};
    int events = 0;
    std::string GetFormName() const { return name; }
    std::string GetCaption() const { return J("画面"); }
    int GetStartForm() const { return 1; }
    // Kinds without a list, and those outside 0 to 6, give null, so the caller has to cope with a
    // missing list.
    const List* GetHvnListCommon(int kind) const { return kind >= 0 && kind < 7 ? lists[kind] : nullptr; }
};
int QVXHvnEventCount(const Form* f) {
    return f->events;
}

}  // namespace fakegui

// Builds a form whose totals differ by source, so that a skipped list or nesting level shows up in
// the counts. Lists 0 and 1 hold scripts, 2 the controls and 3 the menus.
TEST(ListDocHvnForm, CountsFromTheProjectReader) {
    using namespace fakegui;
    Entry s1{1}, s2, s3, p1{1}, p2;
    List scripts0{{&s1, &s2, &s3}}, scripts1{{&p1, &p2}};
    Entry a11{0, 0}, a1{0, 1}, a2{0, 0}, b{0, 1};
    // Puts a11 two levels below a, so counting only direct children would miss it.
    List aChildren{{&a11}};
    a1.children = &aChildren;
    List aList{{&a1, &a2}};
    Entry a{0, 2, &aList};
    List controls{{&a, &b}};
    Entry m1{0, 2}, mroot{0, 1};
    List menuChildren{{&m1}};
    mroot.children = &menuChildren;
    List menus{{&mroot}};
    Form form;
    form.events = 3;
    form.lists[0] = &scripts0;
    form.lists[1] = &scripts1;
    form.lists[2] = &controls;
    form.lists[3] = &menus;
    Project project;
    Module module;

    CQVXListDocHvnForm list;
    list.SetDocumentNum(1020010);
    EXPECT_EQ(list.SetHvnForm(&project, &module, &form), 1);
    // The template arguments are spelled out because a bare nullptr gives no form type to deduce.
    // A missing form returns 0 and adds no row, so the next form lands at index 1.
    EXPECT_EQ((list.SetHvnForm<Project, Module, Form>(&project, &module, nullptr)), 0);
    Form bare;
    bare.name = "AFORM";
    // Changed after the first form was taken. The rows copy the module type at the time of the
    // call, so FORM1 stays EXE and AFORM becomes DLL.
    module.type = 1;
    EXPECT_EQ(list.SetHvnForm(&project, &module, &bare), 1);
    const tagListHvnFormData& row = list.GetRows().at(0);
    // Three scripts of list 0 plus two of list 1; s1 and p1 carry the flag counted on the next
    // line.
    EXPECT_EQ(row.ProcedureCount, 5);
    EXPECT_EQ(row.PBProcedureCount, 2);
    // The controls a, b, a1, a2 and a11; menu entries do not count as controls.
    EXPECT_EQ(row.ControlCount, 5);
    // Three events of the form itself, four of the controls (a 2, b 1, a1 1) and three of the
    // menus (mroot 1, m1 2).
    EXPECT_EQ(row.EventCount, 3 + 4 + 3);
    // The bare form has no lists at all, which must give zero rather than fail.
    EXPECT_EQ(list.GetRows().at(1).EventCount, 0);

    auto back = RoundTrip(list);
    TestRequest request;
    CQVXOOpOutDocInfForm setting;
    setting.SetOutHvnOrZent(0);
    request.SetDocument(1020010, setting, {"HLV-FORM-ID"});
    request.SetListOptions(0, 0);
    // With this setting at 0 the flagged procedures are taken off the common procedures: 5 - 2 =
    // 3. AFORM sorts first but keeps number 2 from the order of adding.
    EXPECT_EQ(
        Output(*back, request),
        "WriteFmtTable(1020010)\n"
        "  keywords: HLV-FORM-ID\n"
        "  [0] HLV-AUTHOR=\"A\" HLV-COM-PROCEDURE-NO=\"0\" HLV-COMPANY-NAME=\"C\" HLV-CONTROL-NO=\"0\""
        " HLV-EVENT-PROCEDURE-NO=\"0\" HLV-FILE-DESCRIPTION=\"\" HLV-FILE-NAME=\"MOD1\" HLV-FILE-TYPE=\"DLL\""
        " HLV-FILE-VERSION=\"2/10\" HLV-FORM-CAPTION=\"画面\" HLV-FORM-ID=\"AFORM\" HLV-NAME=\"APP.hlv\""
        " HLV-START-FORM=\"○\" HLV-SUBJECT=\"S\" HLV-TITLE=\"題\" NOTE=\"\" NUMBER=\"2\"\n"
        "  [1] HLV-AUTHOR=\"A\" HLV-COM-PROCEDURE-NO=\"3\" HLV-COMPANY-NAME=\"C\" HLV-CONTROL-NO=\"5\""
        " HLV-EVENT-PROCEDURE-NO=\"10\" HLV-FILE-DESCRIPTION=\"\" HLV-FILE-NAME=\"MOD1\" "
        "HLV-FILE-TYPE=\"EXE\""
        " HLV-FILE-VERSION=\"2/10\" HLV-FORM-CAPTION=\"画面\" HLV-FORM-ID=\"FORM1\" HLV-NAME=\"APP.hlv\""
        " HLV-START-FORM=\"○\" HLV-SUBJECT=\"S\" HLV-TITLE=\"題\" NOTE=\"\" NUMBER=\"1\"\n");
    // With 1 the flagged procedures are counted too, giving all 5.
    setting.SetOutHvnOrZent(1);
    request.SetDocument(1020010, setting, {});
    EXPECT_NE(Output(*back, request).find("HLV-COM-PROCEDURE-NO=\"5\""), std::string::npos);
}

// This list needs 4020 in its second version word. Any other value tried here gives an empty list,
// where the screen list raises badSchema.
TEST(ListDocHvnForm, AnotherVersionReadsNoRow) {
    std::string row =
        Str("F") + Str("") + std::string(20, '\0') + Str("") + std::string(12, '\0') + std::string(6, '\0');
    CQVXListDocHvnForm list;
    Load(list, BasePart(1020010) + Dword(1) + Dword(4020) + Dword(1) + row);
    ASSERT_EQ(list.GetRows().size(), 1u);
    EXPECT_EQ(list.GetRows()[0].FormName, "F");
    // Storing writes 4020 again, so the bytes come back unchanged.
    EXPECT_EQ(Store(list), BasePart(1020010) + Dword(1) + Dword(4020) + Dword(1) + row);
    TestRequest request;
    EXPECT_EQ(list.IsOutput(&request.View()), 1);

    CQVXListDocHvnForm old;
    Load(old, BasePart(1020010) + Dword(1) + Dword(1) + Dword(1) + row);
    // The row count of 1 has no effect under version 1. The base part comes before the version
    // words, so the document number is still read.
    EXPECT_EQ(old.IsEmpty(), 1);
    EXPECT_EQ(old.IsOutput(&request.View()), 0);
    EXPECT_EQ(old.GetDocumentNum(), 1020010u);
}
