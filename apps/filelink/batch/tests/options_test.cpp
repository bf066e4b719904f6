// Reading and checking batch option files: the failure classes with their
// exit codes and logs, and the value checks that decide a run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "apps/filelink/batch/tests/batch_fixture.h"

namespace filelinktest {
namespace {

class BatchOptionsTest : public BatchTest {};

TEST_F(BatchOptionsTest, GoodFilesPassAndDeriveTheirValues) {
    ASSERT_EQ(Read(WriteOptions(Fixture("design.opt")), 1), 1) << LogText();
    EXPECT_EQ(app->m_nExitCode, 0);
    EXPECT_EQ(app->m_strOptionFileBase, "RUN");
    EXPECT_EQ(app->m_nSplitUnit, 10);
    EXPECT_EQ(app->m_strUpdateTimeFile, work.file("times/SAI_UPDATE_RUN.TIME"));
    EXPECT_EQ(app->m_strBatchDbPath, work.file("db/BATCHTMP.DBM"));
    EXPECT_EQ(app->m_nDefinitionKind, 1);
    EXPECT_TRUE(app->m_bResultFolderChecked);
    // Folders keep their case; other values are upper-cased.
    EXPECT_EQ(app->BatchOption(3), work.file("sai"));
    EXPECT_EQ(app->BatchOption(1), "BALDORE QV-MIRVEL");
    const std::string settings = platform::text::ToUtf8(LogText());
    EXPECT_NE(settings.find("出力オプションファイル : " + work.file("RUN.OPT") +
                            "\r\nＳＡＩ格納基点フォルダ : " + work.file("sai") +
                            "\r\nサブフォルダ検索 : ON\r\n出力資産対象区分 : ALL\r\n分割単位 : 10\r\n"
                            "入力資産更新日時管理ファイル出力フォルダ : " +
                            work.file("times") + "\r\n"),
              std::string::npos)
        << settings;
    EXPECT_TRUE(Logs(Results()).empty());

    ASSERT_EQ(Read(WriteOptions(Fixture("examine.opt"), "exam.opt")), 1) << LogText();
    EXPECT_EQ(app->m_strOptionFileBase, "exam");
    EXPECT_EQ(app->m_strBatchDocumentName, sjis("調査用資料(プログラム)データ項目対プログラム"));
    EXPECT_EQ(app->m_nBatchCategoryIndex, 0);
    EXPECT_EQ(app->m_nBatchDocumentIndex, 0);
}

// One fixture per failure class: exit code, and where the log goes.
TEST_F(BatchOptionsTest, FailureClassesGiveTheirExitCodesAndLogs) {
    const std::string good = Fixture("design.opt");

    // Not openable: 5, nothing recorded, no log anywhere.
    EXPECT_EQ(Read(work.file("MISSING.OPT")), 0);
    EXPECT_EQ(app->m_nExitCode, 5);
    EXPECT_EQ(LogText().find(sjis("*** メッセージ")), std::string::npos);
    EXPECT_TRUE(Logs(temp.str()).empty());

    // Unreadable (a folder of that name): 6 with MS_CDX_ERR_0003; no result
    // folder was read, so the lines stay in memory.
    fs::create_directories(work.path() / "DIR.OPT");
    EXPECT_EQ(Read(work.file("DIR.OPT")), 0);
    EXPECT_EQ(app->m_nExitCode, 6);
    EXPECT_NE(LogText().find(
                  QVXFormatCatalogueText(catalogue->GetMessage("MS_CDX_ERR_0003"), {work.file("DIR.OPT")})),
              std::string::npos);

    // A line without "=", and a key with a blank before "=": 1 with
    // MS_CDX_ERR_0004, the log in the temporary folder (the result folder was
    // read but not checked).
    for (const std::string& bad : {good + "/ /comment\n", good + "分割単位 =10\n"}) {
        for (const std::string& log : Logs(temp.str())) fs::remove(log);
        const std::string path = WriteOptions(bad);
        EXPECT_EQ(Read(path), 0);
        EXPECT_EQ(app->m_nExitCode, 1);
        const std::vector<std::string> logs = Logs(temp.str());
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(qvtest::ReadFile(logs[0]).find(
                      QVXFormatCatalogueText(catalogue->GetMessage("MS_CDX_ERR_0004"), {path})),
                  std::string::npos);
        EXPECT_TRUE(Logs(Results()).empty());
    }

    // A failed check, before the result folder: the whole log, in the
    // temporary folder.
    for (const std::string& log : Logs(temp.str())) fs::remove(log);
    EXPECT_EQ(Read(WriteOptions(WithOption(good, "分割単位", "10 "))), 0);
    EXPECT_EQ(app->m_nExitCode, 1);
    EXPECT_EQ(MaskedLog(temp.str()), Fixture("key_failure.log"));

    // A failed check after it: the log in the result folder.
    EXPECT_EQ(Read(WriteOptions(WithOption(good, "データベース種別", "3"))), 0);
    EXPECT_EQ(app->m_nExitCode, 1);
    EXPECT_NE(
        MaskedLog(Results()).find(platform::text::ToUtf8(KeyFailure("データベース種別", "MS_CDX_DTL_0012"))),
        std::string::npos);

    // A result folder that does not exist: no log at all.
    for (const std::string& log : Logs(temp.str())) fs::remove(log);
    EXPECT_EQ(Read(WriteOptions(WithOption(good, "実行結果ファイル出力フォルダ", "/nonexistent/results"))),
              0);
    EXPECT_EQ(app->m_nExitCode, 1);
    EXPECT_TRUE(app->BatchOption(8).empty());
    EXPECT_TRUE(Logs(temp.str()).empty());
    EXPECT_NE(LogText().find(KeyFailure("実行結果ファイル出力フォルダ", "MS_CDX_DTL_0004")),
              std::string::npos);
}

// An option file that is a FIFO is not opened (the open would wait for a
// writer): like a folder, it is a file that cannot be read, 6 with
// MS_CDX_ERR_0003. Should the run wait all the same, a writer comes after
// ten seconds, so that the test fails rather than hangs.
TEST_F(BatchOptionsTest, AFifoIsAnOptionFileThatCannotBeRead) {
    const std::string fifo = work.file("FIFO.OPT");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::thread writer([&] {
        std::unique_lock<std::mutex> lock(m);
        if (cv.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) return;
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Read(fifo), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    {
        std::lock_guard<std::mutex> lock(m);
        done = true;
    }
    cv.notify_all();
    writer.join();
    EXPECT_EQ(app->m_nExitCode, 6);
    EXPECT_NE(LogText().find(QVXFormatCatalogueText(catalogue->GetMessage("MS_CDX_ERR_0003"), {fifo})),
              std::string::npos)
        << platform::text::ToUtf8(LogText());
}

TEST_F(BatchOptionsTest, ValueChecks) {
    const std::string design = Fixture("design.opt");
    const std::string examine = Fixture("examine.opt");
    struct Edit {
        const char* key;
        const char* value;  // null: the key's line is removed
    };
    struct Case {
        const std::string* base;
        std::vector<Edit> edits;
        const char* failingKey;  // null: passes
        const char* detail;
        std::vector<std::string> inserts = {};  // of the detail: a range's bounds
    };
    const std::vector<Case> cases = {
        {&design, {{"分割単位", "0"}}, "分割単位", "MS_CDX_DTL_0002", {"1", "1000"}},
        {&design, {{"分割単位", "1001"}}, "分割単位", "MS_CDX_DTL_0002", {"1", "1000"}},
        {&design, {{"分割単位", "1"}}, nullptr, nullptr},
        {&design, {{"分割単位", "1000"}}, nullptr, nullptr},
        {&design, {{"分割単位", "-5"}}, "分割単位", "MS_CDX_DTL_0003"},
        {&design, {{"サブフォルダ検索", "on"}}, nullptr, nullptr},
        {&design, {{"サブフォルダ検索", "YES"}}, "サブフォルダ検索", "MS_CDX_DTL_0014"},
        {&design, {{"ＳＡＩ格納基点フォルダ", nullptr}}, "ＳＡＩ格納基点フォルダ", "MS_CDX_DTL_0001"},
        {&design, {{"ＳＡＩ格納基点フォルダ", "/nonexistent"}}, "ＳＡＩ格納基点フォルダ", "MS_CDX_DTL_0004"},
        {&design, {{"出力資産対象区分", "SOME"}}, "出力資産対象区分", "MS_CDX_DTL_0015"},
        {&design, {{"システム選択", "ANY"}}, "システム選択", "MS_CDX_DTL_0017"},
        {&design, {{"システム選択", "SEL"}}, "システムＩＤ", "MS_CDX_DTL_0001"},
        {&design, {{"システム選択", "SEL"}, {"システムＩＤ", "PAY"}}, nullptr, nullptr},
        {&design,
         {{"システム選択", "SEL"}, {"システムＩＤ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345"}},
         "システムＩＤ",
         "MS_CDX_DTL_0018"},
        {&design,
         {{"システム選択", "NEW"}, {"システムＩＤ", "PAY"}, {"パスワード", "pa ss"}},
         "パスワード",
         "MS_CDX_DTL_0007"},
        {&design,
         {{"システム選択", "NEW"},
          {"システムＩＤ", "PAY"},
          {"パスワード", "pass1"},
          {"システム格納フォルダ", "@SYS@"},
          {"プラットフォーム", "X"}},
         "プラットフォーム",
         "MS_CDX_DTL_0016"},
        {&design, {{"ドキュメント種別", "AA1AB9"}}, nullptr, nullptr},
        {&design, {{"設計書＿対象資産", "2"}}, "設計書＿対象資産", "MS_CDX_DTL_0010"},
        {&design, {{"設計書＿登録集主体選択", "4"}}, "設計書＿登録集主体選択", "MS_CDX_DTL_0013"},
        {&design, {{"設計書＿外部指定", "A=B"}}, "設計書＿外部指定", "MS_CDX_DTL_0014"},
        {&examine, {{"ドキュメント種別", "ca1"}}, nullptr, nullptr},
        {&examine,
         {{"調査用資料＿プログラム定義ファイル", "OFF"}, {"調査用資料＿クラス定義ファイル", "ON"}},
         "ドキュメント種別",
         "MS_CDX_DTL_0020"},
        {&examine,
         {{"調査用資料＿プログラム定義ファイル", "OFF"}, {"調査用資料＿クラス定義ファイル", "OFF"}},
         nullptr,
         nullptr},
        {&examine, {{"ドキュメント種別", "CA7"}}, "ドキュメント種別", "MS_CDX_DTL_0005"},
        {&examine, {{"ドキュメント種別", "CA1CA2"}}, "ドキュメント種別", "MS_CDX_DTL_0005"},
        {&examine, {{"調査用資料＿項目最大件数", "99"}}, nullptr, nullptr},
        {&examine,
         {{"調査用資料＿項目数制限", "ON"}, {"調査用資料＿項目最大件数", "99"}},
         "調査用資料＿項目最大件数",
         "MS_CDX_DTL_0002",
         {"100", "32767"}},
        {&examine,
         {{"調査用資料＿区切り数最大件数", "32768"}},
         "調査用資料＿区切り数最大件数",
         "MS_CDX_DTL_0002",
         {"100", "32767"}},
        {&examine,
         {{"調査用資料＿対象項目＿検索条件", "\"A*\"\"A*\""}},
         "調査用資料＿対象項目＿検索条件",
         "MS_CDX_DTL_0022"},
        {&examine,
         {{"調査用資料＿被対象項目＿検索条件", " A*"}},
         "調査用資料＿被対象項目＿検索条件",
         "MS_CDX_DTL_0021"},
        {&examine, {{"調査用資料＿レイアウト指定", "3"}}, nullptr, nullptr},
        {&examine,
         {{"ドキュメント種別", "CC1"},
          {"調査用資料＿対象項目＿ファイル出力指定", "ON"},
          {"調査用資料＿対象項目＿フルパス出力", "OFF"},
          {"調査用資料＿対象項目＿登録集指定", "1"},
          {"調査用資料＿レイアウト指定", "3"}},
         "調査用資料＿レイアウト指定",
         "MS_CDX_DTL_0012"},
    };
    fs::create_directories(work.path() / "sys");
    for (const Case& c : cases) {
        std::string text = *c.base;
        std::string label;
        for (const Edit& e : c.edits) {
            std::string value = e.value ? e.value : "";
            if (value == "@SYS@") value = work.file("sys");
            text = WithOption(text, e.key, e.value ? value.c_str() : nullptr);
            label += std::string(e.key) + "=" + (e.value ? e.value : "(none)") + " ";
        }
        const int ok = Read(WriteOptions(text));
        if (!c.failingKey) {
            EXPECT_EQ(ok, 1) << label << platform::text::ToUtf8(LogText());
            continue;
        }
        EXPECT_EQ(ok, 0) << label;
        EXPECT_EQ(app->m_nExitCode, 1) << label;
        const std::string log = TakeLog();
        EXPECT_NE(log.find(c.inserts.empty() ? KeyFailure(c.failingKey, c.detail)
                                             : KeyFailure(c.failingKey, c.detail, c.inserts)),
                  std::string::npos)
            << label << platform::text::ToUtf8(log);
        // Only the first failure is reported.
        EXPECT_EQ(log.find(sjis("*** メッセージ")), log.rfind(sjis("*** メッセージ"))) << label;
    }
}

TEST_F(BatchOptionsTest, ReadingRules) {
    const std::string good = Fixture("design.opt");
    // Comments and blank lines only: the first check fails at key 3.
    EXPECT_EQ(Read(WriteOptions("// only a comment\n\n   // indented comment\n\t\n")), 0);
    EXPECT_NE(TakeLog().find(KeyFailure("ＳＡＩ格納基点フォルダ", "MS_CDX_DTL_0001")), std::string::npos);

    // A value keeps further "=" signs; a key given twice keeps the later value.
    ASSERT_EQ(Read(WriteOptions(good + "設計書＿出力方法=1\n製品名=A=b\n")), 1) << LogText();
    EXPECT_EQ(app->BatchOption(1), "A=B");
    EXPECT_EQ(app->BatchOption(18), "1");

    // Keys compare without case; the definition kind stays when both keys are off.
    ASSERT_EQ(Read(WriteOptions(WithOption(WithOption(good, "設計書＿プログラム定義ファイル", "OFF"),
                                           "設計書＿クラス定義ファイル", "OFF"))),
              1);
    EXPECT_EQ(app->m_nDefinitionKind, 1);
    ASSERT_EQ(Read(WriteOptions(WithOption(good, "設計書＿クラス定義ファイル", "ON"))), 1);
    EXPECT_EQ(app->m_nDefinitionKind, 3);

    // A missing document folder is made with every missing level.
    ASSERT_EQ(
        Read(WriteOptions(WithOption(good, "ドキュメント出力フォルダ", (work.str() + "/new/a/b").c_str()))),
        1);
    EXPECT_TRUE(fs::is_directory(work.path() / "new/a/b"));
    // A document folder path too long for the longest document name.
    const std::string deep = work.str() + "/" + std::string(200, 'd');
    EXPECT_EQ(Read(WriteOptions(WithOption(good, "ドキュメント出力フォルダ", deep.c_str()))), 0);
    EXPECT_NE(TakeLog().find(KeyFailure("ドキュメント出力フォルダ", "MS_CDX_DTL_0008")), std::string::npos);
    // A file where a folder is wanted.
    qvtest::WriteFile(work.file("plain"), "x");
    EXPECT_EQ(
        Read(WriteOptions(WithOption(good, "保守用データベース出力フォルダ", work.file("plain").c_str()))),
        0);
    EXPECT_NE(TakeLog().find(KeyFailure("保守用データベース出力フォルダ", "MS_CDX_DTL_0006")),
              std::string::npos);
}

// A path or a name holding a NUL or another control byte is a damaged
// line: the run reads no further, makes no folder and ends with 1 and
// MS_CDX_ERR_0004. A NUL would otherwise cut the folder where it is opened.
TEST_F(BatchOptionsTest, AControlByteInAPathOrANameIsADamagedLine) {
    const std::string good = Fixture("design.opt");
    struct Case {
        const char* key;
        std::string value;
    };
    const std::string docs = work.str() + "/docs/new";
    const std::vector<Case> cases = {
        {"ドキュメント出力フォルダ", docs + std::string(1, '\0') + "sub"},
        {"ドキュメント出力フォルダ", docs + "\tsub"},
        {"ドキュメント出力フォルダ", docs + "\x1b"},
        {"ドキュメント出力フォルダ", docs + "\x7f"},
        {"ＳＡＩ格納基点フォルダ", work.str() + "/sai\rx"},
        {"入力資産更新日時管理ファイル出力フォルダ", work.str() + std::string(1, '\0') + "/times"},
        {"実行結果ファイル出力フォルダ", work.str() + "/results\x01"},
        {"保守用データベース出力フォルダ", work.str() + "/db\x1f"},
        {"システム格納フォルダ", work.str() + std::string(1, '\0')},
        {"システムＩＤ", std::string("PAY\0X", 5)},
        {"共通モジュールフォルダ", work.str() + "\x0b"},
        {"共通モジュールワイルドカード", std::string("COM\0*", 5)},
        {"共通領域フォルダ", work.str() + "\x02"},
        {"共通領域ワイルドカード", "CMA\x08*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The line as the damaged file holds it, written byte for byte.
        std::string text = platform::text::FromUtf8(WithOption(good, c.key, nullptr)) +
                           platform::text::FromUtf8(std::string(c.key) + "=") + c.value + "\r\n";
        const std::string path = work.file("RUN.OPT");
        qvtest::WriteFile(path, text);
        EXPECT_EQ(Read(path), 0);
        EXPECT_EQ(app->m_nExitCode, 1);
        EXPECT_NE(TakeLog().find(QVXFormatCatalogueText(catalogue->GetMessage("MS_CDX_ERR_0004"), {path})),
                  std::string::npos);
        EXPECT_FALSE(fs::exists(work.path() / "docs/new"));
    }
    // Other values are checked as before: a tab in a list value fails its
    // own check, blanks in a folder name are allowed.
    EXPECT_EQ(Read(WriteOptions(WithOption(good, "設計書＿外部指定", "ON\t"))), 0);
    EXPECT_NE(TakeLog().find(KeyFailure("設計書＿外部指定", "MS_CDX_DTL_0014")), std::string::npos);
    EXPECT_EQ(Read(WriteOptions(WithOption(good, "ドキュメント出力フォルダ", (docs + " x").c_str()))), 1);
    EXPECT_TRUE(fs::is_directory(docs + " x"));
}

// The message of a range names the bounds its check uses: 分割単位 takes 1
// to 1000, the investigation limits 100 to 32767.
TEST_F(BatchOptionsTest, ARangeMessageNamesTheRangeChecked) {
    const std::string good = Fixture("design.opt");
    EXPECT_EQ(Read(WriteOptions(WithOption(good, "分割単位", "1001"))), 0);
    const std::string log = platform::text::ToUtf8(TakeLog());
    EXPECT_NE(
        log.find("オプション「分割単位」の指定に誤りがあります。（値は1から1000の範囲で指定してください。）"),
        std::string::npos)
        << log;
    EXPECT_EQ(log.find("32767"), std::string::npos) << log;
}

// An option file saved as UTF-8 (by a Linux editor, with or without a
// byte-order mark) is read as the Shift-JIS file would be, and the log
// warns once that it was converted.
TEST_F(BatchOptionsTest, AUtf8OptionFileIsReadWithAWarning) {
    const std::string good = Fixture("design.opt");
    std::string crlf;
    for (char c : good) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    for (const std::string& bom : {std::string(), std::string("\xEF\xBB\xBF")}) {
        const std::string path = work.file("UTF8.OPT");
        qvtest::WriteFile(path, bom + crlf);
        ASSERT_EQ(Read(path, 1), 1) << platform::text::ToUtf8(LogText());
        EXPECT_EQ(app->m_nExitCode, 0);
        EXPECT_EQ(app->m_nSplitUnit, 10);
        EXPECT_EQ(app->BatchOption(3), work.file("sai"));
        EXPECT_EQ(app->BatchOption(1), "BALDORE QV-MIRVEL");
        const std::string log = platform::text::ToUtf8(LogText());
        const std::string warning = "種別：警告\r\n内容：\r\nオプションファイル「" + path +
                                    "」はUTF-8で書かれています。Shift-JISに変換して読み込みました。";
        EXPECT_NE(log.find(warning), std::string::npos) << log;
        EXPECT_EQ(log.find(warning), log.rfind(warning)) << log;
        EXPECT_EQ(log.find("実行結果：異常終了"), std::string::npos) << log;
    }
    // The Shift-JIS file itself gets no warning.
    ASSERT_EQ(Read(WriteOptions(good), 1), 1);
    EXPECT_EQ(platform::text::ToUtf8(LogText()).find("UTF-8"), std::string::npos);
}

// Failures whose log cannot be written (the file names no result folder, or
// was not read at all) say so in one line on stderr.
TEST_F(BatchOptionsTest, AFailureWithoutALogGoesToStderr) {
    struct Case {
        std::string bytes;  // the option file; "" for none
        const char* expected;
    };
    std::u16string wide = u"\uFEFF" + platform::text::Utf8ToUtf16(Fixture("design.opt"));
    std::string utf16;
    for (char16_t c : wide) utf16 += static_cast<char>(c & 0xFF), utf16 += static_cast<char>(c >> 8);
    const std::vector<Case> cases = {
        {"", "を開けませんでした。"},
        {platform::text::FromUtf8("// 説明だけ\r\n\r\n"),
         "オプション「ＳＡＩ格納基点フォルダ」の指定に誤りがあります。"},
        {utf16, "の記述に誤りがあります。"},
    };
    for (const Case& c : cases) {
        const std::string path = work.file("NOLOG.OPT");
        fs::remove(path);
        if (!c.bytes.empty()) qvtest::WriteFile(path, c.bytes);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Read(path), 0);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(app->m_nExitCode, 0);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(err.rfind("qvfilelink: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        EXPECT_NE(err.find("NOLOG.OPT"), std::string::npos) << err;
    }
    // A failure whose log is written says nothing on stderr.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Read(WriteOptions(WithOption(Fixture("design.opt"), "分割単位", "0"))), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace filelinktest
