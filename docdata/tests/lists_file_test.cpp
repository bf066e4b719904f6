// The file, class and subschema lists.
#include <gtest/gtest.h>

#include "docdata/lists/CQVXListDocClass.h"
#include "docdata/lists/CQVXListDocFile.h"
#include "docdata/lists/CQVXListDocSubSchema.h"
#include "request/CQVXOOpOutDocInfClass.h"
#include "request/CQVXOOpOutDocInfFile.h"
#include "support_docdata.h"
#include "writers/testing/CQVXOutputRecordProc.h"

using namespace doctest;

namespace {

// Opens a new row and fills it. The list's setters work on the row added last, so a caller can go
// on setting fields of this file until the next call.
void AddFile(CQVXListDocFile& list, const std::string& name, uint16_t type, uint16_t org) {
    list.AddData();
    list.SetBaseName(name);
    list.SetFileType(type);
    list.SetFileOrg(org);
}

// Replaces the setting of document 520010. With all at 0, rows of file types 4, 5 and 6 are left
// out of the output; with 1 they are listed too. The tests switch this on one request between
// calls.
void SetAllFiles(TestRequest& request, int all) {
    CQVXOOpOutDocInfFile setting;
    setting.SetOutputAllFiles(all);
    request.SetDocument(520010, setting, {"NUMBER", "FILE-ID"});
}

// Four files chosen to differ in what the output does with them: a full row, a print file that
// depends on the all-files setting, a name that differs from the first only in case, and a row of
// codes without a text. They are not added in name order, so a test can tell sorting from
// insertion order.
CQVXListDocFile FileFixture() {
    CQVXListDocFile list;
    list.SetDocumentNum(520010);
    AddFile(list, "MASTER", 1, 4);
    list.SetFileName("/src/MAIN.cbl");
    list.SetAssign("MASTERF");
    list.SetRecordType(1);
    list.SetRecordLength(120);
    list.SetBlockLength(0);
    list.AddRecordName("R1");
    // Belongs to the record name added last, R1. R2 gets no copy, yet an empty entry is stored for
    // it, which keeps the copy arrays in step with the record names.
    list.SetCopy("C", "/copy/C.cpy");
    list.AddRecordName("R2");
    list.SetJpn(J("マスタ"));
    list.AddCommentData("FILE-NOTE", J("月次"));
    AddFile(list, "PRT", 4, 1);
    list.AddRecordName("PR1");
    // Expected between AFILE and MASTER in the output, which plain byte order would not give, as
    // it puts capitals first.
    AddFile(list, "master", 1, 5);
    list.SetRecordType(2);
    list.SetExtInfo("(02)");
    // Type 7, organization 12 and record type 9 have no text in the code tables and are written as
    // **Undefine**.
    AddFile(list, "AFILE", 7, 12);
    list.SetRecordType(9);
    // The largest 32-bit unsigned value; a signed conversion on the way to the file or the text
    // would show as -1.
    list.SetRecordLength(4294967295u);
    list.SetExtInfo("(x)");
    return list;
}

}  // namespace

TEST(ListDocFile, StoredRowFields) {
    CQVXListDocFile list = FileFixture();
    // Field order of a stored row. The file type and organization take two bytes each, with the
    // record type as a single byte between them. Record names, copy names and copy files follow as
    // three arrays, each with its own count, and the extra text comes last.
    std::string row = Str("MASTER") + Str("/src/MAIN.cbl") + Str("MASTERF") + Word(1) + std::string(1, '\1') +
                      Word(4) + Dword(120) + Dword(0) + Dword(2) + Str("R1") + Str("R2") + Dword(2) +
                      Str("C") + Str("") + Dword(2) + Str("/copy/C.cpy") + Str("") + Str(J("マスタ")) +
                      Dword(1) + Str("FILE-NOTE") + Dword(1) + Str(J("月次")) + Str("");
    // The row count covers all four files, but only the first row is spelled out, so the
    // comparison below stops at the end of that row.
    std::string head = BasePart(520010) + Dword(1) + Dword(1) + Dword(4) + row;
    std::string bytes = Store(list);
    EXPECT_EQ(bytes.substr(0, head.size()), head) << Hex(bytes);
    auto back = RoundTrip(list);
    ASSERT_EQ(back->GetRows().size(), 4u);
    EXPECT_EQ(back->GetRows()[3].RecordLength, 4294967295u);
    EXPECT_EQ(back->GetRows()[2].ExtInfo, "(02)");
}

TEST(ListDocFile, WrittenInNameOrderWithAlignedExtraTexts) {
    TestRequest request;
    request.SetListOptions(0, 0);
    SetAllFiles(request, 0);
    CQVXListDocFile list = FileFixture();
    // The extra texts go out before the table, one for each written row and in the same sorted
    // order. NUMBER is given in the order of adding, before the sort, and a row left out takes no
    // number: without PRT, master is 2 and AFILE is 3.
    EXPECT_EQ(
        Output(*RoundTrip(list), request),
        "SetExtInfo([\"(x)\", \"(02)\", \"\"])\n"
        "WriteFmtTable(520010)\n"
        "  keywords: NUMBER FILE-ID\n"
        "  [0] FILE-ASSIGN=\"\" FILE-BLOCK-SIZE=\"0\" FILE-COPY-NAME=\"\" FILE-ID=\"AFILE\""
        " FILE-ORGANIZATION=\"**Undefine**\" FILE-RECORD-NAME=\"\" FILE-RECORD-SIZE=\"4294967295\""
        " FILE-RECORD-TYPE=\"**Undefine**\" FILE-TYPE=\"**Undefine**\" NOTE=\"\" NUMBER=\"3\"\n"
        "  [1] FILE-ASSIGN=\"\" FILE-BLOCK-SIZE=\"0\" FILE-COPY-NAME=\"\" FILE-ID=\"master\""
        " FILE-ORGANIZATION=\"順\" FILE-RECORD-NAME=\"\" FILE-RECORD-SIZE=\"0\" FILE-RECORD-TYPE=\"可変長\""
        " FILE-TYPE=\"COBOLファイル\" NOTE=\"\" NUMBER=\"2\"\n"
        "  [2] FILE-ASSIGN=\"MASTERF\" FILE-BLOCK-SIZE=\"0\" FILE-COPY-NAME=\"C.cpy  \\n \""
        " FILE-ID=\"MASTER\\nマスタ\" FILE-NOTE=\"月次\" FILE-ORGANIZATION=\"インデックス付き編成\""
        " FILE-RECORD-NAME=\"R1, \\nR2\" FILE-RECORD-SIZE=\"120\" FILE-RECORD-TYPE=\"固定長\""
        " FILE-TYPE=\"COBOLファイル\" NOTE=\"\" NUMBER=\"1\"\n");
}

TEST(ListDocFile, AllFilesAndCopyNames) {
    TestRequest request;
    request.SetListOptions(0, 1);
    SetAllFiles(request, 1);
    CQVXListDocFile list = FileFixture();
    std::string out = Output(list, request);
    // PRT now has a row, so there is a fourth extra text, in last place because PRT sorts after
    // MASTER.
    EXPECT_EQ(out.substr(0, out.find('\n')), "SetExtInfo([\"(x)\", \"(02)\", \"\", \"\"])");
    // With the second list option on, the cell shows C where the file option gave C.cpy. The blank
    // second line stands for R2, which has no copy.
    EXPECT_NE(out.find("FILE-COPY-NAME=\"C  \\n \""), std::string::npos) << out;
    EXPECT_NE(out.find("FILE-ID=\"PRT\" FILE-ORGANIZATION=\"印刷\" FILE-RECORD-NAME=\"PR1\""),
              std::string::npos);
    // PRT was added second and now counts, so it takes number 2, although it is written last.
    EXPECT_NE(out.find("FILE-TYPE=\"印刷ファイル\" NOTE=\"\" NUMBER=\"2\""), std::string::npos) << out;
}

// Runs each code through the written table. Types 1 to 6, record types 1 to 4 and organizations 1
// to 11 have texts, and the values tried outside these ranges give **Undefine**.
TEST(ListDocFile, CodeTexts) {
    struct Case {
        uint16_t type;
        uint8_t record;
        uint16_t org;
        const char *typeText, *recordText, *orgText;
    } cases[] = {
        {1, 1, 1, "COBOLファイル", "固定長", "印刷"},
        {2, 2, 2, "Btrieveファイル", "可変長", "相対編成"},
        {3, 3, 3, "TQXファイル", "Ｕ形式", "直接編成"},
        {4, 4, 4, "印刷ファイル", "Ｓ形式", "インデックス付き編成"},
        {5, 0, 5, "表示ファイル", "**Undefine**", "順"},
        {6, 5, 6, "報告書ファイル", "**Undefine**", "相対"},
        {0, 1, 7, "**Undefine**", "固定長", "索引"},
        {1, 1, 8, "COBOLファイル", "固定長", "表示"},
        {1, 1, 9, "COBOLファイル", "固定長", "FORMAT付き印刷"},
        {1, 1, 10, "COBOLファイル", "固定長", "行順"},
        {1, 1, 11, "COBOLファイル", "固定長", "整列併合"},
        {1, 1, 0, "COBOLファイル", "固定長", "**Undefine**"},
    };
    TestRequest request;
    // Types 4 to 6 would have no row to look at without this.
    SetAllFiles(request, 1);
    for (const Case& c : cases) {
        CQVXListDocFile list;
        AddFile(list, "F", c.type, c.org);
        list.SetRecordType(c.record);
        std::string out = Output(list, request);
        // The closing quote is part of the search text, so that 相対 cannot be found inside a cell
        // that holds 相対編成.
        for (std::string cell : {"FILE-TYPE=\"" + std::string(c.typeText) + "\"",
                                 "FILE-RECORD-TYPE=\"" + std::string(c.recordText) + "\"",
                                 "FILE-ORGANIZATION=\"" + std::string(c.orgText) + "\""})
            EXPECT_NE(out.find(cell), std::string::npos) << cell << "\n" << out;
    }
}

// A list counts as output only if at least one row would be written. Three rows of types 4, 5 and
// 6 are therefore not enough until the all-files setting is on.
TEST(ListDocFile, IsOutput) {
    TestRequest request;
    SetAllFiles(request, 0);
    CQVXListDocFile list;
    EXPECT_EQ(list.IsOutput(&request.View()), 0);
    AddFile(list, "P", 4, 1);
    AddFile(list, "D", 5, 8);
    AddFile(list, "R", 6, 1);
    EXPECT_EQ(list.IsOutput(&request.View()), 0);
    SetAllFiles(request, 1);
    EXPECT_EQ(list.IsOutput(&request.View()), 1);
    SetAllFiles(request, 0);
    // Type 9 has no text, but it is not one of the types held back, so this row alone makes the
    // list an output.
    AddFile(list, "X", 9, 1);
    EXPECT_EQ(list.IsOutput(&request.View()), 1);
}

// The extra text tells files of one name apart. It is the number of listed files with that name,
// ignoring case, plus one, in two digits; with no such file it is empty. One MASTER gives (02).
// PRT is a print file and counts only when all files are asked for.
TEST(ListDocFile, CreateExtInfo) {
    TestRequest request;
    SetAllFiles(request, 0);
    CQVXListDocFile list;
    EXPECT_EQ(list.CreateExtInfo("MASTER", &request.View(), 520010), "");
    AddFile(list, "MASTER", 1, 4);
    AddFile(list, "PRT", 4, 1);
    struct Case {
        const char* name;
        int allFiles;
        const char* ext;
    } cases[] = {
        {"MASTER", 0, "(02)"}, {"master", 0, "(02)"}, {"PRT", 0, ""}, {"PRT", 1, "(02)"}, {"NEW", 1, ""},
    };
    for (const Case& c : cases) {
        SetAllFiles(request, c.allFiles);
        EXPECT_EQ(list.CreateExtInfo(c.name, &request.View(), 520010), c.ext) << c.name << c.allFiles;
    }
    // Two rows now match without regard to case, so the next text is (03).
    AddFile(list, "Master", 2, 4);
    EXPECT_EQ(list.CreateExtInfo("MASTER", &request.View(), 520010), "(03)");
}

TEST(ListDocFile, DuplicateTestsAndCopyOfNoRecord) {
    CQVXListDocFile list;
    // A copy is attached to a record name, so the call throws without a row, and also further down
    // for a row that has no record yet.
    EXPECT_THROW(list.SetCopy("C", "f"), platform::InvalidArgException);
    AddFile(list, "F1", 1, 4);
    list.SetAssign("EXT1");
    EXPECT_THROW(list.SetCopy("C", "f"), platform::InvalidArgException);
    // The refused call must leave no copy name behind, or the arrays would no longer match the
    // records.
    EXPECT_TRUE(list.GetRows()[0].CopyNames.empty());
    EXPECT_EQ(list.AddRecordName("R"), 1);
    list.SetCopy("C", "f");
    EXPECT_EQ(list.GetRows()[0].CopyFileNames, std::vector<std::string>{"f"});
    // The organization comes before the type here, the reverse of AddFile: F1 was added with type
    // 1 and organization 4.
    EXPECT_EQ(list.IsFind("F1", 4, 1), 1);
    EXPECT_EQ(list.IsFind("F1", 4, 2), 0);
    EXPECT_EQ(list.IsFind("F1", 5, 1), 0);
    // Case matters in this search, unlike in CreateExtInfo.
    EXPECT_EQ(list.IsFind("f1"), 0);
    EXPECT_EQ(list.IsFind("F1"), 1);
    EXPECT_EQ(list.IsFindAssign("EXT1"), 1);
    EXPECT_EQ(list.IsFindAssign("F1"), 0);
    EXPECT_EQ(list.IsFindAssign(""), 0);
}

TEST(ListDocClass, RootClassLeftOutUnlessAsked) {
    CQVXListDocClass list;
    list.SetDocumentNum(620010);
    list.AddData();
    list.SetBaseName("CLSB");
    list.SetFileName("/cls/CLSB.cob");
    list.AddSuperClass("KRBASE", "/rt/KRBASE.cob");
    list.SetJpn(J("基底"));
    list.AddData();
    list.SetBaseName("CLSA");
    list.SetFileName("/cls/CLSA.cob");
    // The other case and the empty file name check that the root class is recognized by its name,
    // whatever its case.
    list.AddSuperClass("krbase", "");
    list.AddSuperClass("CLSB", "/cls/CLSB.cob");
    EXPECT_EQ(list.IsFind("CLSA"), 1);
    // Classes are found by class name, not by file name.
    EXPECT_EQ(list.IsFind("/cls/CLSA.cob"), 0);
    auto back = RoundTrip(list);
    EXPECT_EQ(back->GetRows()[1].SuperClassFileNames, (std::vector<std::string>{"", "/cls/CLSB.cob"}));

    TestRequest request;
    CQVXOOpOutDocInfClass setting;
    setting.SetOutputKRBASE(0);
    request.SetDocument(620010, setting, {"CLASS-ID"});
    // The root class goes from the name cell and the file cell together, so the two stay aligned.
    // CLSB has no other superclass and shows both cells empty.
    EXPECT_EQ(Output(*back, request),
              "WriteFmtTable(620010)\n"
              "  keywords: CLASS-ID\n"
              "  [0] CLASS-FILE-NAME=\"CLSA.cob\" CLASS-ID=\"CLSA\" NOTE=\"\" NUMBER=\"2\""
              " SUPER-CLASS-FILE-NAME=\"CLSB.cob\" SUPER-CLASS-ID=\"CLSB\"\n"
              "  [1] CLASS-FILE-NAME=\"CLSB.cob\" CLASS-ID=\"CLSB\\n基底\" NOTE=\"\" NUMBER=\"1\""
              " SUPER-CLASS-FILE-NAME=\"\" SUPER-CLASS-ID=\"\"\n");
    setting.SetOutputKRBASE(1);
    request.SetDocument(620010, setting, {"CLASS-ID"});
    // The first list option turns file names into full paths.
    request.SetListOptions(1, 0);
    std::string out = Output(*back, request);
    // The empty file of krbase still takes a line, which keeps the path of CLSB level with its
    // name.
    EXPECT_NE(out.find("SUPER-CLASS-FILE-NAME=\" \\n/cls/CLSB.cob\" SUPER-CLASS-ID=\"krbase, \\nCLSB\""),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("SUPER-CLASS-FILE-NAME=\"/rt/KRBASE.cob\" SUPER-CLASS-ID=\"KRBASE\""),
              std::string::npos);
}

// KCOM is dropped in any case when the table is written, but stays in the stored file. SS0 has no
// other record and keeps its row with an empty cell.
TEST(ListDocSubSchema, CommonRecordLeftOut) {
    CQVXListDocSubSchema list;
    list.SetDocumentNum(920020);
    list.AddData();
    list.SetBaseName("SS1");
    list.SetFileName("/db/ss1.sub");
    for (const char* r : {"KCOM", "R1", "kcom", "R2"}) list.AddRecordName(r);
    list.AddData();
    list.SetBaseName("SS0");
    list.AddRecordName("KCOM");
    EXPECT_EQ(Store(list), BasePart(920020) + Dword(1) + Dword(1) + Dword(2) + Str("SS1") +
                               Str("/db/ss1.sub") + Dword(4) + Str("KCOM") + Str("R1") + Str("kcom") +
                               Str("R2") + Str("SS0") + Str("") + Dword(1) + Str("KCOM"));
    auto back = RoundTrip(list);
    // Subschemas are looked up by file name, the reverse of the class list.
    EXPECT_EQ(back->IsFind("/db/ss1.sub"), 1);
    EXPECT_EQ(back->IsFind("SS1"), 0);
    TestRequest request;
    request.SetDocument(920020, {"SUBSCHEMA-ID", "FILE-RECORD-NAME"});
    EXPECT_EQ(Output(*back, request),
              "WriteFmtTable(920020)\n"
              "  keywords: SUBSCHEMA-ID FILE-RECORD-NAME\n"
              "  [0] FILE-RECORD-NAME=\"\" NOTE=\"\" NUMBER=\"2\" SUBSCHEMA-ID=\"SS0\"\n"
              "  [1] FILE-RECORD-NAME=\"R1, \\nR2\" NOTE=\"\" NUMBER=\"1\" SUBSCHEMA-ID=\"SS1\"\n");
}
