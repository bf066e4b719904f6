// Batch runs that do not write every document they were asked for: the log
// names each missing document with its reason, the counts are what is on
// disk, and the run ends with exit code 3 (or 1 for a code that names no
// document), never with a normal end and 0. A document with nothing to show
// is no missing document.
#include <sys/stat.h>

#include <ctime>

#include "apps/filelink/batch/tests/batch_run_fixture.h"
#include "platform/fs/native_name.h"
#include "sysstore/QVXStandardDataMap.h"

namespace filelinktest {
namespace {

// The keys the list and investigation codes of these tests need beyond the
// fixtures'.
const std::vector<std::pair<std::string, std::string>> kListKeys = {
    {"一覧表＿オプション２＿出力対象指定", "OFF"}, {"一覧表＿オプション３＿出力対象指定", "OFF"},
    {"一覧表＿オプション３＿出力集約指定", "1"},   {"一覧表＿オプション４＿出力対象指定", "OFF"},
    {"一覧表＿オプション５＿出力対象指定", "OFF"},
};
const std::vector<std::pair<std::string, std::string>> kExamineKeys = {
    {"調査用資料＿対象項目＿ファイル出力指定", "ON"},
    {"調査用資料＿対象項目＿フルパス出力", "OFF"},
    {"調査用資料＿対象項目＿登録集指定", "1"},
    {"調査用資料＿対象項目＿オプション３＿検索項目指定", "ON"},
    {"調査用資料＿対象項目＿オプション３＿集約指定", "OFF"},
};

std::vector<std::pair<std::string, std::string>> With(std::vector<std::pair<std::string, std::string>> keys,
                                                      const std::string& code) {
    keys.emplace_back("ドキュメント種別", code);
    return keys;
}

class BatchMissingTest : public BatchRunTest {
protected:
    // The unit's message and the closing block for a missing document.
    void ExpectMissing(const std::string& log, const std::string& document, const char* reasonId) {
        const std::string reason = platform::text::ToUtf8(Text(reasonId));
        EXPECT_NE(log.find("実行結果：異常終了\n*** メッセージ\n種別：警告\n内容：\nドキュメント「" +
                           document + "」は出力されませんでした。（" + reason + "）\n"),
                  std::string::npos)
            << document << "\n"
            << log;
        const size_t closing = log.find("内容：\n次のドキュメントは出力されませんでした。\n補足：\n");
        ASSERT_NE(closing, std::string::npos) << log;
        EXPECT_NE(log.find(document + "（" + reason + "）\n", closing), std::string::npos) << log;
    }
    static void ExpectNoNormalEnd(const std::string& log) {
        EXPECT_EQ(log.find("ドキュメント出力処理が正常終了しました。"), std::string::npos) << log;
        EXPECT_EQ(log.find("ドキュメント出力(正常終了)"), std::string::npos) << log;
        EXPECT_NE(log.find("ドキュメント出力(異常終了)"), std::string::npos) << log;
    }
    std::string Docs() const { return platform::text::ToUtf8(root.str() + "/docs/"); }
    size_t FilesIn(const std::string& folder) const {
        size_t n = 0;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file()) ++n;
        return n;
    }
};

// Design codes whose documents this system does not define: the run still
// documents the rest, names the two, and ends with 3.
TEST_F(BatchMissingTest, DesignDocumentsTheSystemDoesNotDefine) {
    Compile("PAYA");
    struct Case {
        const char* codes;
        std::vector<const char*> missing;
    };
    for (const Case& c :
         {Case{"AD1AD2", {"設計書(ファイル)ファイル領域定義", "設計書(ファイル)ファイルレイアウト"}},
          Case{"AI1AI2", {"設計書(登録集)データ領域定義", "設計書(登録集)データレイアウト"}}}) {
        const int code = Run({"-Bp", Options("design.opt", {{"ドキュメント種別", c.codes}})});
        const std::string log = TakeLogs();
        EXPECT_EQ(code, 3) << c.codes << "\n" << log;
        for (const char* document : c.missing) ExpectMissing(log, document, "MS_CDX_DTL_0023");
        EXPECT_NE(log.find("計 2 ドキュメント\n***\n"), std::string::npos) << log;
        EXPECT_NE(log.find("出力ドキュメントファイル数 : 0\n"), std::string::npos) << log;
        ExpectNoNormalEnd(log);
    }
}

// A list or investigation code the system does not define is named with its
// planned file, nothing is counted, and the run ends with 3.
TEST_F(BatchMissingTest, ListAndInvestigationDocumentsTheSystemDoesNotDefine) {
    Compile("PAYA");
    Compile("PAYB");
    struct Case {
        const char* fixture;
        const char* code;
        const char* file;
    };
    for (const Case& c :
         {Case{"list.opt", "BI1", "一覧表(登録集)登録集一覧00001.XLS"},
          Case{"examine.opt", "CA3", "調査用資料(プログラム)ファイル対プログラム00001.CSV"},
          Case{"examine.opt", "CA4", "調査用資料(プログラム)副プログラム対プログラム00001.CSV"}}) {
        const bool list = std::string(c.fixture) == "list.opt";
        const int code = Run({"-Bp", Options(c.fixture, With(list ? kListKeys : kExamineKeys, c.code))});
        const std::string log = TakeLogs();
        EXPECT_EQ(code, 3) << c.code << "\n" << log;
        ExpectMissing(log, Docs() + c.file, "MS_CDX_DTL_0023");
        EXPECT_NE(log.find("出力ドキュメントファイル数 : 0\n"), std::string::npos) << c.code << "\n" << log;
        ExpectNoNormalEnd(log);
        EXPECT_EQ(FilesIn(root.file("docs")), 0u) << c.code;
    }
}

// Documents the inputs have nothing for: each is named in an information
// block of the unit, none is missing, the rest is written, and the run ends
// normally with 0 (as a run without inputs ends, without the normal-end
// block).
class BatchNothingToShowTest : public BatchMissingTest {
protected:
    static void ExpectNothingToShow(const std::string& log, const std::string& document) {
        EXPECT_NE(
            log.find(
                "実行結果：正常終了\n*** メッセージ\n種別：情報\n内容：\nドキュメント「" + document +
                "」は出力されませんでした。（入力資産に、このドキュメントに出力する対象がありませんでした。）"
                "\n補足：\n***\n"),
            std::string::npos)
            << document << "\n"
            << log;
    }
    static void ExpectNormalEndWithoutMissing(const std::string& log) {
        EXPECT_EQ(log.find("次のドキュメントは出力されませんでした。"), std::string::npos) << log;
        EXPECT_EQ(log.find("実行結果：異常終了"), std::string::npos) << log;
        EXPECT_EQ(log.find("ドキュメント出力処理が正常終了しました。"), std::string::npos) << log;
        EXPECT_NE(log.find("ドキュメント出力(正常終了)"), std::string::npos) << log;
    }
};

// The file list of programs without files: generation writes nothing.
TEST_F(BatchNothingToShowTest, AListWithNothingToListEndsNormally) {
    CopyTemplates();
    RegisterSampleSystem("PAYROLL");
    Compile("PAYA");
    const int code = RunWithEngine({"-Bp", Options("list.opt", With(kListKeys, "BD1"))});
    const std::string log = TakeLogs();
    EXPECT_EQ(code, 0) << log;
    ExpectNothingToShow(log, Docs() + "一覧表(ファイル)ファイル一覧00001.XLSX");
    ExpectNormalEndWithoutMissing(log);
    EXPECT_NE(log.find("出力ドキュメントファイル数 : 0\n"), std::string::npos) << log;
    EXPECT_EQ(FilesIn(root.file("docs")), 0u);
}

// A program without files or copybooks: its module structure is written, the
// file and data area definitions have nothing to show.
TEST_F(BatchNothingToShowTest, DesignDocumentsWithNothingToShowBesideWrittenOnes) {
    CopyTemplates();
    RegisterSampleSystem("PAYROLL");
    Compile("PAYA");
    const int code = RunWithEngine({"-Bp", Options("design.opt", {{"ドキュメント種別", "AA1AD1AI1"}})});
    const std::string log = TakeLogs();
    EXPECT_EQ(code, 0) << log;
    ExpectNothingToShow(log, "設計書(ファイル)ファイル領域定義");
    ExpectNothingToShow(log, "設計書(登録集)データ領域定義");
    EXPECT_EQ(log.find("ドキュメント「設計書(プログラム)モジュール構造図」"), std::string::npos) << log;
    ExpectNormalEndWithoutMissing(log);
    EXPECT_NE(log.find("出力ドキュメントファイル数 : 1\n"), std::string::npos) << log;
    EXPECT_EQ(FilesIn(root.file("docs")), 1u);
}

// A list or investigation unit whose file is not there: "nothing to show"
// only when the extraction's report names nothing; a generation that says
// it wrote the document and left none, or left it under another name, or
// whose report was lost, is a missing document and the run ends with 3.
TEST_F(BatchNothingToShowTest, AUnitWithoutItsFileIsMissingUnlessTheReportNamesNothing) {
    // The system defines the documents asked for.
    QVXAddStandardDocuments(*sys.GetDataMap());
    WriteSmf(SmfPath(), sys);
    Compile("PAYA");
    using Script = ScriptedGenerator::Script;
    struct Case {
        const char* what;
        const char* fixture;
        const char* code;
        const char* file;
        decltype(Script::listDocument) written;
        bool reports;
        std::optional<std::vector<uint32_t>> extracted;
        const char* reasonId;  // null: nothing to show
    };
    const char* const list = "一覧表(プログラム)プログラム一覧00001.XLS";
    const char* const examine = "調査用資料(プログラム)データ項目対プログラム00001.CSV";
    const Case cases[] = {
        {"list, reported and not written",
         "list.opt",
         "BA1",
         list,
         Script::nowhere,
         true,
         {},
         "MS_CDX_DTL_0027"},
        {"list, written elsewhere", "list.opt", "BA1", list, Script::elsewhere, true, {}, "MS_CDX_DTL_0027"},
        {"list, report lost", "list.opt", "BA1", list, Script::nowhere, false, {}, "MS_CDX_DTL_0028"},
        {"list, nothing extracted", "list.opt", "BA1", list, Script::nowhere, true, std::vector<uint32_t>{},
         nullptr},
        {"investigation, reported and not written",
         "examine.opt",
         "CA1",
         examine,
         Script::nowhere,
         true,
         {},
         "MS_CDX_DTL_0027"},
        {"investigation, nothing extracted", "examine.opt", "CA1", examine, Script::nowhere, true,
         std::vector<uint32_t>{}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root.path() / "docs");
        fs::create_directories(root.path() / "docs");
        generator = {};
        generator.listDocument = c.written;
        generator.reports = c.reports;
        generator.extracted = c.extracted;
        const bool isList = std::string(c.fixture) == "list.opt";
        const int code = Run({"-Bp", Options(c.fixture, With(isList ? kListKeys : kExamineKeys, c.code))});
        const std::string log = TakeLogs();
        EXPECT_EQ(generator.calls, 1);
        EXPECT_NE(log.find("出力ドキュメントファイル数 : 0\n"), std::string::npos) << log;
        if (c.reasonId) {
            EXPECT_EQ(code, 3) << log;
            ExpectMissing(log, Docs() + c.file, c.reasonId);
            ExpectNoNormalEnd(log);
        } else {
            EXPECT_EQ(code, 0) << log;
            ExpectNothingToShow(log, Docs() + c.file);
            ExpectNormalEndWithoutMissing(log);
        }
    }
}

// A design run whose generation says it wrote files that are not there: it
// wrote none, one under another name, or nothing where an earlier run's file
// stands. Each such file is a missing document with that reason, and the run
// ends with 3; a run that wrote what it reported ends normally.
TEST_F(BatchMissingTest, AReportedDesignDocumentWithoutItsFileIsMissing) {
    // The system defines the documents asked for.
    QVXAddStandardDocuments(*sys.GetDataMap());
    WriteSmf(SmfPath(), sys);
    Compile("PAYA");
    Compile("PAYB");
    const std::string a = Docs() + "モジュール構造図(PAY-PAYA).docx";
    const std::string b = Docs() + "モジュール構造図(PAY-PAYB).docx";
    auto write = [](const std::string& utf8) {
        qvtest::WriteFile(platform::text::FromUtf8(utf8), "document");
    };
    struct Case {
        const char* what;
        std::function<void()> before;   // what the folder holds before the run
        std::function<void()> writing;  // what the generation writes
        std::vector<std::string> missing;
    };
    const Case cases[] = {
        {"both written", [] {}, [&] { write(a), write(b); }, {}},
        {"none written", [] {}, [] {}, {a, b}},
        {"one under another name", [] {}, [&] { write(a), write(b + ".other"); }, {b}},
        {"an earlier run's file left as it was",
         [&] {
             write(b);
             Touch(b, std::time(nullptr) - 3600);
         },
         [&] { write(a); },
         {b}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root.path() / "docs");
        fs::create_directories(root.path() / "docs");
        c.before();
        generator = {};
        generator.files = {platform::text::FromUtf8(a), platform::text::FromUtf8(b)};
        generator.writing = c.writing;
        const int code = Run({"-Bp", Options("design.opt", {{"ドキュメント種別", "AA1"}})});
        const std::string log = TakeLogs();
        EXPECT_EQ(generator.calls, 1);
        for (const std::string& document : c.missing) ExpectMissing(log, document, "MS_CDX_DTL_0027");
        if (c.missing.empty()) {
            EXPECT_EQ(code, 0) << log;
            EXPECT_EQ(log.find("次のドキュメントは出力されませんでした。"), std::string::npos) << log;
            EXPECT_NE(log.find("ドキュメント出力(正常終了)"), std::string::npos) << log;
        } else {
            EXPECT_EQ(code, 3) << log;
            EXPECT_NE(log.find("計 " + std::to_string(c.missing.size()) + " ドキュメント\n***\n"),
                      std::string::npos)
                << log;
            ExpectNoNormalEnd(log);
        }
        // The file written is not named.
        if (c.missing.size() == 1u) {
            EXPECT_EQ(log.find("「" + a + "」"), std::string::npos) << log;
        }
    }
}

// A design run whose generator's report is lost (never left, or naming files
// that are gone): nothing tells what the extraction had nothing for, so each
// requested document is missing with that reason, none is told as having
// nothing to show, and the run ends with 3.
TEST_F(BatchMissingTest, ADesignRunWhoseReportIsLostNamesEveryDocumentMissing) {
    QVXAddStandardDocuments(*sys.GetDataMap());
    WriteSmf(SmfPath(), sys);
    Compile("PAYA");
    const std::vector<std::string> documents = {"設計書(プログラム)モジュール構造図",
                                                "設計書(ファイル)ファイル領域定義"};
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "report files gone" : "no report");
        generator = {};
        generator.reports = gone;
        generator.reportsGone = gone;
        const int code = Run({"-Bp", Options("design.opt", {{"ドキュメント種別", "AA1AD1"}})});
        const std::string log = TakeLogs();
        EXPECT_EQ(generator.calls, 1);
        EXPECT_EQ(code, 3) << log;
        for (const std::string& document : documents) ExpectMissing(log, document, "MS_CDX_DTL_0028");
        EXPECT_NE(log.find("計 2 ドキュメント\n***\n"), std::string::npos) << log;
        EXPECT_EQ(log.find("種別：情報\n内容：\nドキュメント「"), std::string::npos) << log;
        EXPECT_EQ(log.find(platform::text::ToUtf8(Text("MS_CDX_DTL_0025"))), std::string::npos) << log;
        ExpectNoNormalEnd(log);
    }
}

// A link, a FIFO or a folder at the name of one design document: nothing is
// written through it, the log names that document with the real cause, the
// other program's document is written, and the run ends with 3.
TEST_F(BatchMissingTest, ANameSomethingElseHoldsFailsThatDocumentOnly) {
    CopyTemplates();
    RegisterSampleSystem("PAYROLL");
    Compile("PAYA");
    Compile("PAYB");
    const std::string options = Options("design.opt", {{"ドキュメント種別", "AA1"}});
    ASSERT_EQ(RunWithEngine({"-Bp", options}), 0) << TakeLogs();
    TakeLogs();
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root.file("docs"))) names.push_back(e.path().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    const std::string held = names[0];
    const std::string target = root.file("elsewhere.docx");
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* cause;
        const char* kept = "";  // what the link's target holds after the run
    };
    const Case cases[] = {
        {"a link to nothing", [&] { fs::create_symlink(target, held); },
         "シンボリックリンクです（出力先にはしません）"},
        {"a link to a file",
         [&] {
             qvtest::WriteFile(target, "keep");
             fs::create_symlink(target, held);
         },
         "シンボリックリンクです（出力先にはしません）", "keep"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(held.c_str(), 0600), 0); }, "通常のファイルではありません"},
        {"a folder", [&] { fs::create_directories(held); }, "フォルダです"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root.path() / "docs");
        fs::create_directories(root.path() / "docs");
        fs::remove(target);
        c.make();
        const int code = RunWithEngine({"-Bp", options});
        const std::string log = TakeLogs();
        EXPECT_EQ(code, 3) << log;
        const std::string document = platform::text::ToUtf8(platform::fs::SystemPath(held));
        EXPECT_NE(log.find("種別：警告\n内容：\nドキュメント「" + document + "」は出力されませんでした。（" +
                           c.cause + "）\n"),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find(document + "（" + c.cause + "）\n計 1 ドキュメント\n***\n"), std::string::npos)
            << log;
        EXPECT_EQ(log.find("ファイルが見つかりません"), std::string::npos) << log;
        EXPECT_NE(log.find("出力ドキュメントファイル数 : 1\n"), std::string::npos) << log;
        ExpectNoNormalEnd(log);
        EXPECT_TRUE(fs::is_regular_file(names[1]));
        // Nothing went through the name.
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(held)));
        EXPECT_EQ(fs::exists(target) ? qvtest::ReadFile(target) : std::string(), c.kept);
    }
}

// A link at the name of a list unit's document: the document is named once,
// with the real cause, and nothing is written through the link.
TEST_F(BatchMissingTest, AListWhoseNameALinkHoldsIsNamedOnceWithItsCause) {
    CopyTemplates();
    RegisterSampleSystem("PAYROLL");
    Compile("PAYA");
    const std::string document =
        root.file("docs/" + platform::text::FromUtf8("一覧表(プログラム)プログラム一覧00001.XLSX"));
    const std::string target = root.file("elsewhere.xlsx");
    fs::create_symlink(target, platform::fs::NativePath(document));
    const int code = RunWithEngine({"-Bp", Options("list.opt", With(kListKeys, "BA1"))});
    const std::string log = TakeLogs();
    EXPECT_EQ(code, 3) << log;
    const std::string named =
        platform::text::ToUtf8(document) + "（シンボリックリンクです（出力先にはしません））\n";
    EXPECT_NE(log.find(named + "計 1 ドキュメント\n***\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("出力したと報告されたドキュメントのファイルがありません"), std::string::npos) << log;
    EXPECT_NE(log.find("出力ドキュメントファイル数 : 0\n"), std::string::npos) << log;
    EXPECT_TRUE(fs::is_symlink(platform::fs::NativePath(document)));
    EXPECT_FALSE(fs::exists(target));
}

// A code that names no document ends the run before any unit is built, with
// an exit code that is not 0 and one message for the whole value, however
// long it is.
TEST_F(BatchMissingTest, AnUnknownDocumentCodeEndsTheRun) {
    Compile("PAYA");
    std::string longCode;
    for (int i = 0; i < 5000; ++i) longCode += "ZZ1";
    size_t shortMessages = 0;
    for (const std::string& unknown : {std::string("ZZ1"), std::string("Z99"), longCode}) {
        generator.calls = 0;
        const int code = Run({"-Bp", Options("list.opt", With(kListKeys, unknown))});
        const std::string log = TakeLogs();
        EXPECT_EQ(code, 1) << unknown.size() << "\n" << log;
        EXPECT_NE(
            log.find(
                "実行結果：異常終了\n*** メッセージ\n種別：エラー\n内容：\nオプション「ドキュメント種別」"
                "の指定に誤りがあります。（" +
                platform::text::ToUtf8(Text("MS_CDX_DTL_0005")) + "）\n"),
            std::string::npos)
            << log;
        ExpectNoNormalEnd(log);
        size_t messages = 0;
        for (size_t at = log.find("の指定に誤りがあります"); at != std::string::npos;
             at = log.find("の指定に誤りがあります", at + 1))
            ++messages;
        // As many as for a code of three letters: the message and the summary.
        if (unknown.size() == 3) shortMessages = messages;
        EXPECT_EQ(messages, shortMessages) << unknown.size();
        EXPECT_EQ(generator.calls, 0) << unknown;
        EXPECT_EQ(log.find("出力ドキュメントファイル : /"), std::string::npos) << log;
        EXPECT_FALSE(fs::exists(root.file("db/BATCHTMP.DBM")));
        EXPECT_EQ(FilesIn(root.file("docs")), 0u);
    }
}

// The module list is written one file per main program: the unit's block
// names those files, and each is counted.
TEST_F(BatchMissingTest, AModuleListWrittenPerMainProgramIsNamedFileByFile) {
    CopyTemplates();
    RegisterSampleSystem("PAYROLL");
    Compile("PAYA");
    Compile("PAYB");
    const int code = RunWithEngine({"-Bp", Options("list.opt", With(kListKeys, "BA2"))});
    const std::string log = TakeLogs();
    EXPECT_EQ(code, 0) << log;
    std::vector<std::string> written;
    for (const auto& e : fs::directory_iterator(root.file("docs")))
        written.push_back(platform::text::ToUtf8(platform::fs::SystemPath(e.path().string())));
    std::sort(written.begin(), written.end());
    ASSERT_EQ(written.size(), 2u) << log;
    const std::string stem = Docs() + "一覧表(プログラム)モジュール一覧00001";
    EXPECT_EQ(written[0], stem + "(PAYA).XLSX");
    EXPECT_EQ(written[1], stem + "(PAYB).XLSX");
    EXPECT_NE(log.find("出力ドキュメントファイル : \n" + written[0] + "\n" + written[1] +
                       "\n入力資産ファイル : \n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find(stem + ".XLSX"), std::string::npos) << log;
    EXPECT_NE(log.find("出力ドキュメントファイル数 : 2\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace filelinktest
