// Batch runs from the command line: real source-analysis files built into
// the temporary database unit by unit, the documents handed to a scripted
// generator, and the system left as it was found.
#include <algorithm>
#include <mutex>

#include "apps/filelink/batch/tests/batch_run_fixture.h"
#include "platform/fs/native_name.h"
#include "platform/fs/sync.h"
#include "platform/testing/without_mode_override.h"
#include "platform/text/console.h"
#include "writers/tests/docx_reader.h"

namespace filelinktest {
namespace {

TEST_F(BatchRunTest, InvestigationUnitsThenANewRun) {
    const std::string a = Compile("PAYA"), b = Compile("PAYB"), c = Compile("PAYC");
    for (const std::string& sai : {a, b, c}) Touch(sai, 1700000000);
    const std::string opt = Options("examine.opt", {});
    // A comment file the user keeps beside the databases.
    const std::string userComments = root.file("db/KEEP.cai");
    qvtest::WriteFile(userComments, "cai");

    ASSERT_EQ(Run({"-Bp", opt}), 0) << TakeLogs();
    const std::string log = TakeLogs();
    EXPECT_EQ(generator.calls, 2) << log;
    const std::string stem = root.str() + "/docs/調査用資料(プログラム)データ項目対プログラム";
    EXPECT_NE(log.find("出力ドキュメントファイル : " + stem + "00001.CSV\n入力資産ファイル : \n" + a + "\n" +
                       b + "\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("出力ドキュメントファイル : " + stem + "00002.CSV\n入力資産ファイル : \n" + c + "\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("入力資産ファイル数 : 3\n出力ドキュメントファイル数 : 2\n"), std::string::npos) << log;
    EXPECT_NE(log.find("ドキュメント出力処理が正常終了しました。"), std::string::npos) << log;

    // The system as it was: no temporary database, the old selection.
    CQVXSysManage after = ReadSystem();
    for (const auto& db : *after.GetAllDb()) EXPECT_EQ(db->GetDatabase().find("BATCHTMP"), std::string::npos);
    ASSERT_NE(after.GetSelectDb(), nullptr);
    EXPECT_EQ(after.GetSelectDb()->GetDatabase(), dbPath);
    EXPECT_FALSE(fs::exists(root.file("db/BATCHTMP.DBM")));
    EXPECT_TRUE(fs::exists(userComments));
    const std::string times = qvtest::ReadFile(root.file("times/SAI_UPDATE_RUN.TIME"));
    for (const std::string& sai : {a, b, c})
        EXPECT_NE(times.find(sai + "\t1700000000\r\n"), std::string::npos);

    // A NEW run documents only the changed input.
    Touch(b, 1700000500);
    generator.calls = 0;
    ASSERT_EQ(Run({"-Bp", Options("examine.opt", {{"出力資産対象区分", "NEW"}})}), 0);
    const std::string again = TakeLogs();
    EXPECT_EQ(generator.calls, 1) << again;
    EXPECT_NE(again.find("00001.CSV\n入力資産ファイル : \n" + b + "\n\n"), std::string::npos) << again;
    EXPECT_NE(again.find("入力資産ファイル数 : 1\n"), std::string::npos) << again;

    // Nothing changed since: no unit at all.
    generator.calls = 0;
    ASSERT_EQ(Run({"-Bp", Options("examine.opt", {{"出力資産対象区分", "NEW"}})}), 0);
    const std::string none = TakeLogs();
    EXPECT_EQ(generator.calls, 0);
    EXPECT_NE(none.find(platform::text::ToUtf8(Text("MS_CDX_INF_0001"))), std::string::npos) << none;
}

// Each document written is named on standard output: in UTF-8, in
// Shift-JIS when the console is raw (--raw).
TEST_F(BatchRunTest, ProgressLinesNameTheDocumentsInTheConsolesForm) {
    Compile("PAYA");
    const std::string opt = Options("examine.opt", {});
    const std::string document = root.str() + "/docs/調査用資料(プログラム)データ項目対プログラム00001.CSV";
    ::testing::internal::CaptureStdout();
    const int code = Run({"-Bp", opt});
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0) << TakeLogs();
    EXPECT_EQ(out, document + "\n");
    platform::text::SetConsoleRaw(true);
    ::testing::internal::CaptureStdout();
    const int again = Run({"-Bp", opt});
    const std::string raw = ::testing::internal::GetCapturedStdout();
    platform::text::SetConsoleRaw(false);
    ASSERT_EQ(again, 0) << TakeLogs();
    EXPECT_EQ(raw, platform::text::FromUtf8(document) + "\n");
}

// A database takes at most 30 inputs: a unit of more is refused with the
// limit and the number it was given, and nothing is documented.
TEST_F(BatchRunTest, AUnitOfMoreThanThirtyInputsNamesTheLimit) {
    for (int i = 1; i <= 31; ++i) Compile(platform::text::Format("P%02d", i).c_str());
    const int code = Run({"-Bp", Options("examine.opt", {{"分割単位", "40"}})});
    const std::string log = TakeLogs();
    EXPECT_EQ(code, 1) << log;
    EXPECT_EQ(generator.calls, 0) << log;
    EXPECT_NE(
        log.find("内容：\nデータベースに登録できる資産は30個までです（31個の資産が指定されました）。\n"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("ドキュメント出力(異常終了)"), std::string::npos) << log;
}

// A program whose copybook is missing is analysed with a diagnostic: it is
// documented with the others, and the log names it with its counts.
TEST_F(BatchRunTest, InputsWithDiagnosticsAreDocumentedAndListed) {
    const std::string clean = Compile("PAYA");
    const std::string source = root.file("sai/PAYD.cob");
    qvtest::WriteFile(source, std::string("       IDENTIFICATION DIVISION.\r\n       PROGRAM-ID. PAYD.\r\n"
                                          "       DATA DIVISION.\r\n       WORKING-STORAGE SECTION.\r\n"
                                          "           COPY NOSUCH.\r\n       01 AMOUNT PIC 9(7).\r\n"
                                          "       PROCEDURE DIVISION.\r\n           STOP RUN.\r\n"));
    qvtest::WriteFile(source + ".cbi", "SAI=Yes\r\n");
    const auto compiled =
        platform::process::Run({qvtest::BuildBinDir() + "/kcobolc", "-i", source + ".cbi", source});
    ASSERT_EQ(compiled.exitCode, 8) << compiled.out;
    const std::string diagnosed = root.file("sai/PAYD.sai");
    ASSERT_TRUE(fs::exists(diagnosed));

    const int code = Run({"-Bp", Options("examine.opt", {})});
    const std::string log = TakeLogs();
    EXPECT_EQ(code, 0) << log;
    EXPECT_EQ(generator.calls, 1) << log;
    EXPECT_NE(log.find("実行結果：正常終了\n*** メッセージ\n種別：情報\n内容：\n"
                       "ソース解析の結果に診断メッセージのある資産が1個あります。\n"),
              std::string::npos)
        << log;
    EXPECT_NE(
        log.find("\n" + diagnosed + "（警告 0件、エラー 1件）\n　見つからない登録集原文：NOSUCH\n***\n"),
        std::string::npos)
        << log;
    EXPECT_EQ(log.find(clean + "（"), std::string::npos) << log;
    EXPECT_NE(log.find("出力ドキュメントファイル数 : 1\n診断メッセージのある資産ファイル数 : 1\n"),
              std::string::npos)
        << log;
}

// FD TEST-FILE COPY FDMEMBER. with the member (the FD's clauses and its
// record) missing: the file description ends where the source goes on, at
// the next FD or at WORKING-STORAGE SECTION. The file area definitions of
// TEST-FILE and LAST-FILE show the files without a record, none of the
// program's working-storage items (level 01 and 77) among them; the file
// between them keeps its record; the log names the member not found.
TEST_F(BatchRunTest, AFileDescriptionWhoseMemberIsMissingHoldsNoRecords) {
    CopyTemplates();
    RegisterSampleSystem("PAYROLL");
    const std::string source = root.file("sai/FDMISS.cob");
    std::string text =
        "       IDENTIFICATION DIVISION.\r\n       PROGRAM-ID. FDMISS.\r\n"
        "       ENVIRONMENT DIVISION.\r\n       INPUT-OUTPUT SECTION.\r\n       FILE-CONTROL.\r\n"
        "           SELECT TEST-FILE ASSIGN TO \"TEST.DAT\".\r\n"
        "           SELECT OUT-FILE ASSIGN TO \"OUT.DAT\".\r\n"
        "           SELECT LAST-FILE ASSIGN TO \"LAST.DAT\".\r\n"
        "       DATA DIVISION.\r\n       FILE SECTION.\r\n"
        "       FD  TEST-FILE COPY FDMEMBER.\r\n"
        "       FD  OUT-FILE.\r\n       01  OUT-REC           PIC X(80).\r\n"
        "       FD  LAST-FILE COPY FDMEMBER.\r\n"
        "       WORKING-STORAGE SECTION.\r\n"
        "       01  WS-NAME           PIC X(30).\r\n"
        "       77  WS-COUNT          PIC 9(4).\r\n"
        "       01  WS-TABLE.\r\n           05  WS-ROW        PIC X(300) OCCURS 4.\r\n"
        "       PROCEDURE DIVISION.\r\n"
        "           OPEN INPUT TEST-FILE LAST-FILE OUTPUT OUT-FILE\r\n"
        "           STOP RUN.\r\n";
    qvtest::WriteFile(source, text);
    qvtest::WriteFile(source + ".cbi", "SAI=Yes\r\n");
    const auto compiled =
        platform::process::Run({qvtest::BuildBinDir() + "/kcobolc", "-i", source + ".cbi", source});
    ASSERT_EQ(compiled.exitCode, 8) << compiled.out << compiled.err;

    const std::string opt = Options("design.opt", {{"ドキュメント種別", "AD1"}});
    const int code = RunWithEngine({"-Bp", opt});
    const std::string log = TakeLogs();
    EXPECT_EQ(code, 0) << log;
    EXPECT_NE(log.find("\n" + root.file("sai/FDMISS.sai") +
                       "（警告 0件、エラー 2件）\n"
                       "　見つからない登録集原文：FDMEMBER\n"),
              std::string::npos)
        << log;
    // The documents of the files by the name each shows.
    std::map<std::string, std::vector<wordtest::Table>> byFile;
    for (const auto& [name, doc] : wordtest::ReadDocx(root.file("docs"), root.file("media")))
        for (const wordtest::Table& table : doc.tables)
            for (const auto& row : table)
                for (size_t i = 0; i + 1 < row.size(); ++i)
                    if (row[i] == "ファイル名" && row[i + 1] != "ファイル名") byFile[row[i + 1]] = doc.tables;
    ASSERT_EQ(byFile.count("TEST-FILE"), 1u) << log;
    ASSERT_EQ(byFile.count("OUT-FILE"), 1u) << log;
    ASSERT_EQ(byFile.count("LAST-FILE"), 1u) << log;
    auto items = [](const std::vector<wordtest::Table>& tables) {
        std::vector<std::string> names;
        for (const auto& table : tables) {
            size_t column = std::string::npos;
            for (const auto& row : table) {
                if (column == std::string::npos) {
                    const auto at = std::find(row.begin(), row.end(), "項目名");
                    if (at != row.end()) column = static_cast<size_t>(at - row.begin());
                } else if (column < row.size() && !row[column].empty()) {
                    names.push_back(row[column]);
                }
            }
        }
        return names;
    };
    EXPECT_EQ(items(byFile["TEST-FILE"]), std::vector<std::string>{});
    EXPECT_EQ(items(byFile["OUT-FILE"]), std::vector<std::string>{"OUT-REC"});
    EXPECT_EQ(items(byFile["LAST-FILE"]), std::vector<std::string>{});
}

TEST_F(BatchRunTest, EarlyEndsKeepTheSystem) {
    // No source-analysis file: a normal end with its message.
    ASSERT_EQ(Run({"-Bp", Options("examine.opt", {})}), 0);
    std::string log = TakeLogs();
    EXPECT_NE(log.find("実行結果：正常終了\n*** メッセージ\n"), std::string::npos) << log;
    EXPECT_NE(log.find(platform::text::ToUtf8(Text("MS_CDX_INF_0001"))), std::string::npos) << log;

    // A NEW run without an update-time list fails before any unit.
    Compile("PAYA");
    EXPECT_EQ(Run({"-Bp", Options("examine.opt", {{"出力資産対象区分", "NEW"}})}), 1);
    log = TakeLogs();
    EXPECT_NE(log.find(platform::text::ToUtf8(QVXFormatCatalogueText(
                  catalogue->GetMessage("MS_CDX_ERR_0007"), {root.file("times/SAI_UPDATE_RUN.TIME")}))),
              std::string::npos)
        << log;
    EXPECT_EQ(generator.calls, 0);

    // A unit whose generation fails ends the run with 1, and the system
    // still loses its temporary database and gets its selection back.
    generator.result = 0;
    generator.code = 0x90000;
    EXPECT_EQ(Run({"-Bp", Options("examine.opt", {})}), 1);
    TakeLogs();
    CQVXSysManage after = ReadSystem();
    for (const auto& db : *after.GetAllDb()) EXPECT_EQ(db->GetDatabase().find("BATCHTMP"), std::string::npos);
    ASSERT_NE(after.GetSelectDb(), nullptr);
    EXPECT_EQ(after.GetSelectDb()->GetDatabase(), dbPath);
}

// A design run through the real document generation: the program category's
// interface definitions of every program, written as HTML and logged as the
// run's output documents.
TEST_F(BatchRunTest, DesignRunThroughTheEngine) {
    fs::create_directories(product.path() / "Template");
    for (const char* name : {"WORD_DEFAULT.DOT", "EXCEL_DEFAULT.XLT", "BASE_TAG.HTML"})
        fs::copy_file(fs::path(QV_TEMPLATE_DIR) / name, product.path() / "Template" / name,
                      fs::copy_options::overwrite_existing);
    CQVXDataMap& map = *sys.GetDataMap();
    // The engine knows the program category by its number.
    AddCategory(map, "プログラム関連", 2);
    CQVXDataLink category;
    category.SetKey(sjis("プログラム関連"));
    AddDocument(map, category, {"モジュール定義", 210010}, "PRGOUT.dot");
    for (const auto& link : *map.GetAllDocTypeLink())
        if (link->GetKey() == CQVXDataMap::CategoryKey(1)) link->AddLow(&category);
    sys.GetSysOption()->GetSysOpEnvironment()->SetTemplateFolder("");
    WriteSmf(SmfPath(), sys);
    Compile("PAYA");
    Compile("PAYB");

    const std::string opt = Options("design.opt", {{"ドキュメント種別", "AA2"}, {"設計書＿出力形式", "2"}});
    const int code = RunWithEngine({"-Bp", opt});
    const std::string log = TakeLogs();
    EXPECT_EQ(code, 0) << log;
    std::vector<std::string> written;
    for (const auto& e : fs::recursive_directory_iterator(root.path() / "docs"))
        if (e.is_regular_file() && e.path().extension() == ".htm")
            written.push_back(platform::fs::SystemPath(e.path().string()));
    ASSERT_EQ(written.size(), 2u) << log;
    for (const std::string& file : written) {
        EXPECT_NE(log.find(platform::text::ToUtf8(file) + "\n"), std::string::npos) << log;
        EXPECT_GT(fs::file_size(platform::fs::NativePath(file)), 0u);
    }
    EXPECT_NE(log.find("出力ドキュメントファイル数 : 2\n"), std::string::npos) << log;
    // The generator's report gives the summary: the files, and no requested
    // document missing.
    EXPECT_NE(log.find("計 2 ファイル\n"), std::string::npos) << log;
    EXPECT_EQ(log.find(" ドキュメント\n"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(root.file("times/FILE_LIST_OLD.TXT")));
}

// A PROGRAM-ID of 300 bytes makes a document name longer than a file name
// may be (255 bytes): that document is written under the name shortened by
// its rule (the name cut, "~" and eight hex digits of its hash before the
// extension), the log names both, and the other documents are written.
TEST_F(BatchRunTest, ADocumentNameTooLongForTheFileSystemIsShortened) {
    CopyTemplates();
    CQVXDataMap& map = *sys.GetDataMap();
    AddCategory(map, "プログラム関連", 2);
    CQVXDataLink category;
    category.SetKey(sjis("プログラム関連"));
    AddDocument(map, category, {"モジュール定義", 210010}, "PRGOUT.dot");
    for (const auto& link : *map.GetAllDocTypeLink())
        if (link->GetKey() == CQVXDataMap::CategoryKey(1)) link->AddLow(&category);
    sys.GetSysOption()->GetSysOpEnvironment()->SetTemplateFolder("");
    WriteSmf(SmfPath(), sys);
    Compile("PAYA");
    // Free format: a fixed-format line ends at column 72.
    const std::string longId = "PAY" + std::string(297, 'X');
    const std::string longSource = root.file("sai/LONG.cob");
    qvtest::WriteFile(longSource, "IDENTIFICATION DIVISION.\r\nPROGRAM-ID. " + longId +
                                      ".\r\nPROCEDURE DIVISION.\r\n    STOP RUN.\r\n");
    qvtest::WriteFile(longSource + ".cbi", "SAI=Yes\r\nSRF=FREE,FREE\r\n");
    const auto compiled =
        platform::process::Run({qvtest::BuildBinDir() + "/kcobolc", "-i", longSource + ".cbi", longSource});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.out << compiled.err;

    const std::string opt = Options("design.opt", {{"ドキュメント種別", "AA2"}, {"設計書＿出力形式", "2"}});
    const int code = RunWithEngine({"-Bp", opt});
    const std::string log = TakeLogs();
    EXPECT_EQ(code, 0) << log;
    std::vector<std::string> written;
    for (const auto& e : fs::recursive_directory_iterator(root.path() / "docs"))
        if (e.is_regular_file() && e.path().extension() == ".htm")
            written.push_back(platform::fs::SystemPath(e.path().filename().string()));
    std::sort(written.begin(), written.end());
    ASSERT_EQ(written.size(), 2u) << log;
    const std::string& shortened = written[1].find("PAYA") != std::string::npos ? written[0] : written[1];
    EXPECT_LE(platform::fs::NativePath(shortened).size(), 255u);
    EXPECT_NE(shortened.find("PAYXXXX"), std::string::npos) << shortened;
    EXPECT_TRUE(std::regex_search(shortened, std::regex("~[0-9A-F]{8}\\.htm$"))) << shortened;
    EXPECT_NE(log.find("短縮した名前で出力しました"), std::string::npos) << log;
    EXPECT_NE(log.find(platform::text::ToUtf8(shortened)), std::string::npos) << log;
    EXPECT_NE(log.find(longId + ").htm"), std::string::npos) << log;
}

// A PROGRAM-ID of 300 bytes, one that ends in a lone lead byte and one with
// a double-byte code no character has: every writer puts its document under
// a name that fits a file name and has a form on disk (the same name for
// every writer), the run ends well, and the log names what was changed.
TEST_F(BatchRunTest, NamesTooLongOrWithoutAFormOnDiskAreWrittenByEveryWriter) {
    CopyTemplates();
    RegisterSampleSystem("PAYROLL");
    struct Case {
        const char* name;
        std::string id;
        const char* logged;
    };
    const Case cases[] = {
        {"300 bytes", "PAY" + std::string(297, 'X'), "短縮した名前で出力しました"},
        {"a lone lead byte", "PAYLEAD\x81", "置き換えた名前で出力しました"},
        {"no character", "PAYNONE\x85\x40Z", "置き換えた名前で出力しました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root.path() / "sai");
        fs::create_directories(root.path() / "sai");
        const std::string source = root.file("sai/ODD.cob");
        // Free format: a fixed-format line ends at column 72.
        qvtest::WriteFile(source, "IDENTIFICATION DIVISION.\r\nPROGRAM-ID. " + c.id +
                                      " .\r\nPROCEDURE DIVISION.\r\n    STOP RUN.\r\n");
        qvtest::WriteFile(source + ".cbi", "SAI=Yes\r\nSRF=FREE,FREE\r\n");
        const auto compiled =
            platform::process::Run({qvtest::BuildBinDir() + "/kcobolc", "-i", source + ".cbi", source});
        ASSERT_LE(compiled.exitCode, 8) << compiled.out << compiled.err;
        std::vector<std::string> stems;
        for (const char* kind : {"1", "2"}) {
            fs::remove_all(root.path() / "docs");
            fs::create_directories(root.path() / "docs");
            const std::string opt =
                Options("design.opt", {{"ドキュメント種別", "AA2"}, {"設計書＿出力形式", kind}});
            const int code = RunWithEngine({"-Bp", opt});
            const std::string log = TakeLogs();
            EXPECT_EQ(code, 0) << kind << "\n" << log;
            EXPECT_NE(log.find(c.logged), std::string::npos) << kind << "\n" << log;
            std::vector<fs::path> written;
            for (const auto& e : fs::recursive_directory_iterator(root.path() / "docs"))
                if (e.is_regular_file() &&
                    (e.path().extension() == ".htm" || e.path().extension() == ".docx"))
                    written.push_back(e.path());
            ASSERT_FALSE(written.empty()) << kind << "\n" << log;
            for (const fs::path& file : written) {
                EXPECT_LE(file.filename().string().size(), 255u) << file;
                std::string name;
                EXPECT_TRUE(platform::fs::SystemName(file.filename().string(), name)) << file;
                if (file.filename().string().find("PAY") != std::string::npos)
                    stems.push_back(file.stem().string());
            }
        }
        // The Word document and the HTML page of the program carry one name.
        ASSERT_EQ(stems.size(), 2u);
        EXPECT_EQ(stems[0], stems[1]);
        EXPECT_TRUE(std::regex_search(stems[0], std::regex("~[0-9A-F]{8}$"))) << stems[0];
    }
}

// A document folder the user may not write: the run fails, and its log
// names the document's file and the cause instead of "file not found".
TEST_F(BatchRunTest, AReadOnlyDocumentFolderIsNamedWithTheCause) {
    CopyTemplates();
    CQVXDataMap& map = *sys.GetDataMap();
    AddCategory(map, "プログラム関連", 2);
    CQVXDataLink category;
    category.SetKey(sjis("プログラム関連"));
    AddDocument(map, category, {"モジュール定義", 210010}, "PRGOUT.dot");
    for (const auto& link : *map.GetAllDocTypeLink())
        if (link->GetKey() == CQVXDataMap::CategoryKey(1)) link->AddLow(&category);
    sys.GetSysOption()->GetSysOpEnvironment()->SetTemplateFolder("");
    WriteSmf(SmfPath(), sys);
    Compile("PAYA");

    const std::string opt = Options("design.opt", {{"ドキュメント種別", "AA2"}, {"設計書＿出力形式", "2"}});
    fs::permissions(root.path() / "docs", fs::perms::owner_read | fs::perms::owner_exec);
    app.reset();
    app = std::make_unique<CQVFILELINKApp>();
    app->SetCommandLine({"-Bp", opt});
    int code = -1;
    bool lowered = false;
    {
        const qvtest::WithoutModeOverride asUser;
        lowered = asUser.ok();
        app->InitInstance();
        code = app->ExitInstance();
    }
    fs::permissions(root.path() / "docs", fs::perms::owner_all);
    ASSERT_TRUE(lowered);
    const std::string log = TakeLogs();
    EXPECT_EQ(code, 1) << log;
    EXPECT_NE(log.find("詳細：ファイルへのアクセスが拒否されました。（ファイル：" + root.file("docs") + "/"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(".htm、原因：書き込みの権限がありません（読み取り専用のファイルかフォルダ））"),
              std::string::npos)
        << log;
}

// The sample as the main job documents it: the payroll programs compiled
// with their copy libraries, the sample system registered by its own
// program, and one of the sample's option files.
struct SampleRun {
    std::string work, results, opt;
    std::vector<std::string> programs;  // the programs (not the class)
};

class SampleRunTest : public BatchRunTest {
protected:
    SampleRun PrepareSample(const std::string& kind) {
        CopyTemplates();
        return PrepareSampleIn(kind, root.str());
    }
    static SampleRun PrepareSampleIn(const std::string& kind, const std::string& root);
};

SampleRun SampleRunTest::PrepareSampleIn(const std::string& kind, const std::string& root) {
    SampleRun run;
    const fs::path sample = fs::path(qvtest::SourceDir()) / "samples" / "payroll";
    run.work = root + "/payroll";
    fs::create_directories(run.work + "/src");
    // The option file names the run's own folder for its log and update-time list.
    run.results = run.work + "/batch/PAYROLL_" + kind;
    fs::create_directories(run.results);
    const std::string cbi = run.work + "/payroll.cbi";
    qvtest::WriteFile(cbi, "SAI=YES\r\nLIB=\"" + (sample / "copy").string() +
                               "\"\r\nCOB_LIB_SUFFIX=cbl,cob\r\nSRF=FIX,FIX\r\n");
    for (const auto& e : fs::directory_iterator(sample / "src")) {
        if (e.path().extension() != ".cob") continue;
        const std::string source = run.work + "/src/" + e.path().filename().string();
        fs::copy_file(e.path(), source);
        const auto r = platform::process::Run({qvtest::BuildBinDir() + "/kcobolc", "-i", cbi, source});
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        if (e.path().stem().string().rfind("SALCOB", 0) == 0)
            run.programs.push_back(e.path().stem().string());
    }
    const auto made =
        platform::process::Run({qvtest::BuildBinDir() + "/qvsamplesys", run.work + "/system", "PAYROLL"});
    EXPECT_EQ(made.exitCode, 0) << made.out << made.err;

    std::string text = qvtest::ReadFile((sample / "batch" / ("PAYROLL_" + kind + ".OPT")).string());
    for (size_t at; (at = text.find("@WORK@")) != std::string::npos;) text.replace(at, 6, run.work);
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    run.opt = run.work + "/batch/PAYROLL_" + kind + ".OPT";
    qvtest::WriteFile(run.opt, platform::text::FromUtf8(crlf));
    return run;
}

// The batch logs a run left in its folder, in UTF-8 without CR.
std::string SampleLog(const SampleRun& run) {
    std::string log;
    for (const auto& e : fs::directory_iterator(run.results))
        if (e.path().filename().string().rfind("BATCH_", 0) == 0)
            log += platform::text::ToUtf8(LinesOf(qvtest::ReadFile(e.path().string())));
    return log;
}

// Every unit of two programs writes its numbered CSV file with the item
// uses of its programs.
TEST_F(SampleRunTest, InvestigationWritesItsNumberedFiles) {
    const SampleRun run = PrepareSample("CSV");
    const std::string& work = run.work;
    const std::vector<std::string>& programs = run.programs;
    ASSERT_EQ(programs.size(), 6u);

    const int code = RunWithEngine({"-Bp", run.opt});
    const std::string log = SampleLog(run);
    EXPECT_EQ(code, 0) << log;

    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(work + "/documents/csv"))
        files.push_back(platform::fs::SystemPath(e.path().string()));
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 4u) << log;
    // The units in the order of the inputs: the class and a program, then
    // two programs each.
    const std::vector<std::vector<std::string>> units = {
        {"SALCOB00"}, {"SALCOB10", "SALCOB20"}, {"SALCOB21", "SALCOB30"}, {"SALCOB40"}};
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_NE(files[i].find(platform::text::Format("%05d.CSV", static_cast<int>(i + 1))),
                  std::string::npos)
            << files[i];
        EXPECT_NE(log.find(platform::text::ToUtf8(files[i]) + "\n"), std::string::npos) << log;
        const std::string csv = qvtest::ReadFile(files[i]);
        // Below the header, rows of references or settings of items.
        EXPECT_TRUE(csv.find(sjis("\"参照\",")) != std::string::npos ||
                    csv.find(sjis("\"設定\",")) != std::string::npos)
            << files[i] << "\n"
            << platform::text::ToUtf8(csv);
        for (const std::string& program : programs) {
            const bool inUnit = std::find(units[i].begin(), units[i].end(), program) != units[i].end();
            EXPECT_EQ(csv.find(",\"" + program + "\",") != std::string::npos, inUnit)
                << program << " in " << files[i];
        }
    }
}

// The sample's Word design run with every sync of the file layer counted:
// its documents are not synced one by one but together, before the log that
// reports the run's result is written, and the run makes fewer syncs than it
// writes documents.
TEST_F(SampleRunTest, WordRunSyncsItsDocumentsTogetherBeforeItsResult) {
    const SampleRun run = PrepareSample("WORD");
    const std::string docs = run.work + "/documents/word";
    auto documents = [&] {
        int n = 0;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(docs, ec); it != fs::recursive_directory_iterator();
             ++it)
            n += it->is_regular_file() && it->path().extension() == ".docx";
        return n;
    };
    struct Sync {
        platform::fs::SyncKind kind;
        std::string path;
        int documentsThere;
        bool logThere;
    };
    std::vector<Sync> syncs;
    std::mutex lock;
    platform::fs::SetSyncObserver([&](platform::fs::SyncKind kind, const std::string& path) {
        const Sync s{kind, path, documents(), !SampleLog(run).empty()};
        std::lock_guard<std::mutex> guard(lock);
        syncs.push_back(s);
    });
    const int code = RunWithEngine({"-Bp", run.opt});
    platform::fs::SetSyncObserver({});
    const std::string log = SampleLog(run);
    EXPECT_EQ(code, 0) << log;
    EXPECT_NE(log.find("ドキュメント出力(正常終了)"), std::string::npos) << log;

    // The four design documents of each program (a class has none of these).
    const int written = documents();
    EXPECT_EQ(written, 4 * static_cast<int>(run.programs.size())) << log;
    EXPECT_LT(static_cast<int>(syncs.size()), written);
    for (const Sync& s : syncs)
        EXPECT_FALSE(s.kind == platform::fs::SyncKind::file && s.path.rfind(docs, 0) == 0) << s.path;
    // The file system of the documents is synced once they are all written
    // and before the log exists; the log is then synced with its folder.
    auto final = std::find_if(syncs.begin(), syncs.end(), [&](const Sync& s) {
        return s.kind == platform::fs::SyncKind::fileSystem && s.documentsThere == written;
    });
    ASSERT_NE(final, syncs.end());
    EXPECT_FALSE(final->logThere);
    ASSERT_GE(syncs.size(), 2u);
    EXPECT_EQ(syncs.back().kind, platform::fs::SyncKind::folder);
    EXPECT_EQ(syncs.back().path, run.results);
    EXPECT_TRUE(syncs.back().logThere);
}

}  // namespace
}  // namespace filelinktest
