// The program, module and copy-library lists.
#include <gtest/gtest.h>

#include "docdata/lists/CQVXListDocCopy.h"
#include "docdata/lists/CQVXListDocMod.h"
#include "docdata/lists/CQVXListDocProg.h"
#include "request/CQVXOOpOutDocInfCpyList.h"
#include "request/CQVXOOpOutDocInfMod.h"
#include "support_docdata.h"
#include "writers/testing/CQVXOutputRecordProc.h"

using namespace doctest;

namespace {

// Takes the module, program and copy-library lists from filled rows to the text that Output
// records of their tables. A row is added first and its setters follow, since they fill the row
// added last. Several tests store and reload the list before writing it, so the expected text also
// shows that storage kept what the table needs. A TestRequest carries the list options, the
// document's setting and columns, and the common copies; a change to it must come before the
// IsOutput or Output call it is meant for. Rows come out sorted, while NUMBER keeps the order of
// adding.
void AddModule(CQVXListDocMod& list, const std::string& name, uint16_t type, const std::string& caller,
               const std::string& file) {
    list.AddData();
    list.SetBaseName(name);
    list.SetProgType(type);
    list.SetCaller(caller);
    list.SetFileName(file);
}

// The order of adding decides NUMBER: with COMX (type 5) left out, SUBA is 2 and ODD is 3; with it
// in, COMX itself is 2. Three tests compare bytes or text against these rows, so a changed order
// or text breaks them.
CQVXListDocMod ModuleFixture() {
    CQVXListDocMod list;
    list.SetDocumentNum(220020);
    AddModule(list, "MAINB", 1, "", "/src/b/MAINB.cbl");
    // SetJpn on the next line replaces this text: the stored row and the PROGRAM-ID cell are both
    // expected with the later one.
    list.SetFixComment("old");
    list.SetJpn(J("主\r\n処理"));
    list.AddCommentData("SHORT-NAME", J("概要\r\n続き"));
    AddModule(list, "COMX", 5, "MAINB", "/src/com/COMX.cbl");
    AddModule(list, "SUBA", 2, "MAINB", "/src/a/SUBA.cbl");
    AddModule(list, "ODD", 9, "", "");
    return list;
}

// With common 0 the type 5 rows are kept out, with 1 they are written. The three columns reach the
// writer as keywords only; the recorded rows also hold values outside them, such as NOTE.
void SetModuleSetting(TestRequest& request, int common) {
    CQVXOOpOutDocInfMod setting;
    setting.SetCommonFlag(common);
    request.SetDocument(220020, setting, {"NUMBER", "PROGRAM-ID", "PROGRAM-CLASS"});
}

}  // namespace

TEST(ListDocMod, StoredRowsReloadAsTheyWere) {
    CQVXListDocMod list = ModuleFixture();
    std::string bytes = Store(list);
    // After the base part come two dwords of 1, the row count 4 and the first row, in which a
    // count of 1 precedes both the comment's name and its text. Only this prefix is compared; the
    // later rows are checked through the reload.
    std::string firstRow = BasePart(220020) + Dword(1) + Dword(1) + Dword(4) + Str("MAINB") +
                           Str("/src/b/MAINB.cbl") + Str("") + Word(1) + Str(J("主\r\n処理")) + Dword(1) +
                           Str("SHORT-NAME") + Dword(1) + Str(J("概要\r\n続き"));
    EXPECT_EQ(bytes.substr(0, firstRow.size()), firstRow) << Hex(bytes);
    auto back = RoundTrip(list);
    ASSERT_EQ(back->GetRows().size(), 4u);
    const tagListModData& first = back->GetRows()[0];
    EXPECT_EQ(first.Jpn, J("主\r\n処理"));
    EXPECT_EQ(first.ProgType, 1);
    EXPECT_EQ(first.CommentNames, std::vector<std::string>{"SHORT-NAME"});
    EXPECT_EQ(back->GetRows()[1].Caller, "MAINB");
    // The second dword is 2 where a stored list has 1, and that alone must stop the load: the row
    // count behind it is 0, so no row data is involved.
    EXPECT_EQ(LoadFailure<CQVXListDocMod>(BasePart() + Dword(1) + Dword(2) + Dword(0)),
              platform::ArchiveException::badSchema);
}

TEST(ListDocMod, WrittenWithoutCommonModules) {
    TestRequest request;
    request.SetListOptions(0, 0);
    SetModuleSetting(request, 0);
    CQVXListDocMod list = ModuleFixture();
    // COMX is gone and the numbers close up before sorting, which gives 1, 3, 2. Type 1 becomes
    // 外部(主), 2 becomes 外部(副), and 9, which has no text of its own, becomes **Undefine**. With the
    // first list option 0 a path is cut to its last part, and each CR LF turns into a single line
    // break.
    EXPECT_EQ(
        Output(*RoundTrip(list), request),
        "WriteFmtTable(220020)\n"
        "  keywords: NUMBER PROGRAM-ID PROGRAM-CLASS\n"
        "  [0] NOTE=\"\" NUMBER=\"1\" PROGRAM-ATTRIBUTE=\"\" PROGRAM-CALLED=\"\" PROGRAM-CLASS=\"外部(主)\""
        " PROGRAM-FILE-NAME=\"MAINB.cbl\" PROGRAM-ID=\"MAINB\\n主\\n処理\" SHORT-NAME=\"概要\\n続き\"\n"
        "  [1] NOTE=\"\" NUMBER=\"3\" PROGRAM-ATTRIBUTE=\"\" PROGRAM-CALLED=\"\" "
        "PROGRAM-CLASS=\"**Undefine**\""
        " PROGRAM-FILE-NAME=\"\" PROGRAM-ID=\"ODD\"\n"
        "  [2] NOTE=\"\" NUMBER=\"2\" PROGRAM-ATTRIBUTE=\"\" PROGRAM-CALLED=\"MAINB\" "
        "PROGRAM-CLASS=\"外部(副)\""
        " PROGRAM-FILE-NAME=\"SUBA.cbl\" PROGRAM-ID=\"SUBA\"\n");
}

TEST(ListDocMod, CommonModulesWhenRequested) {
    TestRequest request;
    // The first option set to 1 keeps the whole path, so COMX shows /src/com/COMX.cbl.
    request.SetListOptions(1, 0);
    SetModuleSetting(request, 1);
    CQVXListDocMod list = ModuleFixture();
    std::string out = Output(list, request);
    EXPECT_NE(
        out.find("  [0] NOTE=\"\" NUMBER=\"2\" PROGRAM-ATTRIBUTE=\"共通\" PROGRAM-CALLED=\"MAINB\""
                 " PROGRAM-CLASS=\"共通\" PROGRAM-FILE-NAME=\"/src/com/COMX.cbl\" PROGRAM-ID=\"COMX\"\n"),
        std::string::npos)
        << out;
    // One line for the table, one for the keywords and four for the rows make 6, so no module was
    // left out.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 6);
}

TEST(ListDocMod, IsOutput) {
    TestRequest request;
    SetModuleSetting(request, 0);
    CQVXListDocMod list;
    EXPECT_EQ(list.IsOutput(&request.View()), 0);
    // Both rows are type 5, so with the flag at 0 nothing would be left to write and the answer
    // stays 0, as for an empty list.
    AddModule(list, "C1", 5, "", "");
    AddModule(list, "C2", 5, "", "");
    EXPECT_EQ(list.IsOutput(&request.View()), 0);
    SetModuleSetting(request, 1);
    EXPECT_EQ(list.IsOutput(&request.View()), 1);
    SetModuleSetting(request, 0);
    // One row of another type is enough to make the list worth writing, even with the flag at 0.
    AddModule(list, "M", 3, "", "");
    EXPECT_EQ(list.IsOutput(&request.View()), 1);
}

TEST(ListDocMod, IsFind) {
    CQVXListDocMod list;
    EXPECT_EQ(list.IsFind("A", "", ""), 0);
    AddModule(list, "A", 2, "MAIN1", "/s/a.cbl");
    // A row without a name exists, yet the search for an empty name below must still give 0.
    AddModule(list, "", 2, "", "");
    // The name must match in case as well. With caller and file both empty it is enough by itself;
    // once a caller is given, the file has to match too, so A with MAIN1 and an empty file is not
    // found.
    struct Case {
        const char *name, *caller, *file;
        int found;
    } cases[] = {
        {"A", "", "", 1},
        {"A", "MAIN1", "/s/a.cbl", 1},
        {"A", "MAIN2", "/s/a.cbl", 0},
        {"A", "MAIN1", "/s/b.cbl", 0},
        {"a", "", "", 0},
        {"", "", "", 0},
        {"A", "MAIN1", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.IsFind(c.name, c.caller, c.file), c.found) << c.name << c.caller;
}

TEST(ListDocProg, FileNameOptionAndSort) {
    TestRequest request;
    request.SetListOptions(0, 0);
    request.SetDocument(720010, {"NUMBER", "PROGRAM-ID", "PROGRAM-FILE-NAME"});
    CQVXListDocProg list;
    list.SetDocumentNum(720010);
    list.AddData();
    list.SetBaseName("prog2");
    list.SetFileName("/src/x/prog2.cob");
    list.AddData();
    list.SetBaseName("PROG1");
    list.SetFileName("/src/y/PROG1.cob");
    list.SetJpn(J("一"));
    // A comment without a name leaves no trace in the row, and one named NOTE gives way to the
    // list's own empty NOTE value.
    list.AddCommentData("", "dropped");
    list.AddCommentData("NOTE", "overwritten");
    EXPECT_EQ(list.IsFind("PROG1"), 1);
    EXPECT_EQ(list.IsFind("prog1"), 0);
    auto back = RoundTrip(list);
    EXPECT_EQ(Output(*back, request),
              "WriteFmtTable(720010)\n"
              "  keywords: NUMBER PROGRAM-ID PROGRAM-FILE-NAME\n"
              "  [0] NOTE=\"\" NUMBER=\"2\" PROGRAM-FILE-NAME=\"PROG1.cob\" PROGRAM-ID=\"PROG1\\n一\"\n"
              "  [1] NOTE=\"\" NUMBER=\"1\" PROGRAM-FILE-NAME=\"prog2.cob\" PROGRAM-ID=\"prog2\"\n");
    EXPECT_EQ(back->IsOutput(&request.View()), 1);
}

TEST(ListDocProg, MissingKeywordListIsAnEmptyOne) {
    // SetDocument is not called, so there are no columns to pass on; the keywords line stays
    // empty, but the row is still written with its values.
    TestRequest request;
    CQVXListDocProg list;
    list.SetDocumentNum(220010);
    list.AddData();
    list.SetBaseName("P");
    EXPECT_EQ(Output(list, request),
              "WriteFmtTable(220010)\n"
              "  keywords:\n"
              "  [0] NOTE=\"\" NUMBER=\"1\" PROGRAM-FILE-NAME=\"\" PROGRAM-ID=\"P\"\n");
    // A table the writer could not write fails the list, so that the engine
    // restores the previous document instead of delivering a broken one.
    CQVXOutputRecordProc writer;
    writer.FailOn("WriteFmtTable");
    EXPECT_EQ(list.OutputIt(&writer, &request.View()), 0);
    EXPECT_EQ(writer.GetErrorCode(), CQVXOutputProc::errWrite);
}

namespace {

// Both files lie below /copy/common, one of them a folder deeper, and both names start with CPY,
// so a folder or a pattern can cover the two together. CPYB is added first and keeps number 1
// wherever sorting puts it.
CQVXListDocCopy CopyFixture(uint32_t number) {
    CQVXListDocCopy list;
    list.SetDocumentNum(number);
    list.AddData();
    list.SetBaseName("CPYB");
    list.SetFileName("/copy/common/CPYB.cpy");
    list.SetFixComment(J("共通"));
    list.AddData();
    list.SetBaseName("CPYA");
    list.SetFileName("/copy/common/sub/CPYA.cpy");
    return list;
}

}  // namespace

TEST(ListDocCopy, NameOrFileAndExplanation) {
    TestRequest request;
    request.SetDocument(820010, {"NUMBER", "LIBRARY-NAME"});
    CQVXListDocCopy list = CopyFixture(820010);
    auto back = RoundTrip(list);
    // The second option at 1 shows the library name. Below, with the options swapped, the full
    // path is shown and sorted instead, which puts CPYB ahead of CPYA.
    request.SetListOptions(0, 1);
    EXPECT_EQ(Output(*back, request),
              "WriteFmtTable(820010)\n"
              "  keywords: NUMBER LIBRARY-NAME\n"
              "  [0] LIBRARY-NAME=\"CPYA\" NOTE=\"\" NUMBER=\"2\"\n"
              "  [1] LIBRARY-NAME=\"CPYB\\n共通\" NOTE=\"\" NUMBER=\"1\"\n");
    request.SetListOptions(1, 0);
    EXPECT_EQ(Output(*back, request),
              "WriteFmtTable(820010)\n"
              "  keywords: NUMBER LIBRARY-NAME\n"
              "  [0] LIBRARY-NAME=\"/copy/common/CPYB.cpy\\n共通\" NOTE=\"\" NUMBER=\"1\"\n"
              "  [1] LIBRARY-NAME=\"/copy/common/sub/CPYA.cpy\" NOTE=\"\" NUMBER=\"2\"\n");
    // The search key is the full path here, not the base name as in the program list.
    EXPECT_EQ(back->IsFind("/copy/common/CPYB.cpy"), 1);
    EXPECT_EQ(back->IsFind("CPYB"), 0);
}

TEST(ListDocCopy, CommonAreaListNeedsANonCommonCopy) {
    TestRequest request;
    CQVXOOpOutDocInfCpyList setting;
    setting.SetOutputCommonAreaFlag(0);
    request.SetDocument(920010, setting, {});
    // Kind 1 names a folder, and folders below it count as well: CPYA in the sub folder is common
    // too, so no copy is left and the answer is 0.
    request.SetCommonCopies(1, {"/copy/common"});
    CQVXListDocCopy common = CopyFixture(920010);
    EXPECT_EQ(common.IsOutput(&request.View()), 0);
    // The same copies under the copy-library list's own number are written.
    CQVXListDocCopy listed = CopyFixture(820010);
    EXPECT_EQ(listed.IsOutput(&request.View()), 1);
    // Common by name pattern.
    request.SetCommonCopies(2, {"CPY*"});
    EXPECT_EQ(common.IsOutput(&request.View()), 0);
    // Kind 2 compares names. CPYB covers one copy only; CPYA remains as a non-common one and the
    // list is written.
    request.SetCommonCopies(2, {"CPYB"});
    EXPECT_EQ(common.IsOutput(&request.View()), 1);
    request.SetCommonCopies(1, {"/copy/common"});
    // With the flag at 1 even a list of nothing but common copies is written.
    setting.SetOutputCommonAreaFlag(1);
    request.SetDocument(920010, setting, {});
    EXPECT_EQ(common.IsOutput(&request.View()), 1);
    // The flag is still 1, but a list without rows has nothing to write.
    EXPECT_EQ(CQVXListDocCopy().IsOutput(&request.View()), 0);
}
