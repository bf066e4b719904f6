// The document output runs ordered by the main program: run settings in the
// registry, a target list, a generator that reports what it made, and the
// exit state, messages and child run log that come of it.
#include <unistd.h>

#include <QListWidget>
#include <QTreeWidget>

#include "apps/filelink/wizards/CQVXConfirmMainProgramDlg.h"
#include "apps/filelink/wizards/CQVXInputComResFolderDlg.h"
#include "apps/filelink/wizards/tests/request_fixture.h"
#include "platform/ui/folder_dialog.h"
#include "request/CQVXOOpOutDocInfPrgList.h"

namespace filelinktest {
namespace {

namespace reg = platform::registry;

// Document generation as the engine answers a run ordered by the main
// program: it writes the two report files the registry asks for, one
// extraction line per document number it made, and the files it names
// (unless told to write them nowhere or under another name).
class ReportingGenerator : public CQVXDocGenerator {
public:
    struct Script {
        int result = 1;
        uint32_t code = 0;
        std::vector<std::string> made;   // extraction report lines
        std::vector<std::string> files;  // output report lines
        std::string folder;
        CQVXOOpOption request;
        int calls = 0;
        bool reports = true;                                 // false: the reports are lost
        bool reportsGone = false;                            // true: the values name reports that are gone
        std::vector<std::pair<std::string, int>> unwritten;  // names something else holds
        enum { asReported, nowhere, elsewhere } written = asReported;
    };
    explicit ReportingGenerator(Script& s) : m_s(s) {}
    int StartOutput(CQVXOOpOption* request, int, int, int, uint32_t& errorCode) override {
        ++m_s.calls;
        m_s.request = *request;
        for (const auto& [path, osError] : m_s.unwritten) request->AddUnwrittenDocument(path, osError);
        auto write = [&](const char* value, const std::vector<std::string>& lines) {
            const std::string path = platform::fs::CreateTempFile(m_s.folder, "~rp");
            std::string text;
            for (const std::string& l : lines) text += l + "\r\n";
            qvtest::WriteFile(path, text);
            reg::HKEY key = nullptr;
            reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, QVXHomeSectionKey().c_str(), 0, nullptr, 0,
                                reg::KEY_ALL_ACCESS, nullptr, &key, nullptr);
            reg::RegSetValueEx(key, value, 0, reg::REG_SZ, reinterpret_cast<const reg::BYTE*>(path.c_str()),
                               static_cast<reg::DWORD>(path.size() + 1));
            reg::RegCloseKey(key);
        };
        if (m_s.result == 1 && m_s.written != Script::nowhere)
            for (const std::string& file : m_s.files)
                qvtest::WriteFile(file + (m_s.written == Script::elsewhere ? ".other" : ""), "document");
        if (m_s.result == 1 && m_s.reports) {
            write("ExtractDocInfoReport", m_s.made);
            write("OutputDocInfoReport", m_s.files);
        }
        if (m_s.result == 1 && m_s.reportsGone) WriteGoneDocInfoReports();
        errorCode = m_s.code;
        return m_s.result;
    }

private:
    Script& m_s;
};

class OutputRunTest : public RequestTest {
protected:
    OutputRunTest() {
        script.folder = temp.str();
        CQVXOutOpLanguage* lang = sys.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage();
        lang->SetCobolFlag(1);
        SaveSystem();
        Set("SelectSubject", "program");
        Set("SelectSubjectSub", "PROGRAM");
        Set("OutputFolder", "/out/main");
        Set("DocumentList", "1:210010,210020|");
        Set("ListDocName", sjis("1\rプログラム概要\tセクション構造図\n"));
    }

    void SaveSystem() { WriteSmf(SmfPath(), sys); }

    static void Set(const char* name, const std::string& value) {
        reg::HKEY key = nullptr;
        ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, QVXHomeSectionKey().c_str(), 0, nullptr, 0,
                                      reg::KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  reg::ERROR_SUCCESS);
        reg::RegSetValueEx(key, name, 0, reg::REG_SZ, reinterpret_cast<const reg::BYTE*>(value.c_str()),
                           static_cast<reg::DWORD>(value.size() + 1));
        reg::RegCloseKey(key);
    }

    // A run of the program as the main program starts it; its exit code.
    int RunMain(const char* mode) {
        targetList = OwnTargetList();
        app.reset();
        app = std::make_unique<CQVFILELINKApp>();
        app->SetDocGenerator(std::make_unique<ReportingGenerator>(script));
        app->SetCommandLine({mode, "-S", targetList});
        app->InitInstance();
        return app->ExitInstance();
    }

    std::string RunLog() const {
        return qvtest::ReadFile(CQVXFMGFromTop::RunLogPath("PAY", static_cast<int>(::getpid())));
    }
    void RemoveRunLog() { fs::remove(CQVXFMGFromTop::RunLogPath("PAY", static_cast<int>(::getpid()))); }

    std::vector<uint32_t> Kinds(uint32_t category) const {
        CQVXOOpDocArray kinds;
        script.request.GetDocTableMap().GetDocumentKind(category, kinds);
        return std::vector<uint32_t>(kinds.begin(), kinds.end());
    }

    ReportingGenerator::Script script;
    std::string targetList;
    qvtest::TempDir docs;
};

TEST_F(OutputRunTest, DesignRunHandsOverTheRequestedDocuments) {
    RemoveRunLog();
    script.made = {"210010", "210020"};
    script.files = {docs.file("PRG1.docx"), docs.file("PRG2.docx")};
    Set("OutputFolder", docs.str());
    Set("OutputFormat", "word");
    EXPECT_EQ(RunMain("-MOs"), 0);
    ASSERT_EQ(script.calls, 1);
    EXPECT_EQ(Kinds(2), (std::vector<uint32_t>{210010, 210020}));
    EXPECT_EQ(script.request.GetOutputInf().GetSpcInf().GetOutputType(), 2);
    EXPECT_EQ(script.request.GetOutputInf().GetCommonInf().GetStorage(), docs.str());
    EXPECT_EQ(script.request.GetCommonInf().GetProcType(), 1);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_FALSE(fs::exists(targetList));
    const std::string log = LinesOf(RunLog());
    EXPECT_NE(log.find(sjis("出力ドキュメントファイル：\n") + script.files[0] + "\n" + script.files[1] +
                       "\n" + sjis("計 2 ファイル\n")),
              std::string::npos);
    EXPECT_NE(log.find(Text("MS_TOP_INF_0680")), std::string::npos);
    // The report files are gone.
    for (const auto& entry : fs::directory_iterator(temp.path()))
        EXPECT_NE(entry.path().filename().string().substr(0, 3), "~rp") << entry.path();
    // The system file is left unlocked.
    CQVXSmfAccess access;
    EXPECT_EQ(access.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
    RemoveRunLog();
}

// A requested document the extraction report does not name had nothing to
// show: the run log names it with the reason as information, and the run
// ends normally, without the warning.
TEST_F(OutputRunTest, ADocumentTheReportDoesNotNameHadNothingToShow) {
    RemoveRunLog();
    script.made = {"210010"};
    EXPECT_EQ(RunMain("-MOs"), 0);
    EXPECT_TRUE(ShownMessages().empty());
    const std::string log = LinesOf(RunLog());
    EXPECT_NE(log.find(sjis(
                  "ドキュメント「プログラム設計書：セクション構造図」は出力されませんでした。（入力資産に、"
                  "このドキュメントに出力する対象がありませんでした。）\n")),
              std::string::npos)
        << platform::text::ToUtf8(log);
    EXPECT_EQ(log.find(Text("MS_TOP_WAR_0520")), std::string::npos) << platform::text::ToUtf8(log);
    RemoveRunLog();
}

// Documents that should have been written and were not stay a warning with
// exit state 3: a name something else holds, and a report that was lost
// (then no requested document is known to be written).
TEST_F(OutputRunTest, DocumentsNotWrittenGiveExitStateThree) {
    RemoveRunLog();
    script.made = {"210010", "210020"};
    script.unwritten = {{"/out/main/PRG1.docx", ELOOP}};
    EXPECT_EQ(RunMain("-MOs"), 3);
    std::string log = LinesOf(RunLog());
    EXPECT_NE(log.find(sjis(
                  "ドキュメント「/out/main/PRG1.docx」は出力されませんでした。（シンボリックリンクです（出"
                  "力先にはしません））\n")),
              std::string::npos)
        << platform::text::ToUtf8(log);
    RemoveRunLog();

    script.unwritten.clear();
    script.reports = false;
    dialogs.Clear();
    EXPECT_EQ(RunMain("-MOs"), 3);
    EXPECT_EQ(ShownMessages(), Messages({"MS_TOP_WAR_0820"}));
    log = LinesOf(RunLog());
    EXPECT_NE(
        log.find(
            Text("MS_TOP_WAR_0525") + "\n" + Text("MS_TOP_WAR_0520") + "\n" +
            sjis(
                "プログラム設計書：プログラム概要\nプログラム設計書：セクション構造図\n計 2 ドキュメント\n")),
        std::string::npos)
        << platform::text::ToUtf8(log);
    RemoveRunLog();
}

// A report that was lost, never left or naming files that are gone, in each
// kind of output run: the run log says the report could not be read and
// names every requested document as not written, none has nothing to show,
// and the run ends with 3.
TEST_F(OutputRunTest, ALostReportGivesExitStateThreeInEveryOutputRun) {
    struct Case {
        const char* mode;
        const char* documentList;
        const char* names;
        const char* missing;
    };
    const Case cases[] = {
        {"-MOs", "1:210010,210020|", "1\rプログラム概要\tセクション構造図\n",
         "プログラム設計書：プログラム概要\nプログラム設計書：セクション構造図\n計 2 ドキュメント\n"},
        {"-MOl", "1:220020|", "1\rモジュール一覧\n", "プログラム設計書：モジュール一覧\n計 1 ドキュメント\n"},
        {"-MOe", "1:10230010|", "1\rデータ項目対プログラム\n",
         "影響調査：データ項目対プログラム\n計 1 ドキュメント\n"},
    };
    script.made = {"210010", "210020", "220020", "10230010"};
    for (const Case& c : cases) {
        for (const bool gone : {false, true}) {
            SCOPED_TRACE(std::string(c.mode) + (gone ? ", report files gone" : ", no report"));
            Set("DocumentList", c.documentList);
            Set("ListDocName", sjis(c.names));
            script.reports = false;
            script.reportsGone = gone;
            RemoveRunLog();
            dialogs.Clear();
            EXPECT_EQ(RunMain(c.mode), 3);
            const std::string log = LinesOf(RunLog());
            EXPECT_NE(
                log.find(Text("MS_TOP_WAR_0525") + "\n" + Text("MS_TOP_WAR_0520") + "\n" + sjis(c.missing)),
                std::string::npos)
                << platform::text::ToUtf8(log);
            EXPECT_EQ(log.find(Text("MS_CDX_DTL_0025")), std::string::npos) << platform::text::ToUtf8(log);
        }
    }
    RemoveRunLog();
}

// Files the output report names that the generation did not write (none,
// or under another name): the run log warns of each with the reason, and
// the run ends with 3.
TEST_F(OutputRunTest, AReportedFileThatIsNotThereGivesExitStateThree) {
    script.made = {"210010", "210020"};
    script.files = {docs.file("PRG1.docx"), docs.file("PRG2.docx")};
    Set("OutputFolder", docs.str());
    for (auto written : {ReportingGenerator::Script::nowhere, ReportingGenerator::Script::elsewhere}) {
        SCOPED_TRACE(written);
        RemoveRunLog();
        fs::remove_all(docs.path());
        fs::create_directories(docs.path());
        script.written = written;
        EXPECT_EQ(RunMain("-MOs"), 3);
        const std::string log = LinesOf(RunLog());
        for (const std::string& file : script.files)
            EXPECT_NE(log.find(sjis("ドキュメント「") + file +
                               sjis("」は出力されませんでした。（出力したと報告されたドキュメントのファイル"
                                    "がありません。）\n")),
                      std::string::npos)
                << platform::text::ToUtf8(log);
        EXPECT_NE(log.find(Text("MS_TOP_INF_0680")), std::string::npos) << platform::text::ToUtf8(log);
    }
    RemoveRunLog();
}

TEST_F(OutputRunTest, GenerationFailureGivesExitStateNine) {
    RemoveRunLog();
    script.result = 0;
    script.code = 0x90001;
    EXPECT_EQ(RunMain("-MOs"), 9);
    EXPECT_NE(LinesOf(RunLog()).find(Text("MS_TOP_ERR_0690")), std::string::npos);
    EXPECT_FALSE(fs::exists(targetList));
    RemoveRunLog();
}

TEST_F(OutputRunTest, FailuresBeforeTheHandOver) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        const char* id;
    };
    const std::vector<Case> cases = {
        {"unusable lists", [] { Set("DocumentList", "1:210010"); }, "MS_TOP_ERR_0340"},
        {"no category",
         [this] {
             sys.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage()->SetCobolFlag(0);
             SaveSystem();
         },
         "MS_WRK_ERR_0202"},
        {"no settings", [] { reg::RegDeleteTree(reg::HKEY_CURRENT_USER, QVXHomeSectionKey().c_str()); },
         "MS_TOP_ERR_0330"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup();
        RemoveRunLog();
        dialogs.Clear();
        EXPECT_EQ(RunMain("-MOl"), 9);
        EXPECT_EQ(ShownMessages(), Messages({c.id}));
        EXPECT_EQ(LinesOf(RunLog()), Text(c.id) + "\n");
        EXPECT_FALSE(fs::exists(targetList));
        EXPECT_EQ(script.calls, 0);
        EXPECT_EQ(app->m_OutInfo.m_pSmfAccess, nullptr);
    }
    RemoveRunLog();
}

TEST_F(OutputRunTest, RequestsGiveOutputCategoriesByFamily) {
    script.made = {"210010", "210020", "10230010", "10230020"};
    // Lists: one output category per request.
    Set("DocumentList", "1:220010,220020|");
    Set("ListDocName", sjis("1\rプログラム一覧\tモジュール一覧\n"));
    Set("ProgramScope", "MAIN");
    EXPECT_EQ(RunMain("-MOl"), 0);  // the lists are not in the report: nothing to show
    EXPECT_EQ(Kinds(2), (std::vector<uint32_t>{220010, 220020}));
    EXPECT_EQ(script.request.GetOutputInf().GetDocInfMap().GetDataCount(), 2);
    // The last matched list is no program list: no dialog, no main programs.
    EXPECT_EQ(script.request.GetExtractInf().GetNohinAllOut(), 1);

    // Investigation documents: the second category holds both.
    Set("DocumentList", "1:10230010|2:10230020|");
    Set("ListDocName", sjis("1\rデータ項目対プログラム\n2\r登録集対プログラム\n"));
    Set("CopyType", "COBOL,PRINT");
    Set("ItemNumberLimit", "0");
    Set("DelimiterNumberLimit", "OFF");
    Set("SourceSearchString", "\"WK-A\"\"WK-B\"");
    Set("OutputLayout", "onetomany");
    dialogs.Clear();
    EXPECT_EQ(RunMain("-MOe"), 0);
    EXPECT_EQ(Kinds(102), (std::vector<uint32_t>{10230010, 10230020}));
    const CQVXOOpOutCrossInf& cross = script.request.GetOutputInf().GetCrossInf();
    EXPECT_EQ(cross.GetMaxLine(), 0);
    EXPECT_EQ(cross.GetMaxColumn(), -1);
    EXPECT_EQ(cross.GetOutputStyle(), 3);
    EXPECT_EQ(app->m_OutInfo.m_nCopyKindCobol, 4);
    EXPECT_EQ(app->m_OutInfo.m_nCopyKindForm, 16);
    EXPECT_EQ(app->m_OutInfo.m_nCopyKindFile, 0);
    EXPECT_EQ(app->m_OutInfo.m_TargetConditions, (std::vector<std::string>{"WK-A", "WK-B"}));
    // The investigation run opened the system read-only and wrote nothing.
    EXPECT_TRUE(ShownMessages().empty());
}

class DeliveryRunTest : public OutputRunTest {
protected:
    DeliveryRunTest() {
        tempDb = dbs.file("PAY_QVHOME.dbm");
        qvtest::WriteFile(tempDb, "db");
        CQVXDatabase db;
        db.SetDatabase(tempDb);
        db.SetCreate(1);
        sys.AddDb(&db);
        sys.SetSelectDb(tempDb);
        SaveSystem();
        qvtest::WriteFile(dbs.file("PAY_QVHOME.mpr"), "/src/pay/MAIN1.cob\r\n/src/pay/MAIN1.cob\r\n");
        qvtest::WriteFile(dbs.file("PAY_QVHOME.prg"), "/src/pay/SUB1.cob\r\n/src/pay/MAIN1.cob\r\n");
        Set("OutputPackage", "ON");
        Set("OutputCover", "ON");
        script.made = {"210010", "210020"};
    }
    std::string tempDb;
};

TEST_F(DeliveryRunTest, ConfirmedMainProgramsAreLoggedAndRequested) {
    RemoveRunLog();
    platform::ui::ClearDialogScripts();
    int rows = -1;
    platform::ui::PushDialogScript([&](platform::ui::Dialog& d) {
        auto* list = d.GetDlgItemAs<QTreeWidget>(CQVXConfirmMainProgramDlg::IDC_LIST);
        rows = list ? list->topLevelItemCount() : -1;
        platform::ui::ClickControl(&d, platform::ui::IDOK);
    });
    EXPECT_EQ(RunMain("-MOs"), 0);
    EXPECT_EQ(rows, 2);  // the repeated main program is one row
    const CQVXOOpExtractInf& extract = script.request.GetExtractInf();
    EXPECT_EQ(extract.GetNohinAllOut(), 0);
    EXPECT_EQ(extract.GetNohinMainList(), (CQVXStringArray{"/src/pay/MAIN1.cob"}));
    CQVXStringArray mains;
    extract.GetMainProgram(mains);
    EXPECT_EQ(mains, (CQVXStringArray{"/src/pay/MAIN1.cob"}));
    EXPECT_EQ(script.request.GetOutputInf().GetSpcInf().GetOutputType(), 4);
    EXPECT_EQ(Kinds(100), (std::vector<uint32_t>{100010, 100020}));
    EXPECT_NE(LinesOf(RunLog()).find(sjis("\n出力対象主プログラム：\n/src/pay/MAIN1.cob\n\n")),
              std::string::npos);
    RemoveRunLog();
}

TEST_F(DeliveryRunTest, CancelledConfirmationEndsWithStateOne) {
    RemoveRunLog();
    platform::ui::ClearDialogScripts();
    platform::ui::PushDialogScript(
        [](platform::ui::Dialog& d) { platform::ui::ClickControl(&d, platform::ui::IDCANCEL); });
    std::vector<std::string> shown;
    platform::ui::PushDialogScript([&](platform::ui::Dialog& d) {
        shown.push_back(platform::ui::FromQString(
            d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE)->toPlainText()));
        d.EndDialog(platform::ui::IDOK);
    });
    EXPECT_EQ(RunMain("-MOs"), 1);
    EXPECT_EQ(shown, Messages({"MS_TOP_INF_0570"}));
    EXPECT_EQ(LinesOf(RunLog()), Text("MS_TOP_INF_0570") + "\n");
    EXPECT_EQ(script.calls, 0);
    EXPECT_FALSE(fs::exists(targetList));
    RemoveRunLog();
}

TEST_F(DeliveryRunTest, ProgramListOfMainProgramsAsksForThem) {
    Set("DocumentList", "1:220010|");
    Set("ListDocName", sjis("1\rプログラム一覧\n"));
    Set("ProgramScope", "main");
    script.made = {"220010"};
    platform::ui::ClearDialogScripts();
    int templateId = 0;
    platform::ui::PushDialogScript([&](platform::ui::Dialog& d) {
        templateId = d.GetTemplateId();
        platform::ui::ClickControl(&d, CQVXConfirmMainProgramDlg::IDC_CHECK_ALL);
        platform::ui::ClickControl(&d, platform::ui::IDOK);
    });
    EXPECT_EQ(RunMain("-MOl"), 0);
    EXPECT_EQ(templateId, CQVXConfirmMainProgramDlg::IDD);
    CQVXStringArray mains;
    script.request.GetExtractInf().GetMainProgram(mains);
    EXPECT_EQ(mains, (CQVXStringArray{"/src/pay/MAIN1.cob", "/src/pay/SUB1.cob"}));
    EXPECT_EQ(script.request.GetExtractInf().GetNohinAllOut(), 0);
    // A list run keeps the main-program choice of its settings.
    auto* prg = dynamic_cast<const CQVXOOpOutDocInfPrgList*>(
        &script.request.GetOutputInf().GetDocInfMap().GetDocInf(220010)->GetAt(0));
    ASSERT_NE(prg, nullptr);
    EXPECT_EQ(prg->IsOutputMainProg(), 1);
}

TEST_F(DeliveryRunTest, OutdatedProgramListsCloseTheDialog) {
    // A main-program file older than the database.
    fs::last_write_time(dbs.file("PAY_QVHOME.mpr"), fs::last_write_time(tempDb) - std::chrono::hours(1));
    EXPECT_EQ(RunMain("-MOs"), 1);
    EXPECT_EQ(ShownMessages(), Messages({"MS_TOP_ERR_0780", "MS_TOP_INF_0570"}));
}

TEST_F(OutputRunTest, CommonModuleFoldersAreConfirmedAndWrittenBack) {
    CQVXSysOpComSourceSet* modules = sys.GetSysOption()->GetSysOpCommonSource()->GetComModuleSource();
    modules->SetSetFlag(1);
    modules->SetHowtoFlag(1);
    modules->SetFolder("\"/src/commod\"\"/src/old\"");
    SaveSystem();
    script.made = {"210010", "210020"};
    platform::ui::ClearDialogScripts();
    platform::ui::PushFolderBrowseScript(
        [](const platform::ui::FolderBrowseRequest&) { return std::optional<std::string>("/src/added"); });
    int entries = -1;
    platform::ui::PushDialogScript([&](platform::ui::Dialog& d) {
        auto* list = d.GetDlgItemAs<QListWidget>(CQVXInputComResFolderDlg::IDC_MODULE_LIST);
        entries = list->count();
        list->setCurrentRow(1);  // "/src/old" (sorted)
        platform::ui::ClickControl(&d, CQVXInputComResFolderDlg::IDC_DEL_MODULE);
        // No candidate list beside the database: the folder browser.
        platform::ui::ClickControl(&d, CQVXInputComResFolderDlg::IDC_ADD_MODULE);
        platform::ui::ClickControl(&d, platform::ui::IDOK);
    });
    EXPECT_EQ(RunMain("-MOs"), 0);
    EXPECT_EQ(entries, 2);
    CQVXStringArray folders;
    script.request.GetExtractInf().GetModCommonResource(folders);
    // The browsed folder as the file system spells it.
    EXPECT_EQ(folders, (CQVXStringArray{"/src/added", "/src/commod"}));
    CQVXSmfAccess access;
    ASSERT_EQ(access.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeRead, 0), 0);
    CQVXSysManage* saved = access.ReadSmf(product.file("Default/baseinfo.smf").c_str());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetSysOption()->GetSysOpCommonSource()->GetComModuleSource()->GetFolder(),
              "\"/src/added\"\"/src/commod\"");
    platform::ui::ClearFolderBrowseScripts();
}

TEST_F(OutputRunTest, SettingsTableEdges) {
    script.made = {"220010", "220020", "10230010"};
    // Lists: the last word of the collection unit found counts.
    Set("DocumentList", "1:220020|");
    Set("ListDocName", sjis("1\rモジュール一覧\n"));
    Set("CollectionUnit", "FILE,OFF");
    Set("OutputCommonModule", "on");
    Set("KRBASEClassInheritance", "yes");
    Set("OutputTypeOfCopy", "source");
    EXPECT_EQ(RunMain("-MOl"), 0);
    EXPECT_EQ(app->m_OutInfo.m_nFileListAggregate, 2);
    EXPECT_EQ(app->m_OutInfo.m_bCommonModule, 1);
    EXPECT_EQ(app->m_OutInfo.m_bOutputKRBASE, 0);
    EXPECT_EQ(app->m_OutInfo.m_nCopyNameOut, 1);
    EXPECT_EQ(app->m_OutInfo.m_nOutputType, 1);
    EXPECT_EQ(app->m_OutInfo.m_nStorageStyle, 1);

    // Investigation documents.
    Set("DocumentList", "1:10230010|");
    Set("ListDocName", sjis("1\rデータ項目対プログラム\n"));
    Set("ItemNumberLimit", "abc");
    Set("SourceFullPath", "none");
    Set("DestinationFullPath", "other");
    Set("OutputLineNumber", "OFF");
    Set("CopyExtraction", "before");
    Set("RecordNameCollection", "ON");
    Set("OutputReferenceItem", "on");
    dialogs.Clear();
    EXPECT_EQ(RunMain("-MOe"), 0);
    const CQVXOutInfomation& info = app->m_OutInfo;
    EXPECT_EQ(info.m_nCsvMaxLines, 0);
    EXPECT_EQ(info.m_bCsvLineLimit, 1);
    EXPECT_EQ(info.m_nTargetFileNameOut, 3);
    EXPECT_EQ(info.m_nCounterFileNameOut, 0);  // unchanged
    EXPECT_EQ(info.m_nCrossLineNumber, 3);
    EXPECT_EQ(info.m_nCrossCopyExpand, 1);
    EXPECT_EQ(info.m_nDataItemAggregate, 2);
    EXPECT_EQ(info.m_nDataItemRefer, 2);
    EXPECT_EQ(info.m_nDataItemSet, 0);
    EXPECT_EQ(script.request.GetOutputInf().GetCrossInf().GetOutLineNumOp(2), 3);

    // Words of the subject must be upper case: "program" names no kind, so
    // no category fits.
    Set("SelectSubjectSub", "program");
    dialogs.Clear();
    EXPECT_EQ(RunMain("-MOs"), 9);
    EXPECT_EQ(ShownMessages(), Messages({"MS_WRK_ERR_0202"}));
    EXPECT_EQ(app->m_OutInfo.m_nMainType, 1);
    EXPECT_EQ(app->m_OutInfo.m_nAssetKind, 0);
}

// Settings longer than any fixed buffer are read whole, and replace what an
// earlier read left.
TEST_F(OutputRunTest, LongSettingsAreReadWhole) {
    std::string names = "1\r";
    for (int i = 0; i < 200; ++i) names += sjis("セクション構造図") + "\t";
    names += sjis("モジュール定義") + "\n";
    ASSERT_GT(names.size(), 2048u);
    Set("ListDocName", names);
    const std::string database = temp.str() + "/" + std::string(1500, 'd') + ".dbm";
    Set("DatabaseName", database);

    CQVXFMGFromTop top;
    top.m_Settings["ListDocName"] = "1\rold\n";
    ASSERT_EQ(top.ReadMainWindowSettings(), 1);
    EXPECT_EQ(top.Setting("ListDocName"), names);
    std::string name = "old";
    ASSERT_EQ(top.ReadDatabaseName(name), 1);
    EXPECT_EQ(name, database);

    // A value exactly at the old buffer's size and one byte below it.
    for (size_t length : {1023u, 1024u, 1025u}) {
        const std::string value(length, 'x');
        Set("OutputFolder", value);
        ASSERT_EQ(top.ReadMainWindowSettings(), 1);
        EXPECT_EQ(top.Setting("OutputFolder"), value) << length;
    }
}

TEST(DocumentLists, ParseDocumentList) {
    CQVXFMGFromTop top;
    EXPECT_EQ(top.ParseDocumentList("1:210010,210020|", "1\rA\tB\n"), 1);
    EXPECT_EQ(top.m_DocListNumbers, (std::vector<std::string>{"210010", "210020"}));
    EXPECT_EQ(top.m_DocListNames, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(top.m_DocListKeys, (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(top.ParseDocumentList("1:210010,210020", "1\rA\tB"), 0);
    EXPECT_TRUE(top.m_DocListNumbers.empty());
    // Empty pieces before a separator are dropped, the last one is kept.
    EXPECT_EQ(top.ParseDocumentList("1:,210010,|2:410010|x", "1\rA\n"), 1);
    EXPECT_EQ(top.m_DocListNumbers, (std::vector<std::string>{"210010", "", "410010"}));
    EXPECT_EQ(top.ParseDocumentList("1:210010|", "no line end"), 0);
}

}  // namespace
}  // namespace filelinktest
