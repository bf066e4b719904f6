// End to end: the main program's settings and target lists, a database
// built by the program-database run, then the output runs handing the
// request to the real document generation library and engine.
#include <unistd.h>

#include <vector>

#include "apps/filelink/wizards/tests/request_fixture.h"
#include "platform/fs/path.h"
#include "platform/process/process.h"

namespace filelinktest {
namespace {

namespace reg = platform::registry;

const char* const kMain =
    "       IDENTIFICATION DIVISION.\r\n"
    "       PROGRAM-ID. PAYMAIN.\r\n"
    "       DATA DIVISION.\r\n"
    "       WORKING-STORAGE SECTION.\r\n"
    "       01 AMOUNT PIC 9(7).\r\n"
    "       PROCEDURE DIVISION.\r\n"
    "           CALL \"PAYCALC\" USING AMOUNT.\r\n"
    "           STOP RUN.\r\n";
const char* const kCalc =
    "       IDENTIFICATION DIVISION.\r\n"
    "       PROGRAM-ID. PAYCALC.\r\n"
    "       DATA DIVISION.\r\n"
    "       LINKAGE SECTION.\r\n"
    "       01 AMOUNT PIC 9(7).\r\n"
    "       PROCEDURE DIVISION USING AMOUNT.\r\n"
    "           EXIT PROGRAM.\r\n";

class EndToEndTest : public RequestTest {
protected:
    EndToEndTest() {
        for (const char* name : {"Default.cbi", "Copyprg.cob"})
            fs::copy_file(fs::path(qvtest::SourceDir()) / "product" / "Default" / name,
                          product.path() / "Default" / name, fs::copy_options::overwrite_existing);
        // The writers' templates as the product installs them.
        fs::create_directories(product.path() / "Template");
        for (const char* name : {"WORD_DEFAULT.DOT", "EXCEL_DEFAULT.XLT", "BASE_TAG.HTML"})
            fs::copy_file(fs::path(QV_TEMPLATE_DIR) / name, product.path() / "Template" / name,
                          fs::copy_options::overwrite_existing);
        // The fixture's document table names its own list template.
        fs::copy_file(fs::path(QV_TEMPLATE_DIR) / "EXCEL_DEFAULT.XLT",
                      product.path() / "Template" / "PRGLIST.xlt", fs::copy_options::overwrite_existing);
        std::string text =
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\COBOL]\n\"Product_Directory\"=\"" +
            qvtest::BuildLibDir() + "/\"\n";
        EXPECT_EQ(reg::ImportRegText(text), 0);
        CQVXSysOpSourceExt* ext = sys.GetSysOption()->GetSysOpSourceExt();
        ext->SetCobolFileExt("\"cob\"");
        ext->SetCobolCopyExt("\"cpy\"");
        sys.GetSysOption()->GetSysOpEnvironment()->SetWorkFolder(work.str());
        sys.GetSysOption()->GetSysOpEnvironment()->SetTemplateFolder("");
        sys.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage()->SetCobolFlag(1);
    }
    static void Set(const char* name, const std::string& value) {
        reg::HKEY key = nullptr;
        reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, QVXHomeSectionKey().c_str(), 0, nullptr, 0,
                            reg::KEY_ALL_ACCESS, nullptr, &key, nullptr);
        reg::RegSetValueEx(key, name, 0, reg::REG_SZ, reinterpret_cast<const reg::BYTE*>(value.c_str()),
                           static_cast<reg::DWORD>(value.size() + 1));
        reg::RegCloseKey(key);
    }
    std::string Compile(const char* name, const char* text) {
        const std::string source = src.file(name);
        qvtest::WriteFile(source, text);
        qvtest::WriteFile(source + ".cbi", "SAI=Yes\r\n");
        const auto r =
            platform::process::Run({qvtest::BuildBinDir() + "/kcobolc", "-i", source + ".cbi", source});
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        return platform::fs::ReplaceExtension(source, ".sai");
    }
    std::string List(const std::string& body) {
        const std::string path = platform::fs::CreateTempFile(temp.str(), "~ti");
        qvtest::WriteFile(path, "e\r\n" + body);
        return path;
    }
    int RunReal(const std::vector<std::string>& args) {
        app.reset();
        app = std::make_unique<CQVFILELINKApp>();
        app->SetCommandLine(args);
        app->InitInstance();
        return app->ExitInstance();
    }
    std::string RunLog() const { return qvtest::ReadFile(RunLogPath()); }
    static std::string RunLogPath() {
        return CQVXFMGFromTop::RunLogPath("PAY", static_cast<int>(::getpid()));
    }

    qvtest::TempDir src;
    qvtest::TempDir work;
    qvtest::TempDir out;
};

TEST_F(EndToEndTest, DatabaseRunThenTheThreeOutputRuns) {
    fs::remove(RunLogPath());
    sys.SetSelectDb("");
    WriteSmf(SmfPath(), sys);
    const std::string db = dbs.file("E2E.dbm");
    Set("DatabaseName", db);
    const std::string sources =
        Compile("PAYMAIN.cob", kMain) + "\r\n" + Compile("PAYCALC.cob", kCalc) + "\r\n";
    const std::string dbList = List(sources);
    ASSERT_EQ(RunReal({"-MDp", "-S", dbList}), 0) << LinesOf(RunLog());
    EXPECT_FALSE(fs::exists(dbList));
    EXPECT_TRUE(fs::exists(db));

    // The main program selects the new database and orders the documents.
    {
        CQVXSmfAccess access;
        ASSERT_EQ(access.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 0), 0);
        CQVXSysManage* tree = access.ReadSmf(nullptr);
        ASSERT_NE(tree, nullptr);
        tree->SetSelectDb(db);
        access.WriteSmf(tree);
        access.CloseSmf();
    }
    Set("SelectSubject", "PROGRAM");
    Set("SelectSubjectSub", "PROGRAM");
    Set("OutputFolder", out.str());
    Set("DocumentList", "1:210010|");
    Set("ListDocName", sjis("1\rプログラム概要\n"));
    // The investigation takes the item AMOUNT in every program, its
    // references and its settings, under a header, in one file. Without a
    // counterpart condition, or with neither references nor settings asked
    // for, it would pass no row.
    Set("SourceSearchString", "\"AMOUNT\"");
    Set("DestinationSearchString", "\"*\"");
    Set("OutputReferenceItem", "ON");
    Set("OutputSetItem", "ON");
    Set("OutputHeader", "ON");
    Set("ItemNumberLimit", "OFF");
    Set("DelimiterNumberLimit", "OFF");
    // Each output run reaches the engine; the run log lists exactly the
    // documents written.
    struct Order {
        const char* mode;
        const char* numbers;
        const char* names;
        std::string storage;  // lists and investigations name their file
        std::vector<std::string> written;
    };
    const auto at = [&](const char* utf8) { return out.file(sjis(utf8)); };
    for (const Order& o :
         {Order{"-MOs",
                "1:210010|",
                "1\rプログラム概要\n",
                out.str(),
                {at("プログラム概要(PAY-PAYMAIN).htm"), at("プログラム概要(PAY-PAYCALC).htm")}},
          Order{"-MOl", "1:220010|", "1\rプログラム一覧\n", out.file("list.xls"), {out.file("list.xls")}},
          Order{"-MOe",
                "1:10230010|",
                "1\rデータ項目対プログラム\n",
                out.file("impact.csv"),
                {out.file("impact.csv")}}}) {
        SCOPED_TRACE(o.mode);
        fs::remove(RunLogPath());
        for (const std::string& file : o.written) fs::remove(file);
        Set("OutputFolder", o.storage);
        Set("DocumentList", o.numbers);
        Set("ListDocName", sjis(o.names));
        const std::string list = List(sources);
        const int code = RunReal({o.mode, "-S", list});
        const std::string log = LinesOf(RunLog());
        EXPECT_EQ(code, 0) << log;
        EXPECT_NE(log.find(Text("MS_TOP_INF_0680")), std::string::npos) << log;
        EXPECT_FALSE(fs::exists(list));
        std::string listed = sjis("出力ドキュメントファイル：\n");
        for (const std::string& file : o.written) {
            listed += file + "\n";
            EXPECT_GT(fs::exists(file) ? fs::file_size(file) : 0, 0u) << file;
        }
        listed += sjis("計 ") + std::to_string(o.written.size()) + sjis(" ファイル\n");
        EXPECT_NE(log.find(listed), std::string::npos) << log;
    }
    // One row per program that refers to AMOUNT (the CALL's and the
    // procedure division's USING), below the header.
    const std::string impact = qvtest::ReadFile(out.file("impact.csv"));
    for (const char* row : {"\"参照\",\"AMOUNT\",\"\",\"PAYCALC\"", "\"参照\",\"AMOUNT\",\"\",\"PAYMAIN\""})
        EXPECT_NE(impact.find(sjis(row)), std::string::npos) << row << "\n" << impact;
    EXPECT_NE(impact.find(sjis("\"No\",\"利用方法\",\"データ項目名\"")), std::string::npos) << impact;
    fs::remove(RunLogPath());
}

}  // namespace
}  // namespace filelinktest
