// The print manager's start-up: catalogues, the single instance, Cancel,
// and a whole run from the wizard to the final message.
#include "apps/printmgr/tests/printmgr_fixture.h"
#include "platform/process/process.h"
#include "platform/sync/named_event.h"

namespace printmgrtest {
namespace {

using AppTest = PrintMgrTest;

// Runs the application through RunApp, whose callback acts on the wizard sheet, and compares the
// messages shown, whether the callback ran and the result. The mutex test needs a second process
// and two named events to fix the order of steps; the catalogue test calls LoadCatalogues directly
// on the fixture's application.
TEST_F(AppTest, CancelEndsWithoutPrintingAndTheAutomationClassStaysUnknown) {
    bool result = true, ran = false;
    EXPECT_EQ(RunApp([](CQVXWizardSheet& s) { s.PressButton(platform::ui::PSBTN_CANCEL); }, &result, &ran),
              Messages{});
    EXPECT_TRUE(ran);
    EXPECT_FALSE(result);
    platform::com::CLSID clsid{};
    EXPECT_TRUE(platform::com::FAILED(platform::com::CLSIDFromProgID(CQVPRINTMGRApp::kProgId, &clsid)));
}

TEST_F(AppTest, ASecondPrintManagerDoesNotStart) {
    using platform::sync::NamedEvent;
    // Both events are created before the other process starts, since it is given only their names.
    NamedEvent ready, release;
    ASSERT_NE(ready.Create("printmgr_test_ready"), platform::sync::CreateResult::failed);
    ASSERT_NE(release.Create("printmgr_test_release"), platform::sync::CreateResult::failed);
    platform::process::Process other;
    ASSERT_TRUE(other.Start({qvtest::BuildBinDir() + "/qvprintmgr_mutex_holder", CQVPRINTMGRApp::kMutexName,
                             "printmgr_test_ready", "printmgr_test_release"}));
    // Without this wait the run below could start before the other process reports that it is
    // ready, and the refusal would depend on timing.
    ASSERT_EQ(ready.Wait(30000), platform::sync::WaitResult::signaled);
    bool result = true, ran = false;
    EXPECT_EQ(RunApp(nullptr, &result, &ran), Messages{"MS_COM_0107"});
    EXPECT_FALSE(ran);
    EXPECT_FALSE(result);
    release.Set();
    // The other process must have ended before the next run, which expects to get the mutex.
    ASSERT_TRUE(other.Wait(30000));
    EXPECT_EQ(other.ExitCode(), 0);

    // Alone, the print manager holds the mutex while it runs; the suite's
    // other mutex does not stop it.
    platform::sync::NamedMutex suite;
    ASSERT_NE(suite.Create("MUTEX_BALDORE QV-MIRVEL", false), platform::sync::CreateResult::failed);
    EXPECT_EQ(RunApp(
                  [](CQVXWizardSheet& s) {
                      // This probe is local to the callback, so its handle is gone before the
                      // check after the run, which then tells only whether the application let go.
                      platform::sync::NamedMutex probe;
                      EXPECT_TRUE(probe.Open(CQVPRINTMGRApp::kMutexName));
                      s.PressButton(platform::ui::PSBTN_CANCEL);
                  },
                  &result, &ran),
              Messages{});
    EXPECT_TRUE(ran);
    platform::sync::NamedMutex probe;
    EXPECT_FALSE(probe.Open(CQVPRINTMGRApp::kMutexName)) << "released at the end";
}

TEST_F(AppTest, CataloguesBesideTheProgramServeWhenTheProductFolderHasNone) {
    qvtest::TempDir emptyProduct, programFolder;
    WriteCatalogues(programFolder.str());
    // The product folder named here is empty, so the paths checked below show that both catalogues
    // came from the program folder.
    SeedMachine(emptyProduct.str() + "/");
    app.m_strProgramFolder = programFolder.str();
    ASSERT_TRUE(app.LoadCatalogues());
    EXPECT_EQ(app.m_pMessageMap->GetFilePath(), programFolder.str() + "/MSGFILE.CSV");
    EXPECT_EQ(app.m_pHelpMap->GetFilePath(), programFolder.str() + "/HELPFILE.CSV");
    // In neither folder: the start-up ends, having said why.
    app.m_strProgramFolder = nowhere.str();
    EXPECT_FALSE(app.LoadCatalogues());
}

}  // namespace
}  // namespace printmgrtest
