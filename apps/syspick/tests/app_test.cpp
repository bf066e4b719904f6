// The picker's application: command line, catalogues, single instance,
// the main program's window, help, and the final message of each run.
#include <unistd.h>

#include <QWidget>

#include "apps/syspick/CQVSYSPICKCmdLineInfo.h"
#include "apps/syspick/CQVXEnableTopDlg.h"
#include "apps/syspick/tests/syspick_fixture.h"
#include "foundation/common/CFileFindEx.h"
#include "platform/fs/native_name.h"
#include "platform/process/process.h"
#include "platform/sync/named_event.h"

namespace syspicktest {
namespace {

// Tests the picker's application from its command line to its final message. The parser and path
// tests stand alone; the others use AppTest, whose RunApp queues scripts that drive the wizard and
// answer messages, runs InitInstance and ExitInstance, and returns the messages in the order
// shown. Some tests write a window handle to the registry, or use named events and a mutex, to
// play the main program or another program of the suite. The last test starts the built program as
// a process of its own.
TEST(CmdLineInfo, TheLastParameterDecides) {
    const struct {
        std::vector<std::string> args;
        uint32_t expected;
    } cases[] = {
        {{}, 0},     {{"-Tp"}, 1}, {{"/Tp"}, 1},         {{"-tP"}, 1},       {{"-Tpx"}, 1},
        {{"Tp"}, 0}, {{"-T"}, 0},  {{"-Tp", "file"}, 0}, {{"-Tp", "-x"}, 0}, {{"-x", "-TP"}, 1},
    };
    for (const auto& c : cases) {
        uint32_t flag = 7;
        CQVSYSPICKCmdLineInfo info(flag);
        info.ParseCommandLine(c.args);
        // An empty list writes nothing, so the flag keeps its 7 and the 0 in the first row is not
        // compared. Otherwise each parameter overwrites the flag: "-Tp" followed by "file" ends at
        // 0, "-x" followed by "-TP" at 1.
        EXPECT_EQ(flag, c.args.empty() ? 7u : c.expected) << ::testing::PrintToString(c.args);
    }
}

TEST(FoundPath, ASeparatorFollowsAFolderEndingInATrailByte0x5C) {
    const std::string hyo = sjis("表");  // 0x95 0x5C
    // The last byte of this folder equals a backslash. A check of that byte alone would take it
    // for a separator and join the names without one.
    EXPECT_EQ(CFileFindEx::JoinFoundPath("/data/" + hyo, "A.DSF"), "/data/" + hyo + "/A.DSF");
    EXPECT_EQ(CFileFindEx::JoinFoundPath("/data/", "A.DSF"), "/data/A.DSF");
    EXPECT_EQ(CFileFindEx::JoinFoundPath("/data", "A.DSF"), "/data/A.DSF");
    EXPECT_EQ(CFileFindEx::JoinFoundPath("", "A.DSF"), "A.DSF");

    qvtest::TempDir dir;
    // The folder's name is CP932 inside the suite, whatever it is on disk.
    const std::string cp932Folder = dir.str() + "/" + hyo;
    fs::create_directories(platform::fs::NativePath(cp932Folder));
    qvtest::WriteFile(cp932Folder + "/X_1.DSF", "");
    CFileFindEx finder;
    // The pattern ends in .dsf and the file in .DSF, so this also needs a match without regard to
    // case.
    ASSERT_TRUE(finder.FindFile(cp932Folder + "/X_*.dsf"));
    // As with MFC's CFileFind, the call steps onto a match and tells whether more follow. False
    // therefore still leaves a valid file for GetFilePath.
    EXPECT_FALSE(finder.FindNextFile()) << "the only match is the last";
    EXPECT_EQ(finder.GetFilePath(), cp932Folder + "/X_1.DSF");
}

class AppTest : public SysPickTest {
protected:
    using SheetDriver = std::function<void(CQVXSystemSheet&)>;

    // Runs the program's start-up with the arguments: the wizard is driven
    // by `driver` and every message is recorded and answered OK.
    Messages RunApp(const std::vector<std::string>& args, SheetDriver driver, bool* sheetRan = nullptr) {
        // Shared ownership lets the ten script copies write to one list and one flag, and keeps
        // both alive as long as a script exists.
        auto shown = std::make_shared<Messages>();
        auto ran = std::make_shared<bool>(false);
        platform::ui::ClearDialogScripts();
        // More scripts than a run here needs: the deletion run shows the wizard, a question and a
        // final message. The rest are cleared after the run so that they do not reach a later
        // dialog.
        for (int i = 0; i < 10; ++i)
            platform::ui::PushDialogScript([shown, ran, driver](platform::ui::Dialog& dialog) {
                // A script does not know which dialog it will meet. The cast tells the wizard from
                // a message box, whose text is recorded.
                if (auto* sheet = dynamic_cast<CQVXSystemSheet*>(&dialog)) {
                    *ran = true;
                    if (driver) driver(*sheet);
                    return;
                }
                auto* text = FindControlAs<QPlainTextEdit>(&dialog, CQVXDLGMessageBox::IDC_EDIT_MESSAGE);
                shown->push_back(text ? FromQString(text->toPlainText()) : "(not a message)");
                // The middle button is OK on a plain message but No on a question, which is why
                // the deletion run removes the entry only.
                platform::ui::ClickControl(&dialog, CQVXDLGMessageBox::IDC_BUTTON_MIDDLE);
            });
        // The parser leaves its flag alone for an empty argument list, so a 1 from an earlier -Tp
        // run could otherwise carry over.
        app.m_bStartedByMain = 0;  // as in a fresh process
        EXPECT_FALSE(app.InitInstance(args));
        app.ExitInstance();
        platform::ui::ClearDialogScripts();
        if (sheetRan) *sheetRan = *ran;
        return *shown;
    }

    // Puts a main window handle into the registry. The value goes into the .reg text as given, so
    // the caller supplies the form: quotes around a string value, or dword:00000007 for a DWORD.
    void WriteTopDlg(const std::string& regValue) {
        std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\";
        text += std::string(CQVXRegAccess::kProductKey) + "\\QVHOME]\n\"hTopDlg\"=" + regValue + "\n";
        std::string error;
        ASSERT_EQ(platform::registry::ImportRegText(text, &error), 0) << error;
    }
};

// The runs share one registry and depend on their order: GONE gets a new password in the change
// run and is deleted in the next one.
TEST_F(AppTest, EachFinishedOperationEndsWithItsMessage) {
    MakeSystem(systems.file("hr"), "HR", "Hr1", 0);
    // The final false keeps REF out of the registry, so that the reference run can register it.
    MakeSystem(systems.file("ref"), "REF", "Ref1", 0, 0, false);
    MakeSystem(systems.file("gone"), "GONE", "Gone1", 0);
    const struct {
        const char* what;
        SheetDriver driver;
        Messages expected;
    } runs[] = {
        {"new system",
         [&](CQVXSystemSheet& s) {
             Choose(s, IDC_RADIO_NEW);
             FillCreate(s, "NEW", "New1", "New1", systems.str());
             Finish(s);
         },
         {"MS_PIK_0004"}},
        {"by reference",
         [&](CQVXSystemSheet& s) {
             Choose(s, IDC_RADIO_REFERENCE);
             FillCreate(s, "REF", "Ref1", "Ref1", systems.file("ref"));
             Finish(s);
         },
         {"MS_PIK_0005"}},
        {"select",
         [&](CQVXSystemSheet& s) {
             Choose(s, IDC_RADIO_SELECT);
             PickRow(s, "HR");
             Finish(s);
         },
         {"MS_PIK_0006"}},
        {"change",
         [&](CQVXSystemSheet& s) {
             Choose(s, IDC_RADIO_CHANGE);
             PickRow(s, "GONE");
             s.PressButton(platform::ui::PSBTN_NEXT);
             SetText(&s.m_InputPage, IDC_EDIT_NEWPASSWORD, "Gone2");
             SetText(&s.m_InputPage, IDC_EDIT_NEWPASSWORD2, "Gone2");
             Finish(s);
         },
         {"MS_PIK_0007"}},
        {"delete (No: the entry only)",
         [&](CQVXSystemSheet& s) {
             Choose(s, IDC_RADIO_DELETE);
             PickRow(s, "GONE");
             Finish(s);  // MS_PIK_0003 answered with the middle button: No
         },
         {"MS_PIK_0003", "MS_PIK_0008"}},
        {"cancelled", [&](CQVXSystemSheet& s) { s.PressButton(platform::ui::PSBTN_CANCEL); }, {}},
        {"cancelled on a page",
         [&](CQVXSystemSheet& s) {
             Choose(s, IDC_RADIO_SELECT);
             s.PressButton(platform::ui::PSBTN_CANCEL);
         },
         {}},
    };
    for (const auto& run : runs) {
        bool ran = false;
        EXPECT_EQ(RunApp({}, run.driver, &ran), run.expected) << run.what;
        EXPECT_TRUE(ran) << run.what;
    }
    // Creating NEW and REF made each of them active in turn, then the select run chose HR.
    // Changing and deleting GONE must not move that choice.
    EXPECT_EQ(ActiveSystem(), "HR");
    EXPECT_NE(Entry("NEW"), nullptr);
    EXPECT_NE(Entry("REF"), nullptr);
    EXPECT_EQ(Entry("GONE"), nullptr);
    // The question was answered No, so the system file outlives its registry entry.
    EXPECT_TRUE(fs::exists(systems.file("gone/GONE.SMF")));
    // The menu page and the change choice never end the wizard themselves.
    for (uint8_t code : {0, 1, 5, 8}) EXPECT_EQ(CQVSYSPICKApp::FinalMessage(code), nullptr) << int(code);
}

TEST_F(AppTest, WithoutTpAnotherProgramOfTheSuiteStopsThePicker) {
    using platform::sync::NamedEvent;
    NamedEvent ready, release;
    ASSERT_NE(ready.Create("syspick_test_ready"), platform::sync::CreateResult::failed);
    ASSERT_NE(release.Create("syspick_test_release"), platform::sync::CreateResult::failed);
    platform::process::Process other;
    // The mutex must belong to another process, as it would with a second program of the suite.
    // The two events let the test wait until the holder is ready and tell it when to stop.
    ASSERT_TRUE(other.Start({qvtest::BuildBinDir() + "/qvsyspick_mutex_holder", CQVSYSPICKApp::kMutexName,
                             "syspick_test_ready", "syspick_test_release"}));
    ASSERT_EQ(ready.Wait(30000), platform::sync::WaitResult::signaled);

    bool ran = false;
    EXPECT_EQ(RunApp(
                  {"-Tp"}, [](CQVXSystemSheet& s) { s.PressButton(platform::ui::PSBTN_CANCEL); }, &ran),
              Messages{});
    EXPECT_TRUE(ran) << "started by the main program, which holds the mutex";
    EXPECT_EQ(RunApp({}, nullptr, &ran), Messages{"MS_COM_0107"});
    EXPECT_FALSE(ran);
    // The "x" sets the flag back to 0, so this counts as a start without -Tp and the held mutex
    // stops it.
    EXPECT_EQ(RunApp({"-Tp", "x"}, nullptr, &ran), Messages{"MS_COM_0107"}) << "the last parameter decides";

    release.Set();
    // The holder must be gone before the next run, which would otherwise end with MS_COM_0107
    // again.
    ASSERT_TRUE(other.Wait(30000));
    EXPECT_EQ(other.ExitCode(), 0);

    // Alone, the picker holds the mutex itself while it runs.
    EXPECT_EQ(RunApp(
                  {},
                  [](CQVXSystemSheet& s) {
                      // Open finds an existing mutex and does not create one, so success shows
                      // that the picker holds it. This probe ends with the driver; if it lived on,
                      // it could keep the name alive for the last check.
                      platform::sync::NamedMutex probe;
                      EXPECT_TRUE(probe.Open(CQVSYSPICKApp::kMutexName));
                      s.PressButton(platform::ui::PSBTN_CANCEL);
                  },
                  &ran),
              Messages{});
    EXPECT_TRUE(ran);
    platform::sync::NamedMutex probe;
    EXPECT_FALSE(probe.Open(CQVSYSPICKApp::kMutexName)) << "released at the end";
}

TEST_F(AppTest, TheMainWindowIsDisabledWhileTheWizardRuns) {
    QWidget main;
    const platform::ui::WindowHandle handle = platform::ui::GetWindowHandle(&main);
    // The handle is stored as a quoted decimal string, the form used for values wider than a
    // DWORD.
    WriteTopDlg("\"" + std::to_string(handle) + "\"");
    bool disabledDuring = false;
    RunApp({"-Tp"}, [&](CQVXSystemSheet& s) {
        disabledDuring = !main.isEnabled();
        s.PressButton(platform::ui::PSBTN_CANCEL);
    });
    EXPECT_TRUE(disabledDuring);
    EXPECT_TRUE(main.isEnabled()) << "cancel gives it back";

    // A refused finish leaves it disabled; a successful one enables it.
    MakeSystem(systems.file("hr"), "HR", "Hr1", 0);
    RunApp({"-Tp"}, [&](CQVXSystemSheet& s) {
        Choose(s, IDC_RADIO_SELECT);
        Finish(s);  // no row: refused
        // Checked inside the driver, after the refusal message has been answered, while the wizard
        // is still open.
        EXPECT_FALSE(main.isEnabled());
        PickRow(s, "HR");
        Finish(s);
        // Still inside the driver, so it is the successful finish that enables the window, not the
        // clean-up after the wizard.
        EXPECT_TRUE(main.isEnabled());
    });
    EXPECT_EQ(ActiveSystem(), "HR");
}

TEST_F(AppTest, TheOwnerOfAnotherProcessIsAskedThroughItsEvent) {
    CQVXEnableTopDlg top;
    EXPECT_EQ(top.EnableTopWindow(0), 0) << "no key";
    WriteTopDlg("dword:00000000");
    EXPECT_EQ(top.EnableTopWindow(0), 0) << "the value 0";

    // A handle of another program: its process id in the high half.
    const platform::ui::WindowHandle handle = (static_cast<uint64_t>(getppid()) << 32) | 3;
    WriteTopDlg("\"" + std::to_string(handle) + "\"");
    EXPECT_EQ(top.EnableTopWindow(0), 0) << "no live owner answers";
    platform::sync::NamedEvent owner;
    // From here the test plays the window's owner, which is recognised by an event named after the
    // handle.
    ASSERT_NE(owner.Create(CQVXEnableTopDlg::EnableEventName(handle)), platform::sync::CreateResult::failed);
    // The state of the event carries the request: set asks the owner to disable its window, reset
    // to enable it. The result 1 means that an owner was found.
    EXPECT_EQ(top.EnableTopWindow(0), 1);
    EXPECT_TRUE(owner.IsSet()) << "disable";
    EXPECT_EQ(top.EnableTopWindow(1), 1);
    EXPECT_FALSE(owner.IsSet()) << "enable";
    owner.Close();
    // Closing the only handle removes the event's name, so no owner is found any more.
    EXPECT_EQ(top.EnableTopWindow(1), 0);

    // A DWORD handle is read as such.
    WriteTopDlg("dword:00000007");
    EXPECT_EQ(CQVXEnableTopDlg::ReadTopWindowHandle(), 7u);
}

TEST_F(AppTest, HelpShowsTheTopicOfTheOperation) {
    MakeSystem(systems.file("hr"), "HR", "Hr1", 0);
    auto help = [&](CQVXSystemSheet& s) {
        // Cleared first, so that a click that opens nothing gives an empty string and not the
        // address of the previous topic.
        opened.clear();
        EXPECT_TRUE(platform::ui::ClickControl(&s, platform::ui::IDHELP));
        return opened.empty() ? std::string() : opened.back();
    };
    CQVXMessageInformationMap topics(product.str(), product.file("HELPFILE.CSV"));
    // The looked-up entry is used without a check, so each id asked for here must be in the help
    // catalogue.
    auto address = [&](const char* id) { return topics.Lookup(id)->GetHelpAdrress(); };
    auto sheet = OpenSheet();
    EXPECT_EQ(help(*sheet), address("HP_PIK_0101"));
    Choose(*sheet, IDC_RADIO_NEW);
    EXPECT_EQ(help(*sheet), address("HP_PIK_0102"));
    // Choose works on the menu page, so the test goes back to it before each further choice.
    sheet->PressButton(platform::ui::PSBTN_BACK);
    Choose(*sheet, IDC_RADIO_REFERENCE);
    EXPECT_EQ(help(*sheet), address("HP_PIK_0103"));
    sheet->PressButton(platform::ui::PSBTN_BACK);
    Choose(*sheet, IDC_RADIO_SELECT);
    EXPECT_EQ(help(*sheet), address("HP_PIK_0104"));
    sheet->PressButton(platform::ui::PSBTN_BACK);
    Choose(*sheet, IDC_RADIO_DELETE);
    EXPECT_EQ(help(*sheet), address("HP_PIK_0107")) << "deletion";
    sheet->PressButton(platform::ui::PSBTN_BACK);
    Choose(*sheet, IDC_RADIO_CHANGE);
    EXPECT_EQ(help(*sheet), address("HP_PIK_0105"));
    PickRow(*sheet, "HR");
    sheet->PressButton(platform::ui::PSBTN_NEXT);
    EXPECT_EQ(help(*sheet), address("HP_PIK_0106")) << "the change page";
}

TEST_F(AppTest, TheCataloguesBesideTheProgramServeWhenTheProductFolderHasNone) {
    qvtest::TempDir programFolder;
    WriteCatalogues(programFolder.str());
    fs::remove(product.file("MSGFILE.CSV"));
    fs::remove(product.file("HELPFILE.CSV"));
    // With the product's catalogues removed, a program folder that holds none leaves no place to
    // load them from.
    app.m_strProgramFolder = nowhere.str();
    EXPECT_FALSE(app.LoadCatalogues());
    // Starts as true, so the false below must come from RunApp.
    bool ran = true;
    EXPECT_EQ(RunApp({}, nullptr, &ran), Messages{});
    EXPECT_FALSE(ran) << "without catalogues the program ends at once";

    app.m_strProgramFolder = programFolder.str();
    EXPECT_TRUE(app.LoadCatalogues());
    EXPECT_EQ(app.m_pMessageMap->GetFilePath(), programFolder.file("MSGFILE.CSV"));
    // Only the file comes from the program's folder; the map's own folder stays the product
    // folder, with a separator at its end.
    EXPECT_EQ(app.m_pMessageMap->GetFolder(), product.str() + "/");
}

TEST_F(AppTest, AnUnreadableSystemListEndsTheWizardOnTheMenu) {
    // The key is deleted under both roots, so that neither can supply a system list.
    for (auto root : {platform::registry::HKEY_CURRENT_USER, platform::registry::HKEY_LOCAL_MACHINE}) {
        platform::registry::HKEY key = nullptr;
        ASSERT_EQ(platform::registry::RegOpenKeyEx(root, "SOFTWARE\\Korvane\\BALDORE", 0,
                                                   platform::registry::KEY_ALL_ACCESS, &key),
                  platform::registry::ERROR_SUCCESS);
        platform::registry::RegDeleteTree(key, "QV-MIRVEL_32");
        platform::registry::RegCloseKey(key);
    }
    std::unique_ptr<CQVXSystemSheet> sheet;
    EXPECT_EQ(Act([&] { sheet = OpenSheet(); }), Messages{"MS_COM_ERR_0201"});
    // An end requested through EndLater takes effect only when the event loop runs its zero timer,
    // so pending events are processed before the sheet is checked.
    QApplication::processEvents();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), -1);
}

TEST_F(AppTest, TheProgramRunsUnattended) {
    // Runs the real executable. -Tp keeps a mutex held elsewhere from stopping it, and the limit
    // of 60000 ms turns a wizard left waiting for input into a reported timeout.
    const platform::process::RunResult r =
        platform::process::Run({qvtest::BuildBinDir() + "/qvsyspick", "-Tp"}, {}, 60000);
    ASSERT_TRUE(r.started);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

}  // namespace
}  // namespace syspicktest
