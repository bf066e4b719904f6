// Tests of the operations the runs share: reading and clearing the
// document-information reports, the missing-document summary, the
// externally given main programs, and the batch log and run log files.
#include <unistd.h>

#include "apps/filelink/app/tests/filelink_fixture.h"
#include "apps/filelink/mainruns/CQVXFMGFromTop.h"
#include "platform/fs/file.h"

namespace filelinktest {
namespace {

namespace reg = platform::registry;

// The engine tells the program where its two reports lie through registry values of the current
// user. The helpers here play the engine's part: they write report files, put the paths into the
// values and read back what the program left in them.
class SharedTest : public FileLinkTest {
protected:
    // Creates the key when it is not there yet. A failing assertion leaves this helper but not the
    // test that called it, which then goes on without the value.
    void SetValue(const char* name, const std::string& value) {
        reg::HKEY key = nullptr;
        ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, QVXHomeSectionKey().c_str(), 0, nullptr, 0,
                                      reg::KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  reg::ERROR_SUCCESS);
        // The size includes the terminating null, as a REG_SZ value is stored with it.
        reg::RegSetValueEx(key, name, 0, reg::REG_SZ, reinterpret_cast<const reg::BYTE*>(value.c_str()),
                           static_cast<reg::DWORD>(value.size() + 1));
        reg::RegCloseKey(key);
    }
    // The value's text; "(missing)" when it cannot be read.
    std::string Value(const char* name) {
        // The two results matter to the callers: an empty string means that the program cleared
        // the value, "(missing)" that there was never one to clear.
        reg::HKEY key = nullptr;
        if (reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, QVXHomeSectionKey().c_str(), 0, reg::KEY_READ, &key) !=
            reg::ERROR_SUCCESS)
            return "(missing)";
        char buffer[600] = {};
        reg::DWORD size = sizeof buffer, type = 0;
        const bool ok = reg::RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<reg::BYTE*>(buffer),
                                             &size) == reg::ERROR_SUCCESS;
        reg::RegCloseKey(key);
        return ok ? std::string(buffer) : "(missing)";
    }
    // A report file as the engine leaves it.
    std::string Report(const char* prefix, const std::string& text) {
        // The file lies in the test's temporary folder under the given prefix, as the program
        // expects of a report it may remove.
        const std::string path = platform::fs::CreateTempFile(temp.str(), prefix);
        qvtest::WriteFile(path, text);
        return path;
    }
    // Appends a new category entry on each call, even under a name already used, so a test can
    // choose the same document twice. The category must already be in Shift_JIS, while the
    // document names are converted here.
    void Choose(CQVFILELINKApp& a, const std::string& category,
                std::vector<std::pair<const char*, uint32_t>> docs) {
        auto cat = std::make_unique<CQVXSetOutPutCat>(category, 1);
        for (const auto& [name, number] : docs)
            cat->m_Documents.push_back(std::make_unique<CQVXSetOutPutDoc>(sjis(name), number));
        a.m_OutInfo.m_OutputCatList->push_back(std::move(cat));
    }
};

TEST_F(SharedTest, ReportsAreReadClearedAndRemoved) {
    CQVFILELINKApp& a = NewApp();
    const std::string extract = Report("~ef", "210010\r\n410020\r\n");
    const std::string output = Report("~of", "/out/A.doc\r\n/out/B.doc\r\n/out/C.xls\r\n");
    SetValue("ExtractDocInfoReport", extract);
    SetValue("OutputDocInfoReport", output);
    // The lists start with an old line to show that reading replaces their content and does not
    // add to it.
    std::vector<std::string> extractLines = {"old"}, outputLines = {"old"};
    EXPECT_EQ(a.ReadDocInfoReports(extractLines, outputLines), 1);
    EXPECT_EQ(extractLines, (std::vector<std::string>{"210010", "410020"}));
    EXPECT_EQ(outputLines, (std::vector<std::string>{"/out/A.doc", "/out/B.doc", "/out/C.xls"}));
    EXPECT_EQ(Value("ExtractDocInfoReport"), "");
    EXPECT_EQ(Value("OutputDocInfoReport"), "");
    EXPECT_FALSE(fs::exists(extract));
    EXPECT_FALSE(fs::exists(output));
}

// Without the second value the call fails early. The first value is already cleared by then, but
// its file stays and its lines are not handed out.
TEST_F(SharedTest, MissingOutputValueClearsTheFirstAndRemovesNothing) {
    CQVFILELINKApp& a = NewApp();
    const std::string extract = Report("~ef", "210010\r\n");
    SetValue("ExtractDocInfoReport", extract);
    std::vector<std::string> extractLines, outputLines;
    EXPECT_EQ(a.ReadDocInfoReports(extractLines, outputLines), 0);
    EXPECT_TRUE(extractLines.empty());
    EXPECT_TRUE(outputLines.empty());
    EXPECT_EQ(Value("ExtractDocInfoReport"), "");
    EXPECT_EQ(Value("OutputDocInfoReport"), "(missing)");
    EXPECT_TRUE(fs::exists(extract));
}

TEST_F(SharedTest, MissingOutputReportRemovesTheExtractionReportAndKeepsItsLines) {
    CQVFILELINKApp& a = NewApp();
    const std::string extract = Report("~ef", "210010\r\n");
    SetValue("ExtractDocInfoReport", extract);
    // The value exists but names a file that was never created. Unlike with a missing value, the
    // extraction report has been read and removed by the time the call fails, so its lines are
    // kept for the caller.
    SetValue("OutputDocInfoReport", temp.file("~ofGONE.tmp"));
    std::vector<std::string> extractLines, outputLines;
    EXPECT_EQ(a.ReadDocInfoReports(extractLines, outputLines), 0);
    EXPECT_EQ(extractLines, std::vector<std::string>{"210010"});
    EXPECT_FALSE(fs::exists(extract));
}

TEST_F(SharedTest, ReportValuesNeverRemoveOtherFiles) {
    CQVFILELINKApp& a = NewApp();
    // A value still asking for the report, and a value naming a user's file.
    qvtest::TempDir elsewhere;
    const std::string userFile = elsewhere.file("keep.txt");
    qvtest::WriteFile(userFile, "210010\r\n");
    // The file is neither in the temporary folder nor named like a report. It is read all the
    // same, but must survive, whereas in the test above a real extraction report is removed
    // although the output report is unreadable too.
    SetValue("ExtractDocInfoReport", userFile);
    SetValue("OutputDocInfoReport", "RequestReport");
    std::vector<std::string> extractLines, outputLines;
    EXPECT_EQ(a.ReadDocInfoReports(extractLines, outputLines), 0);
    EXPECT_TRUE(fs::exists(userFile));
    EXPECT_EQ(extractLines, std::vector<std::string>{"210010"});
}

TEST_F(SharedTest, MissingDocumentsAndTheNeighbourRule) {
    CQVFILELINKApp& a = NewApp();
    Choose(a, sjis("プログラム関連"),
           {{"モジュール定義", 210010}, {"画面定義", 410021}, {"項目定義", 410019}, {"帳票", 510011}});
    Choose(a, sjis("画面関連"), {{"画面レイアウト", 510011}});
    // Listed twice: once missing.
    Choose(a, sjis("プログラム関連"), {{"帳票", 510011}});
    const std::vector<std::string> extract = {"210010", "410020", "510010"};
    EXPECT_EQ(a.CollectMissingDocuments(extract),
              (std::vector<std::string>{sjis("プログラム関連：帳票"), sjis("画面関連：画面レイアウト")}));
    // Only a "4100" line names its neighbours.
    EXPECT_EQ(a.CollectMissingDocuments({"510012"}).size(), 5u);
}

TEST_F(SharedTest, BatchOutputSummary) {
    CQVFILELINKApp& a = NewApp();
    Choose(a, sjis("プログラム関連"), {{"モジュール定義", 210010}, {"帳票", 510011}});
    SetValue("ExtractDocInfoReport", Report("~ef", "210010\r\n"));
    SetValue("OutputDocInfoReport", Report("~of", "/out/A.doc\r\n/out/B.doc\r\n/out/C.doc\r\n"));
    EXPECT_EQ(a.AddBatchOutputSummary(), 1);
    // The count texts end in a line feed of their own and the log adds its line end after it,
    // hence the "\n" followed by "\r\n". Of the two chosen documents 210010 was extracted, so one
    // is listed as missing.
    EXPECT_EQ(LogText(), "/out/A.doc\r\n/out/B.doc\r\n/out/C.doc\r\n" + sjis("計 3 ファイル\n") + "\r\n" +
                             sjis("プログラム関連：帳票") + "\r\n" + sjis("計 1 ドキュメント\n") + "\r\n");

    // An empty output report adds no file lines.
    a.m_LogLines.clear();
    // The choices have to go as well, or the empty extraction report would make both documents
    // missing and add lines.
    a.m_OutInfo.m_OutputCatList->clear();
    SetValue("ExtractDocInfoReport", Report("~ef", ""));
    SetValue("OutputDocInfoReport", Report("~of", ""));
    a.AddBatchOutputSummary();
    EXPECT_EQ(LogText(), "");
}

TEST_F(SharedTest, ExternalMainProgramsEndAtTheFirstEmptyLine) {
    CQVFILELINKApp& a = NewApp();
    // The list is read from the file next to the option file with the ending .txt, so run.opt
    // leads to run.txt. The option file itself need not exist here.
    a.m_strOptionFile = temp.file("run.opt");
    qvtest::WriteFile(temp.file("run.txt"), "/src/MAIN1.cob\r\n/src/MAIN2.cob\r\n\r\n/src/MAIN3.cob\r\n");
    EXPECT_EQ(a.ReadExternalMainPrograms(), 1);
    EXPECT_EQ(a.m_OutInfo.m_MainProgramsExtra, (CQVXStringArray{"/src/MAIN1.cob", "/src/MAIN2.cob"}));

    // Held by another: not readable.
    platform::fs::File other(temp.file("run.txt"),
                             platform::fs::File::modeRead | platform::fs::File::shareExclusive);
    EXPECT_EQ(a.ReadExternalMainPrograms(), 0);
    other.Close();
    // Leads to none.txt, which does not exist; this fails in the same way as the file held by
    // another.
    a.m_strOptionFile = temp.file("none.opt");
    EXPECT_EQ(a.ReadExternalMainPrograms(), 0);
}

TEST_F(SharedTest, BatchLogIsWrittenOnceWithItsSummary) {
    CQVFILELINKApp& a = NewApp();
    a.m_bBatch = 1;
    a.m_nExitCode = 0;
    a.m_bReportNormalEnd = 1;
    a.AddBatchLogHeader();
    // No result folder: nothing is written and the lines stay.
    EXPECT_EQ(a.WriteBatchLog(), 1);
    EXPECT_FALSE(a.m_LogLines.empty());

    // A result folder that the checks reached.
    qvtest::TempDir results;
    // Removes the header kept from the first attempt, which would otherwise appear in the file
    // ahead of the new one.
    a.m_LogLines.clear();
    a.BatchOptionValues[CQVFILELINKApp::optResultFolder] = results.str();
    a.m_bResultFolderChecked = 1;
    a.BatchOptionValues[CQVFILELINKApp::optInputKind] = "ALL";
    // Two assets give the input count 2 in the summary that writing the log adds.
    a.m_InputAssets = {"/A.SAI", "/B.SAI"};
    a.AddBatchLogHeader();
    EXPECT_EQ(a.WriteBatchLog(), 1);
    EXPECT_TRUE(a.m_LogLines.empty());
    std::vector<fs::path> logs;
    for (const auto& e : fs::directory_iterator(results.path())) logs.push_back(e.path());
    ASSERT_EQ(logs.size(), 1u);
    const std::string name = logs[0].filename().string();
    EXPECT_EQ(name.substr(0, 6), "BATCH_");
    // The digits are the time of the run and cannot be known, so the length is compared: 6 for the
    // prefix, 14 digits and 4 for the ending make 24.
    EXPECT_EQ(name.size(), std::string("BATCH_20240101123456.LOG").size());
    const std::string text = qvtest::ReadFile(logs[0].string());
    const std::string head =
        "\r\n" + sjis("BALDORE QV-MIRVEL ドキュメント出力実行ログ               実行日 ");
    // Compared up to the label of the run date, since what follows it changes with each run.
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(text.find(std::string(80, '=') + "\r\n\r\n\r\n" + std::string(80, '-') + "\r\n" +
                        sjis("実行結果：正常終了\r\n*** メッセージ\r\n種別：情報\r\n内容：\r\n") +
                        sjis("ドキュメント出力処理が正常終了しました。\r\n補足：\r\n***\r\n\r\n") +
                        sjis("入力資産ファイル数 : 2\r\n出力ドキュメントファイル数 : 0\r\n") +
                        sjis("-------------------------- ドキュメント出力(正常終了) --------- ")),
              std::string::npos)
        << text;

    // An unwritable folder: exit code 10, the lines stay.
    a.BatchOptionValues[CQVFILELINKApp::optResultFolder] = results.file("none/deeper");
    // Writing emptied the lines, so a new one is needed to show that a failed write keeps them.
    a.AddBatchLogSeparator();
    EXPECT_EQ(a.WriteBatchLog(), 0);
    EXPECT_EQ(a.m_nExitCode, 10);
    EXPECT_FALSE(a.m_LogLines.empty());
}

TEST_F(SharedTest, BatchLogResultBlocks) {
    CQVFILELINKApp& a = NewApp();
    a.m_bBatch = 1;
    // A pending file block puts the output file and the input assets of the unit before the result
    // heading. The name of the output file is empty here, so its label stands alone.
    a.m_bFileBlockPending = 1;
    a.m_UnitInputs = {"/S/A.SAI"};
    a.WriteBatchLogResult("MS_CDX_ERR_0006", "", "", "", "", "", 1, 1);
    const std::string unformatted = catalogue->GetMessage("MS_CDX_ERR_0006");
    EXPECT_EQ(LogText(), sjis("出力ドキュメントファイル : \r\n入力資産ファイル : \r\n/S/A.SAI\r\n\r\n") +
                             std::string(80, '-') + "\r\n" +
                             sjis("実行結果：異常終了\r\n*** メッセージ\r\n") + sjis("種別：") +
                             catalogue->GetMessageType("MS_CDX_ERR_0006") + "\r\n" + sjis("内容：") + "\r\n" +
                             unformatted + "\r\n" + sjis("補足：") +
                             catalogue->GetMessageSupply("MS_CDX_ERR_0006") + "\r\n***\r\n");
    // Without a pending file block; a count of 3 writes no block, 0 the id itself.
    a.m_LogLines.clear();
    a.m_bFileBlockPending = 0;
    // The last argument selects the heading: 0 gives the normal end here, where the 1 of the first
    // call gave the abnormal end.
    a.WriteBatchLogResult("MS_CDX_ERR_0006", "x", "", "", "", "", 3, 0);
    EXPECT_EQ(LogText(),
              "\r\n" + std::string(80, '-') + "\r\n" + sjis("実行結果：正常終了\r\n*** メッセージ\r\n"));
    a.m_LogLines.clear();
    a.WriteBatchLogResult("a literal line", "", "", "", "", "", 0, 1);
    EXPECT_NE(LogText().find("a literal line\r\n***\r\n"), std::string::npos);
}

// The closing summary agrees with the exit code: a recorded abnormal end
// never leaves 0, and documents the run did not write end it with 3 and
// are listed in its closing block.
TEST_F(SharedTest, BatchSummaryAgreesWithTheExitCode) {
    CQVFILELINKApp& a = NewApp();
    a.m_bBatch = 1;
    a.m_nExitCode = 0;
    a.m_bReportNormalEnd = 1;
    // Records an abnormal end while the exit code is still 0 and the normal-end message is
    // requested. The summary must then leave 1 and write the abnormal closing line instead.
    a.WriteBatchLogResult("MS_CDX_ERR_0011", "/T/FILE_LIST_NEW.TXT", "", "", "", "", 1, 1);
    a.AddBatchLogSummary();
    EXPECT_EQ(a.m_nExitCode, 1);
    EXPECT_EQ(LogText().find(sjis("ドキュメント出力処理が正常終了しました。")), std::string::npos);
    EXPECT_NE(LogText().find(sjis("ドキュメント出力(異常終了)")), std::string::npos);

    CQVFILELINKApp& b = NewApp();
    b.m_bBatch = 1;
    b.m_nExitCode = 0;
    b.m_bReportNormalEnd = 1;
    b.RecordMissingDocument("/D/LIST00001.XLSX", "MS_CDX_DTL_0023");
    b.RecordMissingDocument("/D/LIST00002.XLSX", "MS_CDX_DTL_0025");
    // The same document for the same reason is listed once.
    b.RecordMissingDocument("/D/LIST00002.XLSX", "MS_CDX_DTL_0025");
    b.AddBatchLogSummary();
    // Missing documents give 3 and not the 1 of other recorded failures, although the headings
    // speak of an abnormal end in both cases.
    EXPECT_EQ(b.m_nExitCode, 3);
    const std::string text = LogText();
    const std::string reason1 = catalogue->GetMessage("MS_CDX_DTL_0023");
    const std::string reason2 = catalogue->GetMessage("MS_CDX_DTL_0025");
    EXPECT_NE(text.find(sjis("実行結果：異常終了\r\n*** メッセージ\r\n種別：警告\r\n内容：\r\n") +
                        sjis("ドキュメント「/D/LIST00001.XLSX」は出力されませんでした。（") + reason1 +
                        sjis("）\r\n")),
              std::string::npos)
        << platform::text::ToUtf8(text);
    // The closing block repeats what was already logged per document. Its count is 2 after three
    // calls, because the repeated pair of document and reason is dropped.
    EXPECT_NE(
        text.find(sjis("種別：警告\r\n内容：\r\n次のドキュメントは出力されませんでした。\r\n補足：\r\n") +
                  "/D/LIST00001.XLSX" + sjis("（") + reason1 + sjis("）\r\n") + "/D/LIST00002.XLSX" +
                  sjis("（") + reason2 + sjis("）\r\n計 2 ドキュメント\r\n***\r\n")),
        std::string::npos)
        << platform::text::ToUtf8(text);
    EXPECT_EQ(text.find(sjis("ドキュメント出力処理が正常終了しました。")), std::string::npos);
    EXPECT_NE(text.find(sjis("ドキュメント出力(異常終了)")), std::string::npos);
    // An exit code set before stays.
    CQVFILELINKApp& c = NewApp();
    c.m_bBatch = 1;
    // The 3 for missing documents replaces an exit code of 0, but not one that already tells of
    // another failure.
    c.m_nExitCode = 7;
    c.RecordMissingDocument("/D/X.CSV", "MS_CDX_DTL_0025");
    c.AddBatchLogSummary();
    EXPECT_EQ(c.m_nExitCode, 7);
}

TEST_F(SharedTest, RunLogIsAppendedInTextForm) {
    CQVFILELINKApp& a = NewApp();
    const std::string path = CQVXFMGFromTop::RunLogPath("PAY", static_cast<int>(::getpid()));
    std::error_code ec;
    // The log is appended to, and process ids are used again, so a file left by an earlier process
    // would spoil the comparison below.
    fs::remove(path, ec);
    CQVXFMGFromTop top;
    EXPECT_EQ(top.WriteRunLog(), 0);  // nothing collected
    // The second argument tells a catalogue id (1) from a text to be taken as it is (0).
    top.AddMessage("MS_WRK_ERR_0208", 1);
    // Mixed line ends come out as "\r\n", and the one at the end is not doubled. The empty message
    // that follows adds no line.
    top.AddMessage("line one\nline two\r\n", 0);
    top.AddMessage("", 0);
    EXPECT_EQ(top.WriteRunLog(), 1);
    EXPECT_EQ(top.WriteRunLog(), 1);
    const std::string once = catalogue->GetMessage("MS_WRK_ERR_0208") + "\r\nline one\r\nline two\r\n";
    // Writing does not empty the collected messages, so the second write appends the same text
    // once more.
    EXPECT_EQ(qvtest::ReadFile(path), once + once);
    fs::remove(path);

    // The log lies in the user's own part of the temporary folder, and a
    // system id never leads it out of there.
    const fs::path own = fs::path(temp.str()) / ("qv-mirvel-" + std::to_string(::geteuid()));
    EXPECT_EQ(fs::path(path).parent_path(), own);
    // The separators and dots in this id would name another folder if they went into the path
    // unchanged; the parent folder must still be the user's own.
    EXPECT_EQ(fs::path(CQVXFMGFromTop::RunLogPath("../a/b", 7)).parent_path(), own);
    a.m_LogLines.clear();
}

}  // namespace
}  // namespace filelinktest
