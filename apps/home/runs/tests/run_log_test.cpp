// The run log of the output runs: the record of a run of each document
// family, read against texts written from the settings' meaning, with the
// merged child log; a second run appends; the result texts.
#include <sstream>

#include "apps/common/QVXRunLog.h"
#include "apps/home/app/tests/home_fixture.h"
#include "apps/home/runs/CQVXLogFile.h"

namespace hometest {
namespace {

// Banners with a fixed time.
class FixedTimeLog : public CQVXLogFile {
public:
    // The banners take their time from this virtual method. A fixed text makes them equal in every
    // run, which the comparison with a stored file needs.
    std::string TimeText() const override { return "2026/01/02 03:04:05"; }
};

// Each test fills the application's output settings, writes a log through Run and compares the
// whole file with a golden text, byte for byte.
class RunLogTest : public HomeTest {
protected:
    RunLogTest() { NewApp(); }

    // The golden text as the file holds it: CP932, CR LF, catalogue texts
    // in place of their "<id>" lines.
    std::string Golden(const std::string& name) const {
        // The golden files are kept as UTF-8 with message ids in angle brackets, so they stay
        // readable and follow the catalogue when a message text changes.
        std::istringstream in(qvtest::ReadFile(std::string(QVHOME_RUNS_GOLDEN_DIR) + "/" + name));
        std::string line, out;
        while (std::getline(in, line)) {
            // The length check leaves a bare "<>" as ordinary text, since there is no id between
            // the brackets.
            if (line.size() > 2 && line.front() == '<' && line.back() == '>')
                out += LinesOf(catalogue->GetMessage(line.substr(1, line.size() - 2)));
            else
                out += platform::text::FromUtf8(line);
            out += "\n";
        }
        std::string crlf;
        // Done after all lines are joined, so that line breaks inside a catalogue text get their
        // CR as well.
        for (char c : out) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        return crlf;
    }

    // Takes UTF-8 names and stores them in Shift JIS, as the holder keeps them. Each category gets
    // the number 1; the document numbers are the caller's.
    void AddCategory(const std::string& name, std::vector<std::pair<const char*, uint32_t>> documents) {
        auto c = std::make_unique<CQVXSetOutPutCat>(sjis(name.c_str()), 1);
        for (auto& [n, d] : documents)
            c->m_Documents.push_back(std::make_unique<CQVXSetOutPutDoc>(sjis(n), d));
        app->m_OutInfo.OutputCategories.push_back(std::move(c));
    }

    // One run as the output run writes its log; the exit state at its end.
    void Run(const std::vector<std::string>& targets, int exitState) {
        FixedTimeLog log;
        ASSERT_TRUE(log.Open());
        EXPECT_EQ(log.GetLogPath(), OwnTemp("QV-MIRVEL_LOG(PAY).TXT"));
        log.WriteStartBanner();
        // Set before WriteOptions, so that the targets are in place when the options are written.
        log.m_Targets = targets;
        ASSERT_TRUE(log.WriteOptions());
        log.WriteMessage("MS_TOP_INF_0530");
        // Stands for the log a child with process id 4242 would leave: the file name is formed
        // from the system and the id. The second line holds Japanese text, to show that Shift JIS
        // bytes are merged unchanged.
        qvtest::WriteFile(RunLogPath("PAY", 4242), "child line 1\r\n" + sjis("子の行 2") + "\r\n");
        EXPECT_TRUE(log.AppendChildLog(4242));
        EXPECT_FALSE(fs::exists(RunLogPath("PAY", 4242))) << "merged child logs are deleted";
        EXPECT_FALSE(log.AppendChildLog(4243)) << "no child log: nothing";
        log.WriteResult(exitState);
        log.WriteEndBanner();
        // The tests read the file after Run has returned, so everything must be on disk by then.
        ASSERT_TRUE(log.Flush());
    }
    std::string LogFile() const { return qvtest::ReadFile(OwnTemp("QV-MIRVEL_LOG(PAY).TXT")); }
};

TEST_P(RunLogTest, DesignRunInSingleOutput) {
    // The system's document definitions with the options of two sections.
    CQVXDataMap* map = sys.GetDataMap();
    // A name can stand for more than one document: this test uses データレイアウト in two categories, with
    // the numbers 810020 and 910020. The lookup therefore fills a vector, and each document found
    // gets the options.
    std::vector<CQVXDocument*> documents;
    ASSERT_EQ(map->GetOriginalNameDocument(sjis("モジュール構造図"), &documents), 0);
    for (CQVXDocument* d : documents) d->GetEachOutOp()->SetOutputFlag(1);
    ASSERT_EQ(map->GetOriginalNameDocument(sjis("データレイアウト"), &documents), 0);
    for (CQVXDocument* d : documents) {
        CQVXEachOutOp* op = d->GetEachOutOp();
        op->SetOutputFlag(1);
        op->SetOccursFlag(0);
        op->SetOutput(0x20202);
        op->SetNumbyte(80);
        op->SetNumstep(3);
    }
    CQVXSysOpComSourceSet* modules = sys.GetSysOption()->GetSysOpCommonSource()->GetComModuleSource();
    modules->SetSetFlag(1);
    modules->SetExtractFlag(1);
    // Comes after all changes to sys, so that the registered system carries them when the log
    // opens it.
    RegisterSystem("PAY");

    CQVXOutInfomation& info = app->m_OutInfo;
    info.SystemId = "PAY";
    info.DocumentFamily = 1;
    info.Subject = 1;
    info.SubjectSub = 3;
    info.OutputFormat = 6;
    info.OutputFolder = "/out/design";
    info.OutputCover = 1;
    info.TitleShadow = 1;
    info.FullPathName = 1;
    info.CopyNameType = 2;
    info.OutputJapanese = 2;
    info.OutputPackage = 2;
    AddCategory("プログラム設計書", {{"モジュール定義", 210010}, {"モジュール構造図", 210040}});
    AddCategory("データ設計書", {{"データレイアウト", 810020}});
    AddCategory("登録集設計書", {{"データレイアウト", 910020}});
    Run({"/src/PAYMAIN.cob", "/src/PAYCALC.cob"}, 0);
    EXPECT_EQ(LogFile(), Golden("run_log_design.txt"));

    // The next run appends after the three line breaks of the first.
    Run({"/src/PAYMAIN.cob", "/src/PAYCALC.cob"}, 0);
    // The fixed time makes both records equal, so the file must be the golden text twice.
    // Truncating it on opening would leave it once.
    EXPECT_EQ(LogFile(), Golden("run_log_design.txt") + Golden("run_log_design.txt"));
}

TEST_P(RunLogTest, ListRun) {
    CQVXOutInfomation& info = app->m_OutInfo;
    info.SystemId = "PAY";
    info.DocumentFamily = 2;
    info.Subject = 2;
    info.SubjectSub = 4;
    info.OutputFormat = 5;
    info.OutputFolder = "/out/list.xlsx";
    info.LineShadow = 1;
    info.DrawFrame = 1;
    info.CopyNameType = 1;
    info.OutputComment = 1;
    info.OutputJapanese = 1;
    info.OutputCommonArea = 1;
    AddCategory("一覧", {{"登録集一覧", 920010}});
    // Covers a run with no targets and with the exit state 3.
    Run({}, 3);
    EXPECT_EQ(LogFile(), Golden("run_log_list.txt"));
}

TEST_P(RunLogTest, InvestigationRun) {
    CQVXOutInfomation& info = app->m_OutInfo;
    info.SystemId = "PAY";
    info.DocumentFamily = 3;
    info.Subject = 1;
    info.OutputFormat = 3;
    info.OutputFolder = "/out/impact.csv";
    info.SourceConditions = {"*"};
    info.DestinationConditions = {"A", "B"};
    info.SourcePathForm = 3;
    info.SourceNameType = 2;
    info.DestinationPathForm = 1;
    info.DestinationNameType = 1;
    info.ReferenceItems = 2;
    info.SetItems = 0;
    info.RecordNameCollection = 1;
    info.OutputLayout = 2;
    info.LineNumber = 1;
    info.CopyExtraction = 1;
    info.ItemLimitOn = 1;
    info.ItemLimit = 1000;
    // The switch DelimiterLimitOn is not set here, while the item limit above has both its switch
    // and its number, so the golden text covers a limit in each state.
    info.DelimiterLimit = 150;
    info.OutputHeader = 1;
    AddCategory("調査資料", {{"データ項目対プログラム", 10230010}});
    Run({"/src/PAYMAIN.cob"}, 9);
    EXPECT_EQ(LogFile(), Golden("run_log_investigation.txt"));
}

TEST_P(RunLogTest, ResultsWithoutAMessageAndRefusedRuns) {
    // Exit states without a result text of their own all give the same wording between two rules
    // of 72 hyphens. The log was never opened: WriteResult just adds one entry to m_Pending, still
    // with plain LF.
    for (int state : {4, 8, 10, -1, -999}) {
        FixedTimeLog log;
        log.WriteResult(state);
        ASSERT_EQ(log.m_Pending.size(), 1u);
        const std::string rule(72, '-');
        EXPECT_EQ(
            log.m_Pending[0],
            rule + "\n" + sjis("ドキュメント出力処理が未定義のコードで終了しました。") + "\n" + rule + "\n")
            << state;
    }
    // A family the log does not know, and a system that cannot be opened.
    FixedTimeLog log;
    ASSERT_TRUE(log.Open());
    app->m_OutInfo.DocumentFamily = 4;
    EXPECT_FALSE(log.WriteOptions());
    // Back to a known family, so that the next refusal can come from the system alone.
    app->m_OutInfo.DocumentFamily = 1;
    RegisterSystem("");
    EXPECT_FALSE(log.WriteOptions());
    // Neither refused call may leave part of its options behind.
    EXPECT_TRUE(log.m_Pending.empty());
    FixedTimeLog none;
    // The log's file name contains the system id, as in QV-MIRVEL_LOG(PAY).TXT, and without a
    // registered system Open fails.
    EXPECT_FALSE(none.Open());
}

HOME_TEST_ON_STARTING_SYSTEMS(RunLogTest);

}  // namespace
}  // namespace hometest
