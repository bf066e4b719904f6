// The documentation of a user's own estate by scripts/estate, as
// "scripts/run SOURCES COPIES..." runs it with the installed suite: the
// sample's sources laid out as a user keeps them, Japanese names, and small
// estates made here for each rule: two estates one after the other, copybooks
// in several folders, documents with nothing to show, units along the calls.
// The summary the command prints is set against the files on disk and the
// batch logs.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>

#include "platform/fs/native_name.h"
#include "platform/process/process.h"
#include "platform/text/sjis.h"
#include "samples/payroll/tests/estate_fixture.h"
#include "samples/payroll/tests/payroll_sources.h"

namespace estate_test {
namespace {

using platform::text::ToUtf8;

class EstateRunTest : public EstateTest {};

// The pictures a Word file holds; -1 when it cannot be read.
int PicturesOf(const fs::path& docx) {
    const std::string out = docx.string() + ".pictures";
    const std::string cmd =
        "/usr/bin/python3 -c 'import sys, zipfile; print(len([n for n in "
        "zipfile.ZipFile(open(sys.argv[1], \"rb\")).namelist() if n.startswith(\"word/media/\")]))' '" +
        docx.string() + "' > '" + out + "' 2>&1";
    if (std::system(cmd.c_str()) != 0) return -1;
    const std::string text = qvtest::ReadFile(platform::fs::SystemPath(out));
    fs::remove(out);
    return std::atoi(text.c_str());
}

// What a Python script prints (UTF-8) when given one file; the script and
// its output are files of the scratch folder named after it.
std::string PythonOutput(const fs::path& scratch, const std::string& name, const std::string& body,
                         const fs::path& file) {
    const std::string script = (scratch / (name + ".py")).string(),
                      out = (scratch / (name + ".txt")).string();
    qvtest::WriteFile(script, body);
    const std::string cmd = "PYTHONIOENCODING=utf-8 /usr/bin/python3 '" + script + "' '" + file.string() +
                            "' > '" + out + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    const std::string text = qvtest::ReadFile(out);
    EXPECT_EQ(rc, 0) << text;
    return text;
}

// The table rows of a Word file as python3-docx reads them (UTF-8), one a
// line, the cells joined by "|".
std::string TableRowsOf(const fs::path& docx, const fs::path& scratch) {
    return PythonOutput(scratch, "rows",
                        "import sys, docx\n"
                        "d = docx.Document(open(sys.argv[1], 'rb'))\n"
                        "for t in d.tables:\n"
                        "    for r in t.rows:\n"
                        "        print('|'.join(c.text for c in r.cells))\n",
                        docx);
}

// Every cell text of an Excel file as openpyxl reads it (UTF-8), one a line.
std::string CellsOf(const fs::path& xlsx, const fs::path& scratch) {
    return PythonOutput(scratch, "cells",
                        "import sys, openpyxl\n"
                        "for ws in openpyxl.load_workbook(sys.argv[1]).worksheets:\n"
                        "    for row in ws.iter_rows(values_only=True):\n"
                        "        for v in row:\n"
                        "            if v is not None: print(v)\n",
                        xlsx);
}

bool AnyContains(const std::set<std::string>& names, const std::string& part) {
    for (const std::string& n : names)
        if (n.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(EstateRunTest, TheSampleWithItsSubprogramsInAnotherFolder) {
    // The sources as a user keeps them: batch and online programs in two
    // folders, the copybooks in a folder beside them. The menu of the batch
    // folder calls the online programs.
    const fs::path estate = root.path() / "estate";
    fs::create_directories(estate / "batch");
    fs::create_directories(estate / "online");
    fs::create_directories(estate / "copy");
    const std::set<std::string> batch{"SALCOB00", "SALCOB10", "SALCOB20", "SALCOB21"};
    for (const std::string& src : payroll_test::ListFiles("src", ".cob"))
        fs::copy_file(src, estate / (batch.count(payroll_test::Stem(src)) ? "batch" : "online") /
                               fs::path(src).filename());
    for (const std::string& copy : payroll_test::ListFiles("copy", ".cbl"))
        fs::copy_file(copy, estate / "copy" / fs::path(copy).filename());

    const EstateRun run = Estate({estate, estate / "copy"});
    const std::string& console = run.console;
    const Summary& s = run.summary;
    ASSERT_EQ(s.programs, 7) << console;
    EXPECT_EQ(s.notAnalysed, 0) << console;
    // The menu and every program it calls, directly or through another, in
    // the unit of the folder most of them come from; the class, which no
    // program calls, in its own folder's.
    EXPECT_EQ(Units(),
              (std::map<std::string, std::set<std::string>>{
                  {"01_batch", {"SALCOB00", "SALCOB10", "SALCOB20", "SALCOB21", "SALCOB30", "SALCOB40"}},
                  {"02_online", {"COMP_CLASS"}}}))
        << console;
    EXPECT_NE(console.find("Units: 2, formed along 5 calls between programs, 0 of them between units"),
              std::string::npos)
        << console;
    EXPECT_EQ(s.documents, DocumentsBelow(out / "documents")) << console;
    EXPECT_EQ(s.documents, LoggedCount(out / "batch", "出力ドキュメントファイル数")) << console;
    EXPECT_EQ(s.runs, 22) << console;
    // Every program has its design documents in both forms, in its unit.
    for (const char* program : {"SALCOB00", "SALCOB10", "SALCOB20", "SALCOB21", "SALCOB30", "SALCOB40"}) {
        EXPECT_TRUE(AnyContains(Documents("01_batch", "word"), program)) << program << "\n" << console;
        EXPECT_TRUE(AnyContains(Documents("01_batch", "html"), program)) << program << "\n" << console;
    }
    // The menu's module structure names the online programs it calls, which
    // the unit's database holds: none is an unknown "???(name)".
    const std::string structure = ToUtf8(qvtest::ReadFile(platform::fs::SystemPath(
        (out / "documents" / "01_batch" / "html" /
         platform::fs::NativePath(platform::text::FromUtf8("モジュール構造図(ESTATE-SALCOB00).htm")))
            .string())));
    for (const char* callee : {"SALCOB10", "SALCOB20", "SALCOB30", "SALCOB40"})
        EXPECT_NE(structure.find(callee), std::string::npos) << callee << "\n" << structure;
    // A callee the database does not hold reads "???(name)".
    const std::string unknown = std::string(3, '?') + "(";
    EXPECT_EQ(structure.find(unknown), std::string::npos) << structure;
    // Each unit's lists are in its own folder: none overwrites another.
    EXPECT_TRUE(AnyContains(Documents("01_batch", "excel"), "プログラム一覧")) << console;
    // The class is no program: its unit's program list has nothing to show.
    EXPECT_FALSE(AnyContains(Documents("02_online", "excel"), "プログラム一覧")) << console;
    EXPECT_GT(s.empty, 0) << console;
    // Found in the copy library beside the folders: nothing is missing.
    EXPECT_EQ(s.diagnosed, 0) << console;
    EXPECT_TRUE(AnyContains(Documents("01_batch", "word"), "データレイアウト(ESTATE-JUGYOIN)")) << console;
    // The employee record (117 bytes) is drawn on the pictures of its rows
    // (three of fifty bytes, two to a page), not on one picture a byte.
    const fs::path word = out / "documents" / "01_batch" / "word";
    const fs::path layout =
        word / platform::fs::NativePath(platform::text::FromUtf8("データレイアウト(ESTATE-JUGYOIN).docx"));
    EXPECT_EQ(PicturesOf(layout), 2) << console;
    // The menu's screen file (SYMBOLIC DESTINATION IS "DSP") is a display
    // file; with the default settings display files get no area definition.
    const std::string module = TableRowsOf(
        word / platform::fs::NativePath(platform::text::FromUtf8("モジュール定義(ESTATE-SALCOB00).docx")),
        root.path());
    EXPECT_NE(module.find("\n1|DSP-FILE|GS-DSPFILE|表示ファイル|表示||\n"), std::string::npos) << module;
    EXPECT_FALSE(AnyContains(Documents("01_batch", "word"), "ファイル領域定義(ESTATE-DSP-FILE)")) << console;
    // A file's organisation reads alike in the program's module definition
    // and in the file's own area definition.
    const std::string master = TableRowsOf(
        word / platform::fs::NativePath(platform::text::FromUtf8("モジュール定義(ESTATE-SALCOB40).docx")),
        root.path());
    EXPECT_NE(master.find("|JUGYOIN-MST|SALMST01|COBOLファイル|インデックス付き編成|"), std::string::npos)
        << master;
    const std::string area = TableRowsOf(word / platform::fs::NativePath(platform::text::FromUtf8(
                                                    "ファイル領域定義(ESTATE-JUGYOIN-MST).docx")),
                                         root.path());
    EXPECT_NE(area.find("種類|COBOLファイル|編成|編成|インデックス付き編成|"), std::string::npos) << area;
    EXPECT_EQ(area.find("VSAM"), std::string::npos) << area;
    EXPECT_EQ(s.failed, 0) << console << qvtest::ReadFile((out / "failed.txt").string());
    EXPECT_EQ(run.exitCode, 0) << console;
}

// A Linux user's estate: folders and file names in Japanese, in UTF-8 on
// disk, the copy library too. It is compiled, built and documented, and
// the documents carry names that read in UTF-8; a source whose name has a
// character outside the code page is listed as not analysed, with that
// reason.
TEST_F(EstateRunTest, JapaneseFolderAndFileNamesInUtf8) {
    // Names on disk in UTF-8, as the shell and the file managers show them.
    qvtest::ScopedEnv locale("LC_ALL", "C.UTF-8");
    const fs::path estate = root.path() / "給与システム";
    const fs::path batch = estate / "バッチ処理";
    const fs::path copies = root.path() / "登録集";
    fs::create_directories(batch);
    fs::create_directories(copies);
    const std::map<std::string, std::string> sources{
        {"SALCOB00", "給与計算メニュー.cob"}, {"SALCOB10", "従業員登録.cob"}, {"SALCOB20", "한국어.cob"}};
    for (const auto& [program, name] : sources)
        fs::copy_file(payroll_test::PayrollDir() + "/src/" + program + ".cob", batch / name);
    for (const std::string& copy : payroll_test::ListFiles("copy", ".cbl"))
        fs::copy_file(copy, copies / fs::path(copy).filename());

    const EstateRun run = Estate({estate, copies});
    const std::string& console = run.console;
    const Summary& s = run.summary;
    ASSERT_EQ(s.programs, 3) << console;
    // The copybooks were found in the Japanese-named copy library.
    EXPECT_EQ(s.diagnosed, 0) << console;
    // The source named outside the code page is not analysed.
    EXPECT_EQ(s.notAnalysed, 1) << console;
    EXPECT_EQ(qvtest::ReadFile((out / "not-analysed.txt").string()),
              (batch / "한국어.cob").string() + "\tthe file's name has no Shift-JIS form\n");
    // The other two are documented, the sources' folders and names going
    // through the analysis database into the documents.
    ASSERT_EQ(Units().size(), 1u) << console;
    const std::string unit = Units().begin()->first;
    EXPECT_EQ(Units().begin()->second.size(), 2u) << console;
    EXPECT_GT(s.documents, 0) << console;
    EXPECT_EQ(s.documents, DocumentsBelow(out / "documents")) << console;
    EXPECT_EQ(s.failed, 0) << console << qvtest::ReadFile((out / "failed.txt").string());
    // The documents' names on disk are valid UTF-8 and read as the
    // document's Japanese name; listed with plain readdir.
    const std::string word = (out / "documents" / unit / "word").string();
    std::set<std::string> names;
    if (DIR* dir = ::opendir(word.c_str())) {
        while (dirent* e = ::readdir(dir)) names.insert(e->d_name);
        ::closedir(dir);
    }
    for (const std::string& name : names) {
        std::string utf16;
        EXPECT_TRUE(platform::text::ConvertExact(name, "UTF-8", "UTF-16LE", utf16)) << name;
    }
    EXPECT_EQ(names.count("モジュール定義(ESTATE-SALCOB00).docx"), 1u) << ::testing::PrintToString(names);
    EXPECT_EQ(names.count("モジュール定義(ESTATE-SALCOB10).docx"), 1u) << ::testing::PrintToString(names);
    EXPECT_EQ(names.count("データレイアウト(ESTATE-JUGYOIN).docx"), 1u) << ::testing::PrintToString(names);
    // The program list names each program's source by its Japanese name.
    const fs::path excel = out / "documents" / unit / "excel";
    std::string cells;
    for (const auto& e : fs::directory_iterator(excel))
        if (e.path().filename().string().find("プログラム一覧") != std::string::npos)
            cells += CellsOf(e.path(), root.path());
    EXPECT_NE(cells.find("給与計算メニュー.cob"), std::string::npos) << cells;
    EXPECT_NE(cells.find("従業員登録.cob"), std::string::npos) << cells;
    // The system is named after the sources' folder: the header of every
    // investigation and cross-reference file says so.
    int csvFiles = 0;
    for (const auto& e : fs::directory_iterator(out / "documents" / unit / "csv")) {
        std::ifstream in(e.path(), std::ios::binary);
        std::string first, second;
        std::getline(in, first);
        std::getline(in, second);
        EXPECT_EQ(ToUtf8(second), "\"システム名：給与システム     システムID：ESTATE\"\r") << e.path();
        ++csvFiles;
    }
    EXPECT_GT(csvFiles, 0) << console;
}

// The texts of a Word file's headers (UTF-8), one a line.
std::string HeadersOf(const fs::path& docx, const fs::path& scratch) {
    return PythonOutput(
        scratch, "headers",
        "import re, sys, zipfile\n"
        "z = zipfile.ZipFile(open(sys.argv[1], 'rb'))\n"
        "for n in sorted(z.namelist()):\n"
        "    if re.match(r'word/header[0-9]*\\.xml$', n):\n"
        "        print(''.join(re.findall(r'<w:t[^>]*>([^<]*)</w:t>', z.read(n).decode())))\n",
        docx);
}

// The second line of every investigation file of a unit: the system's name
// and id.
std::set<std::string> SystemLinesOf(const fs::path& csv) {
    std::set<std::string> lines;
    for (const auto& e : fs::directory_iterator(csv)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::string first, second;
        std::getline(in, first);
        std::getline(in, second);
        lines.insert(ToUtf8(second));
    }
    return lines;
}

// Two estates documented one after the other, each into its own folder:
// each document names its own estate, the second run writes nothing into
// the first one's folder, and it still works once that folder is gone.
TEST_F(EstateRunTest, TwoEstatesOneAfterTheOtherKeepTheirOwnSystems) {
    const fs::path alpha = root.path() / "alpha", beta = root.path() / "beta";
    Put(alpha / "ALPHA1.cbl", ProgramText("ALPHA1", {}, {}, true));
    Put(beta / "BETA1.cbl", ProgramText("BETA1", {}, {}, true));
    const fs::path outAlpha = root.path() / "out-alpha", outBeta = root.path() / "out-beta";
    out = outAlpha;
    const EstateRun first = Estate({alpha}, {{"ESTATE_KINDS", "WORD CA1"}});
    ASSERT_EQ(first.exitCode, 0) << first.console;
    std::map<std::string, std::string> before;
    for (const auto& e : fs::recursive_directory_iterator(outAlpha))
        if (e.is_regular_file()) before[e.path().string()] = qvtest::ReadFile(e.path().string());

    out = outBeta;
    const EstateRun second = Estate({beta}, {{"ESTATE_KINDS", "WORD CA1"}});
    ASSERT_EQ(second.exitCode, 0) << second.console;
    std::map<std::string, std::string> after;
    for (const auto& e : fs::recursive_directory_iterator(outAlpha))
        if (e.is_regular_file()) after[e.path().string()] = qvtest::ReadFile(e.path().string());
    EXPECT_EQ(after, before);
    const std::string alphaLine = "\"システム名：alpha     システムID：ESTATE\"\r";
    const std::string betaLine = "\"システム名：beta     システムID：ESTATE\"\r";
    EXPECT_EQ(SystemLinesOf(outAlpha / "documents" / "01_TOP" / "csv"), std::set<std::string>{alphaLine});
    EXPECT_EQ(SystemLinesOf(outBeta / "documents" / "01_TOP" / "csv"), std::set<std::string>{betaLine});
    const fs::path structure =
        platform::fs::NativePath(platform::text::FromUtf8("モジュール構造図(ESTATE-BETA1).docx"));
    const std::string headers = HeadersOf(outBeta / "documents" / "01_TOP" / "word" / structure, root.path());
    EXPECT_NE(headers.find("beta"), std::string::npos) << headers;
    EXPECT_EQ(headers.find("alpha"), std::string::npos) << headers;
    EXPECT_TRUE(fs::is_regular_file(outBeta / "system" / "ESTATE.smf"));

    // The first estate's folder removed, the next run of the second works.
    fs::remove_all(outAlpha);
    const EstateRun third = Estate({beta}, {{"ESTATE_KINDS", "WORD CA1"}});
    EXPECT_EQ(third.exitCode, 0) << third.console;
    EXPECT_GT(third.summary.documents, 0) << third.console;
    EXPECT_FALSE(fs::exists(outAlpha));
}

// Copybooks kept in several folders below SOURCES, with several suffixes,
// and in two copy libraries beside it: every one is found. A member that is
// nowhere is reported with the folders searched, in the order of the path.
TEST_F(EstateRunTest, CopybooksInSeveralFoldersAreFound) {
    const fs::path app = root.path() / "app", lib1 = root.path() / "lib1", lib2 = root.path() / "lib2";
    Put(app / "main" / "MAIN.cbl",
        ProgramText("MAIN", {"CUSTREC", "SCREEN1", "DB2REC", "SHARED1", "SHARED2", "NOWHERE"}));
    Put(app / "sub" / "SUB.cbl", ProgramText("SUB", {"LOCAL"}));
    Put(app / "cpy" / "CUSTREC.cpy", CopybookText("CU"));
    Put(app / "cpy-bms" / "SCREEN1.CPY", CopybookText("SC"));
    Put(app / "sub" / "copy" / "DB2REC.dcl", CopybookText("DB"));
    Put(app / "sub" / "LOCAL.cpy", CopybookText("LO"));
    Put(app / "doc" / "picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11));
    Put(lib1 / "SHARED1.cpy", CopybookText("S1"));
    Put(lib2 / "SHARED2.cob", CopybookText("S2"));
    const EstateRun run = Estate({app, lib1, lib2}, {{"ESTATE_KINDS", "BI1"}});
    EXPECT_EQ(run.exitCode, 0) << run.console;
    EXPECT_EQ(run.summary.programs, 2) << run.console;
    EXPECT_EQ(run.summary.notAnalysed, 0) << run.console;
    // NOWHERE only.
    EXPECT_EQ(run.summary.diagnosed, 1) << run.console;
    const std::string log = qvtest::ReadFile((out / "compile.log").string());
    EXPECT_EQ(Units(),
              (std::map<std::string, std::set<std::string>>{{"01_main", {"MAIN"}}, {"02_sub", {"SUB"}}}));
    // Named once; the folders searched are those the summary and the
    // library path list.
    EXPECT_NE(log.find("/01_main/MAIN.cbl(10): E the copy library member NOWHERE is not found\n"),
              std::string::npos)
        << log;
    EXPECT_NE(run.console.find("Copybook folders found below SOURCES: cpy, cpy-bms, sub, sub/copy\n"),
              std::string::npos)
        << run.console;
    EXPECT_EQ(qvtest::ReadFile((out / "library.txt").string()),
              lib1.string() + "\n" + lib2.string() + "\n" + (app / "cpy").string() + "\n" +
                  (app / "cpy-bms").string() + "\n" + (app / "sub").string() + "\n" +
                  (app / "sub" / "copy").string() + "\n");
    // The copybook list names every copybook found.
    std::string cells;
    for (const auto& [unit, programs] : Units())
        for (const auto& e : fs::directory_iterator(out / "documents" / unit / "excel"))
            cells += CellsOf(e.path(), root.path());
    for (const char* copybook : {"CUSTREC", "SCREEN1", "DB2REC", "SHARED1", "SHARED2", "LOCAL"})
        EXPECT_NE(cells.find(copybook), std::string::npos) << copybook << "\n" << cells;
}

// An online application's tree: the programs, BMS macro sources and the
// symbolic maps made from them (a map's copybook has the macro source's
// name), JCL and procedures, data, a copy folder whose copybooks have no
// suffix, and a record kept twice, once as a COBOL copybook and once in an
// earlier folder under another suffix. Only folders of COBOL text are copy
// libraries, a COBOL suffix (or none) in any folder is taken before another
// suffix, and the data-area documents show the members the programs copy.
TEST_F(EstateRunTest, CopybooksAreFoundWhereAnOnlineApplicationKeepsThem) {
    const fs::path app = root.path() / "online-app";
    Put(app / "online" / "MENU01.cbl", ProgramText("MENU01", {"MAP01", "CUSTREC", "ORDREC"}));
    Put(app / "online" / "MENU02.cbl", ProgramText("MENU02", {"MAP01", "NOPE", "MAP01", "NOPE"}));
    Put(app / "bms" / "MAP01.bms",
        "MAP01    DFHMSD TYPE=&SYSPARM,MODE=INOUT,LANG=COBOL,STORAGE=AUTO,         X\r\n"
        "               TIOAPFX=YES,CTRL=FREEKB\r\n"
        "MAP01    DFHMDI SIZE=(24,80),LINE=1,COLUMN=1\r\n"
        "         DFHMDF POS=(1,1),LENGTH=10,ATTRB=ASKIP,INITIAL='MENU'\r\n"
        "CUSTNO   DFHMDF POS=(3,10),LENGTH=6,ATTRB=(UNPROT,NUM,IC)\r\n"
        "         DFHMSD TYPE=FINAL\r\n"
        "         END\r\n");
    Put(app / "cpy-bms" / "MAP01.CPY", A("01  MAP01I.") + B("02  FILLER        PIC X(12).") +
                                           B("02  CUSTNOL       COMP  PIC S9(4).") +
                                           B("02  CUSTNOF       PIC X.") + B("02  CUSTNOI       PIC X(6)."));
    Put(app / "jcl" / "MENU01.jcl",
        "//MENU01J JOB (ACCT),'RUN',CLASS=A\n//STEP1   EXEC PGM=MENU01\n//SYSOUT  DD SYSOUT=*\n");
    Put(app / "proc" / "MENUPRC", "//MENUPRC PROC\n//S1      EXEC PGM=IEFBR14\n//        PEND\n");
    Put(app / "data" / "ASCII" / "CUST.dat",
        "000001YAMADA TARO         0001234\n000002SUZUKI HANAKO       0005678\n");
    Put(app / "copy" / "CUSTREC",
        A("01  CUST-REC.") + B("05  CUST-NO         PIC 9(6).") + B("05  CUST-NAME       PIC X(20)."));
    Put(app / "a-dcl" / "ORDREC.dcl",
        B("05  ORD-FILLER      PIC X(380).") + B("05  ORD-TAIL        PIC X(4)."));
    Put(app / "cpy" / "ORDREC.cpy",
        A("01  ORD-REC.") + B("05  ORD-NO          PIC 9(8).") + B("05  ORD-QTY         PIC 9(4)."));
    const EstateRun run = Estate({app}, {{"ESTATE_KINDS", "WORD"}});
    EXPECT_EQ(run.exitCode, 0) << run.console;
    EXPECT_EQ(run.summary.programs, 2) << run.console;
    EXPECT_EQ(run.summary.notAnalysed, 0) << run.console;
    // NOPE only.
    EXPECT_EQ(run.summary.diagnosed, 1) << run.console;
    // In the order they are searched: the COBOL copybook's folder before the
    // one that has the record under another suffix.
    EXPECT_NE(run.console.find("Copybook folders found below SOURCES: copy, cpy, a-dcl, cpy-bms\n"),
              std::string::npos)
        << run.console;
    EXPECT_NE(run.console.find("  copybook ORDREC found under several suffixes, taken: " +
                               (app / "cpy" / "ORDREC.cpy").string() + " (also " +
                               (app / "a-dcl" / "ORDREC.dcl").string() + ")\n"),
              std::string::npos)
        << run.console;
    const std::string log = qvtest::ReadFile((out / "compile.log").string());
    EXPECT_NE(log.find("/MENU02.cbl(6): E the copy library member NOPE is not found\n"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("/MENU02.cbl(8): E the copy library member NOPE"), std::string::npos) << log;
    EXPECT_EQ(log.find("is not found in the folders"), std::string::npos) << log;

    // One data-area document a copybook, each the member's record from its
    // 01 item at offset 0.
    const std::string unit = "01_online";
    const fs::path word = out / "documents" / unit / "word";
    std::set<std::string> areas;
    for (const std::string& name : Documents(unit, "word"))
        if (name.starts_with("データ領域定義(")) areas.insert(name);
    EXPECT_EQ(areas, (std::set<std::string>{"データ領域定義(ESTATE-CUSTREC).docx",
                                            "データ領域定義(ESTATE-MAP01).docx",
                                            "データ領域定義(ESTATE-ORDREC).docx"}))
        << run.console;
    auto rows = [&](const char* copybook) {
        return TableRowsOf(word / platform::fs::NativePath(platform::text::FromUtf8(
                                      std::string("データ領域定義(ESTATE-") + copybook + ").docx")),
                           root.path());
    };
    struct Row {
        const char* copybook;
        const char* text;  // level, name, picture, usage, occurs, bytes, offset
    };
    const Row expected[] = {
        {"MAP01", "登録集名|MAP01|領域指定||レコード長|21\n"},
        {"MAP01", "|01|MAP01I||DISPLAY||21|0||\n"},
        {"MAP01", "|02|FILLER|X(12)|DISPLAY||12|0||\n"},
        {"MAP01", "|02|CUSTNOL|S9(4)|COMPUTATIONAL||2|12||\n"},
        {"MAP01", "|02|CUSTNOF|X|DISPLAY||1|14||\n"},
        {"MAP01", "|02|CUSTNOI|X(6)|DISPLAY||6|15||\n"},
        {"ORDREC", "登録集名|ORDREC|領域指定||レコード長|12\n"},
        {"ORDREC", "|01|ORD-REC||DISPLAY||12|0||\n"},
        {"ORDREC", "|05|ORD-QTY|9(4)|DISPLAY||4|8||\n"},
        {"CUSTREC", "|05|CUST-NAME|X(20)|DISPLAY||20|6||\n"},
    };
    std::map<std::string, std::string> tables;
    for (const Row& r : expected) {
        if (!tables.count(r.copybook)) tables[r.copybook] = rows(r.copybook);
        EXPECT_NE(tables[r.copybook].find(r.text), std::string::npos) << r.text << "\n" << tables[r.copybook];
    }
    EXPECT_EQ(tables["ORDREC"].find("ORD-TAIL"), std::string::npos) << tables["ORDREC"];
}

// A program without files and copybooks: the documents about files and
// copybooks have nothing to show. The runs end with 0, the summary counts
// those documents apart, and the command ends with 0. A run that really
// fails is listed with the reason its log gives, and the programs analysed
// with diagnostics are the compiler's count even when every run fails.
TEST_F(EstateRunTest, DocumentsWithNothingToShowAreNoFailure) {
    const fs::path plain = root.path() / "plain";
    Put(plain / "PLAIN.cbl", ProgramText("PLAIN"));
    const EstateRun run = Estate({plain});
    EXPECT_EQ(run.exitCode, 0) << run.console;
    EXPECT_EQ(run.summary.failed, 0) << run.console << qvtest::ReadFile((out / "failed.txt").string());
    // File area and layout, data area and layout, in Word and in HTML; the
    // file list and the copybook list.
    EXPECT_EQ(run.summary.empty, 2 * 4 + 2) << run.console;
    EXPECT_NE(run.console.find("  BI1: 0 documents, 1 with nothing to show\n"), std::string::npos)
        << run.console;
    const std::string bi1 = LoggedText(out / "batch" / "01_TOP" / "BI1");
    EXPECT_NE(
        bi1.find("種別：情報\n内容：\nドキュメント「" + (out / "documents" / "01_TOP" / "excel").string() +
                 "/一覧表(登録集)登録集一覧00001."
                 "XLSX」は出力されませんでした。（入力資産に、このドキュメントに出力する対象がありませんでし"
                 "た。）\n"),
        std::string::npos)
        << bi1;
    EXPECT_NE(bi1.find("ドキュメント出力(正常終了)"), std::string::npos) << bi1;
    EXPECT_GT(run.summary.documents, 0) << run.console;

    Put(plain / "BROKEN.cbl", ProgramText("BROKEN", {"NOSUCH"}));
    const EstateRun failing = Estate({plain}, {{"ESTATE_KINDS", "BA1 ZZ1"}});
    EXPECT_EQ(failing.exitCode, 1) << failing.console;
    EXPECT_EQ(failing.summary.failed, 1) << failing.console;
    EXPECT_EQ(failing.summary.diagnosed, 1) << failing.console;
    const std::string failed = qvtest::ReadFile((out / "failed.txt").string());
    EXPECT_NE(failed.find("01_TOP ZZ1: exit code 1, log " + (out / "batch" / "01_TOP" / "ZZ1").string() +
                          "/BATCH_"),
              std::string::npos)
        << failed;
    EXPECT_NE(failed.find(": オプション「ドキュメント種別」の指定に誤りがあります。"), std::string::npos)
        << failed;
    const EstateRun allFail = Estate({plain}, {{"ESTATE_KINDS", "ZZ1"}});
    EXPECT_EQ(allFail.exitCode, 1) << allFail.console;
    EXPECT_EQ(allFail.summary.diagnosed, 1) << allFail.console;
}

// Units along the calls: a menu with subprograms in two other folders stays
// in one unit; a group of 40 that is two families of 20 calling each other,
// joined by one call, is cut at that call; programs that call nothing share
// their folder's unit.
TEST_F(EstateRunTest, UnitsAreFormedAlongTheCalls) {
    const fs::path tree = root.path() / "tree";
    Put(tree / "menu" / "MENU.cbl", ProgramText("MENU", {}, {"A1", "B1"}));
    Put(tree / "sub" / "A1.cbl", ProgramText("A1", {}, {"A2"}));
    Put(tree / "sub" / "A2.cbl", ProgramText("A2", {}, {"A3"}));
    Put(tree / "sub" / "A3.cbl", ProgramText("A3"));
    Put(tree / "other" / "B1.cbl", ProgramText("B1"));
    std::set<std::string> ps, qs;
    for (int i = 1; i <= 20; ++i) {
        ps.insert(platform::text::Format("P%02d", i));
        qs.insert(platform::text::Format("Q%02d", i));
    }
    for (const std::set<std::string>* family : {&ps, &qs})
        for (const std::string& name : *family) {
            std::vector<std::string> callees;
            for (const std::string& other : *family)
                if (other != name) callees.push_back(other);
            if (name == "P20") callees.push_back("Q01");
            Put(tree / "big" / (name + ".cbl"), ProgramText(name, {}, callees));
        }
    Put(tree / "alone" / "X1.cbl", ProgramText("X1"));
    Put(tree / "alone" / "X2.cbl", ProgramText("X2"));
    const EstateRun run = Estate({tree}, {{"ESTATE_KINDS", "BA1"}});
    EXPECT_EQ(run.exitCode, 0) << run.console;
    EXPECT_EQ(Units(),
              (std::map<std::string, std::set<std::string>>{{"01_alone", {"X1", "X2"}},
                                                            {"02_big_1", ps},
                                                            {"03_big_2", qs},
                                                            {"04_sub", {"MENU", "A1", "A2", "A3", "B1"}}}))
        << run.console;
    // 4 calls of the menu's group, 20 times 19 in each family and the one
    // between them, which alone crosses.
    EXPECT_NE(
        run.console.find("Units: 4, formed along 765 calls between programs, 1 of them between units\n"),
        std::string::npos)
        << run.console;
}

// A generated estate of 70 programs in three folders; each copies a
// copybook of its folder or of the copy library and calls the next program,
// the last of a folder one of the next folder; every tenth names a copybook
// that does not exist. The chain is cut into three units at two calls.
TEST_F(EstateRunTest, AGeneratedEstateOfSeventyProgramsInThreeFolders) {
    const fs::path estate = root.path() / "estate";
    const fs::path copies = root.path() / "copylib";
    Put(copies / "COMMON.cpy", CopybookText("CM"));
    const std::vector<std::pair<std::string, int>> folders{{"ACCOUNTS", 35}, {"BILLING", 20}, {"CLAIMS", 15}};
    int number = 0, missing = 0;
    std::vector<std::string> names;
    for (const auto& [folder, count] : folders)
        for (int i = 1; i <= count; ++i)
            names.push_back(folder.substr(0, 2) + platform::text::Format("%04d", i));
    for (const auto& [folder, count] : folders) {
        Put(estate / folder / (folder.substr(0, 2) + "REC.cpy"), CopybookText(folder.substr(0, 2)));
        for (int i = 1; i <= count; ++i, ++number) {
            std::string copybook = i % 3 ? folder.substr(0, 2) + "REC" : "COMMON";
            if ((number + 1) % 10 == 0) {
                copybook = "NOSUCH";
                ++missing;
            }
            std::vector<std::string> callees;
            if (number + 1 < static_cast<int>(names.size())) callees.push_back(names[number + 1]);
            Put(estate / folder / (names[number] + ".cbl"),
                ProgramText(names[number], {copybook}, callees, true));
        }
    }
    ASSERT_EQ(number, 70);

    const EstateRun run = Estate({estate, copies});
    const std::string& console = run.console;
    const Summary& s = run.summary;
    ASSERT_EQ(s.programs, 70) << console;
    EXPECT_EQ(s.notAnalysed, 0) << console;
    EXPECT_EQ(s.diagnosed, missing) << console;
    // Three units of at most 30, every program in one of them.
    std::set<std::string> all;
    for (const auto& [unit, programs] : Units()) {
        EXPECT_LE(programs.size(), 30u) << unit;
        all.insert(programs.begin(), programs.end());
    }
    EXPECT_EQ(Units().size(), 3u) << console;
    EXPECT_EQ(all, std::set<std::string>(names.begin(), names.end()));
    EXPECT_NE(console.find("Units: 3, formed along 69 calls between programs, 2 of them between units\n"),
              std::string::npos)
        << console;
    EXPECT_EQ(s.runs, 3 * 11) << console;
    // The counts are what is on disk and what the logs say.
    EXPECT_EQ(s.documents, DocumentsBelow(out / "documents")) << console;
    EXPECT_EQ(s.documents, LoggedCount(out / "batch", "出力ドキュメントファイル数")) << console;
    EXPECT_EQ(LoggedCount(out / "batch", "入力資産ファイル数"), 70 * 11) << console;
    // Every program has its design documents, in its unit's folders.
    for (const std::string& name : names) {
        bool found = false;
        for (const auto& [unit, n] : Units()) found = found || AnyContains(Documents(unit, "word"), name);
        EXPECT_TRUE(found) << name << "\n" << console;
    }
    for (const auto& [unit, n] : Units())
        EXPECT_TRUE(AnyContains(Documents(unit, "excel"), "プログラム一覧")) << unit << "\n" << console;
    EXPECT_EQ(s.failed, 0) << console;
    EXPECT_EQ(run.exitCode, 0) << console;
}

}  // namespace
}  // namespace estate_test
