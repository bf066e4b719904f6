// Fixture documents of the program structure tests.
#include "progspec_documents.h"

#include "progspec_support.h"

namespace progtest {

namespace {

// Builds filled sample documents for the program structure tests, one function for each kind of
// document. Each creates a new document, sets its number and names, appends its entries through
// the small helpers and hands ownership to the caller, so a test may change its copy freely.
// Entries differ on purpose of coverage: a full one usually stands beside one with little more
// than a name. Names, offsets and the order of entries are shared ground for whatever compares
// against these documents, so a change here can alter expected results elsewhere.
CQVXOOpKeyword Keyword(const char* id, const std::string& value) {
    return CQVXOOpKeyword(id, "", "", value.c_str());
}

// The list owns the new object; the returned pointer is only for filling it in and must not be
// deleted or used once the list is gone.
template <class T>
T* Add(QVXObjectList<T>& list) {
    list.push_back(std::make_unique<T>());
    return list.back().get();
}

// The assign name is derived, so B-FILE gets B-FILE-DD. SetCopyFile is called once per copy, in
// the order given; an empty vector leaves the entry without copies.
CQVXModuleDefFile FileEntry(const std::string& name, uint16_t type, uint16_t org, const std::string& jpn,
                            std::vector<std::string> copies) {
    CQVXModuleDefFile f;
    f.SetFileName(name);
    f.SetAssign(name + "-DD");
    f.SetFileType(type);
    f.SetFileOrg(org);
    f.SetFileNameJpn(jpn);
    for (const std::string& c : copies) f.SetCopyFile(c);
    return f;
}

// Uses the same -DD rule as FileEntry, so a figure file and a file entry built from one name also
// agree in their assign names.
std::unique_ptr<CQVXFileData> FigureFile(const std::string& name, uint16_t mode, int unit) {
    auto f = std::make_unique<CQVXFileData>();
    f->SetFileName(name);
    f->SetAssignName(name + "-DD");
    f->SetOpenMode(mode);
    f->SetUnit(unit);
    return f;
}

// Serves two node types, and the last arguments change meaning with the type. For a module node
// dup is the duplicate mark, byteField the link type and second the main entry name; for a section
// node they are the range, the THRU type and the paragraph name.
template <class Node>
void AddNode(QVXObjectList<Node>& list, int level, int symbol, const std::string& name, int dup = 0,
             uint8_t byteField = 0, const std::string& jpn = "", const std::string& second = "") {
    Node* n = Add(list);
    n->SetLevel(level);
    n->SetSymbol(symbol);
    // The choice has to be made at compile time: the two node types have different setters, and an
    // ordinary if would try to compile both branches for each. A node type other than
    // CQVXModuleData lands in the second branch.
    if constexpr (std::is_same_v<Node, CQVXModuleData>) {
        n->SetProgName(name);
        n->SetDupMark(dup);
        n->SetLinkType(byteField);
        n->SetProgNameJpn(jpn);
        n->SetMainEntName(second);
    } else {
        n->SetProgSecName(name);
        n->SetThruType(byteField);
        n->SetProgSecNameJpn(jpn);
        n->SetParaName(second);
        n->SetRange(dup);
    }
}

// The items of a record: 01 REC, 05 CODE with a TYPE clause on the record.
void RecordItems(QVXObjectList<CQVXDataItem>& items, const std::string& rec, int base) {
    // The offsets build on base: CODE takes 4 bytes at base and AMT 16 at base + 4, which together
    // fill the record's length of 20. A changed length has to be carried through to the others.
    items.push_back(Item({.levelNum = 1,
                          .name = rec,
                          .length = 20,
                          .offset = base,
                          .level = 1,
                          .jpn = J("レコード"),
                          .recComment = J("記録")}));
    // The setters on back() reach the item pushed last, so they have to stand before the next
    // push_back.
    items.back()->SetItemClause(0x10);
    items.back()->SetTypeDataName("REC-T");
    items.back()->SetTypeDataNameJpn(J("型"));
    items.push_back(Item({.levelNum = 5,
                          .name = "CODE",
                          .picture = "X(4)",
                          .length = 4,
                          .offset = base,
                          .level = 2,
                          .usage = 7,
                          .encoding = 0x80,
                          .jpn = J("コード\r\n番号"),
                          .details = {"VALUE SPACE"}}));
    items.back()->SetKeyType(1);
    items.push_back(Item({.levelNum = 5,
                          .name = "AMT",
                          .picture = "S9(9) COMP-3",
                          .length = 16,
                          .offset = base + 4,
                          .level = 2,
                          .usage = 5,
                          .occurs = 2}));
    items.back()->SetKeyType(4);
}

}  // namespace

// The title goes into the first column and the text into the second. The list keeps the line
// created here, so it must not be deleted by the caller.
void AddComment(CQVXFlexComment& comment, const std::string& title, const std::string& text) {
    auto* line = new CQVXFlexCommentLine(CQVXFlexCommentLine::SIMPLE);
    line->AddColumn(title);
    line->AddColumn(text);
    comment.GetLineList().emplace_back(line);
}

// PAYMAIN carries entries of each kind used here, while PAYSUB has a name only and shows what a
// module with empty lists gives.
std::unique_ptr<CQVXSpcDocModDef> ModDefFixture() {
    auto doc = std::make_unique<CQVXSpcDocModDef>();
    doc->SetDocumentNum(210010);
    doc->SetTargetName("PAYMAIN");
    doc->SetSourceName("C:\\src\\PAY.cbl");
    doc->Keywords.Add(Keyword("SYSTEM-NAME", J("給与")), false);
    CQVXModuleDef* p = Add(doc->ModuleDefList);
    p->SetProgName("PAYMAIN");
    p->SetProgNameJpn(J("給与計算"));
    AddComment(p->FlexComment, J("概要"), J("月次の給与を計算する"));
    p->CommonAreaList = {"COMMON-REC", "WORK-REC"};
    // B-FILE comes before A-FILE and SS2 before SS1, so output that sorts can be told from output
    // that keeps the stored order. A-FILE has neither copies nor a Japanese name.
    p->FileInfoArray.Add(FileEntry("B-FILE", 1, 5, J("社員"), {"/copy/B1.cpy", "/copy/B2.cpy"}));
    p->FileInfoArray.Add(FileEntry("A-FILE", 7, 12, "", {}));
    CQVXModuleDefSubSchema s2, s1;
    s2.SetSubSchemaName("SS2");
    // KCOM stands first here and in small letters last in the other subschema, which covers both a
    // different position and a different case.
    s2.SetRecordName("KCOM");
    s2.SetRecordName("R1");
    s1.SetSubSchemaName("SS1");
    s1.SetCommentSubSchemaName(J("サブ"));
    s1.SetRecordName("R1");
    s1.SetRecordName("kcom");
    p->SubSchemaInfoArray.Add(s2);
    p->SubSchemaInfoArray.Add(s1);
    CQVXModuleDefDatabase db;
    db.SetSchemaName("SCHEMA");
    p->DBInfoArray.Add(db);
    // Only B-FILE has a figure entry. Its name must stay equal to that of the file entry above if
    // the two are to be matched.
    p->FileDataList.push_back(FigureFile("B-FILE", 0x8000, 5));
    CQVXModuleDef* q = Add(doc->ModuleDefList);
    q->SetProgName("PAYSUB");
    return doc;
}

// The tree is a flat list in which a node belongs under the nearest earlier one of a lower level:
// ENT (2) under SUB1 (1), HIDDEN2 (3) under HIDDEN1 (2) under COMMON1 (1). Moving a line can
// therefore give a node another parent. The symbols 0 to 6 each occur at least once.
std::unique_ptr<CQVXSpcDocModStr> ModStrFixture() {
    auto doc = std::make_unique<CQVXSpcDocModStr>();
    doc->SetDocumentNum(210040);
    doc->SetProgName("MAIN");
    doc->SetSourceName("/src/MAIN.cbl");
    auto& l = doc->ModuleList;
    AddNode(l, 0, 0, "MAIN", 0, 1, J("主処理"));
    AddNode(l, 1, 1, "SUB1", 1, 2, J("副\r\n処理"));
    // The last argument names SUB1 as the main entry, the module that also stands directly above
    // this node.
    AddNode(l, 2, 3, "ENT", 1, 0, "", "SUB1");
    AddNode(l, 1, 6, "COMMON1", 0, 4);
    AddNode(l, 2, 1, "HIDDEN1", 0, 1);
    AddNode(l, 3, 2, "HIDDEN2");
    AddNode(l, 1, 4, "Q", 1);
    AddNode(l, 1, 5, "H", 1);
    // Index 1 is SUB1, right after MAIN; a node inserted before it would receive this comment
    // instead.
    AddComment(l[1]->FlexComment, "SUB", "one");
    return doc;
}

// Two trees in one document, each starting again at level 0. Their top nodes differ in symbol, 0
// and 1, and only the second program has a Japanese name.
std::unique_ptr<CQVXSpcDocSecStr> SecStrFixture() {
    auto doc = std::make_unique<CQVXSpcDocSecStr>();
    doc->SetDocumentNum(210020);
    doc->SetSourceName("/src/PGM.cbl");
    CQVXSectionStr* s = Add(doc->SectionStrList);
    s->SetProgName("PGM");
    AddNode(s->SectionList, 0, 0, "PGM");
    AddNode(s->SectionList, 1, 2, "A", 0, 0, J("初期\r\n処理"));
    AddNode(s->SectionList, 2, 2, "B");
    // The empty string fills the place of the Japanese name so that the bracketed text lands in
    // the paragraph name.
    AddNode(s->SectionList, 1, 3, "C", 0, 0, "", J("【MAIN】"));
    CQVXSectionStr* t = Add(doc->SectionStrList);
    t->SetProgName("PGM2");
    t->SetProgNameJpn(J("第二"));
    AddNode(t->SectionList, 0, 1, "PGM2");
    // The last argument is the THRU type: 1 on X, then 2 on both Y and Z, which gives two
    // neighbours with the same value.
    AddNode(t->SectionList, 1, 2, "X", 0, 1);
    AddNode(t->SectionList, 1, 2, "Y", 0, 2);
    AddNode(t->SectionList, 1, 2, "Z", 0, 2);
    AddNode(t->SectionList, 1, 4, "SUBP");
    return doc;
}

std::unique_ptr<CQVXSpcDocInterfaceDef> InterfaceFixture() {
    auto doc = std::make_unique<CQVXSpcDocInterfaceDef>();
    doc->SetDocumentNum(210030);
    // The path mixes both separators and the last one is a backslash. Cutting at slashes alone
    // would leave y\z.cbl; the file name is z.cbl.
    doc->SetSourceName("d:/x/y\\z.cbl");
    CQVXInterfaceDef* p = Add(doc->InterfaceList);
    p->SetProgName("SUBPROG");
    p->SetProgNameJpn(J("副"));
    // 0xC0 has the two top bits of the byte set, 0x80 and 0x40. OTHER below has 0x40 alone, so the
    // bits can be told apart.
    p->SetAttrbute(0xC0);
    p->SetLinkType(4);
    // The line break inside the Japanese name and the separate record comment are there to be
    // handled on their way to the output.
    p->ParamList.push_back(Item({.levelNum = 1, .name = "ARG-1", .jpn = "X\r\nY", .recComment = "R"}));
    p->ParamList.push_back(Item({.levelNum = 5,
                                 .name = "ARG-F",
                                 .picture = "9(3)",
                                 .usage = 7,
                                 .occurs = 3,
                                 .encoding = 0x2000,
                                 .jpn = J("項目"),
                                 .details = {"VALUE 1", "BASED ON P"}}));
    p->ReturnList.push_back(Item({.levelNum = 1, .name = "RET", .picture = "S9(4)", .usage = 21}));
    // ENT-A has a name in Japanese and one argument, ENT-B just its name, so an entry without
    // arguments is present too.
    CQVXSubEntryParam* e = Add(p->SubEntryList);
    e->SetEntryName("ENT-A");
    e->SetEntryNameJpn(J("入口"));
    e->ParamList.push_back(Item({.levelNum = 77, .name = "E-ARG", .picture = "X"}));
    Add(p->SubEntryList)->SetEntryName("ENT-B");
    CQVXInterfaceDef* q = Add(doc->InterfaceList);
    q->SetProgName("OTHER");
    q->SetAttrbute(0x40);
    return doc;
}

// The first area holds a whole record with an 01 item; the second is only a part of a larger one
// and has no 01 item of its own.
std::unique_ptr<CQVXSpcDocDataAreaDef> DataAreaFixture() {
    auto doc = std::make_unique<CQVXSpcDocDataAreaDef>();
    doc->SetDocumentNum(810010);
    doc->SetCopyName("EMPCPY");
    doc->SetCopyFileName("/copy/EMPCPY.cpy");
    doc->SetCommentCopyName(J("社員登録集"));
    AddComment(doc->FlexComment, "COPY", "text");
    CQVXDataAreaDef* a = Add(doc->AreaList);
    a->SetAreaType(0xC0);
    RecordItems(a->ItemList, "EMP-REC", 0);
    CQVXDataAreaDef* b = Add(doc->AreaList);
    // The parent is 80 long, while the items cover 40 to 50 only: PART-A is 8 long at offset 40
    // and PART-B 2 long at 48. Lengths summed from the items would give 10, not 80.
    b->SetParentLength(80);
    b->ItemList.push_back(
        Item({.levelNum = 5, .name = "PART-A", .picture = "X(8)", .length = 8, .offset = 40, .level = 1}));
    b->ItemList.push_back(
        Item({.levelNum = 5, .name = "PART-B", .picture = "X(2)", .length = 2, .offset = 48, .level = 1}));
    b->ItemList.back()->SetDataType(17);
    b->ItemList.back()->SetRedefineData("PART-A");
    return doc;
}

std::unique_ptr<CQVXSpcDocFileAreaDef> FileAreaFixture() {
    auto doc = std::make_unique<CQVXSpcDocFileAreaDef>();
    doc->SetDocumentNum(510010);
    doc->SetFileName("/data/EMP-FILE");
    doc->SetAssignName("EMPDD");
    doc->SetRecordType(3);
    // The organization is a single high bit here, and another one in FileRecordLayoutFixture.
    // FileEntry takes small 16-bit numbers instead, so values from the two must not be mixed.
    doc->SetFileOrg(0x00100000);
    doc->SetFileType(0);
    // Equals the longer of the two records: EMP-REC is 20 long and TRAILER 120.
    doc->SetDataSize(120);
    doc->SetBlockLength(0);
    doc->SetFileNameJpn(J("社員ファイル"));
    CQVXFileAreaDef* r = Add(doc->RecordList);
    r->SetCopyName("EMPCPY");
    r->SetCopyFileName("C:\\copy\\EMPCPY.cpy");
    RecordItems(r->ItemList, "EMP-REC", 0);
    // The second record has no copy name or copy file, unlike the first, so both sources of a
    // record occur.
    CQVXFileAreaDef* s = Add(doc->RecordList);
    s->ItemList.push_back(Item({.levelNum = 1, .name = "TRAILER", .length = 120}));
    return doc;
}

std::unique_ptr<CQVXSpcDocClassDef> ClassFixture() {
    auto doc = std::make_unique<CQVXSpcDocClassDef>();
    doc->SetDocumentNum(610010);
    doc->SetClassName("EMPCLS");
    doc->SetSourceName("/cls/EMPCLS.cob");
    doc->SetCommentClassName(J("社員クラス"));
    AddComment(doc->FlexComment, "CLS", "text");
    // Levels start at 1 and follow the same flat tree order as the module list: PERSON and MIXIN
    // (2) stand below EMPCLS (1), KRBASE and ROOTX below PERSON, BASE2 below MIXIN.
    struct Entry {
        int level;
        const char* name;
    } entries[] = {{1, "EMPCLS"}, {2, "PERSON"}, {3, "KRBASE"}, {4, "ROOTX"}, {2, "MIXIN"}, {3, "BASE2"}};
    for (const Entry& e : entries) {
        CQVXClassData* c = Add(doc->ClassList);
        c->SetLevel(e.level);
        c->SetClassName(e.name);
    }
    doc->FactoryDataList.push_back(Item({.levelNum = 1, .name = "COUNT", .picture = "9(4)", .usage = 1}));
    doc->FactoryDataList.back()->SetProperty(CQVXDataItem::kPropertyClause);
    doc->ObjectDataList.push_back(
        Item({.levelNum = 1, .name = "NAME", .picture = "N(10)", .usage = 14, .encoding = 0x40}));
    CQVXMethodData* m = Add(doc->FactoryMethodList);
    m->SetMethodName("NEW-EMP");
    m->SetFileName("/cls/EMPCLS.cob");
    m->SetMethodInfo("INFO");
    m->SetCommentMethodName(J("生成"));
    doc->FileDataList.push_back(FigureFile("EMP-FILE", 0xC000, 5));
    doc->FileInfoArray.Add(FileEntry("Z-FILE", 3, 7, "", {"/copy/Z.cpy"}));
    // Two entries share the name EMP-FILE but differ in type and organization, so the name alone
    // does not identify one. The figure file above carries that name as well.
    doc->FileInfoArray.Add(FileEntry("EMP-FILE", 1, 0, J("社員"), {}));
    doc->FileInfoArray.Add(FileEntry("EMP-FILE", 2, 4, "", {}));
    return doc;
}

// The two method types have no bit in common: 0x80 is the top bit of the byte alone, 0x7F the
// seven bits below it. GET-NAME has no source name, arguments or return item.
std::unique_ptr<CQVXSpcDocMethodInterfaceDef> MethodFixture() {
    auto doc = std::make_unique<CQVXSpcDocMethodInterfaceDef>();
    doc->SetDocumentNum(610020);
    doc->SetClassName("EMPCLS");
    doc->SetSourceName("/cls/EMPCLS.cob");
    doc->SetCommentClassName(J("社員クラス"));
    CQVXMethodInterDef* m = Add(doc->MethodList);
    m->SetMethodName("NEW-EMP");
    m->SetMethodSrcName("/cls/EMPCLS.cob");
    m->SetMethodType(0x80);
    m->SetMethodInfo("INFO");
    m->SetCommentMethodName(J("生成"));
    AddComment(m->FlexComment, "M", "text");
    m->ParamList.push_back(Item(
        {.levelNum = 1, .name = "IN-ARG", .picture = "X(8)", .usage = 7, .occurs = 2, .encoding = 0x80}));
    // OBJ has a usage and an OCCURS count but no picture, so code that builds its type text has to
    // manage without one.
    m->ReturnList.push_back(Item({.levelNum = 1, .name = "OBJ", .usage = 17, .occurs = 4}));
    CQVXMethodInterDef* n = Add(doc->MethodList);
    n->SetMethodName("GET-NAME");
    n->SetMethodType(0x7F);
    return doc;
}

// Three shapes of area: a full record with items below it, a single 77 item, and a part of an 80
// byte parent that starts at offset 40.
std::unique_ptr<CQVXSpcDocDataRecordLayout> DataRecordLayoutFixture() {
    auto doc = std::make_unique<CQVXSpcDocDataRecordLayout>();
    doc->SetDocumentNum(810020);
    doc->SetCopyName("EMPCPY");
    doc->SetCopyFileName("/copy/EMPCPY.cpy");
    CQVXDataAreaDef* a = Add(doc->AreaList);
    RecordItems(a->ItemList, "EMP-REC", 0);
    CQVXDataAreaDef* single = Add(doc->AreaList);
    single->ItemList.push_back(
        Item({.levelNum = 77, .name = "FLAG", .picture = "X", .length = 1, .level = 1}));
    CQVXDataAreaDef* b = Add(doc->AreaList);
    b->SetParentLength(80);
    b->ItemList.push_back(
        Item({.levelNum = 5, .name = "PART-A", .picture = "X(8)", .length = 8, .offset = 40, .level = 1}));
    b->ItemList.push_back(
        Item({.levelNum = 5, .name = "PART-B", .picture = "X(2)", .length = 2, .offset = 48, .level = 1}));
    return doc;
}

std::unique_ptr<CQVXSpcDocFileRecordLayout> FileRecordLayoutFixture() {
    auto doc = std::make_unique<CQVXSpcDocFileRecordLayout>();
    doc->SetDocumentNum(510020);
    doc->SetFileName("/data/EMP-FILE");
    doc->SetAssignName("EMPDD");
    doc->SetFileOrg(0x80000000);
    doc->SetRecordType(1);
    // Matches EMP-REC, whose items end at 20. TRAILER below is 120 long, so a layout sized by this
    // value alone would not hold the second record.
    doc->SetDataSize(20);
    CQVXFileAreaDef* r = Add(doc->RecordList);
    r->SetCopyName("EMPCPY");
    r->SetCopyFileName("/copy/EMPCPY.cpy");
    RecordItems(r->ItemList, "EMP-REC", 0);
    CQVXFileAreaDef* s = Add(doc->RecordList);
    // The level is given here, as for the other layout items, while the same record in
    // FileAreaFixture leaves it at its default.
    s->ItemList.push_back(Item({.levelNum = 1, .name = "TRAILER", .length = 120, .level = 1}));
    return doc;
}

}  // namespace progtest
