// The main frame of the system management program: its commands by number
// and their states, the menus of each edition, the write-back of the open
// system at the end, the busy bit, the placement and the current folder.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <set>

#include "apps/sysadmin/app/QVSysAdminResource.h"
#include "apps/sysadmin/app/tests/sysadmin_fixture.h"
#include "apps/sysadmin/dialogs/CQVXSmst45Dlg.h"
#include "apps/sysadmin/trees/CQVXTreView2.h"
#include "platform/except/exceptions.h"
#include "platform/fs/path.h"
#include "platform/ui/command_id.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXSysStruct.h"

namespace sysadmintest {
namespace {

using platform::ui::FindCommand;
using platform::ui::IsCommandEnabled;
using platform::ui::TriggerCommand;

// Counts the files written (each write of the system goes to a new file)
// and fails every write when asked.
struct WriteLog {
    // The names form a set, so several chunks written to one file count once: a size of 1 means
    // one file was written, however many calls it took.
    std::set<std::string> files;
    // Read at the moment of each write, so a test can set it on a running program and let just the
    // write at the end fail.
    bool fail = false;
};

// The whole chain from application to frame to file access holds references to one WriteLog. The
// log therefore has to outlive the last write, which comes when the frame is destroyed.
class LoggedAccess : public CQVXSmfAccess {
public:
    explicit LoggedAccess(WriteLog& log) : m_log(log) {}

protected:
    // The name is recorded before the failure is thrown, so a refused write also appears in the
    // log and an empty log means no write was even tried.
    void WriteFileBytes(platform::fs::File& file, const void* buffer, size_t count) override {
        m_log.files.insert(file.GetFilePath());
        if (m_log.fail) throw platform::FileException(platform::FileException::diskFull, file.GetFilePath());
        CQVXSmfAccess::WriteFileBytes(file, buffer, count);
    }

private:
    WriteLog& m_log;
};

// The base class gets its file access from the virtual MakeFileAccess(), which is where the
// logging one is put in. An override is not reached from a base constructor, so the file work has
// to wait for Create(), when m_log is bound as well.
class LoggedFrame : public CQVXMainFrame {
public:
    LoggedFrame(CQVSYSADMINApp& app, int templateId, WriteLog& log)
        : CQVXMainFrame(app, templateId), m_log(log) {}

protected:
    std::unique_ptr<CQVXSmfAccess> MakeFileAccess() override { return std::make_unique<LoggedAccess>(m_log); }

private:
    WriteLog& m_log;
};

class LoggedApp : public CQVSYSADMINApp {
public:
    explicit LoggedApp(WriteLog& log) : m_log(log) {}

protected:
    // Creation takes two steps, the constructor and then Create(). When Create() fails, the local
    // unique_ptr destroys the unfinished frame and the caller gets null.
    std::unique_ptr<CQVXMainFrame> CreateMainFrame(int templateId) override {
        auto frame = std::make_unique<LoggedFrame>(*this, templateId, m_log);
        if (!frame->Create()) return nullptr;
        return frame;
    }

private:
    WriteLog& m_log;
};

class SysAdminFrameTest : public SysAdminTest {
protected:
    // The fixture's application is replaced by the logging one here, so every test that goes
    // through Start() can look at the log afterwards.
    std::unique_ptr<CQVSYSADMINApp> MakeApp() override { return std::make_unique<LoggedApp>(log); }

    // The texts keep their mnemonic marks, as in "(&F)", and come out as UTF-8, so they compare
    // directly with the literals in this source.
    std::vector<std::string> TopMenus() {
        std::vector<std::string> out;
        for (QAction* top : Frame().menuBar()->actions()) out.push_back(top->text().toStdString());
        return out;
    }

    WriteLog log;
};

TEST_F(SysAdminFrameTest, CommandsByNumberWithTheirStates) {
    ASSERT_TRUE(Start());
    struct Row {
        int id;
        bool enabled;
    };
    // The trees' commands follow their trees (no database here; the grammar
    // and dictionary functions that need none are always there); the edit
    // accelerators have no handler in the program.
    const Row rows[] = {
        {ID_APP_EXIT, true},
        {ID_VIEW_TOOLBAR, true},
        {ID_VIEW_STATUS_BAR, true},
        {ID_DB_SELECT, false},
        {ID_DB_REBUILD, false},
        {ID_DB_MOVE, false},
        {ID_DB_CHANGE, false},
        {ID_DB_DELETE, false},
        {ID_DB_EXPORT, false},
        {ID_STRUCT_ADD, false},
        {ID_STRUCT_CHANGE, false},
        {ID_STRUCT_DELETE, false},
        {ID_COMMENT_EXTRACT, false},
        {ID_COMMENT_REEXTRACT, false},
        {ID_COMMENT_GRAMMAR_MAKE, true},
        {ID_COMMENT_GRAMMAR_APPLY, false},
        {ID_DIC_ENVIRONMENT, true},
        {ID_DIC_CREATE, true},
        {ID_DIC_APPLY_DB, false},
        {ID_DIC_APPLY_SYSTEM, false},
        {ID_DIC_RULE, true},
        {ID_OPTION_SYSTEM, true},
        {ID_OPTION_COMMON, true},
        {ID_OPTION_DESIGN, true},
        {ID_OPTION_LIST, true},
        {ID_HELP_FINDER, true},
        {ID_APP_ABOUT, true},
        {ID_EDIT_COPY, false},
        {ID_EDIT_PASTE, false},
        {ID_EDIT_CUT, false},
        {ID_EDIT_UNDO, false},
        {ID_NEXT_PANE, true},
        {ID_PREV_PANE, true},
        {ID_NEXT_TREE, true},
    };
    for (const Row& row : rows) {
        // A command that does not exist and one that is greyed are different results. The pointer
        // check comes first so that a missing number is not taken for a disabled command.
        ASSERT_NE(FindCommand(&Frame(), row.id), nullptr) << row.id;
        EXPECT_EQ(IsCommandEnabled(&Frame(), row.id), row.enabled) << row.id;
    }
    // A disabled command reports false and does not run, so the no-database state is enforced on
    // triggering and not just shown.
    EXPECT_FALSE(TriggerCommand(&Frame(), ID_DB_SELECT));

    // The accelerators of table 101.
    const auto keys = [&](int id) { return FindCommand(&Frame(), id)->shortcuts(); };
    // The lists compare in order, and Qt treats the first shortcut of an action as its primary
    // one, so Ctrl+C has to come before Ctrl+Ins.
    EXPECT_EQ(keys(ID_EDIT_COPY), (QList<QKeySequence>{QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}));
    EXPECT_EQ(keys(ID_EDIT_UNDO),
              (QList<QKeySequence>{QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace")}));
    EXPECT_EQ(keys(ID_NEXT_TREE), QList<QKeySequence>{QKeySequence(Qt::Key_Tab)});
    EXPECT_EQ(keys(ID_PREV_PANE), QList<QKeySequence>{QKeySequence("Shift+F6")});

    // Tool bar 101: eleven buttons in three groups.
    auto* bar = Frame().findChild<QToolBar*>("toolbar_101");
    ASSERT_NE(bar, nullptr);
    std::vector<int> buttons;
    // Separators are recorded as 0, so a single vector fixes both the order and the grouping: 4, 3
    // and 4 buttons with a 0 between the groups.
    for (QAction* a : bar->actions()) buttons.push_back(a->isSeparator() ? 0 : platform::ui::CommandId(a));
    EXPECT_EQ(buttons, (std::vector<int>{33001, 33002, 33003, 33004, 0, 33005, 33006, 33007, 0, 33008, 33009,
                                         33010, 33011}));
    for (QAction* a : bar->actions()) EXPECT_TRUE(a->isSeparator() || !a->icon().isNull());

    // The bar toggles.
    EXPECT_TRUE(TriggerCommand(&Frame(), ID_VIEW_TOOLBAR));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(TriggerCommand(&Frame(), ID_VIEW_STATUS_BAR));
    EXPECT_FALSE(Frame().statusBar()->isVisible());
    EXPECT_TRUE(TriggerCommand(&Frame(), ID_VIEW_TOOLBAR));
    EXPECT_TRUE(bar->isVisible());

    // The option sheets are not there yet: their commands change nothing.
    for (int id : {ID_OPTION_SYSTEM, ID_OPTION_COMMON, ID_OPTION_DESIGN, ID_OPTION_LIST})
        EXPECT_TRUE(TriggerCommand(&Frame(), id)) << id;
    EXPECT_EQ(Shown(), Messages({}));
    Stop();
}

TEST_F(SysAdminFrameTest, MenusOfEachEdition) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(TopMenus(), (std::vector<std::string>{"ファイル(&F)", "表示(&V)", "保守用データベース(&D)",
                                                    "システム構造操作(&T)", "コメント利用(&C)",
                                                    "日本語名標の利用(&J)", "オプション(&O)", "ヘルプ(&H)"}));
    // A Linux system has no comment analysis.
    EXPECT_FALSE(Frame().GetTopMenu(4)->menuAction()->isEnabled());
    // GetTopMenu() counts from zero: position 4 is the comment menu and position 5 the
    // Japanese-name menu.
    EXPECT_TRUE(Frame().GetTopMenu(5)->menuAction()->isEnabled());
    Stop();

    // The start reads the system from its file, so a change to sys takes effect only after
    // RegisterSystem() and a new Start().
    sys.SetPlatForm(0);
    RegisterSystem("PAY");
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame().GetTopMenu(4)->menuAction()->isEnabled()) << "a Windows system";
    Stop();

    // QV-Trellis: menu 104 without the comment and Japanese-name menus, and
    // no accelerators; a Linux system greys nothing there.
    SeedMachine(4);
    sys.SetPlatForm(2);
    RegisterSystem("PAY");
    ASSERT_TRUE(Start());
    EXPECT_EQ(TopMenus(), (std::vector<std::string>{"ファイル(&F)", "表示(&V)", "保守用データベース(&D)",
                                                    "システム構造操作(&T)", "オプション(&O)", "ヘルプ(&H)"}));
    // With two menus gone, position 4 is the options menu and position 5 the help menu. The
    // greying by position that hits the comment menu in the other edition must not fall on the
    // options here.
    for (int position = 0; position < 6; ++position)
        EXPECT_TRUE(Frame().GetTopMenu(position)->menuAction()->isEnabled()) << position;
    // These commands are absent altogether in this edition. In the other one they exist and may be
    // greyed, which is why null is expected here and not a disabled state.
    for (int id : {ID_COMMENT_EXTRACT, ID_DIC_ENVIRONMENT, ID_DIC_APPLY_SYSTEM, ID_NEXT_TREE, ID_EDIT_COPY})
        EXPECT_EQ(FindCommand(&Frame(), id), nullptr) << id;
    EXPECT_TRUE(IsCommandEnabled(&Frame(), ID_OPTION_LIST));
    Stop();
}

TEST_F(SysAdminFrameTest, ExitWritesTheSystemFileOnce) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(log.files.empty()) << "nothing is written while the program runs";
    // The change is made in memory on the frame's own system, so it can reach the file only
    // through the write at the end.
    Frame().GetSysOption()->GetSysOpEnvironment()->SetWorkFolder("/work/changed");
    EXPECT_TRUE(TriggerCommand(&Frame(), ID_APP_EXIT));
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_TRUE(log.files.empty()) << "the frame writes when it is destroyed";
    // Exit just closes the window. The frame object lives on until Stop(), and its destruction is
    // what writes the file, so the checks of the log stand on both sides of this call.
    Stop();
    // A second save would go to another new file and add a second name, so 1 also rules out saving
    // twice.
    EXPECT_EQ(log.files.size(), 1u);
    EXPECT_EQ(Shown(), Messages({}));
    CQVXSysManage stored = ReadSmf(SmfPath());
    EXPECT_EQ(stored.GetSysOption()->GetSysOpEnvironment()->GetWorkFolder(), "/work/changed");
}

TEST_F(SysAdminFrameTest, AFailedWriteIsReportedAndTheOldFileSurvives) {
    const std::string before = qvtest::ReadFile(SmfPath());
    ASSERT_TRUE(Start());
    Frame().GetSysOption()->GetSysOpEnvironment()->SetWorkFolder("/work/changed");
    // Set after the start, so the opening is normal and the failure strikes the write that Stop()
    // brings about.
    log.fail = true;
    EXPECT_TRUE(TriggerCommand(&Frame(), ID_APP_EXIT));
    Stop();
    // The message is looked for after Stop() because the write, and so its failure, happens while
    // the frame is being destroyed.
    EXPECT_EQ(Shown(), Messages({"MS_COM_ERR_0303"}));
    EXPECT_EQ(qvtest::ReadFile(SmfPath()), before);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(system.path())) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"PAY.smf"}) << "no partial file is left";
    // The file was closed: it opens again.
    CQVXSmfAccess probe;
    // 0 is success. Opening for writing fails while another object holds the file, as the "held"
    // case further down shows, so this proves that the failed write still released it.
    EXPECT_EQ(probe.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
}

TEST_F(SysAdminFrameTest, ExitCloseAndLogOffAreRefusedWhileBusy) {
    ASSERT_TRUE(Start());
    // One flag has to block three ways out: the Exit command, closing the window and the
    // end-of-session query. Each is tried, since they do not enter through the same call.
    app->SetBusy(true);
    EXPECT_FALSE(IsCommandEnabled(&Frame(), ID_APP_EXIT));
    EXPECT_FALSE(TriggerCommand(&Frame(), ID_APP_EXIT));
    EXPECT_FALSE(Frame().close());
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_FALSE(Frame().OnQueryEndSession());

    app->SetBusy(false);
    EXPECT_TRUE(IsCommandEnabled(&Frame(), ID_APP_EXIT));
    // Answering the query does not close anything; the same frame is still used for the steps that
    // follow.
    EXPECT_TRUE(Frame().OnQueryEndSession());
    // The close switch alone greys the close as well.
    app->EnableCloseButton(false);
    EXPECT_FALSE(Frame().close());
    app->EnableCloseButton(true);
    EXPECT_TRUE(TriggerCommand(&Frame(), ID_APP_EXIT));
    EXPECT_FALSE(Frame().isVisible());
    // Neither the refused attempts nor the accepted Exit has written so far; the one write follows
    // in Stop().
    EXPECT_TRUE(log.files.empty());
    Stop();
    EXPECT_EQ(log.files.size(), 1u);
}

TEST_F(SysAdminFrameTest, PlacementAndPanesOnA1920By1080Screen) {
    // The expected widths fit 4 * (width / 7) in whole numbers: 1920 / 7 = 274 gives 1096, and
    // 1366 / 7 = 195 gives 780. Multiplying first would give 1097 for the larger screen. The
    // height is half the screen and the top a quarter: 540 and 270, or 384 and 192.
    EXPECT_EQ(CQVXMainFrame::Placement(1920, 1080), QRect(411, 270, 1096, 540));
    EXPECT_EQ(CQVXMainFrame::Placement(1366, 768), QRect(292, 192, 780, 384));
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame().pos(), QPoint(411, 270));
    EXPECT_EQ(Frame().size(), QSize(1096, 540));
    EXPECT_EQ(Frame().GetSplitter()->orientation(), Qt::Vertical);
    EXPECT_EQ(Frame().GetSplitter()->count(), 2);
    // The frame height of 540 is shared 2 to 3: 216 for the upper pane and 324 for the lower one.
    EXPECT_EQ(Frame().GetRequestedPaneHeight(0), 216);
    EXPECT_EQ(Frame().GetRequestedPaneHeight(1), 324);
    const QList<int> sizes = Frame().GetSplitter()->sizes();
    ASSERT_EQ(sizes.size(), 2);
    // The real sizes are smaller than those requested, since menu, bars and splitter handle take
    // their part of the 540. So the ratio is compared, with a small tolerance for rounding, and
    // not the pixels.
    EXPECT_NEAR(sizes[0] * 3.0 / sizes[1], 2.0, 0.05) << sizes[0] << " " << sizes[1];
    Stop();
}

TEST_F(SysAdminFrameTest, TabAndF6MoveBetweenTheTwoPanes) {
    ASSERT_TRUE(Start());
    QWidget* upper = Frame().GetPane(0);
    QWidget* lower = Frame().GetPane(1);
    upper->setFocus();
    EXPECT_TRUE(TriggerCommand(&Frame(), ID_NEXT_TREE));
    // The frame's focusWidget() remembers the focus inside the window even when the window is not
    // active, so this part does not depend on activation.
    EXPECT_EQ(Frame().focusWidget(), lower);
    EXPECT_TRUE(TriggerCommand(&Frame(), ID_NEXT_TREE));
    EXPECT_EQ(Frame().focusWidget(), upper);
    EXPECT_TRUE(TriggerCommand(&Frame(), ID_NEXT_PANE));
    EXPECT_EQ(Frame().focusWidget(), lower);
    EXPECT_TRUE(TriggerCommand(&Frame(), ID_PREV_PANE));
    EXPECT_EQ(Frame().focusWidget(), upper);

    // The keys themselves, in the active window.
    Frame().activateWindow();
    QApplication::processEvents();
    // QApplication::focusWidget() is null without an active window, so the key checks below mean
    // nothing unless this holds; hence an assertion that ends the test.
    ASSERT_TRUE(Frame().isActiveWindow());
    QTest::keyClick(upper, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), lower);
    QTest::keyClick(lower, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), upper);
    QTest::keyClick(upper, Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), lower);
    Stop();
}

TEST_F(SysAdminFrameTest, TheFramesOwnOpenFailuresLeaveNoWindow) {
    // What the start-up check found may change before the frame opens the
    // file.
    app = MakeApp();
    // Start() is bypassed to reach the frame's own opening, so the steps the frame relies on are
    // done by hand: program folder, product settings, then the message catalogues.
    app->m_strProgramFolder = nowhere.str();
    app->ReadProductSettings();
    ASSERT_TRUE(app->LoadCatalogues());
    CQVXSmfAccess holder;
    const struct {
        const char* name;
        std::function<void()> arrange;
        const char* message;
    } cases[] = {
        {"held", [&] { ASSERT_EQ(holder.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 1), 0); },
         "MS_COM_0109"},
        {"gone", [&] { fs::remove(SmfPath()); }, "MS_COM_ERR_0202"},
        {"unreadable", [&] { qvtest::WriteFile(SmfPath(), "not a system"); }, "MS_COM_ERR_0306"},
    };
    for (const auto& c : cases) {
        // Each round begins with a good file again, as the case before may have deleted or
        // overwritten it.
        RegisterSystem("PAY");
        c.arrange();
        const std::string before = fs::exists(SmfPath()) ? qvtest::ReadFile(SmfPath()) : std::string();
        dialogs.Clear();
        {
            // The block destroys the frame before the log is checked. A frame that never opened
            // its system must not write one from its destructor either.
            LoggedFrame frame(*app, 101, log);
            EXPECT_FALSE(frame.Create()) << c.name;
            EXPECT_FALSE(frame.isVisible()) << c.name;
        }
        // Closes the file held by the first case, so that the comparison below and the next
        // registration find it free.
        holder.CloseSmf();
        EXPECT_EQ(Shown(), Messages({c.message})) << c.name;
        EXPECT_TRUE(log.files.empty()) << c.name << ": nothing is written";
        if (fs::exists(SmfPath())) {
            EXPECT_EQ(qvtest::ReadFile(SmfPath()), before) << c.name;
        }
    }
}

TEST_F(SysAdminFrameTest, F1AndTheHelpCommandOpenTheProgramsHelp) {
    ASSERT_TRUE(Start());
    QAction* f1 = nullptr;
    // The F1 action is found by its key and not by a command number, because the test wants the
    // shortcut itself to lead to the help.
    for (QAction* a : Frame().actions())
        if (a->shortcut() == QKeySequence(Qt::Key_F1)) f1 = a;
    ASSERT_NE(f1, nullptr);
    f1->trigger();
    EXPECT_TRUE(TriggerCommand(&Frame(), ID_HELP_FINDER));
    ASSERT_EQ(opened.size(), 2u);
    for (const std::string& page : opened)
        EXPECT_NE(page.find("hp_adm_0000.html"), std::string::npos) << page;
    Stop();
}

TEST_F(SysAdminFrameTest, TheCurrentFolderIsTheSystemsOrElseTheSystemFolder) {
    // The current folder belongs to the whole process, so the frame has to put it back or later
    // tests would run in a temporary folder.
    const std::string start = platform::fs::CurrentFolder();
    qvtest::TempDir work;
    sys.GetSysOption()->GetSysOpEnvironment()->SetCurrentFolder(work.str());
    RegisterSystem("PAY");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Shown(), Messages({}));
    EXPECT_EQ(Frame().GetCurrentFolder(), work.str());
    // The operating system reports the folder with symbolic links resolved, while the frame keeps
    // the text as it was stored. That is why just this side is compared in canonical form.
    EXPECT_EQ(platform::fs::CurrentFolder(), fs::canonical(work.path()).string());
    Stop();
    EXPECT_EQ(platform::fs::CurrentFolder(), start) << "the start folder comes back with the frame";

    // A folder that cannot be entered: MS_COM_0001 and the system folder;
    // the stored value stays.
    sys.GetSysOption()->GetSysOpEnvironment()->SetCurrentFolder(work.file("gone"));
    RegisterSystem("PAY");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Shown(), Messages({"MS_COM_0001"}));
    EXPECT_EQ(Frame().GetCurrentFolder(), system.str());
    EXPECT_EQ(platform::fs::CurrentFolder(), fs::canonical(system.path()).string());
    Stop();
    // The fallback lives in the running frame alone: even after the write at the end, the file
    // still names the folder that could not be entered.
    EXPECT_EQ(ReadSmf(SmfPath()).GetSysOption()->GetSysOpEnvironment()->GetCurrentFolder(),
              work.file("gone"));

    // None: the system folder.
    sys.GetSysOption()->GetSysOpEnvironment()->SetCurrentFolder("");
    RegisterSystem("PAY");
    ASSERT_TRUE(Start());
    // An empty setting leads to the same folder as an unusable one, but without a message.
    EXPECT_EQ(Shown(), Messages({}));
    EXPECT_EQ(Frame().GetCurrentFolder(), system.str());
    Stop();
}

// The structure tree's add command opens the node dialog over the frame; its
// OK adds the subsystem, which the file holds after Exit.
TEST_F(SysAdminFrameTest, TheStructureTreeAddsANodeThroughItsDialog) {
    // A user system: the default one is shown read-only.
    sys.SetPassWord("$argon2id$stored");
    RegisterSystem("PAY", true, "$argon2id$stored", 1);
    ASSERT_TRUE(Start());
    CQVXTreView2* tree = Frame().GetStructTree();
    ASSERT_NE(tree, nullptr);
    // The new node goes below the selected one, so the root is selected before the command is
    // triggered.
    tree->SelectItem(tree->GetRootItem());
    int shown = 0;
    // The dialog is modal and runs inside TriggerCommand(), so its handler has to be in place
    // beforehand. The counter shows that it really ran, and ran once.
    dialogs.OnDialog(CQVXSmst45Dlg::IDD, [&](platform::ui::Dialog& d) {
        ++shown;
        d.GetDlgItemAs<QLineEdit>(CQVXSmst45Dlg::IDC_ID)->setText("SUB-NEW");
        d.GetDlgItemAs<QLineEdit>(CQVXSmst45Dlg::IDC_NAME)
            ->setText(platform::ui::ToQString(sjis("新しい業務")));
        platform::ui::ClickControl(&d, platform::ui::IDOK);
    });
    ASSERT_TRUE(TriggerCommand(&Frame(), ID_STRUCT_ADD));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Shown(), Messages({}));
    EXPECT_TRUE(TriggerCommand(&Frame(), ID_APP_EXIT));
    Stop();
    CQVXSysManage stored = ReadSmf(SmfPath());
    // The lookup starts from the root's children in the file read back, so it proves the parent as
    // well as the saving. The name is compared in Shift-JIS, the encoding it is stored in.
    CQVXSysStruct* added = stored.GetSysStruct()->GetLow("SUB-NEW");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetName(), sjis("新しい業務"));
}

}  // namespace
}  // namespace sysadmintest
