// The form document bases, the item definition documents and the item-group
// definition documents: fills, archive forms and tables.
#include <cfloat>

#include "docdata/formdocs/CQVXSpcDocItemDefDisp.h"
#include "docdata/formdocs/CQVXSpcDocItemDefForms.h"
#include "docdata/formdocs/CQVXSpcDocItemDefQuillets.h"
#include "docdata/formdocs/CQVXSpcDocItemGrpDefDisp.h"
#include "docdata/formdocs/CQVXSpcDocItemGrpDefForms.h"
#include "docdata/formdocs/CQVXSpcDocItemGrpDefQuillets.h"
#include "docdata/formdocs/CQVXSpcDocLayout.h"
#include "docdata/tests/formdocs_support.h"
#include "platform/except/exceptions.h"

namespace {

using namespace formdocstest;
using doctest::TestRequest;

// Checks the form document bases, the item definition documents and the item-group documents for
// screens, print forms and form designs. The tests fill input structures, hand them to a
// document's setters, often store and reload it with RoundTrip, and compare the transcript from
// Write with the expected tables. Others compare the stored bytes or change one version byte and
// expect the load to fail with badSchema. The helpers here build the inputs; fields they leave
// alone keep their unset values, which mostly end as empty cells.
tagQVXCOMMONINFO Common(const char* path, uint8_t version = 3) {
    tagQVXCOMMONINFO info;
    info.path = path;
    info.name = J("受注画面");
    info.kind = version;
    info.unit = 0xFF;
    return info;
}

TEST(FormDocBase, CommonInfoSetsTheDefinitionNames) {
    CQVXSpcDocItemDefDisp doc;
    // A null pointer is accepted and leaves the document as constructed, with an empty path and
    // the version at 0xFF, the unset value.
    doc.SetCommonInfo(nullptr);
    EXPECT_EQ(doc.DefPath, "");
    EXPECT_EQ(doc.DefVersion, 0xFF);
    tagQVXCOMMONINFO info = Common("/defs/scr/ORDER01.smd", 7);
    info.unit = 16;
    doc.SetCommonInfo(&info);
    EXPECT_EQ(doc.DefPath, "/defs/scr/ORDER01.smd");
    // Both names are cut from the path: the file name is what follows the last slash, and the copy
    // name drops the extension as well, giving ORDER01.smd and ORDER01.
    EXPECT_EQ(doc.DefFilename, "ORDER01.smd");
    EXPECT_EQ(doc.GetDefCopyName(), "ORDER01");
    EXPECT_EQ(doc.DefName, J("受注画面"));
    EXPECT_EQ(doc.DefVersion, 7);
    EXPECT_EQ(doc.DefUnit, 16);
    doc.SetAlias(J("受注").c_str());
    EXPECT_EQ(doc.GetAlias(), J("受注"));
}

// The title row by the request's options, alias and version.
TEST(FormDocBase, TitleRowFollowsTheOptions) {
    // The options choose the second cell: 1 and 1 give the copy name, 2 and 0 the file name, 0 and
    // 0 the full path. Version 0 is a real version and is shown, while 0xFF leaves the cell empty.
    // An alias goes on a second line of the name cell, and an empty one adds no separator.
    struct Case {
        uint8_t fileOp, copyOp, version;
        const char* alias;
        const char* expected;
    } cases[] = {
        {1, 1, 3, "", "WriteTable(83)\n  [0] \"受注画面\" \"ORDER01\" \"3\"\n"},
        {2, 0, 0, "", "WriteTable(83)\n  [0] \"受注画面\" \"ORDER01.smd\" \"0\"\n"},
        {0, 0, 0xFF, "", "WriteTable(83)\n  [0] \"受注画面\" \"/defs/ORDER01.smd\" \"\"\n"},
        {1, 1, 3, "受注", "WriteTable(83)\n  [0] \"受注画面\" \"ORDER01\\n受注\" \"3\"\n"},
    };
    for (const Case& c : cases) {
        TestRequest request;
        SetSpcNameOptions(request, c.fileOp, c.copyOp);
        CQVXSpcDocItemDefDisp doc;
        tagQVXCOMMONINFO info = Common("/defs/ORDER01.smd", c.version);
        doc.SetCommonInfo(&info);
        doc.SetAlias(J(c.alias).c_str());
        Written w = Write(doc, request);
        EXPECT_EQ(w.result, 1);
        EXPECT_EQ(w.transcript, c.expected) << int(c.fileOp) << int(c.copyOp);
    }
}

TEST(FormDocBase, FailedTitleStopsTheDocument) {
    TestRequest request;
    CQVXSpcDocItemDefDisp doc;
    CQVXDispItemInfoArray items;
    // One item is needed here: without it the item table would be missing even if the failed title
    // did not stop the output.
    items.Add(tagQVXDISPITEMINFO{});
    doc.SetDispItem(items);
    Written w = Write(doc, request, "WriteTable");
    EXPECT_EQ(w.result, 0);
    // The recorder notes the failing call with its result and its row, so the title still appears
    // in the transcript.
    EXPECT_EQ(w.transcript, "WriteTable(83) -> 0\n  [0] \"\" \"\" \"\"\n");
}

TEST(FormDocBase, LayoutBaseRoundTripsAndRefusesOtherVersions) {
    CQVXSpcDocLayout doc;
    tagQVXCOMMONINFO info = Common("/d/F.pmd");
    doc.SetCommonInfo(&info);
    doc.SetAlias("A");
    doc.SizeLines = 66;
    doc.DefSize = 1234;
    doc.BodyRepeat = 4;
    doc.SetstrMetaLayout("/w/FRM0001.emf");
    EXPECT_EQ(doc.IsSaved(), 1);
    std::string bytes = doctest::Store(doc);
    auto fresh = doctest::RoundTrip(doc);
    EXPECT_EQ(fresh->DefCopyName, "F");
    EXPECT_EQ(fresh->SizeLines, 66);
    EXPECT_EQ(fresh->DefSize, 1234);
    EXPECT_EQ(fresh->BodyRepeat, 4);
    EXPECT_EQ(fresh->strMetaLayout, "/w/FRM0001.emf");
    // The form base's version follows the document base part.
    const std::string base = doctest::BasePart();
    // Proves that the document base part ends where the next step expects it; otherwise the
    // changed byte could hit another field.
    ASSERT_EQ(bytes.compare(0, base.size(), base), 0);
    std::string bad = bytes;
    // The stored version is 1, so 2 in its first byte makes it a version the loader refuses.
    bad[base.size()] = 2;
    EXPECT_EQ(doctest::LoadFailure<CQVXSpcDocLayout>(bad), platform::ArchiveException::badSchema);
}

TEST(FormDocBase, LayoutBaseArchiveBytes) {
    using doctest::Dword;
    using doctest::Str;
    using doctest::Word;
    CQVXSpcDocLayout doc;
    doc.SizeLines = 24;
    doc.SizeColumns = 80;
    doc.DefSize = 0x1234;
    doc.ItemControl = 8;
    doc.BodyRepeat = 3;
    doc.SetstrMetaLayout("p.emf");
    // The form base is its version, four empty strings for path, file name, copy name and name,
    // two 0xFF bytes for the unset version and unit, and an empty alias.
    const std::string formBase = Dword(1) + Str("") + Str("") + Str("") + Str("") + "\xFF\xFF" + Str("");
    // The fields follow in a fixed order with fixed widths: lines and columns take a word each,
    // the size a double word. The nine 0xFF bytes between ItemControl and BodyRepeat belong to
    // fields this test leaves unset.
    const std::string expected = doctest::BasePart() + formBase + Dword(1) + Word(24) + Word(80) +
                                 Dword(0x1234) + "\x08" + std::string(9, '\xFF') + "\x03" + Str("p.emf");
    // Compared as hex, so that a difference in unprintable bytes can be read in the failure
    // message.
    EXPECT_EQ(doctest::Hex(doctest::Store(doc)), doctest::Hex(expected));
}

tagQVXDISPITEMINFO ScreenItem(const char* name, const char* comment, uint16_t line, uint16_t column,
                              uint8_t attr, uint16_t digits, uint8_t scale) {
    // Fields not assigned here keep their defaults; a test that needs more of them sets them on
    // the returned copy.
    tagQVXDISPITEMINFO r;
    r.kind = 1;
    r.itemName = name;
    r.itemComment = J(comment);
    r.line = line;
    r.column = column;
    r.attrClass = attr;
    r.length = digits;
    r.fraction = scale;
    return r;
}

TEST(ItemDefinition, ScreenSummaryRows) {
    CQVXDispItemInfoArray items;
    tagQVXDISPITEMINFO a = ScreenItem("AMOUNT", "金額", 10, 3, 163, 5, 2);
    a.repeatCount = 3;
    a.attrText = J("編集:ZZ9");
    a.ioClass = 1;
    a.intensity = 2;
    a.attrBit8 = 1;
    a.attrBit9 = 0;
    a.color = 160;
    a.color2 = 7;
    items.Add(a);
    tagQVXDISPITEMINFO b = ScreenItem("CODE", "", 5, 0xFFFF, 10, 8, 0xFF);
    b.repeatCount = 0;
    b.color = 0;
    b.color2 = 1;
    items.Add(b);
    // With the length unset there is no picture at all, although class 8 is given.
    items.Add(ScreenItem("SIGN", "", 0xFFFF, 0xFFFF, 8, 0xFFFF, 0xFF));

    CQVXSpcDocItemDefDisp doc;
    // The document counts as saved once it has an element; the same check after SetDispItem gives
    // 1.
    EXPECT_EQ(doc.IsSaved(), 0);
    doc.SetDispItem(items);
    ASSERT_EQ(doc.Elements.size(), 3u);
    EXPECT_EQ(doc.GetItemName(1), "CODE");
    // The alias belongs to the element at this zero-based index, so the items must be set first.
    // It fills the comment line that CODE lacks, giving CODE and コード in one cell.
    doc.SetAliasName(1, J("コード").c_str());
    // The index is checked at both ends: with three elements 3 is already one too many, and -1 is
    // refused as well.
    EXPECT_THROW(doc.GetItemName(3), platform::InvalidArgException);
    EXPECT_THROW(doc.SetAliasName(-1, "x"), platform::InvalidArgException);
    EXPECT_EQ(doc.IsSaved(), 1);

    // The rows are written from the reloaded copy, so a field lost in the archive would show as a
    // wrong cell, the alias included.
    auto fresh = doctest::RoundTrip(doc);
    TestRequest request;
    Written w = Write(*fresh, request);
    EXPECT_EQ(w.result, 1);
    EXPECT_EQ(
        w.transcript,
        "WriteTable(83)\n  [0] \"\" \"\" \"\"\n"
        "WriteTable(27)\n"
        "  [0] \"1\" \"01\" \"AMOUNT\\n金額\" \"10:3\" \"I/O\" \"9(5)V(2)\" \"3\" \"高\" \"有\" \"無\" "
        "\"無\" "
        "\"黄\" \"編集:ZZ9\"\n"
        "  [1] \"2\" \"01\" \"CODE\\nコード\" \"5:\" \"\" \"X(8)\" \"\" \"\" \"\" \"\" \"\" \"標準\" \"\"\n"
        "  [2] \"3\" \"01\" \"SIGN\\n\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\"\n");
}

TEST(ItemDefinition, DocumentWithoutItemsWritesTheTitleOnly) {
    TestRequest request;
    CQVXSpcDocItemDefForms doc;
    EXPECT_EQ(doc.IsSaved(), 0);
    Written w = Write(doc, request);
    EXPECT_EQ(w.result, 1);
    // The item table is left out altogether when there are no elements, rather than written
    // without rows.
    EXPECT_EQ(w.transcript, "WriteTable(11)\n  [0] \"\" \"\" \"\"\n");
}

TEST(ItemDefinition, PrintFormSummaryComposesTheFontCells) {
    CQVXFormsItemInfoArray items;
    tagQVXFORMSITEMINFO r;
    r.level = 2;
    r.itemName = "NAME";
    r.itemComment = J("氏名");
    r.line = 4;
    r.column = 12;
    r.attrClass = 4;
    r.length = 20;
    r.repeatCount = 2;
    // Size, pitch and font cells each join a Western and a Japanese part: sizes 4 and 3 give 欧文:標準
    // and 和文:12ポ on two lines. If one part is missing, the other stands alone without a separator,
    // as the pitch cell shows.
    r.westernSize = 4;
    r.japaneseSize = 3;
    r.westernPitch = 9;  // not listed: no Western part
    r.japanesePitch = 1;
    r.westernFont = 2;
    r.japaneseFont = 3;
    r.decoration = 5;
    r.writing = 1;
    items.Add(r);
    // The level is left unset here and its cell stays empty, where level 2 above is shown as 02.
    tagQVXFORMSITEMINFO z;
    z.itemName = "TOTAL";
    z.attrClass = 8;
    z.length = 7;
    items.Add(z);
    CQVXSpcDocItemDefForms doc;
    doc.SetFormsItem(items);
    TestRequest request;
    // The reloaded document is a temporary that lives until the end of this statement, long enough
    // for Write to use it.
    Written w = Write(*doctest::RoundTrip(doc), request);
    EXPECT_EQ(
        w.transcript,
        "WriteTable(11)\n  [0] \"\" \"\" \"\"\n"
        "WriteTable(28)\n"
        "  [0] \"1\" \"02\" \"NAME\\n氏名\" \"4:12\" \"M(20)\" \"2\" \"欧文:標準\\n和文:12ポ\" \"和文:1.5\" "
        "\"欧文:ゴシック\\n和文:ゴシック＋斜体\" \"白抜き文字＋影付き文字\" \"縦書き\" \"\"\n"
        "  [1] \"2\" \"\" \"TOTAL\\n\" \"\" \"Z(7)\" \"\" \"\" \"\" \"\" \"\" \"\" \"\"\n");
}

tagQVXQUILLETSITEMINFO QuilletsItem() {
    tagQVXQUILLETSITEMINFO r;
    r.level = 1;
    r.itemName = "PRICE";
    // These fractions are exact in binary, so the rounded texts expected for mm and dots do not
    // depend on representation errors. The horizontal extent is left unset and shows as a bare 横.
    r.posVert = 1.25;
    r.posHorz = 2.5;
    r.extentVert = 0.5;
    r.areaLength = 3;
    r.attrClass = 164;
    r.length = 7;
    r.fraction = 2;
    r.repeatDirection = 1;
    r.repeatCountVert = 4;
    r.repeatPitchHorz = 0.75;
    r.japaneseFontName = J("明朝");
    r.westernFontName = "Courier";
    r.fontStyle = 3;
    r.fontSize = 10.5;
    // With the colour number at 0xFF the cell is put together from the colour parts in hex,
    // without leading zeros: 0x12 and 0x0A give "12A", and the unset blue adds nothing.
    r.fontColor = 0xFF;
    r.colorRed = 0x12;
    r.colorGreen = 0x0A;
    r.horzScale = 80;
    r.japanesePitchCpi = 6;
    r.westernPitchCpi = 10;
    r.underline = 64;
    r.ocrB = 8;
    r.attrText = "D";
    return r;
}

TEST(ItemDefinition, FormDesignSummaryInEachUnit) {
    // The unit changes the number of decimals and the suffix but converts nothing: inch has two
    // decimals, mm one, dots none. Halves go to the even digit, so 1.25 becomes 1.2mm and 2.5
    // becomes 2dt, while 0.75 becomes 0.8mm and 1dt. Unit 32 is not listed, so the numbers
    // disappear and only labels remain.
    struct Case {
        uint8_t unit;
        const char* position;
        const char* repeat;
    } cases[] = {
        {0, "縦1.25inch:横2.50inch\\n縦0.50inch:横\\n領域長3.00inch",
         "方向(右)繰返し数(縦:4,横:)\\n横(0.75inch)"},
        {16, "縦1.2mm:横2.5mm\\n縦0.5mm:横\\n領域長3.0mm", "方向(右)繰返し数(縦:4,横:)\\n横(0.8mm)"},
        {48, "縦1dt:横2dt\\n縦0dt:横\\n領域長3dt", "方向(右)繰返し数(縦:4,横:)\\n横(1dt)"},
        {32, "領域長", "方向(右)繰返し数(縦:4,横:)\\n横()"},
    };
    for (const Case& c : cases) {
        CQVXQltsItemInfoArray items;
        items.Add(QuilletsItem());
        CQVXSpcDocItemDefQuillets doc;
        tagQVXCOMMONINFO info = Common("/q/FORM.fmd", 2);
        // The unit belongs to the whole document and is not kept per item, so it has to arrive
        // with the common info.
        info.unit = c.unit;
        doc.SetCommonInfo(&info);
        doc.SetQuilletsItem(items);
        doc.SetAliasName(0, J("単価").c_str());
        TestRequest request;
        Written w = Write(*doctest::RoundTrip(doc), request);
        EXPECT_EQ(w.transcript,
                  std::string("WriteTable(12)\n  [0] \"/q/FORM.fmd\" \"2\"\nWriteTable(29)\n") +
                      "  [0] \"1\" \"01\" \"PRICE\\n単価\" \"" + c.position + "\" \"S9(7)V(2)\" \"" +
                      c.repeat +
                      "\" \"日本語フォント(明朝)\\n英文フォント(Courier)\" \"太字 斜体\" \"10.5\" \"12A\" "
                      "\"横(80%)\\n日本語ピッチ(6.0cpi)\\n\\n英文ピッチ(10.0cpi)\\n下線あり\\nOCR-"
                      "Bフォント\" \"D\"\n")
            << int(c.unit);
    }
}

TEST(ItemDefinition, FormDesignUnsetCellsStayEmpty) {
    CQVXQltsItemInfoArray items;
    tagQVXQUILLETSITEMINFO r;
    r.itemName = "X";
    r.repeatCountVert = 3;  // no direction: no repetition cell
    r.fontColor = 1;        // not a form-design-product colour
    items.Add(r);
    // The copy differs in the colour number alone, so the two rows show one unlisted colour, left
    // empty, beside the listed 47.
    tagQVXQUILLETSITEMINFO k = r;
    k.fontColor = 47;
    items.Add(k);
    CQVXSpcDocItemDefQuillets doc;
    // With inch chosen, the empty position cell comes from the unset lengths and not from an
    // unlisted unit.
    doc.DefUnit = 0;
    doc.SetQuilletsItem(items);
    TestRequest request;
    Written w = Write(doc, request);
    EXPECT_EQ(w.transcript,
              "WriteTable(12)\n  [0] \"\" \"\"\nWriteTable(29)\n"
              "  [0] \"1\" \"\" \"X\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\"\n"
              "  [1] \"2\" \"\" \"X\" \"\" \"\" \"\" \"\" \"\" \"\" \"暗い青\" \"\" \"\"\n");
}

TEST(ItemDefinition, ArchiveKeepsElementClassesAndOrder) {
    CQVXQltsItemInfoArray items;
    items.Add(QuilletsItem());
    tagQVXQUILLETSITEMINFO second;
    second.itemName = "SECOND";
    items.Add(second);
    CQVXSpcDocItemDefQuillets doc;
    doc.SetQuilletsItem(items);
    doc.SetQuilletsItem(items);  // appends
    auto fresh = doctest::RoundTrip(doc);
    ASSERT_EQ(fresh->Elements.size(), 4u);
    EXPECT_EQ(fresh->GetItemName(1), "SECOND");
    // The cast succeeds only if loading rebuilt the element as its own class, as the array holds
    // elements through a base pointer.
    auto* e = dynamic_cast<CQVXSpcDocItemComQuillets*>(fresh->Elements[0].get());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->PosHorz, 2.5);
    EXPECT_EQ(e->WesternFont, "Courier");
    EXPECT_EQ(e->ColorGreen, 0x0A);
    auto* unset = dynamic_cast<CQVXSpcDocItemComQuillets*>(fresh->Elements[1].get());
    ASSERT_NE(unset, nullptr);
    // DBL_MAX is the unset mark for lengths and must come through the archive unchanged, or an
    // unset position would be printed as a number.
    EXPECT_EQ(unset->PosVert, DBL_MAX);
    // The element class is named in the archive once, then referred back to.
    const std::string bytes = doctest::Store(doc);
    // The first and the last hit are the same position when the name occurs once, although four
    // elements were stored.
    EXPECT_EQ(bytes.find("CQVXSpcDocItemComQuillets"), bytes.rfind("CQVXSpcDocItemComQuillets"));
}

tagQVXITEMGROUPINFO Group(const char* name, const char* comment, std::vector<std::string> members) {
    tagQVXITEMGROUPINFO g;
    g.groupName = name;
    g.groupComment = J(comment);
    g.members = std::move(members);
    // The text is there to prove that the note is dropped: the group test below expects GroupNote
    // to be empty.
    g.groupNote = "never copied";
    return g;
}

TEST(ItemGroupDefinition, GroupTablesOfTheThreeKinds) {
    CQVXItemGroupInfoArray groups;
    // The members are joined with a comma and a space into one cell, A, B, C; the empty group BODY
    // gives an empty cell but still has its row.
    groups.Add(Group("HEAD", "見出し", {"A", "B", "C"}));
    groups.Add(Group("BODY", "", {}));
    TestRequest request;

    CQVXSpcDocItemGrpDefDisp screen;
    EXPECT_EQ(screen.IsSaved(), 0);
    screen.SetDispItemGrp(groups);
    EXPECT_EQ(screen.IsSaved(), 1);
    auto reloaded = doctest::RoundTrip(screen);
    EXPECT_EQ(reloaded->Elements[0]->GroupNote, "");
    EXPECT_EQ(Write(*reloaded, request).transcript,
              "WriteTable(83)\n  [0] \"\" \"\" \"\"\nWriteTable(30)\n"
              "  [0] \"HEAD\\n見出し\" \"A, B, C\"\n  [1] \"BODY\\n\" \"\"\n");

    CQVXSpcDocItemGrpDefForms forms;
    forms.SetFormsItemGrp(groups);
    EXPECT_EQ(Write(*doctest::RoundTrip(forms), request).transcript,
              "WriteTable(11)\n  [0] \"\" \"\" \"\"\nWriteTable(30)\n"
              "  [0] \"HEAD\\n見出し\" \"A, B, C\"\n  [1] \"BODY\\n\" \"\"\n");

    CQVXSpcDocItemGrpDefQuillets quillets;
    quillets.SetQuilletsItemGrp(groups);
    // The form-design table shows the bare group name, without the comment and its separator,
    // unlike the screen and print-form tables.
    EXPECT_EQ(
        Write(*doctest::RoundTrip(quillets), request).transcript,
        "WriteTable(12)\n  [0] \"\" \"\"\nWriteTable(30)\n  [0] \"HEAD\" \"A, B, C\"\n  [1] \"BODY\" \"\"\n");

    CQVXSpcDocItemGrpDefQuillets empty;
    Written w = Write(empty, request);
    EXPECT_EQ(w.result, 1);
    EXPECT_EQ(w.transcript, "WriteTable(12)\n  [0] \"\" \"\"\n");

    // The title is the first table and the group table the second, so this failure hits the group
    // table and has to reach the result.
    Written failed = Write(forms, request, "WriteTable", 2);
    EXPECT_EQ(failed.result, 0);
}

// The archive bytes of a group document: the document base, the form base,
// the element array with its class entry, and each level's version.
TEST(ItemGroupDefinition, ArchiveBytes) {
    using doctest::Dword;
    using doctest::Str;
    using doctest::Word;
    CQVXItemGroupInfoArray groups;
    groups.Add(Group("G1", "", {"A", "B"}));
    groups.Add(Group("G2", "", {}));
    CQVXSpcDocItemGrpDefDisp doc;
    doc.SetDocumentNum(310030);
    tagQVXCOMMONINFO info = Common("/d/S.smd", 2);
    doc.SetCommonInfo(&info);
    doc.SetDispItemGrp(groups);
    const std::string name = "CQVXSpcDocItemGrpComDisp";
    // An element starts with its base version, then name, comment, the empty note, the member
    // count as a word and the members. The version of its derived class closes it.
    const std::string element1 =
        Dword(1) + Str("G1") + Str(J("")) + Str("") + Word(2) + Str("A") + Str("B") + Dword(1);
    const std::string element2 = Dword(1) + Str("G2") + Str("") + Str("") + Word(0) + Dword(1);
    // After the alias come the version of the element array's level, the element count 2 and the
    // class entry: 0xFFFF marks a new class, followed by its schema, the length of its name and
    // the name without a terminator. The document's own version stands last, behind both elements.
    const std::string expected = doctest::BasePart(310030) + Dword(1) + Str("/d/S.smd") + Str("S.smd") +
                                 Str("S") + Str(J("受注画面")) + "\x02" + std::string(1, '\xFF') + Str("") +
                                 Dword(1) + Word(2) + Word(0xFFFF) + Word(1) + Word(uint16_t(name.size())) +
                                 name + element1 +
                                 // the class again: a back reference to entry 1
                                 Word(0x8001) + element2 + Dword(1);
    EXPECT_EQ(doctest::Hex(doctest::Store(doc)), doctest::Hex(expected));
}

TEST(ItemGroupDefinition, ElementVersionIsChecked) {
    CQVXItemGroupInfoArray groups;
    groups.Add(Group("G", "", {"I"}));
    CQVXSpcDocItemGrpDefDisp doc;
    doc.SetDispItemGrp(groups);
    std::string bytes = doctest::Store(doc);
    // The element's version follows its class entry's name.
    const std::string name = "CQVXSpcDocItemGrpComDisp";
    // The name is searched for instead of using a fixed offset, so the test does not depend on the
    // length of the parts before it. The check after it keeps npos from being used as an index.
    size_t at = bytes.find(name);
    ASSERT_NE(at, std::string::npos);
    // The first byte of the element's version goes from 1 to 9, and everything before it still
    // loads as stored.
    bytes[at + name.size()] = 9;
    EXPECT_EQ(doctest::LoadFailure<CQVXSpcDocItemGrpDefDisp>(bytes), platform::ArchiveException::badSchema);
}

}  // namespace
