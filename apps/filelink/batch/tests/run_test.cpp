// Batch runs from the command line: real source-analysis files built into
// the temporary database unit by unit, the documents handed to a scripted
// generator, and the system left as it was found.
#include <sys/stat.h>
#include <utime.h>

#include <regex>

#include "apps/filelink/wizards/tests/request_fixture.h"
#include "platform/fs/path.h"
#include "platform/process/process.h"

namespace filelinktest {
namespace {

namespace reg = platform::registry;

std::string Program(const char* id) {
    return std::string("       IDENTIFICATION DIVISION.\r\n       PROGRAM-ID. ") + id +
           ".\r\n       DATA DIVISION.\r\n       WORKING-STORAGE SECTION.\r\n       01 AMOUNT PIC 9(7).\r\n"
           "       PROCEDURE DIVISION.\r\n           MOVE 1 TO AMOUNT.\r\n           STOP RUN.\r\n";
}

class BatchRunTest : public RequestTest {
protected:
    BatchRunTest() {
        for (const char* name : {"Default.cbi", "Copyprg.cob"})
            fs::copy_file(fs::path(qvtest::SourceDir()) / "product" / "Default" / name,
                          product.path() / "Default" / name, fs::copy_options::overwrite_existing);
        const std::string text =
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\COBOL]\n\"Product_Directory\"=\"" +
            qvtest::BuildLibDir() + "/\"\n";
        EXPECT_EQ(reg::ImportRegText(text), 0);
        CQVXSysOpSourceExt* ext = sys.GetSysOption()->GetSysOpSourceExt();
        ext->SetCobolFileExt("\"cob\"");
        ext->SetCobolCopyExt("\"cpy\"");
        sys.GetSysOption()->GetSysOpEnvironment()->SetWorkFolder(work.str());
        sys.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage()->SetCobolFlag(1);
        WriteSmf(SmfPath(), sys);
        for (const char* sub : {"sai", "times", "results", "db", "docs"}) fs::create_directories(root.path() / sub);
    }
    std::string Compile(const char* id) {
        const std::string source = root.file(std::string("sai/") + id + ".cob");
        qvtest::WriteFile(source, Program(id));
        qvtest::WriteFile(source + ".cbi", "SAI=Yes\r\n");
        const auto r = platform::process::Run({qvtest::BuildBinDir() + "/kcobolc", "-i", source + ".cbi", source});
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        return platform::fs::ReplaceExtension(source, ".sai");
    }
    // The fixture's option file with the edits, written in CP932 with CR LF.
    std::string Options(const char* fixture, const std::vector<std::pair<std::string, std::string>>& edits) {
        std::string text = qvtest::ReadFile(std::string(QV_BATCH_FIXTURES) + "/" + fixture);
        for (size_t at; (at = text.find("@WORK@")) != std::string::npos;) text.replace(at, 6, root.str());
        for (const auto& [key, value] : edits) {
            const std::regex line("(^|\n)" + key + "=[^\n]*");
            text = std::regex_search(text, line) ? std::regex_replace(text, line, "$1" + key + "=" + value)
                                                 : text + key + "=" + value + "\n";
        }
        std::string crlf;
        for (char c : text) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        const std::string path = root.file("RUN.OPT");
        qvtest::WriteFile(path, platform::text::FromUtf8(crlf));
        return path;
    }
    // The batch logs written (removed), in UTF-8 without CR.
    std::string TakeLogs() {
        std::string text;
        for (const auto& e : fs::directory_iterator(root.path() / "results")) {
            text += platform::text::ToUtf8(LinesOf(qvtest::ReadFile(e.path().string())));
            fs::remove(e.path());
        }
        return text;
    }
    CQVXSysManage ReadSystem() {
        CQVXSmfAccess access;
        EXPECT_EQ(access.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeRead, 0), 0);
        CQVXSysManage* tree = access.ReadSmf(nullptr);
        CQVXSysManage copy = tree ? *tree : CQVXSysManage();
        access.CloseSmf();
        return copy;
    }
    static void Touch(const std::string& path, time_t seconds) {
        struct utimbuf times {seconds, seconds};
        ASSERT_EQ(::utime(path.c_str(), &times), 0);
    }
    qvtest::TempDir root;
    qvtest::TempDir work;
};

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
    EXPECT_NE(log.find("出力ドキュメントファイル : " + stem + "00001.CSV\n入力資産ファイル : \n" + a + "\n" + b + "\n"),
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
    for (const std::string& sai : {a, b, c}) EXPECT_NE(times.find(sai + "\t1700000000\r\n"), std::string::npos);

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
    EXPECT_NE(log.find(platform::text::ToUtf8(QVXFormatCatalogueText(catalogue->GetMessage("MS_CDX_ERR_0007"),
                                                                      {root.file("times/SAI_UPDATE_RUN.TIME")}))),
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

}  // namespace
}  // namespace filelinktest
