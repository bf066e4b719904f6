// What the family runs of a batch unit add to the request and the log: the
// comment analysis of the unit's database, the Japanese names, externally
// given main programs, the sample system's program list through the real
// document generation, a damaged source-analysis file, and a run that asks
// for a new system.
#include "apps/filelink/batch/tests/batch_run_fixture.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/fs/native_name.h"
#include "platform/sync/named_event.h"
#include "sysstore/QVXStandardDataMap.h"

namespace filelinktest {
namespace {

class BatchFamilyTest : public BatchRunTest {
protected:
    // The system defines the documents the runs ask for.
    BatchFamilyTest() {
        QVXAddStandardDocuments(*sys.GetDataMap());
        WriteSmf(SmfPath(), sys);
    }
    // Runs with a generator that keeps the requests.
    int RunCapturing(const std::vector<std::string>& args) {
        app.reset();
        app = std::make_unique<CQVFILELINKApp>();
        app->SetDocGenerator(std::make_unique<CapturingGenerator>(capture));
        app->SetCommandLine(args);
        app->InitInstance();
        return app->ExitInstance();
    }
    // Values of the main program's registry section (UTF-8 texts).
    static void SetHomeValues(const std::vector<std::pair<std::string, std::string>>& values) {
        std::string text =
            "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\" + QVXHomeSectionKey() + "]\n";
        for (const auto& [name, value] : values) text += "\"" + name + "\"=\"" + value + "\"\n";
        std::string error;
        ASSERT_EQ(platform::registry::ImportRegText(text, &error), 0) << error;
    }
    // The comment files directly in a folder.
    static std::vector<std::string> CommentFiles(const std::string& folder) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().extension() == ".cai") out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    CapturingGenerator::Capture capture;
};

// The comment option runs the dependency collection and the comment
// analysis on the unit's database before the hand-over; the request then
// names the analysed comments, and the comment files go with the run.
TEST_F(BatchFamilyTest, CommentAnalysisOfTheUnitDatabase) {
    Compile("PAYA");
    Compile("PAYB");
    const std::string rule = root.file("BODY.CMR");
    const std::string header = root.file("HEADER.CMR");
    qvtest::WriteFile(rule, "rule");
    qvtest::WriteFile(header, "rule");
    sys.GetSysOption()->GetSysOpCommentOpt()->SetLineCommentFlag(1);
    std::vector<std::string> atCall;
    capture.atCall = [&] { atCall = CommentFiles(root.file("db")); };

    struct Case {
        const char* name;
        bool ruleInRegistry, ruleInSystem;
        std::string expectedRule, expectedHeader, expectedFolder;
    };
    const std::vector<Case> cases = {
        {"rule file applied by the main program", true, false, rule, "", root.file("db")},
        {"the system's rule files", false, true, rule, header, root.file("db")},
        {"no rule file anywhere", false, false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetHomeValues({{"AppliedCommentRuleFile", c.ruleInRegistry ? rule : ""}});
        sys.GetSysOption()->GetSysOpCommentOpt()->SetRuleFiles(c.ruleInSystem ? rule.c_str() : "",
                                                               c.ruleInSystem ? header.c_str() : "");
        WriteSmf(SmfPath(), sys);
        capture.requests.clear();
        atCall.clear();
        const int code = RunCapturing({"-Bp", Options("design.opt", {{"ドキュメント種別", "AA2"},
                                                                     {"設計書＿コメント情報出力", "ON"}})});
        const std::string log = TakeLogs();
        ASSERT_EQ(code, 0) << log;
        ASSERT_EQ(capture.requests.size(), 1u) << log;
        // Both sources analysed into the database's folder when generation ran.
        ASSERT_EQ(atCall.size(), 2u) << log;
        EXPECT_EQ(atCall[0].rfind("PAYA.cob~", 0), 0u) << atCall[0];
        EXPECT_EQ(atCall[1].rfind("PAYB.cob~", 0), 0u) << atCall[1];
        const CQVXOOpCommentInf& comments = capture.requests[0].GetCommentInf();
        EXPECT_EQ(comments.GetCommentFlag(), 1);
        EXPECT_EQ(comments.GetHFCommentRule(1), c.expectedRule);
        EXPECT_EQ(comments.GetHFCommentRule(0), c.expectedHeader);
        EXPECT_EQ(comments.GetCommentFolder(), c.expectedFolder);
        EXPECT_EQ(comments.GetLineCommentFlag(), 1);
        // The run's comment files are gone again.
        EXPECT_TRUE(CommentFiles(root.file("db")).empty());
    }
}

// A dependency collection stopped by its event ends the unit with its own
// message and without the failed comment analysis; nothing is generated.
TEST_F(BatchFamilyTest, AStoppedDependencyCollectionEndsTheUnit) {
    Compile("PAYA");
    platform::sync::NamedEvent stop;
    ASSERT_NE(stop.Create("QVX_WRK_GETDEPEND_TERMINATE", true), platform::sync::CreateResult::failed);
    ASSERT_TRUE(stop.IsSet());
    const int code = RunCapturing(
        {"-Bp", Options("design.opt", {{"ドキュメント種別", "AA2"}, {"設計書＿コメント情報出力", "ON"}})});
    const std::string log = TakeLogs();
    EXPECT_EQ(code, 1) << log;
    EXPECT_TRUE(capture.requests.empty());
    EXPECT_NE(log.find(platform::text::ToUtf8(Text("MS_ADM_ERR_0223"))), std::string::npos) << log;
    EXPECT_EQ(log.find(platform::text::ToUtf8(Text("MS_TOP_ERR_0510"))), std::string::npos) << log;
    // The system is given back as it was found.
    CQVXSysManage after = ReadSystem();
    for (const auto& db : *after.GetAllDb()) EXPECT_EQ(db->GetDatabase().find("BATCHTMP"), std::string::npos);
}

// The Japanese-name option takes the dictionary that the main program
// applied, of the kind the system uses; a dictionary that is gone is not
// handed over.
TEST_F(BatchFamilyTest, JapaneseNamesFromTheAppliedDictionary) {
    Compile("PAYA");
    const std::string items = root.file("ITEMS.DIC"), orl = root.file("ITEMS.ORL");
    qvtest::WriteFile(items, "dic");
    qvtest::WriteFile(orl, "dic");
    struct Case {
        const char* name;
        uint8_t systemDicType;
        std::string applied, appliedOrl;
        int outputType;  // of the request's conversion part (1: no conversion)
        std::string dictionary;
        int dictionaryType;
    };
    const std::vector<Case> cases = {
        {"item dictionary", 1, items, orl, 2, items, 1},
        {"dictionary of the other kind", 2, items, orl, 2, orl, 2},
        {"applied dictionary removed", 1, root.file("GONE.DIC"), "", 1, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sys.SetApplyDicType(c.systemDicType);
        WriteSmf(SmfPath(), sys);
        SetHomeValues(
            {{"AppliedItemDictionaryFile", c.applied}, {"AppliedItemDictionaryFileORL", c.appliedOrl}});
        capture.requests.clear();
        const int code = RunCapturing(
            {"-Bp", Options("design.opt", {{"ドキュメント種別", "AA2"}, {"設計書＿日本語名標出力", "ON"}})});
        const std::string log = TakeLogs();
        ASSERT_EQ(code, 0) << log;
        ASSERT_EQ(capture.requests.size(), 1u) << log;
        const CQVXOOpConvertJPInf& japanese = capture.requests[0].GetConvertJPInf();
        EXPECT_EQ(japanese.GetOutputType(), c.outputType);
        if (c.dictionary.empty()) {
            EXPECT_EQ(japanese.GetDicNameNum(), 0);
        } else {
            ASSERT_EQ(japanese.GetDicNameNum(), 1);
            EXPECT_EQ(japanese.GetDicName(0), c.dictionary);
            EXPECT_EQ(japanese.GetDicType(0), c.dictionaryType);
        }
    }
}

// A list run with externally given main programs reads them from the text
// file beside the option file, up to its first empty line.
TEST_F(BatchFamilyTest, ExternalMainProgramsOfAListRun) {
    Compile("PAYA");
    qvtest::WriteFile(root.file("RUN.TXT"),
                      "/src/pay/MAINX.cob\r\n/src/pay/MAINY.cob\r\n\r\n/src/pay/AFTER.cob\r\n");
    for (const char* external : {"ON", "OFF"}) {
        SCOPED_TRACE(external);
        capture.requests.clear();
        const int code =
            RunCapturing({"-Bp", Options("list.opt", {{"一覧表＿オプション１＿外部指定", external}})});
        const std::string log = TakeLogs();
        ASSERT_EQ(code, 0) << log;
        ASSERT_EQ(capture.requests.size(), 1u) << log;
        CQVXStringArray mains;
        capture.requests[0].GetExtractInf().GetMainProgram(mains);
        const std::vector<std::string> got(mains.begin(), mains.end());
        if (std::string(external) == "ON")
            EXPECT_EQ(got, (std::vector<std::string>{"/src/pay/MAIN1.cob", "/src/pay/MAIN2.cob",
                                                     "/src/pay/MAINX.cob", "/src/pay/MAINY.cob"}));
        else
            EXPECT_TRUE(got.empty());
    }
}

// The sample system's program list, written by the real document
// generation, has the columns of the list's keywords, filled.
TEST_F(BatchFamilyTest, SampleProgramListHasFilledColumns) {
    if (!fs::exists("/usr/bin/python3") ||
        std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-openpyxl is not installed";
    CopyTemplates();
    RegisterSampleSystem("PAYROLL");
    Compile("PAYA");
    Compile("PAYB");
    const int code =
        RunWithEngine({"-Bp", Options("list.opt", {{"システム選択", "SEL"}, {"システムＩＤ", "PAYROLL"}})});
    const std::string log = TakeLogs();
    ASSERT_EQ(code, 0) << log;
    // The file system holds the name in its own encoding (UTF-8).
    const std::string xlsx = root.file("docs/") + sjis("一覧表(プログラム)プログラム一覧00001.XLSX");
    ASSERT_TRUE(fs::exists(root.path() / "docs" / "一覧表(プログラム)プログラム一覧00001.XLSX")) << log;

    const std::string script = root.file("rows.py"), out = root.file("rows.txt");
    qvtest::WriteFile(
        script,
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "for row in ws.iter_rows(values_only=True):\n"
        // Every cell text ends with the line break the writer adds.
        "    cells = ['' if v is None else str(v).rstrip('\\n').replace('\\n', ' ') for v in row]\n"
        "    if any(cells): print('|'.join(cells))\n");
    const std::string command =
        "/usr/bin/python3 '" + script + "' '" + platform::fs::NativePath(xlsx) + "' > '" + out + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << qvtest::ReadFile(out);
    std::vector<std::string> rows;
    std::stringstream lines(qvtest::ReadFile(out));
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    // The title row, then one row per program with its number, name and file.
    auto at = std::find_if(rows.begin(), rows.end(),
                           [](const std::string& r) { return r.find("プログラムID") != std::string::npos; });
    ASSERT_NE(at, rows.end()) << qvtest::ReadFile(out);
    EXPECT_NE(at->find("No.|プログラムID|プログラム定義ファイル名|備考"), std::string::npos) << *at;
    ASSERT_GE(rows.end() - at, 3) << qvtest::ReadFile(out);
    EXPECT_NE(at[1].find("1|PAYA|PAYA.cob"), std::string::npos) << at[1];
    EXPECT_NE(at[2].find("2|PAYB|PAYB.cob"), std::string::npos) << at[2];
}

// A damaged source-analysis file leaves the others documented: the log
// names it with its reason, the run ends without the plain normal-end
// block, and the file is not recorded as documented.
TEST_F(BatchFamilyTest, ADamagedSaiIsNamedInTheLog) {
    const std::string a = Compile("PAYA"), b = Compile("PAYB");
    const std::string good = qvtest::ReadFile(a);
    const std::string broken = root.file("sai/BROKEN.sai");
    qvtest::WriteFile(broken, good.substr(0, good.size() / 2));
    const int code = RunCapturing({"-Bp", Options("list.opt", {})});
    const std::string log = TakeLogs();
    EXPECT_EQ(code, 0) << log;
    EXPECT_EQ(capture.requests.size(), 1u) << log;
    const std::string intro = platform::text::ToUtf8(LinesOf(catalogue->GetMessage("MS_DBM_0011")));
    const std::string firstLine = intro.substr(0, intro.find('\n'));
    const size_t block =
        log.find("実行結果：正常終了\n*** メッセージ\n種別：" +
                 platform::text::ToUtf8(catalogue->GetMessageType("MS_DBM_0011")) + "\n内容：\n" + firstLine);
    ASSERT_NE(block, std::string::npos) << log;
    EXPECT_NE(log.find(broken + ": ", block), std::string::npos) << log;
    EXPECT_EQ(log.find("ドキュメント出力処理が正常終了しました。"), std::string::npos) << log;
    EXPECT_NE(log.find("ドキュメント出力(正常終了)"), std::string::npos) << log;
    const std::string times = qvtest::ReadFile(root.file("times/SAI_UPDATE_RUN.TIME"));
    EXPECT_NE(times.find(a + "\t"), std::string::npos) << times;
    EXPECT_NE(times.find(b + "\t"), std::string::npos) << times;
    EXPECT_EQ(times.find("BROKEN"), std::string::npos) << times;
}

// A source-analysis file whose name has a character outside the code page,
// as a Linux user may name one: it is not skipped without a word; the log
// names it (each such character as "?") as a file that cannot be read.
TEST_F(BatchFamilyTest, ASaiNamedOutsideTheCodePageIsNamedInTheLog) {
    const std::string a = Compile("PAYA");
    Compile("PAYB");
    // On disk as a UTF-8 file system holds the name.
    std::ofstream(root.path() / "sai" / "한.sai", std::ios::binary) << qvtest::ReadFile(a);
    const int code = RunCapturing({"-Bp", Options("list.opt", {})});
    const std::string log = TakeLogs();
    EXPECT_EQ(code, 0) << log;
    EXPECT_EQ(capture.requests.size(), 1u) << log;
    EXPECT_NE(log.find(root.file("sai/?.sai") + ": "), std::string::npos) << log;
}

// "NEW" asks for a system that this program does not create: the run ends
// at the system choice, changes nothing and never logs the password.
TEST_F(BatchFamilyTest, NewSystemSelectionEndsTheRun) {
    Compile("PAYA");
    const std::string folder = root.file("newsys");
    fs::create_directories(folder);
    const int code = RunCapturing({"-Bp", Options("list.opt", {{"システム選択", "NEW"},
                                                               {"システムＩＤ", "NEWSYS"},
                                                               {"パスワード", "secret77"},
                                                               {"システム格納フォルダ", folder},
                                                               {"プラットフォーム", "W"}})});
    const std::string log = TakeLogs();
    EXPECT_EQ(code, 1) << log;
    EXPECT_NE(log.find("実行結果：異常終了\n*** メッセージ\n"), std::string::npos) << log;
    EXPECT_NE(log.find(platform::text::ToUtf8(Text("MS_COM_ERR_0301"))), std::string::npos) << log;
    EXPECT_EQ(log.find("secret77"), std::string::npos) << log;
    EXPECT_EQ(log.find("SECRET77"), std::string::npos) << log;
    EXPECT_TRUE(capture.requests.empty());
    EXPECT_TRUE(fs::is_empty(folder));
    CQVXRegAccess reg;
    CQVXSystemList* list = reg.ReadSystemList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetActiveSystem(), "PAY");
    EXPECT_EQ(list->GetEntrySystem("NEWSYS"), nullptr);
}

}  // namespace
}  // namespace filelinktest
