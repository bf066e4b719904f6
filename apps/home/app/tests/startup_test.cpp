// Start-up and shutdown of the main program on a private registry: the
// message of each way start-up ends, the working folder the main dialog runs
// in, and what shutdown gives back.
#include <sys/stat.h>
#include <unistd.h>

#include "apps/common/QVXSuiteLock.h"
#include "apps/home/app/tests/home_fixture.h"
#include "apps/home/maindlg/CQVHOMEDlg.h"
#include "apps/testsupport/other_session.h"
#include "foundation/dllcontrol/CQVXDllControl.h"
#include "platform/fs/path.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "platform/sync/file_lock.h"
#include "platform/sync/named_event.h"
#include "platform/sync/named_mutex.h"
#include "platform/ui/command_id.h"
#include "platform/ui/enable_request.h"
#include "platform/ui/shell_open.h"
#include "platform/ui/testing/shell_open_recorder.h"

namespace hometest {
namespace {

class HomeStartupTest : public HomeTest {
protected:
    HomeStartupTest() {
        // The dictionary library the probe loads, with its viewer beside it.
        for (const char* name : {"libqvdictlib.so", "orlview"})
            fs::copy_file(qvtest::BuildBinDir() + "/../lib/" + name, product.file(name));
        dialogs.OnDialog(CQVHOMEDlg::IDD, [this](platform::ui::Dialog& d) {
            ++mainRuns;
            folderInDialog = platform::fs::CurrentFolder();
            auto& main = static_cast<CQVHOMEDlg&>(d);
            systemFolder = main.GetSystemFolder();
            handle = main.GetHandle();
            platform::sync::NamedMutex probe;
            mutexHeld = probe.Open(CQVHOMEApp::kInstanceMutex);
        });
    }

    // One start of the program; the messages shown.
    std::vector<std::string> Start() {
        dialogs.Clear();
        mainRuns = 0;
        app.reset();
        app = std::make_unique<CQVHOMEApp>();
        EXPECT_EQ(app->InitInstance(), 0);
        app->ExitInstance();
        return Shown();
    }

    int mainRuns = 0;
    std::string folderInDialog, systemFolder;
    platform::ui::WindowHandle handle = 0;
    bool mutexHeld = false;
};

TEST_P(HomeStartupTest, EndsWithTheMessageOfTheFailedCheck) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* message;
    };
    const Case cases[] = {
        {"no active system", [&] { RegisterSystem(""); }, "MS_COM_ERR_0201"},
        {"no entry for it", [&] { RegisterSystem("PAY", false); }, "MS_COM_ERR_0201"},
        {"no management file", [&] { fs::remove(SmfPath()); }, "MS_COM_ERR_0202"},
        {"not a management file", [&] { qvtest::WriteFile(SmfPath(), "not a system"); }, "MS_COM_ERR_0306"},
        {"a folder in the file's place",
         [&] {
             fs::remove(SmfPath());
             fs::create_directory(SmfPath());
         },
         "MS_COM_ERR_0305"},
        {"empty registry password",
         [&] {
             sys.SetPassWord("$argon2id$stored");
             RegisterSystem("PAY", true, "");
         },
         "MS_COM_0121"},
        {"other registry password",
         [&] {
             sys.SetPassWord("$argon2id$stored");
             RegisterSystem("PAY", true, "$argon2id$other");
         },
         "MS_COM_0110"},
    };
    for (const Case& c : cases) {
        if (fs::is_directory(SmfPath())) fs::remove(SmfPath());
        sys.SetPassWord("");
        RegisterSystem("PAY");
        c.arrange();
        EXPECT_EQ(Start(), Messages({c.message})) << c.name;
        EXPECT_EQ(mainRuns, 0) << c.name;
    }

    // The same passwords open the system.
    sys.SetPassWord("$argon2id$stored");
    RegisterSystem("PAY", true, "$argon2id$stored");
    EXPECT_EQ(Start(), Messages({}));
    EXPECT_EQ(mainRuns, 1);
}

// Started as a script starts it (the offscreen platform, no one to read a
// box), a refused start tells its message and the file it could not read
// on stderr and ends non-zero; unreadable product settings are named as
// such, not as a catalogue beside the program.
TEST_P(HomeStartupTest, ARefusedStartIsToldOnStderrAndEndsNonZero) {
    const std::string registry = platform::registry::RegistryDir();
    auto firstLine = [](const std::string& text) {
        return platform::text::ToUtf8(text.substr(0, text.find_first_of("\r\n")));
    };
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* message;  // null: the product settings' fault
        std::string file;
    };
    const Case cases[] = {
        {"no management file", [&] { fs::remove(SmfPath()); }, "MS_COM_ERR_0202", SmfPath()},
        {"not a management file", [&] { qvtest::WriteFile(SmfPath(), "not a system"); }, "MS_COM_ERR_0306",
         SmfPath()},
        {"a damaged user registry",
         [&] { qvtest::WriteFile(registry + "/HKCU.reg", "[HKEY_CURRENT_USER\\half"); }, "MS_COM_ERR_0201",
         registry + "/HKCU.reg"},
        {"damaged product settings",
         [&] { qvtest::WriteFile(registry + "/HKLM.reg", "[HKEY_LOCAL_MACHINE\\half"); }, nullptr,
         registry + "/HKLM.reg"},
    };
    for (const Case& c : cases) {
        fs::remove(registry + "/HKCU.reg");
        SeedMachine(product.str() + "/");
        RegisterSystem("PAY");
        c.arrange();
        platform::process::SpawnOptions options;
        options.environment = {{"QT_QPA_PLATFORM", "offscreen"}};
        const auto r = platform::process::Run({qvtest::BuildBinDir() + "/qvhome"}, options, 60000);
        EXPECT_FALSE(r.timedOut) << c.name;
        EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << r.err;
        EXPECT_NE(r.err.find("qvhome: "), std::string::npos) << c.name << "\n" << r.err;
        if (c.message) {
            EXPECT_NE(r.err.find(firstLine(catalogue->GetMessage(c.message))), std::string::npos)
                << c.name << "\n"
                << r.err;
        }
        EXPECT_NE(r.err.find(c.file), std::string::npos) << c.name << "\n" << r.err;
        EXPECT_EQ(r.err.find("MSGFILE.CSV"), std::string::npos) << c.name << "\n" << r.err;
    }
}

// With a registry that lists no system, the installation's default system is
// the active one: the program runs on it and leaves its file as it was.
TEST_P(HomeStartupTest, TheInstallationsDefaultSystemIsNeverWritten) {
    platform::registry::RegDeleteTree(platform::registry::HKEY_CURRENT_USER,
                                      (std::string(CQVXRegAccess::kProductKey) + "\\SystemList").c_str());
    const std::string before = qvtest::ReadFile(product.file("Default/Default.SMF"));
    struct stat st {};
    ASSERT_EQ(::stat(product.file("Default/Default.SMF").c_str(), &st), 0);
    Start();
    EXPECT_EQ(mainRuns, 1);
    struct stat after {};
    ASSERT_EQ(::stat(product.file("Default/Default.SMF").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, st.st_ino) << "the file was replaced";
    EXPECT_EQ(qvtest::ReadFile(product.file("Default/Default.SMF")), before);
}

TEST_P(HomeStartupTest, ASystemFileInUseIsReported) {
    CQVXSmfAccess other;
    ASSERT_EQ(other.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
    EXPECT_EQ(Start(), Messages({"MS_COM_0109"}));
    EXPECT_EQ(mainRuns, 0);
    other.CloseSmf();
}

TEST_P(HomeStartupTest, AnotherProgramOfTheSuiteStopsTheStart) {
    using platform::sync::NamedEvent;
    NamedEvent ready, release;
    ASSERT_NE(ready.Create("home_test_ready"), platform::sync::CreateResult::failed);
    ASSERT_NE(release.Create("home_test_release"), platform::sync::CreateResult::failed);
    platform::process::Process other;
    ASSERT_TRUE(other.Start({qvtest::BuildBinDir() + "/qvtest_mutex_holder", CQVHOMEApp::kInstanceMutex,
                             "home_test_ready", "home_test_release"}));
    ASSERT_EQ(ready.Wait(30000), platform::sync::WaitResult::signaled);
    EXPECT_EQ(Start(), Messages({"MS_COM_0107"}));
    EXPECT_EQ(mainRuns, 0);
    release.Set();
    ASSERT_TRUE(other.Wait(30000));

    // Alone, the program holds the mutex while its dialog runs and gives
    // it back at shutdown.
    EXPECT_EQ(Start(), Messages({}));
    EXPECT_TRUE(mutexHeld);
    platform::sync::NamedMutex probe;
    EXPECT_FALSE(probe.Open(CQVHOMEApp::kInstanceMutex));
}

// A program of another session on the same registry (its mutex in a
// runtime folder of its own) holds the suite's lock: a second main program
// would share its temporary database, comment files and run settings, and
// is refused; alone the program holds the lock while its dialog runs.
TEST_P(HomeStartupTest, AProgramOfAnotherSessionOnTheRegistryStopsTheStart) {
    qvapptest::OtherSessionHoldingTheSuiteLock other;
    ASSERT_TRUE(other.Started());
    ASSERT_TRUE(other.Holding());
    EXPECT_EQ(Start(), Messages({"MS_COM_0107"}));
    EXPECT_EQ(mainRuns, 0);
    other.Stop();

    bool lockHeld = false;
    dialogs.OnDialog(CQVHOMEDlg::IDD, [&](platform::ui::Dialog&) {
        ++mainRuns;
        platform::sync::FileLock probe;
        lockHeld = probe.TryLock(QVXSuiteLockPath()) == platform::sync::LockResult::held;
    });
    EXPECT_EQ(Start(), Messages({}));
    EXPECT_EQ(mainRuns, 1);
    EXPECT_TRUE(lockHeld);
    platform::sync::FileLock after;
    EXPECT_EQ(after.TryLock(QVXSuiteLockPath()), platform::sync::LockResult::taken);
}

TEST_P(HomeStartupTest, TheDialogRunsInTheWorkingFolder) {
    const std::string start = platform::fs::CurrentFolder();
    // A configured working folder.
    qvtest::TempDir work;
    sys.GetSysOption()->GetSysOpEnvironment()->SetCurrentFolder(work.str());
    RegisterSystem("PAY");
    EXPECT_EQ(Start(), Messages({}));
    EXPECT_EQ(folderInDialog, fs::canonical(work.path()).string());
    EXPECT_EQ(systemFolder, work.str());
    EXPECT_EQ(platform::fs::CurrentFolder(), start) << "shutdown restores the start folder";

    // One that does not exist: the file's folder, and start-up goes on.
    sys.GetSysOption()->GetSysOpEnvironment()->SetCurrentFolder(work.file("gone"));
    RegisterSystem("PAY");
    EXPECT_EQ(Start(), Messages({"MS_COM_0001"}));
    EXPECT_EQ(mainRuns, 1);
    EXPECT_EQ(folderInDialog, fs::canonical(system.path()).string());
    EXPECT_EQ(systemFolder, work.file("gone")) << "the configured folder is still handed on";

    // None: the file's folder.
    sys.GetSysOption()->GetSysOpEnvironment()->SetCurrentFolder("");
    RegisterSystem("PAY");
    EXPECT_EQ(Start(), Messages({}));
    EXPECT_EQ(folderInDialog, fs::canonical(system.path()).string());
    EXPECT_EQ(systemFolder, system.str());
    EXPECT_EQ(platform::fs::CurrentFolder(), start);
}

TEST_P(HomeStartupTest, TheDictionaryProbeDecidesWithoutStoppingTheStart) {
    EXPECT_EQ(Start(), Messages({}));
    EXPECT_EQ(app->m_bDictionaryUsable, 1);

    // The viewer is not installed: not usable, and nothing is said.
    fs::remove(product.file("orlview"));
    EXPECT_EQ(Start(), Messages({}));
    EXPECT_EQ(app->m_bDictionaryUsable, 0);
    EXPECT_EQ(mainRuns, 1);

    // A library that cannot be loaded.
    fs::remove(product.file("libqvdictlib.so"));
    qvtest::WriteFile(product.file("libqvdictlib.so"), "not a library");
    EXPECT_EQ(Start(), Messages({"MS_COM_ERR_0325"}));
    EXPECT_EQ(app->m_bDictionaryUsable, 0);
    EXPECT_EQ(mainRuns, 1);
}

TEST_P(HomeStartupTest, ShutdownGivesBackLibrariesAndTheWindowEvent) {
    ASSERT_EQ(CQVXDllControl::Load(qvtest::BuildBinDir().append("/../lib").c_str()), 1);
    EXPECT_EQ(Start(), Messages({}));
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(CQVXDllControl::GetDicModule(), nullptr);
    platform::sync::NamedEvent event;
    EXPECT_FALSE(event.Open(platform::ui::EnableEventName(handle)));
}

TEST_P(HomeStartupTest, WithoutItsCataloguesTheProgramEnds) {
    for (const char* name : {"HELPFILE.CSV", "MSGFILE.CSV"}) {
        fs::remove(product.file(name));
        EXPECT_EQ(Start(), Messages({})) << name;
        EXPECT_EQ(mainRuns, 0) << name;
    }
}

TEST_P(HomeStartupTest, WithoutARegisteredProductTheProgramFolderIsTheProductFolder) {
    SeedMachine("");
    EXPECT_EQ(CQVXCommonProc::GetProductFolder(), platform::fs::ExecutableFolder());
    SeedMachine(product.str() + "/");
    EXPECT_EQ(CQVXCommonProc::GetProductFolder(), product.str());
    CQVHOMEApp& a = NewApp();
    EXPECT_GT(a.m_pMessageMap->GetCount(), 0u);
    EXPECT_GT(a.m_pHelpMap->GetCount(), 0u);
}

TEST_P(HomeStartupTest, TheSampleSystemOpens) {
    qvtest::TempDir samples;
    const auto made =
        platform::process::Run({qvtest::BuildBinDir() + "/qvsamplesys", samples.file("system"), "SAMPLE"});
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    EXPECT_EQ(Start(), Messages({}));
    EXPECT_EQ(mainRuns, 1);
    EXPECT_EQ(folderInDialog, fs::canonical(samples.file("system")).string());
}

TEST_P(HomeStartupTest, TheHelpCommandOpensTheMainHelp) {
    fs::create_directories(product.path() / "help");
    qvtest::WriteFile(product.file("help/hp_top_0000.html"), "<html></html>");
    platform::ui::testing::ShellOpenRecorder shell;
    const auto& opened = shell.targets();
    dialogs.OnDialog(CQVHOMEDlg::IDD, [](platform::ui::Dialog& d) {
        EXPECT_TRUE(platform::ui::TriggerCommand(&d, CQVHOMEApp::kHelpCommand));
    });
    EXPECT_EQ(Start(), Messages({}));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("hp_top_0000.html"), std::string::npos) << opened[0];
}

HOME_TEST_ON_STARTING_SYSTEMS(HomeStartupTest);

}  // namespace
}  // namespace hometest
