// The documentation of a user's own estate (scripts/estate, the core of
// "scripts/run SOURCES COPIES"): the sample's sources laid out as a user
// keeps them, and a generated estate of 70 programs in three folders, each
// compiled, split into units of at most 30 programs by folder and documented
// by every run; the summary the script prints is set against the files on
// disk and the batch logs.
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
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "samples/payroll/tests/payroll_sources.h"

namespace fs = std::filesystem;
using platform::text::ToUtf8;

namespace {

struct Summary {
    int programs = -1, notAnalysed = -1, diagnosed = -1, documents = -1, runs = -1, failed = -1;
};

Summary ParseSummary(const std::string& out) {
    Summary s;
    std::smatch m;
    const std::regex line(
        "Summary: programs ([0-9]+), not analysed ([0-9]+), analysed with diagnostics ([0-9]+), "
        "documents written ([0-9]+), runs ([0-9]+), runs failed ([0-9]+)");
    if (std::regex_search(out, m, line)) {
        s.programs = std::stoi(m[1]);
        s.notAnalysed = std::stoi(m[2]);
        s.diagnosed = std::stoi(m[3]);
        s.documents = std::stoi(m[4]);
        s.runs = std::stoi(m[5]);
        s.failed = std::stoi(m[6]);
    }
    return s;
}

// The document files below a folder (the pictures of HTML documents are
// files of their own).
int DocumentsBelow(const fs::path& folder) {
    static const std::set<std::string> kinds{".docx", ".htm", ".xlsx", ".csv",
                                             ".DOCX", ".HTM", ".XLSX", ".CSV"};
    int n = 0;
    if (!fs::exists(folder)) return 0;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && kinds.count(e.path().extension().string())) ++n;
    return n;
}

// The sum of a count line of every batch log below the folder.
int LoggedCount(const fs::path& folder, const std::string& label) {
    int sum = 0;
    const std::regex count(label + " : ([0-9]+)");
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.path().extension() != ".LOG") continue;
        const std::string text = ToUtf8(qvtest::ReadFile(e.path().string()));
        std::smatch m;
        if (std::regex_search(text, m, count)) sum += std::stoi(m[1]);
    }
    return sum;
}

// One line of a fixed-format source: sequence area, then the text from
// column 8 (area A) or column 12 (area B).
std::string A(const std::string& text) {
    return "000000 " + text + "\r\n";
}
std::string B(const std::string& text) {
    return "000000     " + text + "\r\n";
}

// A program with one sequential file, one copybook and a call of the next
// program; a program given a missing copybook still compiles, with a
// diagnostic.
std::string GeneratedProgram(const std::string& name, const std::string& copybook,
                             const std::string& callee) {
    std::string s;
    s += A("IDENTIFICATION DIVISION.");
    s += A("PROGRAM-ID. " + name + ".");
    s += A("ENVIRONMENT DIVISION.");
    s += A("INPUT-OUTPUT SECTION.");
    s += A("FILE-CONTROL.");
    s += B("SELECT IN-FILE ASSIGN TO \"" + name + ".DAT\"");
    s += B("    ORGANIZATION IS SEQUENTIAL.");
    s += A("DATA DIVISION.");
    s += A("FILE SECTION.");
    s += A("FD  IN-FILE.");
    s += A("01  IN-REC.");
    s += B("05  IN-KEY           PIC X(10).");
    s += B("05  IN-AMOUNT        PIC 9(7).");
    s += A("WORKING-STORAGE SECTION.");
    s += B("COPY " + copybook + ".");
    s += A("01  WS-COUNT             PIC 9(5) VALUE 0.");
    s += A("PROCEDURE DIVISION.");
    s += A("MAIN-SECTION SECTION.");
    s += A("MAIN-PARA.");
    s += B("OPEN INPUT IN-FILE");
    s += B("READ IN-FILE AT END MOVE 1 TO WS-COUNT END-READ");
    if (!callee.empty()) s += B("CALL \"" + callee + "\"");
    s += B("CLOSE IN-FILE");
    s += B("GOBACK.");
    return s;
}

std::string GeneratedCopybook(const std::string& prefix) {
    return A("01  " + prefix + "-AREA.") + B("05  " + prefix + "-CODE       PIC X(4).") +
           B("05  " + prefix + "-VALUE      PIC S9(7) COMP-3.");
}

class EstateRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry = std::make_unique<qvtest::ScopedEnv>("QVX_REGISTRY_DIR", root.file("registry"));
        fs::create_directories(root.path() / "registry");
        MakeProduct();
    }

    // The product folder as the installation lays it out, its registry seed
    // pointing at the build's libraries.
    void MakeProduct() {
        const fs::path source = fs::path(qvtest::SourceDir()) / "product";
        const fs::path product = root.path() / "product";
        fs::create_directories(product / "Default");
        fs::create_directories(product / "Template");
        for (const char* name :
             {"MSGFILE.CSV", "HELPFILE.CSV", "JPEGSIZE.INI", "RECLAYOP.INI", "ZelEdit.ini"})
            fs::copy_file(source / name, product / name);
        for (const char* name : {"Default.cbi", "Copyprg.cob"})
            fs::copy_file(source / "Default" / name, product / "Default" / name);
        fs::copy_file(QV_BASEINFO_FILE, product / "Default" / "baseinfo.smf");
        for (const auto& e : fs::directory_iterator(QV_TEMPLATE_DIR))
            fs::copy_file(e.path(), product / "Template" / e.path().filename());
        std::string seed = qvtest::ReadFile((source / "registry" / "HKLM.reg.in").string());
        auto replace = [&](const std::string& from, const std::string& to) {
            for (size_t at = seed.find(from); at != std::string::npos; at = seed.find(from, at + to.size()))
                seed.replace(at, from.size(), to);
        };
        replace("@PRODUCT_DIR@", product.string());
        replace("@LIB_DIR@", qvtest::BuildLibDir());
        std::string error;
        ASSERT_EQ(platform::registry::ImportRegText(seed, &error), 0) << error;
    }

    // The script on the given folders; its console text.
    std::string RunEstate(const fs::path& sources, const fs::path& copies, int& exitCode) {
        qvtest::ScopedEnv outEnv("ESTATE_OUT", out.string());
        const auto r = platform::process::Run({"/bin/sh", qvtest::SourceDir() + "/scripts/estate",
                                               qvtest::BuildBinDir(), sources.string(), copies.string()});
        exitCode = r.exitCode;
        return r.out + r.err;
    }

    // Unit folder -> number of its source-analysis files.
    std::map<std::string, int> Units() const {
        std::map<std::string, int> units;
        for (const auto& e : fs::directory_iterator(out / "src")) {
            if (!e.is_directory()) continue;
            int n = 0;
            for (const auto& f : fs::directory_iterator(e.path())) n += f.path().extension() == ".sai";
            units[e.path().filename().string()] = n;
        }
        return units;
    }

    // Names of the documents of one unit's family folder.
    std::set<std::string> Documents(const std::string& unit, const char* family) const {
        std::set<std::string> names;
        const fs::path folder = out / "documents" / unit / family;
        if (fs::exists(folder))
            for (const auto& e : fs::directory_iterator(folder))
                names.insert(ToUtf8(platform::fs::SystemPath(e.path().filename().string())));
        return names;
    }

    qvtest::TempDir root;
    std::unique_ptr<qvtest::ScopedEnv> registry;
    fs::path out = root.path() / "out";
};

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

// The table rows of a Word file as python3-docx reads them (UTF-8), one a
// line, the cells joined by "|".
std::string TableRowsOf(const fs::path& docx, const fs::path& scratch) {
    const std::string script = (scratch / "rows.py").string(), out = (scratch / "rows.txt").string();
    qvtest::WriteFile(script,
                      "import sys, docx\n"
                      "d = docx.Document(open(sys.argv[1], 'rb'))\n"
                      "for t in d.tables:\n"
                      "    for r in t.rows:\n"
                      "        print('|'.join(c.text for c in r.cells))\n");
    const std::string cmd = "PYTHONIOENCODING=utf-8 /usr/bin/python3 '" + script + "' '" + docx.string() +
                            "' > '" + out + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    const std::string text = qvtest::ReadFile(out);
    EXPECT_EQ(rc, 0) << text;
    return text;
}

// Every cell text of an Excel file as openpyxl reads it (UTF-8), one a line.
std::string CellsOf(const fs::path& xlsx, const fs::path& scratch) {
    const std::string script = (scratch / "cells.py").string(), out = (scratch / "cells.txt").string();
    qvtest::WriteFile(script,
                      "import sys, openpyxl\n"
                      "for ws in openpyxl.load_workbook(sys.argv[1]).worksheets:\n"
                      "    for row in ws.iter_rows(values_only=True):\n"
                      "        for v in row:\n"
                      "            if v is not None: print(v)\n");
    const std::string cmd = "PYTHONIOENCODING=utf-8 /usr/bin/python3 '" + script + "' '" + xlsx.string() +
                            "' > '" + out + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    const std::string text = qvtest::ReadFile(out);
    EXPECT_EQ(rc, 0) << text;
    return text;
}

bool AnyContains(const std::set<std::string>& names, const std::string& part) {
    for (const std::string& n : names)
        if (n.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(EstateRunTest, TheSampleLaidOutInTwoFoldersWithItsCopyLibraryBeside) {
    // The sources as a user keeps them: batch and online programs in two
    // folders, the copybooks in a folder beside them.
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

    int exitCode = -1;
    const std::string console = RunEstate(estate, estate / "copy", exitCode);
    const Summary s = ParseSummary(console);
    ASSERT_EQ(s.programs, 7) << console;
    EXPECT_EQ(s.notAnalysed, 0) << console;
    EXPECT_EQ(Units(), (std::map<std::string, int>{{"01_batch", 4}, {"02_online", 3}})) << console;
    EXPECT_EQ(s.documents, DocumentsBelow(out / "documents")) << console;
    EXPECT_EQ(s.documents, LoggedCount(out / "batch", "出力ドキュメントファイル数")) << console;
    EXPECT_EQ(s.runs, 22) << console;
    // Every program has its design documents in both forms, in its unit.
    for (const std::string& program : batch) {
        EXPECT_TRUE(AnyContains(Documents("01_batch", "word"), program)) << program << "\n" << console;
        EXPECT_TRUE(AnyContains(Documents("01_batch", "html"), program)) << program << "\n" << console;
    }
    for (const char* program : {"SALCOB30", "SALCOB40"}) {
        EXPECT_TRUE(AnyContains(Documents("02_online", "word"), program)) << program << "\n" << console;
        EXPECT_TRUE(AnyContains(Documents("02_online", "html"), program)) << program << "\n" << console;
    }
    // Each unit's lists are in its own folder: none overwrites another.
    for (const char* unit : {"01_batch", "02_online"})
        EXPECT_TRUE(AnyContains(Documents(unit, "excel"), "プログラム一覧")) << unit << "\n" << console;
    // Found in the copy library beside the folders: nothing is missing.
    EXPECT_EQ(s.diagnosed, 0) << console;
    EXPECT_TRUE(AnyContains(Documents("01_batch", "word"), "データレイアウト(ESTATE-JUGYOIN)")) << console;
    // The employee record (117 bytes) is drawn on the pictures of its rows
    // (three of fifty bytes, two to a page), not on one picture a byte.
    const fs::path layout =
        out / "documents" / "01_batch" / "word" /
        platform::fs::NativePath(platform::text::FromUtf8("データレイアウト(ESTATE-JUGYOIN).docx"));
    EXPECT_EQ(PicturesOf(layout), 2) << console;
    // A file's organisation reads alike in the program's module definition
    // and in the file's own area definition.
    const fs::path word = out / "documents" / "01_batch" / "word";
    const std::string module = TableRowsOf(
        word / platform::fs::NativePath(platform::text::FromUtf8("モジュール定義(ESTATE-SALCOB00).docx")),
        root.path());
    EXPECT_NE(module.find("\n1|DSP-FILE|GS-DSPFILE|COBOLファイル|順||\n"), std::string::npos) << module;
    const std::string area = TableRowsOf(
        word / platform::fs::NativePath(platform::text::FromUtf8("ファイル領域定義(ESTATE-DSP-FILE).docx")),
        root.path());
    EXPECT_NE(area.find("種類|COBOLファイル|編成|編成|順|"), std::string::npos) << area;
    EXPECT_EQ(area.find("VSAM"), std::string::npos) << area;
    EXPECT_TRUE(AnyContains(Documents("01_batch", "word"), "ファイル領域定義(ESTATE-JUGYOIN-MST)"))
        << console;
    EXPECT_EQ(s.failed, 0) << console << qvtest::ReadFile((out / "failed.txt").string());
    EXPECT_EQ(exitCode, 0) << console;
}

// A Linux user's estate: folders and file names in Japanese, in UTF-8 on
// disk, the copy library too. It is compiled, built and documented, and
// the documents carry names that read in UTF-8; a source whose name has a
// character outside the code page is the one the compiler cannot read,
// and says so naming it.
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

    int exitCode = -1;
    const std::string console = RunEstate(estate, copies, exitCode);
    const Summary s = ParseSummary(console);
    ASSERT_EQ(s.programs, 3) << console;
    // The copybooks were found in the Japanese-named copy library.
    EXPECT_EQ(s.diagnosed, 0) << console;
    // The source named outside the code page is not analysed: the compiler
    // names it (each such character as "?") and says it cannot read it.
    EXPECT_EQ(s.notAnalysed, 1) << console;
    const std::string compileLog = qvtest::ReadFile((out / "compile.log").string());
    EXPECT_NE(compileLog.find("the source file cannot be read: "), std::string::npos) << compileLog;
    EXPECT_NE(compileLog.find("/???.cob"), std::string::npos) << compileLog;
    // The other two are documented, the sources' folders and names going
    // through the analysis database into the documents.
    ASSERT_EQ(Units().size(), 1u) << console;
    const std::string unit = Units().begin()->first;
    EXPECT_EQ(Units().begin()->second, 2) << console;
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

TEST_F(EstateRunTest, AGeneratedEstateOfSeventyProgramsInThreeFolders) {
    // 35, 20 and 15 programs; each copies a copybook of its folder and calls
    // the next program, the last of a folder one of the next folder; every
    // tenth names a copybook that does not exist.
    const fs::path estate = root.path() / "estate";
    const fs::path copies = root.path() / "copylib";
    fs::create_directories(copies);
    qvtest::WriteFile((copies / "COMMON.cpy").string(), GeneratedCopybook("CM"));
    const std::vector<std::pair<std::string, int>> folders{{"ACCOUNTS", 35}, {"BILLING", 20}, {"CLAIMS", 15}};
    int number = 0, missing = 0;
    std::vector<std::string> names;
    for (const auto& [folder, count] : folders)
        for (int i = 1; i <= count; ++i)
            names.push_back(folder.substr(0, 2) + platform::text::Format("%04d", i));
    for (const auto& [folder, count] : folders) {
        fs::create_directories(estate / folder);
        qvtest::WriteFile((estate / folder / (folder.substr(0, 2) + "REC.cpy")).string(),
                          GeneratedCopybook(folder.substr(0, 2)));
        for (int i = 1; i <= count; ++i, ++number) {
            std::string copybook = i % 3 ? folder.substr(0, 2) + "REC" : "COMMON";
            if ((number + 1) % 10 == 0) {
                copybook = "NOSUCH";
                ++missing;
            }
            const std::string callee = number + 1 < static_cast<int>(names.size()) ? names[number + 1] : "";
            qvtest::WriteFile((estate / folder / (names[number] + ".cbl")).string(),
                              GeneratedProgram(names[number], copybook, callee));
        }
    }
    ASSERT_EQ(number, 70);

    int exitCode = -1;
    const std::string console = RunEstate(estate, copies, exitCode);
    const Summary s = ParseSummary(console);
    ASSERT_EQ(s.programs, 70) << console;
    EXPECT_EQ(s.notAnalysed, 0) << console;
    EXPECT_EQ(s.diagnosed, missing) << console;
    // At most 30 programs a unit, by folder.
    EXPECT_EQ(Units(),
              (std::map<std::string, int>{
                  {"01_ACCOUNTS_1", 30}, {"02_ACCOUNTS_2", 5}, {"03_BILLING", 20}, {"04_CLAIMS", 15}}))
        << console;
    EXPECT_EQ(s.runs, 4 * 11) << console;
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
    EXPECT_EQ(exitCode, 0) << console;
}

}  // namespace
