// Start-up and shutdown of the system management program on a private
// registry: the message of each way start-up ends, the frame of the edition,
// the catalogues' folders, the about box and the library callbacks.
#include <sys/stat.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>

#include "apps/sysadmin/app/QVSysAdminResource.h"
#include "apps/sysadmin/app/tests/sysadmin_fixture.h"
#include "apps/sysadmin/dialogs/CQVXAboutDlg.h"
#include "foundation/message/QVXLibraryCallbacks.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "platform/sync/named_event.h"
#include "platform/sync/named_mutex.h"
#include "platform/ui/command_id.h"

namespace sysadmintest {
namespace {

using SysAdminStartupTest = SysAdminTest;

// Runs the program's start and stop against a private registry and temporary folders, and compares
// the boxes it showed with the catalogue's own texts. Most tests go through the fixture's Start
// and Stop in this process; the first also runs the built qvsysadmin as a child, to see its stderr
// and exit code, and another has a second process hold the suite's mutex. Tables of cases change
// one thing in a working set-up, start, check and stop. Utf8 turns Qt texts into the encoding of
// the literals here.
std::string Utf8(const QString& text) {
    return text.toStdString();
}

// Started as a script starts it (the offscreen platform, no one to read a
// box), a refused start tells its message and the file it could not read
// on stderr and ends non-zero.
TEST_F(SysAdminStartupTest, ARefusedStartIsToldOnStderrAndEndsNonZero) {
    // The user hive of the private registry. One case overwrites it with half a key line, and its
    // path is then the file that stderr must name.
    const std::string hive = registry.dir() + "/HKCU.reg";
    // Cuts a catalogue text at its first CR or LF and converts it to UTF-8 for the search in
    // stderr. A text of one line is taken whole, since substr accepts npos as its length.
    auto firstLine = [](const std::string& text) {
        return platform::text::ToUtf8(text.substr(0, text.find_first_of("\r\n")));
    };
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* message;
        std::string file;
    };
    const Case cases[] = {
        {"no management file", [&] { fs::remove(SmfPath()); }, "MS_COM_ERR_0202", SmfPath()},
        {"not a management file", [&] { qvtest::WriteFile(SmfPath(), "not a system"); }, "MS_COM_ERR_0306",
         SmfPath()},
        {"a damaged user registry", [&] { qvtest::WriteFile(hive, "[HKEY_CURRENT_USER\\half"); },
         "MS_COM_ERR_0201", hive},
    };
    for (const Case& c : cases) {
        // Each case starts without a user hive and has the list and the management file written
        // anew, so the arranged damage is the one thing wrong.
        fs::remove(hive);
        SeedMachine(1);
        RegisterSystem("PAY");
        c.arrange();
        platform::process::SpawnOptions options;
        options.environment = {{"QT_QPA_PLATFORM", "offscreen"}};
        // The time limit turns a program that waits in a box nobody answers into a failed timedOut
        // check instead of a test that hangs.
        const auto r = platform::process::Run({qvtest::BuildBinDir() + "/qvsysadmin"}, options, 60000);
        EXPECT_FALSE(r.timedOut) << c.name;
        EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << r.err;
        EXPECT_NE(r.err.find("qvsysadmin: " + firstLine(catalogue->GetMessage(c.message))), std::string::npos)
            << c.name << "\n"
            << r.err;
        EXPECT_NE(r.err.find(c.file), std::string::npos) << c.name << "\n" << r.err;
    }
    // In the program's own object as well.
    fs::remove(hive);
    // The last case left the hive damaged, so it has to be gone before the system list is written
    // again.
    RegisterSystem("PAY");
    fs::remove(SmfPath());
    EXPECT_FALSE(Start());
    // ExitInstance is called directly because Stop drops its result, and the exit code 1 of a
    // refused start is what is checked.
    EXPECT_EQ(app->ExitInstance(), 1);
}

// With a registry that lists no system, the installation's default system is
// the active one: the program shows it and leaves its file as it was.
TEST_F(SysAdminStartupTest, TheInstallationsDefaultSystemIsNeverWritten) {
    // The id is set on the tree and on its struct, and the file goes to the product folder, not to
    // the folder of the registered systems.
    CQVXSysManage def;
    def.SetSystemId("Default");
    def.GetSysStruct()->SetId("Default");
    WriteSmf(product.file("Default/Default.SMF"), def);
    // The fixture's constructor has already listed PAY as active. With the whole SystemList key
    // gone, the start has just the product folder's default system to fall back on.
    platform::registry::RegDeleteTree(platform::registry::HKEY_CURRENT_USER,
                                      (std::string(CQVXRegAccess::kProductKey) + "\\SystemList").c_str());
    const std::string before = qvtest::ReadFile(product.file("Default/Default.SMF"));
    struct stat st {};
    ASSERT_EQ(::stat(product.file("Default/Default.SMF").c_str(), &st), 0);
    EXPECT_TRUE(Start()) << ::testing::PrintToString(Shown());
    // Stopped before the file is looked at again, so that a write during shutdown would be noticed
    // too.
    Stop();
    struct stat after {};
    ASSERT_EQ(::stat(product.file("Default/Default.SMF").c_str(), &after), 0);
    // Comparing bytes alone would miss a file replaced by an identical copy; a replacement shows
    // in the inode number.
    EXPECT_EQ(after.st_ino, st.st_ino) << "the file was replaced";
    EXPECT_EQ(qvtest::ReadFile(product.file("Default/Default.SMF")), before);
}

TEST_F(SysAdminStartupTest, EndsWithTheMessageOfTheFailedCheck) {
    // Declared outside the cases because the lock taken in one arrange step must last through the
    // Start that follows it.
    CQVXSmfAccess holder;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* message;
    };
    // Each arrange step runs after a valid PAY has been registered. RegisterSystem("") keeps the
    // entry but makes no system active, while passing false names PAY as active without an entry;
    // both end in MS_COM_ERR_0201.
    const Case cases[] = {
        {"no active system", [&] { RegisterSystem(""); }, "MS_COM_ERR_0201"},
        {"no entry for it", [&] { RegisterSystem("PAY", false); }, "MS_COM_ERR_0201"},
        {"no management file", [&] { fs::remove(SmfPath()); }, "MS_COM_ERR_0202"},
        {"the file held by another program",
         [&] { ASSERT_EQ(holder.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 1), 0); },
         "MS_COM_0109"},
        {"not a management file", [&] { qvtest::WriteFile(SmfPath(), "not a system"); }, "MS_COM_ERR_0306"},
        {"a user system without a password", [&] { RegisterSystem("PAY", true, "", 1); }, "MS_ADM_ERR_0201"},
        {"other registry password",
         [&] {
             // The password is set on sys before RegisterSystem, which writes the file from sys.
             // The file then holds one hash and the registry entry another.
             sys.SetPassWord("$argon2id$stored");
             RegisterSystem("PAY", true, "$argon2id$other", 1);
         },
         "MS_COM_0110"},
        {"a password only in the file",
         [&] {
             // Here the file has a hash and the registry entry an empty password, which counts as
             // a mismatch just as two different hashes do.
             sys.SetPassWord("$argon2id$stored");
             RegisterSystem("PAY", true, "");
         },
         "MS_COM_0110"},
    };
    for (const Case& c : cases) {
        // sys lives through all the cases, so a password set by an earlier one is cleared before
        // the file is written again.
        sys.SetPassWord("");
        RegisterSystem("PAY");
        c.arrange();
        // Read after the arrange step, so the comparison covers the start alone. The case that
        // removes the file has nothing to read and keeps an empty string.
        const std::string before = fs::exists(SmfPath()) ? qvtest::ReadFile(SmfPath()) : std::string();
        EXPECT_FALSE(Start()) << c.name;
        // The whole list is compared, so a second box after the expected one fails the case as
        // well.
        EXPECT_EQ(Shown(), Messages({c.message})) << c.name;
        EXPECT_EQ(app->GetMainFrame(), nullptr) << c.name;
        Stop();
        // The test's own lock is given up before the probe below, which would otherwise be refused
        // because of the holder and not because of the program.
        holder.CloseSmf();
        if (fs::exists(SmfPath())) {
            EXPECT_EQ(qvtest::ReadFile(SmfPath()), before) << c.name << ": the check writes nothing";
            // The check leaves the file closed and unlocked.
            CQVXSmfAccess probe;
            EXPECT_EQ(probe.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 1), 0) << c.name;
        }
    }

    // The same stored password hashes open the user's system.
    sys.SetPassWord("$argon2id$stored");
    // The file and the registry now carry the same hash, with entry type 1 as in the refused
    // cases, so the match alone makes the difference.
    RegisterSystem("PAY", true, "$argon2id$stored", 1);
    EXPECT_TRUE(Start());
    EXPECT_EQ(Shown(), Messages({}));
    EXPECT_EQ(Utf8(Frame().windowTitle()), "PAY(Linux) - システム管理");
    Stop();
}

TEST_F(SysAdminStartupTest, TheDefaultSystemOpensWithoutAPassword) {
    // The file has PAY as its system id and DEFAULT as its struct id, while the registry says
    // Default. The checks below expect the struct's spelling in the title and the registry's as
    // the active id.
    sys.GetSysStruct()->SetId("DEFAULT");
    sys.SetPlatForm(0);
    RegisterSystem("Default", true, "", 0, "Default");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Shown(), Messages({}));
    EXPECT_EQ(Frame().GetActiveSystemId(), "Default");
    EXPECT_EQ(Frame().GetEntryType(), 0);
    EXPECT_EQ(Utf8(Frame().windowTitle()), "DEFAULT - システム管理") << "no platform for the default system";
    EXPECT_TRUE(Frame().isVisible());
    Stop();
}

TEST_F(SysAdminStartupTest, WhileRunningTheProgramHoldsTheSuiteMutexAndTheSystemFile) {
    ASSERT_TRUE(Start());
    platform::sync::NamedMutex probe;
    EXPECT_TRUE(probe.Open(CQVSYSADMINApp::kInstanceMutex));
    // Closed at once, so that the test's own handle plays no part in the later check that the name
    // is gone.
    probe.Close();
    CQVXSmfAccess other;
    // Opened with the same mode and last argument that succeed after Stop, so the refusal comes
    // from the running program's hold on the file.
    EXPECT_NE(other.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
    EXPECT_EQ(other.GetErrorCode(), static_cast<uint32_t>(QVX_SMF_ERR_SHARING));
    Stop();
    EXPECT_FALSE(probe.Open(CQVSYSADMINApp::kInstanceMutex)) << "released at the end";
    EXPECT_EQ(other.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
    other.CloseSmf();
}

TEST_F(SysAdminStartupTest, AnotherProgramOfTheSuiteStopsTheStart) {
    using platform::sync::NamedEvent;
    NamedEvent ready, release;
    ASSERT_NE(ready.Create("sysadmin_test_ready"), platform::sync::CreateResult::failed);
    ASSERT_NE(release.Create("sysadmin_test_release"), platform::sync::CreateResult::failed);
    platform::process::Process other;
    ASSERT_TRUE(other.Start({qvtest::BuildBinDir() + "/qvtest_mutex_holder", CQVSYSADMINApp::kInstanceMutex,
                             "sysadmin_test_ready", "sysadmin_test_release"}));
    // The start must wait until the other process reports that it has the mutex; without this the
    // two would race for it.
    ASSERT_EQ(ready.Wait(30000), platform::sync::WaitResult::signaled);
    // With the file gone, a start that got as far as the system check would show MS_COM_ERR_0202.
    // Seeing MS_COM_0107 alone proves that the mutex is checked first.
    fs::remove(SmfPath());
    EXPECT_FALSE(Start());
    EXPECT_EQ(Shown(), Messages({"MS_COM_0107"})) << "the system is not looked at";
    Stop();
    // The holder waits for this event before it ends, so it is set before the wait for its exit.
    release.Set();
    ASSERT_TRUE(other.Wait(30000));
    EXPECT_EQ(other.ExitCode(), 0);
}

TEST_F(SysAdminStartupTest, CataloguesBesideTheProgramServeWhenTheProductFolderHasNone) {
    qvtest::TempDir programFolder;
    // Moved, not copied, since a catalogue still in the product folder would be found there first.
    // HELPFILE.CSV stays behind.
    fs::rename(product.file("MSGFILE.CSV"), programFolder.file("MSGFILE.CSV"));
    // A start that succeeds shows no box; the missing file makes it show one, whose text has to
    // come from the moved catalogue.
    fs::remove(SmfPath());
    dialogs.Clear();
    // Start is not used here because it points the program folder at the empty one.
    app = std::make_unique<CQVSYSADMINApp>();
    app->m_strProgramFolder = programFolder.str();
    EXPECT_FALSE(app->InitInstance());
    EXPECT_EQ(Shown(), Messages({"MS_COM_ERR_0202"})) << "the message comes from beside the program";
    Stop();

    // Each catalogue is looked for on its own: the help one stays the
    // product folder's.
    app = std::make_unique<CQVSYSADMINApp>();
    app->m_strProgramFolder = programFolder.str();
    // The settings come first, as they supply the product folder that LoadCatalogues searches.
    app->ReadProductSettings();
    ASSERT_TRUE(app->LoadCatalogues());
    EXPECT_EQ(app->m_pMessageMap->GetFilePath(), programFolder.str() + "/MSGFILE.CSV");
    EXPECT_EQ(app->m_pHelpMap->GetFilePath(), product.str() + "/HELPFILE.CSV");

    // In neither folder: start-up ends before anything else.
    app = std::make_unique<CQVSYSADMINApp>();
    // The message catalogue has left the product folder and this folder is empty, so there is no
    // text to show: the start fails without a box.
    app->m_strProgramFolder = nowhere.str();
    dialogs.Clear();
    EXPECT_FALSE(app->InitInstance());
    EXPECT_EQ(Shown(), Messages({}));
}

TEST_F(SysAdminStartupTest, TheEditionChoosesTheTemplateAndTheAboutTexts) {
    struct Case {
        int productType;
        int templateId;
        const char* caption;
        const char* product;
    };
    const Case cases[] = {
        {1, 101, "BALDORE QV-MIRVELのバージョン情報", "BALDORE QV-MIRVEL D50E90 (50.90.0.0)"},
        {2, 101, "BALDORE QV-MIRVELのバージョン情報", "BALDORE QV-MIRVEL D50E90 (50.90.0.0)"},
        {4, 104, "BALDORE QV-Trellisのバージョン情報", "BALDORE QV-Trellis\nD50E90 (50.90.0.0)"},
    };
    for (const Case& c : cases) {
        // Replaces the whole product key, so the next Start reads the new type. Type 4 should give
        // template 104, types 1 and 2 template 101.
        SeedMachine(c.productType);
        ASSERT_TRUE(Start()) << c.productType;
        EXPECT_EQ(Frame().GetTemplateId(), c.templateId) << c.productType;
        std::string caption, product;
        // The handler runs while the box is open, inside TriggerCommand, and fills this pass's
        // strings. Registering it again in each pass replaces the one that refers to the previous
        // pass's strings.
        dialogs.OnDialog(CQVXAboutDlg::IDD, [&](platform::ui::Dialog& d) {
            caption = Utf8(d.windowTitle());
            product = Utf8(d.GetDlgItemAs<QLabel>(IDC_STATIC_PRODUCT)->text());
            QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            // sendEvent delivers the key before it returns, so the help page is recorded before
            // the recorder closes the box.
            QCoreApplication::sendEvent(&d, &f1);
        });
        EXPECT_TRUE(platform::ui::TriggerCommand(&Frame(), ID_APP_ABOUT));
        EXPECT_EQ(caption, c.caption) << c.productType;
        EXPECT_EQ(product, c.product) << c.productType;
        ASSERT_EQ(opened.size(), 1u) << "F1 in the box";
        EXPECT_NE(opened[0].find("hp_adm_0000.html"), std::string::npos) << opened[0];
        // The list grows over the whole test, so it is emptied for the next edition's check of
        // exactly one page.
        opened.clear();
        Stop();
    }
}

TEST_F(SysAdminStartupTest, TheLibraryCallbacksShowThroughTheProgramsCatalogues) {
    ASSERT_TRUE(Start());
    LibraryHelpCallback(0, 7, 0, 0);
    // Two calls but one page: of the codes 7 and 13, one opens hp_adm_0600.html and the other
    // opens nothing.
    LibraryHelpCallback(0, 13, 0, 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("hp_adm_0600.html"), std::string::npos) << opened[0];
    Stop();
    // After shutdown nothing is shown.
    LibraryHelpCallback(0, 7, 0, 0);
    // Stop runs ExitInstance but keeps the application object, so it is the shutdown, not the
    // destruction, that has to silence the callback.
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
}  // namespace sysadmintest
