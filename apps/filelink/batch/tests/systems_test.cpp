// Batch runs of several systems of one user: a run works on the system it
// chose at its start whatever the registry's active system becomes, gives
// the registry back only a choice of its own, and runs of two sessions that
// share the registry never mix their systems' files.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "apps/filelink/batch/tests/batch_run_fixture.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/native_name.h"

namespace filelinktest {
namespace {

// A system's management file as it is on disk.
CQVXSysManage ReadSystemFile(const std::string& path) {
    CQVXSmfAccess access;
    EXPECT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 0), 0) << path;
    CQVXSysManage* tree = access.ReadSmf(nullptr);
    CQVXSysManage copy = tree ? *tree : CQVXSysManage();
    access.CloseSmf();
    return copy;
}

std::string ActiveSystem() {
    CQVXRegAccess reg;
    CQVXSystemList* list = reg.ReadSystemList();
    return list ? list->GetActiveSystem() : std::string();
}

void SetActiveSystem(const std::string& id) {
    CQVXRegAccess reg;
    CQVXSystemList* list = reg.ReadSystemList();
    ASSERT_NE(list, nullptr);
    list->SetActiveSystem(id);
    ASSERT_EQ(reg.WriteSystemList(list), 0);
}

// The run chose MINE; while it documents its first unit another program
// makes OTHER the active system (as the system picker would). The second
// unit is built into MINE's file all the same, OTHER's file is never
// touched, and the run leaves OTHER active: that choice is not the run's to
// undo.
TEST_F(BatchRunTest, ASystemChosenDuringARunStaysChosenAndTheRunKeepsItsOwn) {
    qvtest::TempDir mineFolder, otherFolder;
    auto systemOf = [&](const std::string& id, const std::string& folder) {
        CQVXSysManage tree(sys);
        tree.SetSystemId(id);
        tree.DelDb(dbPath);
        CQVXDatabase db;
        db.SetDatabase(folder + "/" + id + ".dbm");
        db.SetCreate(1);
        tree.AddDb(&db);
        tree.SetSelectDb(db.GetDatabase());
        WriteSmf(folder + "/" + id + ".smf", tree);
        CQVXEntrySystem entry;
        entry.SetSystemId(id);
        entry.SetFolder(folder);
        entry.SetPlatForm(2);
        return entry;
    };
    {
        CQVXRegAccess reg;
        CQVXSystemList list = *reg.ReadSystemList();
        CQVXEntrySystem mine = systemOf("MINE", mineFolder.str()),
                        other = systemOf("OTHER", otherFolder.str());
        ASSERT_EQ(list.AddEntrySystem(&mine), 0);
        ASSERT_EQ(list.AddEntrySystem(&other), 0);
        list.SetActiveSystem("PAY");
        ASSERT_EQ(reg.WriteSystemList(&list), 0);
    }
    const std::string mineFile = mineFolder.file("MINE.smf"), otherFile = otherFolder.file("OTHER.smf");
    const std::string otherBefore = qvtest::ReadFile(otherFile), payBefore = qvtest::ReadFile(SmfPath());
    Compile("PAYA");
    Compile("PAYB");
    const std::string opt =
        Options("examine.opt", {{"システム選択", "SEL"}, {"システムＩＤ", "MINE"}, {"分割単位", "1"}});
    generator.writing = [&] {
        if (generator.calls == 1) SetActiveSystem("OTHER");
    };

    ASSERT_EQ(Run({"-Bp", opt}), 0) << TakeLogs();
    EXPECT_EQ(generator.calls, 2);
    EXPECT_EQ(ActiveSystem(), "OTHER");
    EXPECT_EQ(qvtest::ReadFile(otherFile), otherBefore);
    EXPECT_EQ(qvtest::ReadFile(SmfPath()), payBefore);
    CQVXSysManage mine = ReadSystemFile(mineFile);
    EXPECT_EQ(mine.GetSystemId(), "MINE");
    ASSERT_EQ(mine.GetAllDb()->size(), 1u);
    ASSERT_NE(mine.GetSelectDb(), nullptr);
    EXPECT_EQ(mine.GetSelectDb()->GetDatabase(), mineFolder.file("MINE.dbm"));
}

// Two sessions of one user (each a runtime and a temporary folder of its
// own, one registry: two terminals, a cron job and a desktop) document two
// systems with "システム選択=SEL", pair after pair started together. Each run
// ends with its own result: its system's documents, or the refusal of a run
// while another is going on (exit code 8); both system files keep their own
// id, databases and selection, the active system is given back, and a third
// system's file is never touched. QV_SESSION_PAIRS sets the number of pairs
// (a few hundred by hand).
class TwoSessionsTest : public BatchRunTest {
protected:
    struct System {
        std::string id, work, file, option, results, documents;
        std::vector<std::string> programs;
    };
    struct Session {
        std::string runtime, temp;
    };

    // The system registered by the sample's tool, its programs compiled and
    // the sample's investigation option file made its own.
    System MakeSystem(const std::string& id, std::vector<std::string> programs) {
        System s;
        s.id = id;
        s.work = root.file(id);
        s.programs = std::move(programs);
        for (const char* sub : {"src", "batch/PAYROLL_CSV", "documents/csv"})
            fs::create_directories(fs::path(s.work) / sub);
        for (const std::string& program : s.programs)
            realrun::Compile(s.work + "/src/" + program + ".cob", Program(program.c_str()));
        const auto made =
            platform::process::Run({qvtest::BuildBinDir() + "/qvsamplesys", s.work + "/system", id});
        EXPECT_EQ(made.exitCode, 0) << made.out << made.err;
        s.file = platform::text::Trim(made.out);
        std::string text = qvtest::ReadFile(qvtest::SourceDir() + "/samples/payroll/batch/PAYROLL_CSV.OPT");
        for (size_t at; (at = text.find("@WORK@")) != std::string::npos;) text.replace(at, 6, s.work);
        const std::string key = "システムＩＤ=PAYROLL";
        text.replace(text.find(key), key.size(), "システムＩＤ=" + id);
        std::string crlf;
        for (char c : text) {
            if (c == '\n' && (crlf.empty() || crlf.back() != '\r')) crlf += '\r';
            crlf += c;
        }
        s.option = s.work + "/batch/PAYROLL_CSV.OPT";
        qvtest::WriteFile(s.option, platform::text::FromUtf8(crlf));
        s.results = s.work + "/batch/PAYROLL_CSV";
        s.documents = s.work + "/documents/csv";
        return s;
    }
    Session MakeSession(const std::string& name) {
        Session s{root.file(name + "/run"), root.file(name + "/tmp")};
        fs::create_directories(s.runtime);
        fs::create_directories(s.temp);
        fs::permissions(s.runtime, fs::perms::owner_all, fs::perm_options::replace);
        return s;
    }
    // The texts of the files in a folder (UTF-8 without CR), removed.
    static std::string TakeTexts(const std::string& folder) {
        std::string text;
        for (const auto& e : fs::directory_iterator(folder)) {
            if (!e.is_regular_file()) continue;
            text += platform::text::ToUtf8(
                LinesOf(qvtest::ReadFile(platform::fs::SystemPath(e.path().string()))));
            fs::remove(e.path());
        }
        return text;
    }
    static void TakeLogsAndTimes(const System& s, std::string& log) {
        log.clear();
        for (const auto& e : fs::directory_iterator(s.results)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("BATCH_", 0) != 0) continue;
            log += platform::text::ToUtf8(LinesOf(qvtest::ReadFile(e.path().string())));
            fs::remove(e.path());
        }
    }
    // What is wrong with the system's file ("" when nothing): another id, a
    // database of another folder than the system's, or a selection.
    static std::string CheckFile(const System& s) {
        CQVXSysManage tree = ReadSystemFile(s.file);
        std::string problems;
        if (tree.GetSystemId() != s.id) problems += " id " + tree.GetSystemId();
        for (const auto& db : *tree.GetAllDb())
            if (db && db->GetDatabase().rfind(s.work + "/", 0) != 0)
                problems += " database " + db->GetDatabase();
        if (tree.GetSelectDb()) problems += " selected " + tree.GetSelectDb()->GetDatabase();
        return problems;
    }
};

TEST_F(TwoSessionsTest, TwoSystemsDocumentedAtOnceKeepTheirOwnFiles) {
    const char* pairsText = std::getenv("QV_SESSION_PAIRS");
    const int pairs = pairsText && std::atoi(pairsText) > 0 ? std::atoi(pairsText) : 12;
    const System systems[2] = {MakeSystem("PAYROLL", {"PRMAIN", "PRCALC"}),
                               MakeSystem("PAYB", {"PBMAIN", "PBCALC"})};
    // The active system of the user, neither of the two.
    const std::string home = MakeSystem("HOME", {}).file;
    const std::string homeBefore = qvtest::ReadFile(home);
    ASSERT_EQ(ActiveSystem(), "HOME");
    const Session sessions[2] = {MakeSession("terminal"), MakeSession("cron")};
    const std::string refusal = platform::text::ToUtf8(LinesOf(catalogue->GetMessage("MS_COM_0107")));

    int refused = 0;
    for (int pair = 0; pair < pairs; ++pair) {
        int codes[2] = {-1, -1};
        std::string outputs[2];
        {
            std::vector<std::thread> runs;
            for (int i = 0; i < 2; ++i)
                runs.emplace_back([&, i, pair] {
                    // Started together or a little apart, the one or the other first:
                    // runs that meet and runs that follow each other.
                    if (i == pair % 2)
                        std::this_thread::sleep_for(std::chrono::milliseconds(40 * (pair % 5)));
                    platform::process::SpawnOptions options;
                    options.environment = {{"XDG_RUNTIME_DIR", sessions[i].runtime},
                                           {"TMPDIR", sessions[i].temp}};
                    const auto r = platform::process::Run(
                        {qvtest::BuildBinDir() + "/qvfilelink", "-QBp", systems[i].option}, options, 300000);
                    codes[i] = r.exitCode;
                    outputs[i] = r.out + r.err;
                });
            for (std::thread& t : runs) t.join();
        }
        for (int i = 0; i < 2; ++i) {
            const System& s = systems[i];
            const System& other = systems[1 - i];
            std::string log;
            TakeLogsAndTimes(s, log);
            const std::string documents = TakeTexts(s.documents);
            const std::string shown = "pair " + std::to_string(pair) + ", " + s.id + ": " + outputs[i] + log;
            if (codes[i] == 8) {
                ++refused;
                EXPECT_NE(log.find(refusal), std::string::npos) << shown;
                EXPECT_TRUE(documents.empty()) << shown;
            } else {
                ASSERT_EQ(codes[i], 0) << shown;
                EXPECT_NE(log.find("ドキュメント出力処理が正常終了しました。"), std::string::npos) << shown;
                for (const std::string& program : s.programs)
                    EXPECT_NE(documents.find(program), std::string::npos) << shown;
                for (const std::string& program : other.programs)
                    EXPECT_EQ(documents.find(program), std::string::npos) << shown;
            }
            EXPECT_EQ(CheckFile(s), "") << shown;
        }
        ASSERT_EQ(ActiveSystem(), "HOME") << "pair " << pair;
        ASSERT_EQ(qvtest::ReadFile(home), homeBefore) << "pair " << pair;
        if (HasFailure()) break;
    }
    std::printf("%d pairs, %d runs refused while another was going on\n", pairs, refused);
}

}  // namespace
}  // namespace filelinktest
