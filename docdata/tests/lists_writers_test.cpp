// The lists through the real writers: their tables in one HTML page, read
// back cell by cell, and nothing in a CSV document.
#include <gtest/gtest.h>

#include "docdata/lists/CQVXListDocClass.h"
#include "docdata/lists/CQVXListDocCopy.h"
#include "docdata/lists/CQVXListDocDisp.h"
#include "docdata/lists/CQVXListDocFile.h"
#include "docdata/lists/CQVXListDocForms.h"
#include "docdata/lists/CQVXListDocHvnForm.h"
#include "docdata/lists/CQVXListDocMod.h"
#include "docdata/lists/CQVXListDocProg.h"
#include "docdata/lists/CQVXListDocSubSchema.h"
#include "platform/testing/qvtest.h"
#include "request/CQVXOOpOutDocInfClass.h"
#include "request/CQVXOOpOutDocInfFile.h"
#include "request/CQVXOOpOutDocInfForm.h"
#include "request/CQVXOOpOutDocInfMod.h"
#include "request/CQVXOOpOutSystemStructInf.h"
#include "support_docdata.h"
#include "writers/CQVXHeaderInfo.h"
#include "writers/CQVXOutputCsvProc.h"
#include "writers/CQVXOutputHtmlProc.h"

using namespace doctest;

namespace {

// One list of each kind, stored and reloaded as the engine does.
struct Lists {
    // The constructor gives each list a document number, and WriteAll orders the document under
    // the same one. A new list needs a member here, rows in the constructor, a call in WriteAll
    // and its table in the expected page.
    CQVXListDocProg prog;
    CQVXListDocMod mod;
    CQVXListDocCopy copy;
    CQVXListDocDisp disp;
    CQVXListDocForms forms;
    CQVXListDocFile file;
    CQVXListDocClass cls;
    CQVXListDocSubSchema sub;
    CQVXListDocHvnForm hvn;

    // Setters fill the row added last, so an AddData call opens each row. Where a list has several
    // rows, some are added out of name order and the page shows the sorting.
    Lists() {
        // The form list's row as the project reader's objects give it.
        Load(hvn, BasePart(1020010) + Dword(1) + Dword(4020) + Dword(1) + Str("FORM1") + Str(J("画面")) +
                      Dword(1) + Dword(4) + Dword(1) + Dword(7) + Dword(2) + Str("MOD1") + Dword(0) +
                      Dword(1) + Dword(2) + Str("") + Str("/proj/APP.hlv") + Str("T") + Str("S") + Str("A") +
                      Str("C"));
        prog.SetDocumentNum(220010);
        prog.AddData();
        prog.SetBaseName("PROGB");
        prog.SetFileName("/src/PROGB.cbl");
        prog.AddData();
        prog.SetBaseName("PROGA");
        prog.SetFileName("/src/PROGA.cbl");
        // The angle brackets would be taken for a tag if they went into the page as they are; the
        // cell read back must still hold 受注<入力>.
        prog.SetJpn(J("受注<入力>"));

        mod.SetDocumentNum(220020);
        mod.AddData();
        mod.SetBaseName("SUBX");
        mod.SetProgType(3);
        mod.AddData();
        mod.SetBaseName("COMMON1");
        // Type 5 is a common module. The setting WriteAll uses leaves the common flag at its
        // default, and only SUBX reaches the page.
        mod.SetProgType(5);

        copy.SetDocumentNum(820010);
        copy.AddData();
        copy.SetBaseName("CPY1");
        copy.SetFileName("/copy/CPY1.cpy");

        disp.SetDocumentNum(320010);
        disp.AddData();
        disp.SetFileName("/scr/S1.smd");
        disp.SetDefName(J("画面1"));
        disp.SetSize(24, 80);

        forms.SetDocumentNum(420010);
        forms.AddData(2);
        forms.SetFileName("/prt/P1.pmd");
        // The codes are turned into words by the list: 64 shows as 伝票形式 and the paper size 164 as
        // A4.
        forms.SetDefType(64);
        forms.SetPaperSize(164);
        forms.AddOverlay("OV1");
        // An empty overlay still takes up a line of the cell, held open by a no-break space after
        // OV1.
        forms.AddOverlay("");

        file.SetDocumentNum(520010);
        // Makes two rows whose names differ in case only. The first has empty extra text and is
        // MASTER, the second has (02) and is master; the test on the first character of ext picks
        // the name.
        for (const char* ext : {"", "(02)"}) {
            file.AddData();
            file.SetBaseName(*ext ? "master" : "MASTER");
            file.SetFileType(1);
            file.SetFileOrg(5);
            file.SetRecordType(1);
            file.SetExtInfo(ext);
        }
        // Added last but listed first. Organization 2 and record type 2 read 相対編成 and 可変長, where
        // the rows above give 順 and 固定長.
        file.AddData();
        file.SetBaseName("AFILE");
        file.SetFileType(1);
        file.SetFileOrg(2);
        file.SetRecordType(2);

        cls.SetDocumentNum(620010);
        cls.AddData();
        cls.SetBaseName("CLS1");
        cls.SetFileName("/cls/CLS1.cob");
        // KRBASE is not shown as a parent: the class table is expected with an empty cell in that
        // column.
        cls.AddSuperClass("KRBASE", "");

        sub.SetDocumentNum(920020);
        sub.AddData();
        sub.SetBaseName("SS1");
        // KCOM is left out of the record names, so the cell holds R1 alone.
        sub.AddRecordName("KCOM");
        sub.AddRecordName("R1");
    }
};

// A request of the list category with group folders below the storage
// folder, whose file documents are ordered (the file list links to them).
void SetUpRequest(TestRequest& request, const std::string& storage) {
    CQVXOOpOption& r = request.Request();
    r.GetExtractInfObject()->SetOuputStyle(1);
    // This is a copy of the common settings. The changes below take effect only through
    // SetCommonInf, which puts the copy back.
    CQVXOOpOutCommonInf c = r.GetOutputInf().GetCommonInf();
    c.SetStorageStyle(2);
    c.SetStorage(storage);
    r.GetOutputInfObject()->SetCommonInf(c);
    CQVXOOpOutSystemStructInf s;
    s.SetDBLinkKind(1);
    CQVXOOpOutSystemStruct sys;
    // The system's name goes into the link targets: file AFILE links to ファイル-フレーム(SYS-AFILE).htm.
    sys.SetName("SYS");
    s.AddSystem(sys, 0);
    r.GetOutputInfObject()->SetSystemStructInf(s);
    r.GetDocTableMapObject()->AddDocumentKind(5, 510010);
    // With both options 0 the tables show a file name without its folder, for example CPY1.cpy for
    // /copy/CPY1.cpy.
    request.SetListOptions(0, 0);
}

// Writes every list through the writer as the engine does: the document's
// own settings in hand, IsOutput asked first.
void WriteAll(Lists& lists, TestRequest& request, CQVXOutputProc& writer) {
    auto write = [&](CQVXListDocData& list, uint32_t number, CQVXOOpOutDocInf& setting,
                     const std::vector<std::string>& columns) {
        // Must come before IsOutput and OutputIt, which look up the setting and columns of the
        // current document in the request.
        request.SetDocument(number, setting, columns);
        // The runtime class creates an empty object of the list's own type, so one lambda serves
        // the different list classes. Release gives up the base pointer, and the new unique_ptr
        // takes over the object under its list type.
        std::unique_ptr<CQVXListDocData> back(
            static_cast<CQVXListDocData*>(list.GetRuntimeClass()->CreateObject().release()));
        Load(*back, Store(list));
        // A failed ASSERT returns from the lambda only: this list is then not written, but
        // WriteAll goes on with the next one.
        ASSERT_EQ(back->IsOutput(&request.View()), 1) << number;
        EXPECT_EQ(back->OutputIt(&writer, &request.View()), 1) << number;
    };
    // Lists without options of their own share this plain setting; modules, files, classes and
    // forms get the setting type made for them.
    CQVXOOpOutDocInf plain;
    CQVXOOpOutDocInfMod mod;
    CQVXOOpOutDocInfFile file;
    CQVXOOpOutDocInfClass cls;
    write(lists.prog, 220010, plain, {"NUMBER", "PROGRAM-ID", "PROGRAM-FILE-NAME"});
    write(lists.mod, 220020, mod, {"NUMBER", "PROGRAM-ID", "PROGRAM-CLASS", "PROGRAM-ATTRIBUTE"});
    write(lists.copy, 820010, plain, {"NUMBER", "LIBRARY-NAME", "NOTE"});
    write(lists.disp, 320010, plain, {"NUMBER", "DESCRIPTOR-NAME", "SCREEN-NAME", "SCREEN-SIZE"});
    write(lists.forms, 420010, plain,
          {"NUMBER", "DESCRIPTOR-NAME", "FORMS-ORVERLAY-ID", "FORMS-TYPE", "FORMS-FORM-SIZE"});
    write(lists.file, 520010, file, {"NUMBER", "FILE-ID", "FILE-ORGANIZATION", "FILE-RECORD-TYPE"});
    write(lists.cls, 620010, cls, {"NUMBER", "CLASS-ID", "SUPER-CLASS-ID"});
    write(lists.sub, 920020, plain, {"NUMBER", "SUBSCHEMA-ID", "FILE-RECORD-NAME"});
    CQVXOOpOutDocInfForm form;
    write(lists.hvn, 1020010, form,
          {"NUMBER", "HLV-FORM-ID", "HLV-START-FORM", "HLV-COM-PROCEDURE-NO", "HLV-FILE-TYPE",
           "HLV-FILE-VERSION", "HLV-NAME"});
}

}  // namespace

TEST(ListWriters, HtmlPageHoldsEveryListTable) {
    qvtest::TempDir dir;
    TestRequest request;
    // The storage folder is the one the page is created in, so the file links come out relative,
    // starting with ./.
    SetUpRequest(request, dir.str() + "/");
    const std::string path = dir.file("lists.htm");
    CQVXOutputHtmlProc html;
    html.SetHtmlOption(&request.View());
    ASSERT_EQ(html.Create(path, ""), 1);
    CQVXHeaderInfo header;
    header.m_strDocumentName = "lists";
    ASSERT_EQ(html.EditHeader(header), 1);
    Lists lists;
    WriteAll(lists, request, html);
    // Save and Close come before the page is read back from its path, so that the finished file is
    // what gets compared.
    ASSERT_EQ(html.Save(), 1);
    ASSERT_EQ(html.Close(), 1);
    std::string tables = HtmlTables(path);
    // The tables follow the order of the calls in WriteAll. The [No.] column counts the sorted
    // rows: PROGA was added second but stands as 1, unlike the NUMBER value a list passes on.
    EXPECT_EQ(tables,
              "table\n"
              "  [No.] | [プログラムID] | [プログラム定義ファイル名]\n"
              "  1 | PROGA\n受注<入力> | PROGA.cbl\n"
              "  2 | PROGB | PROGB.cbl\n"
              "table\n"
              "  [No.] | [プログラムID] | [種別] | [属性]\n"
              "  1 | SUBX | 内部 | \n"
              "table\n"
              "  [No.] | [登録集名] | [備考]\n"
              "  1 | CPY1.cpy | \n"
              "table\n"
              "  [No.] | [定義体名] | [画面名] | [画面サイズ]\n"
              "  1 | S1.smd | 画面1 | 24/80\n"
              "table\n"
              "  [No.] | [定義体名] | [オーバレイID] | [帳票形式] | [用紙サイズ]\n"
              "  1 | P1.pmd | OV1  \n\u00a0\n | 伝票形式 | A4\n"
              "table\n"
              "  [No.] | [ファイル名] | [編成] | [形式]\n"
              // Equal names keep their order; each links with its own extra text.
              "  1 | AFILE -> ./ファイル-フレーム(SYS-AFILE).htm | 相対編成 | 可変長\n"
              "  2 | MASTER -> ./ファイル-フレーム(SYS-MASTER).htm | 順 | 固定長\n"
              "  3 | master -> ./ファイル-フレーム(SYS-master(02)).htm | 順 | 固定長\n"
              "table\n"
              "  [No.] | [クラスID] | [親クラスID]\n"
              "  1 | CLS1 | \n"
              "table\n"
              "  [No.] | [サブスキーマID] | [レコード名]\n"
              "  1 | SS1 | R1\n"
              "table\n"
              "  [No.] | [フォーム名] | [起動フォーム指定] | [共通手続き数] | [種類] | [バージュン] | "
              "[定義プロジェクト名]\n"
              "  1 | FORM1 | ○ | 3 | EXE | 1/2 | APP.hlv\n")
        << tables;
}

TEST(ListWriters, CsvDocumentGetsNothing) {
    qvtest::TempDir dir;
    TestRequest request;
    SetUpRequest(request, dir.str() + "/");
    const std::string path = dir.file("lists.csv");
    CQVXOutputCsvProc csv;
    ASSERT_EQ(csv.Create(path, ""), 1);
    Lists lists;
    // WriteAll expects OutputIt to return 1 here too, so a writer that takes no tables must not
    // count as a failed list.
    WriteAll(lists, request, csv);
    ASSERT_EQ(csv.Save(), 1);
    ASSERT_EQ(csv.Close(), 1);
    // No header was written and the lists add nothing, so the saved file exists but has no
    // content.
    EXPECT_EQ(qvtest::ReadFile(path), "");
}
