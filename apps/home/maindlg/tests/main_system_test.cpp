// The system selection command of the main window: the picker runs as a
// child (a stand-in that makes a system active, and once the real picker),
// and the window takes up the system active after it: its targets, its
// document sets, its settings and the menus of its platform; the default
// system, and a system that cannot be read, whose predecessor is made
// active again.
#include <unistd.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QMenu>

#include "apps/home/maindlg/tests/main_window_fixture.h"
#include "foundation/registry/QVXTopDlg.h"
#include "platform/sync/named_event.h"

namespace hometest {
namespace {

using Names = std::vector<std::string>;

// Every enabled-state change of the window, with whether "hTopDlg" named it
// at that moment; a change to disabled sets the event the toggling child
// waits for.
class EnableWatcher : public QObject {
public:
    struct Change {
        bool enabled;
        bool topDlgSet;
        bool operator==(const Change&) const = default;
    };
    std::vector<Change> changes;
    platform::sync::NamedEvent* seen = nullptr;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange) {
            const bool enabled = static_cast<QWidget*>(object)->isEnabled();
            changes.push_back({enabled, QVXReadTopDlg() != 0});
            if (!enabled && seen) seen->Set();
        }
        return false;
    }
};

void PrintTo(const EnableWatcher::Change& c, std::ostream* os) {
    *os << (c.enabled ? "enabled" : "disabled") << (c.topDlgSet ? " (hTopDlg set)" : " (hTopDlg 0)");
}

class SystemSelectionTest : public MainWindowTest {
protected:
    SystemSelectionTest() {
        fs::create_symlink(qvtest::BuildBinDir() + "/qvhome_syspick_child", product.file("qvsyspick"));
        // PAY knows one program and has a document set of its own.
        qvtest::WriteFile(system.file("PAY_P.RMF"), "PAYMAIN.cob\t/src/pay\t2026/01/02 03:04:05\r\n");
        qvtest::WriteFile(system.file("PAY_Old.DSF"), "");
    }

    // The system NEW in its own folder: its file, two programs it knows and
    // two document sets.
    void MakeNewSystem(uint8_t platformCode) {
        CQVXSysManage next = StartingSystemTree("NEW", other.str(), platformCode);
        next.GetOutOption()->GetOutOpDesign()->GetOutOpDesignCommon()->SetDecorateFlag(1);
        WriteSmf(other.file("NEW.smf"), next);
        qvtest::WriteFile(
            other.file("NEW_P.RMF"),
            "A.cob\t/src/new\t2026/02/01 10:00:00\r\nB.cbl\t/src/new/sub\t2026/02/02 11:00:00\r\n");
        qvtest::WriteFile(other.file("NEW_Weekly.DSF"), "");
        qvtest::WriteFile(other.file("NEW_Monthly.DSF"), "");
    }

    // What the child does next: make `id` active (with an entry in `folder`
    // unless empty), or nothing when id is empty.
    void ChildSelects(const std::string& id, const std::string& folder = {}, int platformCode = 0) {
        active.emplace("QVHOME_PICK_ACTIVE", id);
        folderEnv.emplace("QVHOME_PICK_FOLDER", folder);
        platformEnv.emplace("QVHOME_PICK_PLATFORM", std::to_string(platformCode));
    }

    static void SelectSystem(CQVHOMEDlg& d) {
        EXPECT_TRUE(platform::ui::TriggerCommand(&d, CQVHOMEDlg::ID_SELECT_SYSTEM));
    }

    static std::string ActiveInRegistry() {
        CQVXRegAccess reg;
        CQVXSystemList* list = reg.ReadSystemList();
        return list ? list->GetActiveSystem() : "<unreadable>";
    }

    static Names KindList(CQVHOMEDlg& d) {
        Names out;
        auto* kinds = d.GetDlgItemAs<QComboBox>(CQVHOMEDlg::IDC_DOCUMENT_KIND);
        for (int i = 0; i < kinds->count(); ++i) out.push_back(kinds->itemText(i).toStdString());
        return out;
    }

    static bool MenuEnabled(CQVHOMEDlg& d, int position) {
        return d.GetMenuAt(position)->menuAction()->isEnabled();
    }

    std::vector<std::string> Runs() const {
        std::vector<std::string> runs;
        std::istringstream in(qvtest::ReadFile(recordPath));
        for (std::string line; std::getline(in, line);) runs.push_back(line);
        return runs;
    }

    // The state the window shows PAY in, after a design document was ticked
    // and targets and a set were chosen.
    void Prepare(CQVHOMEDlg& d) {
        Do(d, Item(d, {"プログラム関連", "モジュール定義"}), Press::checkBox);
        d.m_strCount = " 1";
        d.m_KnownMarks = {"1"};
        d.m_nTargetKind = 1;
        d.m_strDocumentSetName = "Old";
    }
    void ExpectPrepared(CQVHOMEDlg& d) {
        EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_SYSTEM_ID), "PAY");
        EXPECT_EQ(d.m_strCount, " 1");
        EXPECT_EQ(d.m_KnownPaths, Names{"/src/pay/PAYMAIN.cob"});
        EXPECT_EQ(d.m_KnownMarks, Names{"1"});
        EXPECT_EQ(d.m_nTargetKind, 1);
        EXPECT_EQ(d.m_strDocumentSetName, "Old");
        EXPECT_EQ(Ticks(d), (Names{"root", U8("プログラム関連"), U8("プログラム関連/モジュール定義")}));
        EXPECT_EQ(KindList(d), (Names{U8("設計書"), U8("一覧表"), U8("調査用資料"), "Old"}));
    }
    static std::string U8(const char* utf8) { return utf8; }

    qvtest::TempDir other;
    std::string recordPath = temp.file("picker.txt");
    qvtest::ScopedEnv record{"QVHOME_PICK_RECORD", recordPath};
    std::optional<qvtest::ScopedEnv> active, folderEnv, platformEnv;
};

TEST_P(SystemSelectionTest, ANewUserSystemIsTakenUpWithItsTargetsSetsSettingsAndMenus) {
    // PAY on Linux: the comment menu and the subjects start off.
    sys.SetPlatForm(2);
    RegisterSystem("PAY");
    MakeNewSystem(0);
    ChildSelects("NEW", other.str(), 0);
    Run([&](CQVHOMEDlg& d) {
        ASSERT_FALSE(MenuEnabled(d, CQVHOMEDlg::kMenuComment));
        Prepare(d);
        platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_DELIVERY);
        ASSERT_EQ(d.m_nDocumentKind, 4);
        EXPECT_EQ(Info().TitleShadow, 0);

        SelectSystem(d);
        EXPECT_EQ(Runs(), Names{"run -Tp hTopDlg=set"});
        EXPECT_EQ(QVXReadTopDlg(), 0u) << "cleared after the picker";
        EXPECT_EQ(Shown(), Messages({}));

        EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_SYSTEM_ID), "NEW");
        EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_PLATFORM), "Windows");
        EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_TARGET_COUNT), QString::fromUtf8("未選択"));
        // The programs NEW knows, none of them chosen.
        EXPECT_EQ(d.m_KnownPaths, (Names{"/src/new/A.cob", "/src/new/sub/B.cbl"}));
        EXPECT_EQ(d.m_KnownTimes, (Names{"2026/02/01 10:00:00", "2026/02/02 11:00:00"}));
        EXPECT_EQ(d.m_KnownMarks, (Names{"0", "0"}));
        EXPECT_EQ(d.m_nTargetKind, 0);
        // Design documents of programs and classes, no set in use.
        EXPECT_EQ(d.m_nDocumentKind, 1);
        EXPECT_EQ(d.m_nSubject, 1);
        EXPECT_TRUE(platform::ui::IsControlChecked(&d, CQVHOMEDlg::IDC_SUBJECT_PROGRAM));
        EXPECT_FALSE(platform::ui::IsControlChecked(&d, CQVHOMEDlg::IDC_SUBJECT_COPY));
        EXPECT_EQ(d.m_strDocumentSetName, "");
        EXPECT_EQ(KindList(d), (Names{U8("設計書"), U8("一覧表"), U8("調査用資料"), "Monthly", "Weekly"}));
        EXPECT_EQ(d.GetDlgItemAs<QComboBox>(CQVHOMEDlg::IDC_DOCUMENT_KIND)->currentIndex(), 0);
        EXPECT_FALSE(platform::ui::IsControlChecked(&d, CQVHOMEDlg::IDC_DELIVERY));
        EXPECT_TRUE(Enabled(d, CQVHOMEDlg::IDC_DELIVERY));
        EXPECT_FALSE(platform::ui::IsControlChecked(&d, CQVHOMEDlg::IDC_HTML));
        EXPECT_FALSE(Enabled(d, CQVHOMEDlg::IDC_HTML));
        ASSERT_NE(d.GetRootItem(), nullptr);
        EXPECT_EQ(d.GetRootItem()->text(0), QString::fromUtf8("設計書"));
        EXPECT_EQ(Ticks(d), Names{});
        // The settings are NEW's, taken afresh.
        EXPECT_EQ(Info().SystemId, "NEW");
        EXPECT_EQ(Info().TitleShadow, 1);
        // A Windows system: every menu and both subjects on.
        for (int position : {CQVHOMEDlg::kMenuComment, CQVHOMEDlg::kMenuJapanese, CQVHOMEDlg::kMenuOptions})
            EXPECT_TRUE(MenuEnabled(d, position)) << position;
        EXPECT_TRUE(platform::ui::IsCommandEnabled(&d, CQVHOMEDlg::ID_REGISTER_DOCUMENT_SET));
        EXPECT_TRUE(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_PROGRAM));
        EXPECT_TRUE(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_COPY));
        for (int id : {CQVHOMEDlg::IDC_SELECT_TARGETS, CQVHOMEDlg::IDC_DOCUMENT_KIND,
                       CQVHOMEDlg::IDC_DOCUMENT_TREE, CQVHOMEDlg::IDC_OUTPUT_SETTINGS,
                       CQVHOMEDlg::IDC_OUTPUT_FOLDER, CQVHOMEDlg::IDC_BROWSE_OUTPUT, CQVHOMEDlg::IDC_OUTPUT})
            EXPECT_TRUE(Enabled(d, id)) << id;
        EXPECT_TRUE(d.isEnabled());
    });
    EXPECT_EQ(ActiveInRegistry(), "NEW");
}

TEST_P(SystemSelectionTest, ASolarisOrLinuxSystemGreysTheCommentMenuAndTheSubjects) {
    const struct {
        uint8_t code;
        const char* name;
    } platforms[] = {{1, "Solaris"}, {2, "Linux"}};
    for (const auto& p : platforms) {
        MakeNewSystem(p.code);
        ChildSelects("NEW", other.str(), p.code);
        Run([&](CQVHOMEDlg& d) {
            ASSERT_TRUE(MenuEnabled(d, CQVHOMEDlg::kMenuComment));
            SelectSystem(d);
            EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_PLATFORM), p.name);
            EXPECT_FALSE(MenuEnabled(d, CQVHOMEDlg::kMenuComment)) << p.name;
            EXPECT_FALSE(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_PROGRAM)) << p.name;
            EXPECT_FALSE(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_COPY)) << p.name;
            EXPECT_TRUE(MenuEnabled(d, CQVHOMEDlg::kMenuJapanese)) << p.name;
            EXPECT_TRUE(MenuEnabled(d, CQVHOMEDlg::kMenuOptions)) << p.name;
            EXPECT_EQ(KindList(d),
                      (Names{U8("設計書"), U8("一覧表"), U8("調査用資料"), "Monthly", "Weekly"}));

            // Back to the Windows system PAY: the menu and the subjects again.
            ChildSelects("PAY");
            SelectSystem(d);
            EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_SYSTEM_ID), "PAY");
            EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_PLATFORM), "Windows");
            EXPECT_TRUE(MenuEnabled(d, CQVHOMEDlg::kMenuComment)) << p.name;
            EXPECT_TRUE(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_PROGRAM)) << p.name;
            EXPECT_TRUE(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_COPY)) << p.name;
            EXPECT_EQ(KindList(d), (Names{U8("設計書"), U8("一覧表"), U8("調査用資料"), "Old"}));
            EXPECT_EQ(d.m_KnownPaths, Names{"/src/pay/PAYMAIN.cob"});
        });
        EXPECT_EQ(Shown(), Messages({})) << p.name;
    }
}

TEST_P(SystemSelectionTest, TheDefaultSystemDisablesTheControlsAndWarns) {
    qvtest::TempDir defaults;
    CQVXSysManage fallback;
    fallback.SetSystemId("DEFAULT");
    WriteSmf(defaults.file("Default.smf"), fallback);
    CQVHOMEApp::WriteProfileString("OutputFolder", "/out");
    ChildSelects("Default", defaults.str(), 0);
    Run([&](CQVHOMEDlg& d) {
        Prepare(d);
        ASSERT_TRUE(platform::ui::IsCommandEnabled(&d, CQVHOMEDlg::ID_CREATE_BATCH_OPTION_FILE));
        SelectSystem(d);
        EXPECT_EQ(Shown(), Messages({"MS_TOP_WAR_0740"}));
        for (int id : {CQVHOMEDlg::IDC_SYSTEM_ID, CQVHOMEDlg::IDC_PLATFORM, CQVHOMEDlg::IDC_TARGET_COUNT})
            EXPECT_EQ(Text(d, id), QString::fromUtf8("未選択")) << id;
        for (int id :
             {CQVHOMEDlg::IDC_SUBJECT_PROGRAM, CQVHOMEDlg::IDC_SUBJECT_COPY, CQVHOMEDlg::IDC_SELECT_TARGETS,
              CQVHOMEDlg::IDC_DOCUMENT_KIND, CQVHOMEDlg::IDC_DELIVERY, CQVHOMEDlg::IDC_DOCUMENT_TREE,
              CQVHOMEDlg::IDC_OUTPUT_SETTINGS, CQVHOMEDlg::IDC_HTML, CQVHOMEDlg::IDC_OUTPUT_FOLDER,
              CQVHOMEDlg::IDC_BROWSE_OUTPUT, CQVHOMEDlg::IDC_OUTPUT})
            EXPECT_FALSE(Enabled(d, id)) << id;
        for (int position : {CQVHOMEDlg::kMenuComment, CQVHOMEDlg::kMenuJapanese, CQVHOMEDlg::kMenuOptions})
            EXPECT_FALSE(MenuEnabled(d, position)) << position;
        EXPECT_TRUE(MenuEnabled(d, CQVHOMEDlg::kMenuFile));
        EXPECT_TRUE(platform::ui::IsCommandEnabled(&d, CQVHOMEDlg::ID_SELECT_SYSTEM));
        EXPECT_FALSE(platform::ui::IsCommandEnabled(&d, CQVHOMEDlg::ID_REGISTER_DOCUMENT_SET));
        EXPECT_FALSE(platform::ui::IsCommandEnabled(&d, CQVHOMEDlg::ID_CREATE_BATCH_OPTION_FILE));
        // The target list stays as it was.
        EXPECT_EQ(d.m_KnownPaths, Names{"/src/pay/PAYMAIN.cob"});
        EXPECT_EQ(d.m_KnownMarks, Names{"1"});

        // From there to a user system again.
        MakeNewSystem(0);
        ChildSelects("NEW", other.str(), 0);
        SelectSystem(d);
        EXPECT_EQ(Shown(), Messages({"MS_TOP_WAR_0740"}));
        EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_SYSTEM_ID), "NEW");
        EXPECT_TRUE(Enabled(d, CQVHOMEDlg::IDC_OUTPUT));
        EXPECT_TRUE(MenuEnabled(d, CQVHOMEDlg::kMenuOptions));
        EXPECT_TRUE(platform::ui::IsCommandEnabled(&d, CQVHOMEDlg::ID_REGISTER_DOCUMENT_SET));
        EXPECT_EQ(d.m_KnownPaths, (Names{"/src/new/A.cob", "/src/new/sub/B.cbl"}));
    });
}

// The picker left a system active that cannot be taken up: the messages of
// reading it, then the system before it is the active one again.
TEST_P(SystemSelectionTest, ASystemThatCannotBeReadGivesWayToThePreviousOne) {
    const struct {
        const char* what;
        std::function<void()> make;
        std::vector<const char*> messages;
    } cases[] = {
        {"its file is missing", [] {}, {"MS_COM_ERR_0202"}},
        {"an unknown platform", [&] { MakeNewSystem(3); }, {}},
        {"no system id",
         [&] {
             CQVXSysManage unnamed;
             unnamed.SetPlatForm(0);
             WriteSmf(other.file("NEW.smf"), unnamed);
         },
         {}},
        {"a password the entry does not have",
         [&] {
             CQVXSysManage locked;
             locked.SetSystemId("NEW");
             locked.SetPassWord("secret");
             WriteSmf(other.file("NEW.smf"), locked);
         },
         {"MS_COM_0121"}},
    };
    for (const auto& c : cases) {
        fs::remove(other.file("NEW.smf"));
        c.make();
        RegisterSystem("PAY");
        dialogs.Clear();
        ChildSelects("NEW", other.str(), 0);
        Run([&](CQVHOMEDlg& d) {
            Prepare(d);
            SelectSystem(d);
            std::vector<std::string> expected;
            for (const char* id : c.messages) expected.push_back(HomeTest::Text(id));
            EXPECT_EQ(Shown(), expected) << c.what;
            EXPECT_EQ(ActiveInRegistry(), "PAY") << c.what;
            ExpectPrepared(d);
            EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_PLATFORM), "Windows") << c.what;
        });
    }
}

// Neither the new system nor the list to put the previous one back into can
// be read: the registry stays as the picker left it.
TEST_P(SystemSelectionTest, AnUnreadableSystemListIsToldTwice) {
    MakeNewSystem(0);
    ChildSelects("NEW", other.str(), 0);
    qvtest::ScopedEnv drop("QVHOME_PICK_DROP_ACTIVE", "1");
    Run([&](CQVHOMEDlg& d) {
        Prepare(d);
        SelectSystem(d);
        EXPECT_EQ(Shown(), Messages({"MS_COM_ERR_0201", "MS_COM_ERR_0201"}));
        ExpectPrepared(d);
    });
    EXPECT_EQ(ActiveInRegistry(), "<unreadable>");
}

// While the default system is shown, the window's id reads "未選択": the
// system to go back to is the one the registry had active.
TEST_P(SystemSelectionTest, AfterTheDefaultSystemAnUnreadableOneGivesWayToTheDefault) {
    qvtest::TempDir defaults;
    CQVXSysManage fallback;
    fallback.SetSystemId("DEFAULT");
    WriteSmf(defaults.file("Default.smf"), fallback);
    ChildSelects("Default", defaults.str(), 0);
    Run([&](CQVHOMEDlg& d) {
        SelectSystem(d);
        ASSERT_EQ(ActiveInRegistry(), "Default");
        ChildSelects("NEW", other.str(), 0);
        SelectSystem(d);
        EXPECT_EQ(Shown(), Messages({"MS_TOP_WAR_0740", "MS_COM_ERR_0202"}));
        EXPECT_EQ(ActiveInRegistry(), "Default");
        EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_SYSTEM_ID), QString::fromUtf8("未選択"));
    });
}

TEST_P(SystemSelectionTest, TheSameSystemAgainChangesNothing) {
    ChildSelects("");
    Run([&](CQVHOMEDlg& d) {
        Prepare(d);
        SelectSystem(d);
        // Its id in another case is the same system.
        ChildSelects("pay");
        SelectSystem(d);
        EXPECT_EQ(Runs().size(), 2u);
        EXPECT_EQ(Shown(), Messages({}));
        ExpectPrepared(d);
    });
    EXPECT_EQ(ActiveInRegistry(), "pay");
}

TEST_P(SystemSelectionTest, APickerThatCannotStartIsReported) {
    fs::remove(product.file("qvsyspick"));
    Run([&](CQVHOMEDlg& d) {
        Prepare(d);
        SelectSystem(d);
        EXPECT_EQ(Shown(), Messages({"MS_TOP_ERR_0100"}));
        ExpectPrepared(d);
        EXPECT_TRUE(d.isEnabled());
    });
    EXPECT_TRUE(Runs().empty());
    EXPECT_EQ(QVXReadTopDlg(), 0u);
}

TEST_P(SystemSelectionTest, ThePickerDisablesTheWindowAndEnablesItAgainThroughTheHandle) {
    platform::sync::NamedEvent seen;
    const std::string name = "qvhome_pick_seen_" + std::to_string(::getpid());
    ASSERT_NE(seen.Create(name), platform::sync::CreateResult::failed);
    qvtest::ScopedEnv toggle("QVHOME_PICK_TOGGLE", name);
    ChildSelects("");
    Run([&](CQVHOMEDlg& d) {
        EnableWatcher watcher;
        watcher.seen = &seen;
        d.installEventFilter(&watcher);
        SelectSystem(d);
        d.removeEventFilter(&watcher);
        using C = EnableWatcher::Change;
        EXPECT_EQ(watcher.changes, (std::vector<C>{{false, true}, {true, true}}));
        EXPECT_TRUE(d.isEnabled());
    });
}

// The real picker, unattended: its wizard ends as if cancelled.
TEST_P(SystemSelectionTest, TheRealPickerCancelledChangesNothing) {
    fs::remove(product.file("qvsyspick"));
    fs::create_symlink(qvtest::BuildBinDir() + "/qvsyspick", product.file("qvsyspick"));
    CQVXRegAccess before;
    const CQVXSystemList listBefore = *before.ReadSystemList();
    Run([&](CQVHOMEDlg& d) {
        Prepare(d);
        EnableWatcher watcher;
        d.installEventFilter(&watcher);
        SelectSystem(d);
        d.removeEventFilter(&watcher);
        // The picker disabled the window through the handle it was given;
        // ended unseen, it never ran its cancel, and the window took itself
        // back once the picker was gone.
        using C = EnableWatcher::Change;
        EXPECT_EQ(watcher.changes, (std::vector<C>{{false, true}, {true, false}}));
        EXPECT_TRUE(d.isEnabled());
        EXPECT_EQ(Shown(), Messages({}));
        ExpectPrepared(d);
    });
    CQVXRegAccess after;
    CQVXSystemList* listAfter = after.ReadSystemList();
    ASSERT_NE(listAfter, nullptr);
    EXPECT_EQ(listAfter->GetActiveSystem(), listBefore.GetActiveSystem());
    ASSERT_EQ(listAfter->GetSystemCount(), listBefore.GetSystemCount());
    for (const auto& entry : listBefore.Systems()) {
        CQVXEntrySystem* now = listAfter->GetEntrySystem(entry->GetSystemId());
        ASSERT_NE(now, nullptr) << entry->GetSystemId();
        EXPECT_EQ(now->GetFolder(), entry->GetFolder());
        EXPECT_EQ(now->GetPlatForm(), entry->GetPlatForm());
    }
    EXPECT_EQ(QVXReadTopDlg(), 0u);
}

HOME_TEST_ON_STARTING_SYSTEMS(SystemSelectionTest);

}  // namespace
}  // namespace hometest
