// Tests of start-up: the failures of each kind of run with their messages,
// logs and exit codes, the single instance, the choice of database and its
// definition state, and when the target list file is deleted.
#include <unistd.h>

#include "CQVXDbpAccess.h"
#include "apps/filelink/app/tests/filelink_fixture.h"
#include "apps/filelink/mainruns/CQVXFMGFromTop.h"
#include "platform/process/process.h"
#include "platform/sync/named_mutex.h"

namespace filelinktest {
namespace {

class StartupTest : public FileLinkTest {
protected:
    std::string RunLog() const {
        const std::string path = CQVXFMGFromTop::RunLogPath("PAY", static_cast<int>(::getpid()));
        return fs::exists(path) ? qvtest::ReadFile(path) : std::string();
    }
    void RemoveRunLog() const {
        std::error_code ec;
        fs::remove(CQVXFMGFromTop::RunLogPath("PAY", static_cast<int>(::getpid())), ec);
    }
    // The catalogue text of the id as the run log holds it.
    std::string LogLine(const std::string& id) const { return catalogue->GetMessage(id) + "\r\n"; }
    // The message block of a batch log for the id with its text.
    std::string BatchBlock(const std::string& id, const std::string& text) const {
        return sjis("種別：") + catalogue->GetMessageType(id) + "\r\n" + sjis("内容：") + "\r\n" + text +
               "\r\n" + sjis("補足：") + catalogue->GetMessageSupply(id) + "\r\n***\r\n";
    }
    void SetUp() override { RemoveRunLog(); }
    void TearDown() override { RemoveRunLog(); }
};

// Failures before any system is opened, by kind of run.
TEST_F(StartupTest, CommandLineAndOptionFileFailures) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::vector<std::string> dialogs;
        std::string runLog;    // message id expected in the run log, "" none
        std::string batchLog;  // message block expected in the log lines, "" none
        std::string insert;
    };
    const Case cases[] = {
        {{}, 0, {"MS_WRK_ERR_0211"}, "", "", ""},
        // An unknown flag, wherever it stands: the usage error's -1, or 9
        // with the run log for the main program.
        {{"-Zq"}, -1, {"MS_WRK_ERR_0211"}, "", "", ""},
        {{"-Os", "-x"}, -1, {"MS_WRK_ERR_0211"}, "", "", ""},
        {{"-x", "-Os"}, -1, {"MS_WRK_ERR_0211"}, "", "", ""},
        {{"-MOs", "-x"}, 9, {"MS_WRK_ERR_0211"}, "MS_WRK_ERR_0211", "", ""},
        {{"-x", "-MOs"}, 9, {"MS_WRK_ERR_0211"}, "MS_WRK_ERR_0211", "", ""},
        {{"-Bp", "-x"}, -1, {"MS_WRK_ERR_0211"}, "", "", ""},
        {{"-Zq", "-Bp", "run.opt"}, -1, {"MS_WRK_ERR_0211"}, "", "", ""},
        {{"-Bp"}, 9, {}, "", "MS_CDX_ERR_0001", ""},
        {{"run.opt", "-Bp"}, 9, {}, "", "MS_CDX_ERR_0001", ""},
        {{"-Bp", "run.txt"}, 9, {}, "", "MS_CDX_ERR_0006", "OPT"},
        {{"-QBp", "run"}, 9, {}, "", "MS_CDX_ERR_0006", "OPT"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        dialogs.Clear();
        RemoveRunLog();
        EXPECT_EQ(Run(c.args), c.exitCode) << shown;
        std::vector<std::string> want;
        for (const std::string& id : c.dialogs) want.push_back(Text(id));
        EXPECT_EQ(ShownMessages(), want) << shown;
        EXPECT_EQ(RunLog(), c.runLog.empty() ? "" : LogLine(c.runLog)) << shown;
        if (c.batchLog.empty()) {
            EXPECT_EQ(LogText().find(sjis("*** メッセージ")), std::string::npos) << shown;
        } else {
            const std::string text =
                c.insert.empty() ? catalogue->GetMessage(c.batchLog)
                                 : QVXFormatCatalogueText(catalogue->GetMessage(c.batchLog), {c.insert});
            EXPECT_NE(LogText().find(sjis("実行結果：異常終了\r\n*** メッセージ\r\n") +
                                     BatchBlock(c.batchLog, text)),
                      std::string::npos)
                << shown << LogText();
            EXPECT_NE(LogText().find(sjis("ドキュメント出力(異常終了)")), std::string::npos) << shown;
        }
    }
}

// The program itself: an unknown flag before, after or instead of the
// others prints the usage on stderr and ends with 255, and runs nothing
// (no batch log, no option file read).
TEST_F(StartupTest, TheProgramRefusesAnUnknownFlagWithItsUsage) {
    const std::string options = temp.file("RUN.OPT");
    qvtest::WriteFile(options, "// nothing\r\n");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-Zq"},
                                                 {"-Zq", "-Bp", options},
                                                 {"-Bp", "-Zq", options},
                                                 {"-Os", "/Zq"}}) {
        std::vector<std::string> line{qvtest::BuildBinDir() + "/qvfilelink"};
        line.insert(line.end(), args.begin(), args.end());
        const auto r = platform::process::Run(line);
        EXPECT_EQ(r.exitCode, 255) << line[1] << r.err;
        EXPECT_EQ(r.err.rfind("usage: qvfilelink", 0), 0u) << line[1] << r.err;
        EXPECT_EQ(r.out, "") << line[1];
    }
    for (const auto& e : fs::directory_iterator(temp.path()))
        EXPECT_NE(e.path().extension(), ".LOG") << e.path();
}

TEST_F(StartupTest, CobolVersionIsCheckedUnlessReducedEdition) {
    struct Case {
        int productType;
        const char* version;  // null: no value
        std::vector<std::string> args;
        const char* id;  // null: the check passes
        int exitCode;
    };
    const Case cases[] = {
        {1, nullptr, {"-Os"}, "MS_DBM_ERR_0301", 0},
        {1, "V72L09", {"-Os"}, "MS_DBM_ERR_0302", 0},
        {1, "V7.2L10", {"-MOs"}, "MS_DBM_ERR_0302", 9},
        {1, "V72", {"-MDp"}, "MS_DBM_ERR_0302", 9},
        {1, nullptr, {"-Bp", "run.opt"}, "MS_DBM_ERR_0301", 1},
        {1, "V72.1L01", {"-Oe"}, nullptr, 0},
        {4, nullptr, {"-Oe"}, nullptr, 0},
    };
    for (const Case& c : cases) {
        SeedMachine(c.productType, c.version);
        dialogs.Clear();
        RemoveRunLog();
        const std::string shown = std::string(c.version ? c.version : "(none)") + " " + c.args[0];
        EXPECT_EQ(Run(c.args), c.exitCode) << shown;
        const bool batch = c.args[0] == "-Bp";
        if (!c.id) {
            // Only the wizard is shown (a dialog without a message).
            EXPECT_EQ(ShownMessages(), std::vector<std::string>{""}) << shown;
            // The check passed: start-up went on to the system and the wizard.
            EXPECT_EQ(app->m_OutInfo.m_strSystemId, "PAY") << shown;
            continue;
        }
        if (batch) {
            EXPECT_TRUE(ShownMessages().empty()) << shown;
            EXPECT_NE(LogText().find(BatchBlock(c.id, catalogue->GetMessage(c.id))), std::string::npos)
                << shown;
        } else {
            EXPECT_EQ(ShownMessages(), std::vector<std::string>{Text(c.id)}) << shown;
        }
        EXPECT_EQ(RunLog(), c.args[0][1] == 'M' ? LogLine(c.id) : "") << shown;
        EXPECT_TRUE(app->m_OutInfo.m_strSystemId.empty()) << shown;
    }
}

TEST_F(StartupTest, HeldMutexRefusesAllButRunsOfTheMainProgram) {
    platform::sync::NamedMutex other;
    ASSERT_EQ(other.Create(QVX_SUITE_MUTEX, false), platform::sync::CreateResult::created);

    EXPECT_EQ(Run({"-Os"}), 0);
    EXPECT_EQ(ShownMessages(), Messages({"MS_COM_0107"}));
    EXPECT_TRUE(app->m_OutInfo.m_strSystemId.empty());

    dialogs.Clear();
    EXPECT_EQ(Run({"-Bp", "run.opt"}), 8);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_NE(LogText().find(BatchBlock("MS_COM_0107", catalogue->GetMessage("MS_COM_0107"))),
              std::string::npos);

    // Ordered by the main program: no test, the run goes on to the system.
    dialogs.Clear();
    Run({"-MOs", "-S", OwnTargetList()});
    EXPECT_EQ(ShownMessages(), Messages({"MS_TOP_ERR_0330"}));  // no run settings here
    EXPECT_EQ(app->m_OutInfo.m_strSystemId, "PAY");
    EXPECT_EQ(app->m_bMutexOwned, 0);

    // Once the other holder is gone the mutex is this run's.
    other.Close();
    dialogs.Clear();
    Run({"-Os", OwnTargetList()});
    EXPECT_EQ(app->m_bMutexOwned, 1);
    platform::sync::NamedMutex second;
    EXPECT_EQ(second.Create(QVX_SUITE_MUTEX, false), platform::sync::CreateResult::alreadyExists);
}

// A program of another session on this registry (a runtime folder of its
// own, where its mutex is): the runs here are refused as if it held their
// mutex, those of the main program go on; once it is gone the lock is theirs.
TEST_F(StartupTest, SuiteLockOfAnotherSessionRefusesAllButRunsOfTheMainProgram) {
    qvtest::TempDir otherRuntime;
    const std::string ready = otherRuntime.file("ready");
    platform::process::SpawnOptions session;
    session.environment = {{"XDG_RUNTIME_DIR", otherRuntime.str()}};
    platform::process::Process other;
    ASSERT_TRUE(other.Start({qvtest::BuildBinDir() + "/qvtest_suite_lock_holder", ready}, session));
    for (int i = 0; i < 3000 && !fs::exists(ready) && other.IsRunning(); ++i) ::usleep(10000);
    ASSERT_TRUE(fs::exists(ready));

    EXPECT_EQ(Run({"-Os"}), 0);
    EXPECT_EQ(ShownMessages(), Messages({"MS_COM_0107"}));
    EXPECT_TRUE(app->m_OutInfo.m_strSystemId.empty());

    dialogs.Clear();
    EXPECT_EQ(Run({"-Bp", "run.opt"}), 8);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_NE(LogText().find(BatchBlock("MS_COM_0107", catalogue->GetMessage("MS_COM_0107"))),
              std::string::npos);

    dialogs.Clear();
    Run({"-MOs", "-S", OwnTargetList()});
    EXPECT_EQ(ShownMessages(), Messages({"MS_TOP_ERR_0330"}));
    EXPECT_EQ(app->m_OutInfo.m_strSystemId, "PAY");

    other.Kill();
    other.Wait();
    dialogs.Clear();
    Run({"-Os", OwnTargetList()});
    EXPECT_EQ(app->m_bMutexOwned, 1);
}

TEST_F(StartupTest, SystemListFailures) {
    // The active system has no entry.
    RegisterSystem("GONE", false);
    EXPECT_EQ(Run({"-Os"}), 0);
    EXPECT_EQ(ShownMessages(), Messages({"MS_COM_ERR_0301"}));

    dialogs.Clear();
    RemoveRunLog();
    EXPECT_EQ(Run({"-MOl", "-S", OwnTargetList()}), 9);
    EXPECT_EQ(ShownMessages(), Messages({"MS_COM_ERR_0301"}));
    const std::string path = CQVXFMGFromTop::RunLogPath("GONE", static_cast<int>(::getpid()));
    EXPECT_EQ(qvtest::ReadFile(path), LogLine("MS_COM_ERR_0301"));
    fs::remove(path);
}

// Failures of the output runs' preparation and their exit states.
TEST_F(StartupTest, SystemFileAndDatabaseFailures) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string mode;
        const char* id;
    };
    std::unique_ptr<CQVXSmfAccess> holder;
    const Case cases[] = {
        {"missing file", [&] { fs::remove(SmfPath()); }, "-Os", "MS_PIK_ERR_0202"},
        {"file in use",
         [&] {
             holder = std::make_unique<CQVXSmfAccess>();
             ASSERT_EQ(holder->OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeRead, 1), 0);
         },
         "-Ol", "MS_COM_0109"},
        {"not a system file", [&] { qvtest::WriteFile(SmfPath(), "garbage"); }, "-Oe", "MS_COM_ERR_0306"},
        {"no database selected",
         [&] {
             sys.SetSelectDb("");
             WriteSmf(SmfPath(), sys);
         },
         "-Os", "MS_WRK_ERR_0204"},
        {"definition file unreadable",
         [&] { qvtest::WriteFile(dbs.file("PAY.dbp"), "not a definition\r\n"); }, "-Os", "MS_DBM_ERR_0417"},
        {"investigation of a database defined with flag 4",
         [&] {
             CQVXDbpAccess dbp;
             ASSERT_TRUE(dbp.WriteDbp(dbPath.c_str(), {"/src/A.hlv"}));
             sys.GetDb(dbPath)->SetCreate(0x05);
             WriteSmf(SmfPath(), sys);
         },
         "-Oe", "MS_WRK_ERR_0201"},
    };
    for (const Case& c : cases) {
        for (const bool fromMain : {false, true}) {
            // A fresh system for each case.
            sys = CQVXSysManage();
            sys.SetSystemId("PAY");
            CQVXDatabase db;
            db.SetDatabase(dbPath);
            db.SetCreate(1);
            sys.AddDb(&db);
            sys.SetSelectDb(dbPath);
            std::error_code ec;
            fs::remove(dbs.file("PAY.dbp"), ec);
            holder.reset();
            RegisterSystem("PAY");
            c.prepare();

            dialogs.Clear();
            RemoveRunLog();
            const std::string list = OwnTargetList();
            const std::string mode = fromMain ? "-M" + c.mode.substr(1) : c.mode;
            const int exitCode = Run({mode, "-S", list});
            EXPECT_EQ(ShownMessages(), Messages({c.id})) << c.what << " " << mode;
            // Ordered by the main program the start state stays; nothing goes to the run log.
            EXPECT_EQ(exitCode, fromMain ? 1 : 0) << c.what;
            EXPECT_EQ(RunLog(), "") << c.what;
            // Start-up ended before the run: the list stays for the main program to remove.
            EXPECT_TRUE(fs::exists(list)) << c.what;
        }
    }
}

TEST_F(StartupTest, UnusableTargetListGoesToTheRunLog) {
    const std::string missing = temp.file("~ti0000DEAD.tmp");
    EXPECT_EQ(Run({"-MOs", "-S", missing}), 9);
    EXPECT_EQ(ShownMessages(), Messages({"MS_DBM_ERR_0221"}));
    EXPECT_EQ(RunLog(), LogLine("MS_DBM_ERR_0222"));

    dialogs.Clear();
    RemoveRunLog();
    EXPECT_EQ(Run({"-Os", missing}), 0);
    EXPECT_EQ(ShownMessages(), Messages({"MS_DBM_ERR_0221"}));
    EXPECT_EQ(RunLog(), "");
}

TEST_F(StartupTest, DefinitionStateAndDatabaseOfTheRun) {
    struct Case {
        uint8_t create;
        bool definition;
        uint8_t state;
    };
    const Case cases[] = {{1, false, 1}, {1, true, 3}, {0x05, true, 2}, {0x05, false, 1}};
    for (const Case& c : cases) {
        sys.GetDb(dbPath)->SetCreate(c.create);
        WriteSmf(SmfPath(), sys);
        std::error_code ec;
        fs::remove(dbs.file("PAY.dbp"), ec);
        if (c.definition) {
            CQVXDbpAccess dbp;
            ASSERT_TRUE(dbp.WriteDbp(dbPath.c_str(), {"/src/A.hlv"}));
        }
        dialogs.Clear();
        Run({"-Ol", OwnTargetList()});
        // The list wizard is shown (a dialog without a message).
        EXPECT_EQ(ShownMessages(), std::vector<std::string>{""}) << int(c.create) << c.definition;
        EXPECT_EQ(app->m_OutInfo.m_nDbDefState, c.state) << int(c.create) << c.definition;
        EXPECT_EQ(app->m_OutInfo.m_nDbCreate, c.create);
        EXPECT_EQ(app->m_OutInfo.m_strAutoDatabase, "");
        EXPECT_EQ(app->m_OutInfo.m_strSystemFolder, system.str());
        EXPECT_EQ(app->m_nPlatform, 2);
        EXPECT_EQ(app->m_strBatchSystemFile, SmfPath());
        EXPECT_EQ(app->m_OutInfo.m_bDevMgrSources, 0);
    }
}

TEST_F(StartupTest, UnextractedCommentsAreAskedAboutInInteractiveRuns) {
    sys.GetSysOption()->GetSysOpCommentOpt()->SetRuleFiles("/rules/body.ini", nullptr);
    WriteSmf(SmfPath(), sys);

    // No: start-up ends and the list stays.
    std::string list = OwnTargetList();
    dialogs.Answer(platform::ui::IDNO);
    Run({"-Os", list});
    EXPECT_EQ(ShownMessages(), Messages({"MS_WRK_0111"}));
    EXPECT_TRUE(fs::exists(list));

    // Yes: the wizard runs and the list is gone afterwards.
    dialogs.Clear();
    dialogs.Answer(platform::ui::IDYES);
    Run({"-Ol", list});
    EXPECT_EQ(ShownMessages(), (std::vector<std::string>{Text("MS_WRK_0111"), ""}));
    EXPECT_EQ(app->m_OutInfo.m_nDocFamily, 2);
    EXPECT_FALSE(fs::exists(list));

    // Not asked: comments extracted, investigation documents, database
    // with flag 4, or a run of the main program.
    struct Quiet {
        uint32_t extract;
        uint8_t create;
        std::string mode;
    };
    for (const Quiet& q :
         {Quiet{4, 1, "-Os"}, Quiet{1, 1, "-Oe"}, Quiet{1, 0x05, "-Os"}, Quiet{1, 1, "-MOs"}}) {
        sys.GetDb(dbPath)->SetCommentExtractFlag(q.extract);
        sys.GetDb(dbPath)->SetCreate(q.create);
        WriteSmf(SmfPath(), sys);
        dialogs.Clear();
        Run({q.mode, "-S", OwnTargetList()});
        // A run of the main program goes on to its settings (none here); the
        // wizard is shown (a dialog without a message).
        const std::vector<std::string> expected =
            q.mode == "-MOs" ? Messages({"MS_TOP_ERR_0330"}) : std::vector<std::string>{""};
        EXPECT_EQ(ShownMessages(), expected) << q.mode << " " << q.extract << " " << int(q.create);
    }
}

TEST_F(StartupTest, InvestigationWizardNeedsProgramDatabase) {
    sys.GetDb(dbPath)->SetCreate(0x02);
    WriteSmf(SmfPath(), sys);
    const std::string list = OwnTargetList();
    EXPECT_EQ(Run({"-Oe", list}), 0);
    EXPECT_EQ(ShownMessages(), Messages({"MS_WRK_ERR_0205"}));
    EXPECT_EQ(app->m_OutInfo.m_nDocFamily, 0);
    EXPECT_TRUE(fs::exists(list));
}

TEST_F(StartupTest, OnlyTheRunsOwnTemporaryListIsDeleted) {
    const std::string own = OwnTargetList();
    Run({"-Os", "-S", own});
    EXPECT_EQ(app->m_OutInfo.m_nDocFamily, 1);
    EXPECT_FALSE(fs::exists(own));

    // Lists the user names, a look-alike outside the temporary folder, and a
    // link in the temporary folder stay.
    qvtest::TempDir elsewhere;
    const std::string user = elsewhere.file("targets.txt");
    const std::string lookAlike = elsewhere.file("~ti00000001.tmp");
    const std::string link = temp.file("~ti00000002.tmp");
    for (const std::string& path : {user, lookAlike}) qvtest::WriteFile(path, "e\r\n");
    fs::create_symlink(user, link);
    for (const std::string& path : {user, lookAlike, link}) {
        dialogs.Clear();
        Run({"-Ol", path});
        EXPECT_EQ(ShownMessages(), std::vector<std::string>{""}) << path;
        EXPECT_EQ(app->m_OutInfo.m_nDocFamily, 2) << path;
        EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << path;
    }
    EXPECT_EQ(qvtest::ReadFile(user), "e\r\n");
}

TEST_F(StartupTest, RunsOfTheMainProgramWithoutSettingsEndAsFailures) {
    // No database name in the main program's section: an error state.
    for (const char* mode : {"-MDp", "-MDc"}) {
        dialogs.Clear();
        EXPECT_EQ(Run({mode, "-S", OwnTargetList()}), 9) << mode;
        EXPECT_EQ(ShownMessages(), Messages({"MS_TOP_ERR_0320"})) << mode;
        EXPECT_EQ(generator.calls, 0);
    }
    // A batch run whose option file cannot be opened.
    dialogs.Clear();
    EXPECT_EQ(Run({"-Bp", temp.file("run.opt")}), 5);
}

TEST_F(StartupTest, InteractiveDatabaseGenerationDeletesOnlyItsOwnList) {
    // The program database's wizard is shown and cancelled.
    std::string own = OwnTargetList();
    dialogs.Answer(platform::ui::IDCANCEL);
    EXPECT_EQ(Run({"-Dp", "-S", own}), 0);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_NE(dialogs.shown()[0].templateId, CQVXDLGMessageBox::IDD);
    EXPECT_FALSE(fs::exists(own));
    CQVXSmfAccess access;
    EXPECT_EQ(access.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
    access.CloseSmf();

    // A copy-library generation that fails at once deletes its list too; a
    // list the user named stays.
    own = OwnTargetList();
    dialogs.Clear();
    Run({"-Dc", own});
    EXPECT_FALSE(fs::exists(own));
    const std::string user = system.file("targets.txt");
    qvtest::WriteFile(user, "e\r\n");
    dialogs.Clear();
    dialogs.Answer(platform::ui::IDCANCEL);
    Run({"-Dp", user});
    EXPECT_TRUE(fs::exists(user));
}

}  // namespace
}  // namespace filelinktest
