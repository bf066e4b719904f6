// The main window driven through its control and command numbers: its
// state after start-up, the subject and format switches, the check rules of
// the document tree, the enabling of the batch command, the version box,
// close and exit, and the splash window.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <map>

#include "apps/home/maindlg/tests/main_window_fixture.h"

namespace hometest {
namespace {

using Names = std::vector<std::string>;

// Gives a std::string holding the literal's UTF-8 bytes, so that it can stand on either side of +
// and be compared with what QString::toStdString() returns, which is UTF-8 too.
std::string U(const char* utf8) {
    return utf8;
}

// Asks by control number, so the same call serves the two subject radio buttons and the check
// boxes without a cast.
bool Checked(CQVHOMEDlg& d, int id) {
    return platform::ui::IsControlChecked(&d, id);
}

// The lambda given to Run works on the open window; what stands after Run looks at what the window
// left behind. An ASSERT inside the lambda returns from the lambda alone, so the checks after Run
// still take place.
TEST_P(MainWindowTest, AUserSystemStartsReadyForDesignDocuments) {
    // Both folders must be in the profile before Run, because the window takes them from there
    // while it starts.
    CQVHOMEApp::WriteProfileString("OutputFolder", "/out");
    CQVHOMEApp::WriteProfileString("ResourceFolder", "/src");
    Run([&](CQVHOMEDlg& d) {
        EXPECT_EQ(d.windowTitle(), "BALDORE QV-MIRVEL");
        EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_SYSTEM_ID), "PAY");
        EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_PLATFORM), "Windows");
        EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_TARGET_COUNT), QString::fromUtf8("未選択"));
        EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_OUTPUT_FOLDER), "/out");
        EXPECT_EQ(d.m_strResourceFolder, "/src");
        EXPECT_TRUE(Checked(d, CQVHOMEDlg::IDC_SUBJECT_PROGRAM));
        EXPECT_FALSE(Checked(d, CQVHOMEDlg::IDC_SUBJECT_COPY));
        // The list of subject kinds and its label belong to copy libraries, so they are disabled
        // while programs are the subject, though the list is already filled.
        EXPECT_FALSE(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_KIND));
        EXPECT_FALSE(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_KIND_LABEL));
        auto* subjects = d.GetDlgItemAs<QComboBox>(CQVHOMEDlg::IDC_SUBJECT_KIND);
        ASSERT_EQ(subjects->count(), 3);
        EXPECT_EQ(subjects->itemText(0), QString::fromUtf8("COBOL登録集"));
        EXPECT_EQ(subjects->itemText(1), QString::fromUtf8("画面帳票定義体"));
        EXPECT_EQ(subjects->itemText(2), QString::fromUtf8("ファイル定義体"));
        EXPECT_EQ(subjects->currentIndex(), 0);
        EXPECT_TRUE(Enabled(d, CQVHOMEDlg::IDC_DELIVERY));
        EXPECT_FALSE(Checked(d, CQVHOMEDlg::IDC_DELIVERY));
        EXPECT_FALSE(Enabled(d, CQVHOMEDlg::IDC_HTML));
        auto* kinds = d.GetDlgItemAs<QComboBox>(CQVHOMEDlg::IDC_DOCUMENT_KIND);
        ASSERT_EQ(kinds->count(), 3) << "no document sets are listed yet";
        EXPECT_EQ(kinds->itemText(0), QString::fromUtf8("設計書"));
        EXPECT_EQ(kinds->itemText(1), QString::fromUtf8("一覧表"));
        EXPECT_EQ(kinds->itemText(2), QString::fromUtf8("調査用資料"));
        EXPECT_EQ(kinds->currentIndex(), 0);
        EXPECT_EQ(d.GetKindToolTip(), QString::fromUtf8("設計書"));
        // The document kind is a number of its own and not the list index: index 0 is kind 1 here,
        // investigation documents are kind 3, and the delivery format is kind 4 although the list
        // has no entry for it.
        EXPECT_EQ(d.m_nDocumentKind, 1);
        EXPECT_EQ(d.m_nSubject, 1);
        EXPECT_EQ(d.m_nTargetKind, 0);
        EXPECT_EQ(d.m_nSetRegistered, 1);
        EXPECT_EQ(d.m_nBatchResultFile, 1);
        EXPECT_FALSE(d.m_OptionNames.empty());
        // Names and values are two lists matched by position, so they must keep the same length.
        EXPECT_EQ(d.m_OptionNames.size(), d.m_OptionValues.size());

        // The design tree of a COBOL system: its groups, none ticked.
        QTreeWidgetItem* root = d.GetRootItem();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->text(0), QString::fromUtf8("設計書"));
        // The item data tells the levels of the tree apart: 0 for the root, 1 for a group, and a
        // number of its own for a document, such as 210010 further down.
        EXPECT_EQ(CQVHOMEDlg::ItemData(root), 0u);
        Names groups;
        for (int i = 0; i < root->childCount(); ++i) {
            groups.push_back(root->child(i)->text(0).toStdString());
            EXPECT_EQ(CQVHOMEDlg::ItemData(root->child(i)), 1u);
            EXPECT_TRUE(root->child(i)->isExpanded());
        }
        EXPECT_EQ(groups, (Names{U("プログラム関連"), U("画面関連"), U("帳票関連"), U("ファイル関連"),
                                 U("登録集関連")}));
        EXPECT_EQ(CQVHOMEDlg::ItemData(Item(d, {"プログラム関連", "モジュール定義"})), 210010u);
        // Ticks() lists the ticked items from the top of the tree down: "root", then a group by
        // its name, then a document as group/document. The order counts, since whole lists are
        // compared.
        EXPECT_EQ(Ticks(d), Names{});
        // A folder but no document: the batch command stays grayed.
        EXPECT_FALSE(platform::ui::IsCommandEnabled(&d, CQVHOMEDlg::ID_CREATE_BATCH_OPTION_FILE));
        EXPECT_TRUE(d.GetMenuAt(CQVHOMEDlg::kMenuComment)->menuAction()->isEnabled());
        EXPECT_TRUE(platform::ui::IsCommandEnabled(&d, CQVHOMEDlg::ID_REGISTER_DOCUMENT_SET));
        EXPECT_EQ(Shown(), Messages({}));
        EXPECT_EQ(app->m_pMainDlg, &d);

        // Both fields get values that differ from the profile's, so the checks after Run fail if
        // the window's end writes nothing or writes back the folders it started with.
        d.m_strResourceFolder = "/src/next";
        d.m_strOutputFolder = "/out/next";
    });
    // The window's end keeps both folders for the next start.
    EXPECT_EQ(CQVHOMEApp::GetProfileString("ResourceFolder"), "/src/next");
    EXPECT_EQ(CQVHOMEApp::GetProfileString("OutputFolder"), "/out/next");
    // The gathering's system file is closed again: another program may open it.
    EXPECT_EQ(Info().SmfAccess, nullptr);
    EXPECT_EQ(Info().SysManage, nullptr);
    CQVXSmfAccess other;
    EXPECT_EQ(other.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
    other.CloseSmf();
}

TEST_P(MainWindowTest, TheDefaultSystemStartsDisabledAndAsksForASystemWhenTheSplashGoes) {
    // The system must be set before Run, since the window settles what it disables while it
    // starts.
    sys.SetSystemId("DEFAULT");
    RegisterSystem("PAY");
    // With a folder given, a missing folder is ruled out as the reason for the gray batch command
    // checked below.
    CQVHOMEApp::WriteProfileString("OutputFolder", "/out");
    // The true after the lambda is for the splash window: the assertion on GetCurrent() below
    // needs one to be up when the lambda begins.
    Run(
        [&](CQVHOMEDlg& d) {
            for (int id :
                 {CQVHOMEDlg::IDC_SUBJECT_PROGRAM, CQVHOMEDlg::IDC_SUBJECT_COPY, CQVHOMEDlg::IDC_SUBJECT_KIND,
                  CQVHOMEDlg::IDC_SUBJECT_KIND_LABEL, CQVHOMEDlg::IDC_SELECT_TARGETS,
                  CQVHOMEDlg::IDC_DOCUMENT_KIND, CQVHOMEDlg::IDC_DELIVERY, CQVHOMEDlg::IDC_DOCUMENT_TREE,
                  CQVHOMEDlg::IDC_OUTPUT_SETTINGS, CQVHOMEDlg::IDC_HTML, CQVHOMEDlg::IDC_OUTPUT_FOLDER,
                  CQVHOMEDlg::IDC_BROWSE_OUTPUT, CQVHOMEDlg::IDC_OUTPUT})
                EXPECT_FALSE(Enabled(d, id)) << id;
            EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_SYSTEM_ID), QString::fromUtf8("未選択"));
            EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_PLATFORM), QString::fromUtf8("未選択"));
            for (int position :
                 {CQVHOMEDlg::kMenuComment, CQVHOMEDlg::kMenuJapanese, CQVHOMEDlg::kMenuOptions})
                EXPECT_FALSE(d.GetMenuAt(position)->menuAction()->isEnabled()) << position;
            EXPECT_TRUE(d.GetMenuAt(CQVHOMEDlg::kMenuFile)->menuAction()->isEnabled());
            EXPECT_FALSE(platform::ui::IsCommandEnabled(&d, CQVHOMEDlg::ID_REGISTER_DOCUMENT_SET));
            EXPECT_FALSE(platform::ui::IsCommandEnabled(&d, CQVHOMEDlg::ID_CREATE_BATCH_OPTION_FILE))
                << "no system is selected";
            EXPECT_EQ(app->m_bDefaultSystem, 1);

            // The message waits for the splash.
            ASSERT_NE(CQVXSplashWnd::GetCurrent(), nullptr);
            EXPECT_EQ(Shown(), Messages({}));
            // The key goes to the main window and not to the splash. sendEvent returns only after
            // the event has been handled, so the splash and the message can be checked at once,
            // without an event loop.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
            EXPECT_TRUE(QCoreApplication::sendEvent(&d, &key));
            EXPECT_EQ(CQVXSplashWnd::GetCurrent(), nullptr);
            EXPECT_EQ(Shown(), Messages({"MS_TOP_INF_0730"}));
            // Once only.
            QKeyEvent again(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
            QCoreApplication::sendEvent(&d, &again);
            // Shown() gathers messages until dialogs.Clear() is called, so a list that still has
            // one entry means that the second key added none.
            EXPECT_EQ(Shown(), Messages({"MS_TOP_INF_0730"}));
        },
        true);
}

TEST_P(MainWindowTest, TheSplashTakesTheFirstPressAndGoesWithTheWindow) {
    Run(
        [&](CQVHOMEDlg& d) {
            CQVXSplashWnd* splash = CQVXSplashWnd::GetCurrent();
            ASSERT_NE(splash, nullptr);
            EXPECT_EQ(splash->GetTimerInterval(), 5000);
            EXPECT_TRUE(splash->isVisible());
            // Asking again while a splash is up must leave the current one in place; the pointer
            // comparison shows that it was not replaced.
            CQVXSplashWnd::ShowSplashScreen(&d);
            EXPECT_EQ(CQVXSplashWnd::GetCurrent(), splash) << "a second splash is not made";

            // A press on the delivery box is taken by the splash: the box
            // stays as it was.
            auto* delivery = d.GetDlgItemAs<QCheckBox>(CQVHOMEDlg::IDC_DELIVERY);
            // A mouse event needs the point both in the box's own coordinates and on the screen,
            // so the centre of the box is kept for both.
            const QPoint at = delivery->rect().center();
            QMouseEvent press(QEvent::MouseButtonPress, at, delivery->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(delivery, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, delivery->mapToGlobal(at), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            // A Qt button toggles on the release, and only if it took the press before it. The
            // splash kept the press, so this release finds the box not held down and changes
            // nothing.
            QCoreApplication::sendEvent(delivery, &release);
            EXPECT_EQ(CQVXSplashWnd::GetCurrent(), nullptr);
            EXPECT_FALSE(delivery->isChecked());
            EXPECT_EQ(d.m_nDocumentKind, 1);
            // The next press reaches the box.
            QCoreApplication::sendEvent(delivery, &press);
            QCoreApplication::sendEvent(delivery, &release);
            EXPECT_TRUE(delivery->isChecked());
            EXPECT_EQ(d.m_nDocumentKind, 4);
            EXPECT_EQ(Shown(), Messages({})) << "a user system is not told";

            // A new splash goes with the window, without a word.
            CQVXSplashWnd::ShowSplashScreen(&d);
            // The splash is left up on purpose: the lambda ends here, and the null check after Run
            // shows that closing the window also removed it.
            EXPECT_NE(CQVXSplashWnd::GetCurrent(), nullptr);
        },
        true);
    EXPECT_EQ(CQVXSplashWnd::GetCurrent(), nullptr);
    EXPECT_EQ(Shown(), Messages({}));
}

TEST_P(MainWindowTest, OnASolarisOrLinuxSystemCommentsAndTheCopySubjectAreOff) {
    for (uint8_t platform : {1, 2}) {
        // The platform is set before the system is registered and the window started. Each pass
        // opens a window of its own, so its state comes from start-up and not from the pass
        // before.
        sys.SetPlatForm(platform);
        RegisterSystem("PAY");
        Run([&](CQVHOMEDlg& d) {
            EXPECT_FALSE(d.GetMenuAt(CQVHOMEDlg::kMenuComment)->menuAction()->isEnabled());
            EXPECT_TRUE(d.GetMenuAt(CQVHOMEDlg::kMenuJapanese)->menuAction()->isEnabled());
            EXPECT_FALSE(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_PROGRAM));
            EXPECT_FALSE(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_COPY));
            // ClickControl returns false for a disabled control, so the click never reaches the
            // handler and the subject stays 1.
            EXPECT_FALSE(platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_SUBJECT_COPY));
            EXPECT_EQ(d.m_nSubject, 1);
        });
    }
}

// Subject 1 stands for programs and 2 for copy libraries. The test goes from 1 to 2 with targets
// chosen, back to 1 without any, and then tries 2 once more while investigation documents are
// chosen, which is refused.
TEST_P(MainWindowTest, SubjectSwitchesDropTheTargetsAndTheTicks) {
    Run([&](CQVHOMEDlg& d) {
        // Already programs: nothing happens.
        EXPECT_TRUE(platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_SUBJECT_PROGRAM));
        EXPECT_EQ(Shown(), Messages({}));
        EXPECT_TRUE(Checked(d, CQVHOMEDlg::IDC_SUBJECT_PROGRAM));

        // Targets chosen and a document ticked, then copy libraries.
        d.m_strCount = "3";
        // The targets are put straight into the fields, without the dialog that would choose them.
        // The count and the kind are set together, as the switch has to reset both.
        d.m_nTargetKind = 1;
        platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_DELIVERY);
        // The delivery format must really be on before the switch; otherwise the later check for
        // kind 1 would prove nothing.
        ASSERT_EQ(d.m_nDocumentKind, 4);
        EXPECT_TRUE(platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_SUBJECT_COPY));
        EXPECT_EQ(Shown(), Messages({"MS_TOP_INF_0170"}));
        EXPECT_EQ(d.m_nSubject, 2);
        EXPECT_TRUE(Checked(d, CQVHOMEDlg::IDC_SUBJECT_COPY));
        EXPECT_FALSE(Checked(d, CQVHOMEDlg::IDC_SUBJECT_PROGRAM));
        EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_TARGET_COUNT), QString::fromUtf8("未選択"));
        EXPECT_EQ(d.m_nTargetKind, 0);
        EXPECT_EQ(d.m_nDocumentKind, 1) << "copy libraries turn the delivery format off";
        EXPECT_FALSE(Checked(d, CQVHOMEDlg::IDC_DELIVERY));
        EXPECT_FALSE(Enabled(d, CQVHOMEDlg::IDC_DELIVERY));
        EXPECT_FALSE(Checked(d, CQVHOMEDlg::IDC_HTML));
        EXPECT_FALSE(Enabled(d, CQVHOMEDlg::IDC_HTML));
        EXPECT_TRUE(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_KIND));
        EXPECT_TRUE(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_KIND_LABEL));
        EXPECT_EQ(d.GetRootItem()->text(0), QString::fromUtf8("設計書"));
        EXPECT_EQ(Ticks(d), Names{});
        EXPECT_EQ(Info().Subject, 2);
        EXPECT_EQ(Info().SubjectSub, 4);

        // The kind of copy library follows the list.
        auto* subjects = d.GetDlgItemAs<QComboBox>(CQVHOMEDlg::IDC_SUBJECT_KIND);
        // Pairs of a list index and the code expected for it. The list stands at 0 when the loop
        // begins, so index 0 comes last: going 1, 2, 0 makes each step a real change, with the
        // codes 48, 8 and 4.
        const std::pair<int, uint8_t> kinds[] = {{1, 48}, {2, 8}, {0, 4}};
        for (auto [index, sub] : kinds) {
            subjects->setCurrentIndex(index);
            // QComboBox does not emit activated for an index set in code, so the handler is called
            // by hand.
            d.OnSubjectChange();
            EXPECT_EQ(Info().Subject, 2);
            EXPECT_EQ(Info().SubjectSub, sub) << index;
            // The field holds the text in the program's own narrow form, so the entry is converted
            // before the comparison.
            EXPECT_EQ(d.m_strSubjectText, platform::ui::FromQString(subjects->itemText(index)));
        }

        // Again copy libraries: nothing; back to programs without targets:
        // no message.
        dialogs.Clear();
        EXPECT_TRUE(platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_SUBJECT_COPY));
        EXPECT_TRUE(Checked(d, CQVHOMEDlg::IDC_SUBJECT_COPY));
        // The tick is set directly, without a press. It gives the switch back to programs
        // something to drop; without it the empty Ticks() below would prove nothing.
        d.SetCheckRecursive(Item(d, {"画面関連"}), true);
        EXPECT_TRUE(platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_SUBJECT_PROGRAM));
        // The first switch already reset the targets, so there is nothing to lose this time and no
        // message is due.
        EXPECT_EQ(Shown(), Messages({}));
        EXPECT_EQ(d.m_nSubject, 1);
        EXPECT_TRUE(Enabled(d, CQVHOMEDlg::IDC_DELIVERY));
        EXPECT_FALSE(Enabled(d, CQVHOMEDlg::IDC_SUBJECT_KIND));
        EXPECT_EQ(Ticks(d), Names{});

        // Investigation documents refuse copy libraries.
        ChooseKind(d, "調査用資料");
        ASSERT_EQ(d.m_nDocumentKind, 3);
        // The targets are there to be kept: a refusal has to come before anything is dropped. If
        // the switch dropped them first, the count would no longer be "2" here and the usual
        // message about targets could appear as well.
        d.m_strCount = "2";
        // True says that the enabled button was clicked, not that the switch was accepted. The
        // refusal shows in the warning, and in the radio buttons, which must go back to programs.
        EXPECT_TRUE(platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_SUBJECT_COPY));
        EXPECT_EQ(Shown(), Messages({"MS_TOP_WAR_0750"}));
        EXPECT_EQ(d.m_nSubject, 1);
        EXPECT_TRUE(Checked(d, CQVHOMEDlg::IDC_SUBJECT_PROGRAM));
        EXPECT_FALSE(Checked(d, CQVHOMEDlg::IDC_SUBJECT_COPY));
        EXPECT_EQ(d.m_strCount, "2") << "nothing else changes";
    });
}

// The file read depends on the subject: the one ending in _P for programs, the one ending in _C
// for copy libraries. A file that cannot be understood gives a message and empty lists but does
// not stop the window.
TEST_P(MainWindowTest, TheUpdateTimeFileOfTheSubjectGivesTheKnownResources) {
    const std::string programs = system.file("PAY_P.RMF");
    const std::string copies = system.file("PAY_C.RMF");
    // The fields of a line are a name, its folder and a time, parted by tabs. Folder and name are
    // joined into the known path, so this line gives "/src/PAYMAIN.cob" with "2026/01/02
    // 03:04:05", and the mark "0", which is not in the file.
    qvtest::WriteFile(programs, "PAYMAIN.cob\t/src\t2026/01/02 03:04:05\r\n");
    qvtest::WriteFile(copies, "a line without its fields\r\n");
    Run([&](CQVHOMEDlg& d) {
        EXPECT_EQ(d.m_KnownPaths, Names{"/src/PAYMAIN.cob"});
        EXPECT_EQ(d.m_KnownTimes, Names{"2026/01/02 03:04:05"});
        EXPECT_EQ(d.m_KnownMarks, Names{"0"});
        EXPECT_EQ(Shown(), Messages({}));
        platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_SUBJECT_COPY);
        EXPECT_EQ(Shown(), Messages({"MS_TOP_ERR_0870"}));
        // The three lists are matched by position, so they must be emptied together. The entry
        // read for programs must not stay behind as a known copy library.
        EXPECT_EQ(d.m_KnownPaths, Names{});
        EXPECT_EQ(d.m_KnownTimes, Names{});
        EXPECT_EQ(d.m_KnownMarks, Names{});
        EXPECT_EQ(d.m_nSubject, 2) << "the window goes on";
    });
    // At start-up as well.
    qvtest::WriteFile(programs, "PAYMAIN.cob\r\n");
    // The first run left the same message behind; without this the second run would find it twice.
    dialogs.Clear();
    Run([&](CQVHOMEDlg& d) {
        // The message is already there when the lambda begins, because the file of the subject is
        // read while the window starts.
        EXPECT_EQ(Shown(), Messages({"MS_TOP_ERR_0870"}));
        EXPECT_EQ(d.m_KnownPaths, Names{});
        EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_SYSTEM_ID), "PAY");
    });
}

TEST_P(MainWindowTest, TheDeliveryFormatTicksEveryDocumentAndTakesItBack) {
    CQVHOMEApp::WriteProfileString("OutputFolder", "/out");
    Run([&](CQVHOMEDlg& d) {
        EXPECT_TRUE(platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_DELIVERY));
        EXPECT_EQ(d.m_nDocumentKind, 4);
        EXPECT_TRUE(Enabled(d, CQVHOMEDlg::IDC_HTML));
        EXPECT_TRUE(Checked(d, CQVHOMEDlg::IDC_HTML));
        QTreeWidgetItem* root = d.GetRootItem();
        // The root carries both names because the delivery tree joins the design documents and the
        // lists in one tree.
        EXPECT_EQ(root->text(0), QString::fromUtf8("設計書・一覧表"));
        // The design documents of a group followed by its lists, each once.
        QTreeWidgetItem* program = Item(d, {"プログラム関連"});
        Names documents;
        for (int i = 0; i < program->childCount(); ++i)
            documents.push_back(program->child(i)->text(0).toStdString());
        // The four design documents of the group come first and its two lists after them. A
        // document taken in twice or a wrong order makes the comparison fail.
        EXPECT_EQ(documents, (Names{U("モジュール構造図"), U("モジュール定義"), U("セクション構造図"),
                                    U("インタフェース定義"), U("プログラム一覧"), U("モジュール一覧")}));
        // A std::function and not auto, since the lambda calls itself by name for the children. It
        // checks the item before its children, from the root down to the documents.
        std::function<void(QTreeWidgetItem*)> all = [&](QTreeWidgetItem* item) {
            EXPECT_TRUE(CQVHOMEDlg::IsChecked(item)) << item->text(0).toStdString();
            for (int i = 0; i < item->childCount(); ++i) all(item->child(i));
        };
        all(root);
        // The folder from the profile, a selected system, programs as the subject and the new
        // ticks meet the conditions of the batch command together. The second click takes the
        // ticks away, and the command goes gray again.
        EXPECT_TRUE(platform::ui::IsCommandEnabled(&d, CQVHOMEDlg::ID_CREATE_BATCH_OPTION_FILE));

        EXPECT_TRUE(platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_DELIVERY));
        EXPECT_EQ(d.m_nDocumentKind, 1);
        EXPECT_FALSE(Enabled(d, CQVHOMEDlg::IDC_HTML));
        EXPECT_FALSE(Checked(d, CQVHOMEDlg::IDC_HTML));
        EXPECT_EQ(d.GetRootItem()->text(0), QString::fromUtf8("設計書"));
        EXPECT_EQ(Ticks(d), Names{});
        EXPECT_FALSE(platform::ui::IsCommandEnabled(&d, CQVHOMEDlg::ID_CREATE_BATCH_OPTION_FILE));
    });
}

// One press on the tree and the ticks and chosen document after it.
struct Step {
    // Names from below the root downwards: a group, or a group and a document; an empty path means
    // the root itself. An initializer_list does not own its elements, so a Step must not be kept
    // beyond the call it is written in.
    std::initializer_list<const char*> path;
    // A press on the check box, a press on the label, or the space key. The steps mix them, since
    // each has to follow the same rules.
    MainWindowTest::Press how;
    // The whole list expected from Ticks() after the press, not only what changed.
    Names ticks;
    // The document chosen alone. It stays empty for design documents, where several may be ticked
    // at once.
    const char* chosen = "";
};

// Adds a table-driven walk to the window fixture: the tests give a document kind and a list of
// presses, and the tree's rules are read off after each press.
class TreePressTest : public MainWindowTest {
protected:
    // One window serves all steps, and each step starts from the ticks the one before it left.
    // Putting in, removing or moving a step therefore changes what the later ones must expect.
    void Walk(const char* kind, std::initializer_list<Step> steps) {
        Run([&](CQVHOMEDlg& d) {
            ChooseKind(d, kind);
            int n = 0;
            for (const Step& step : steps) {
                Do(d, Item(d, step.path), step.how);
                EXPECT_EQ(Ticks(d), step.ticks) << kind << " step " << n;
                // The window keeps the chosen document in Shift JIS, so the UTF-8 text of the step
                // is converted before it is compared.
                EXPECT_EQ(d.m_strChosenDocument, sjis(step.chosen)) << kind << " step " << n;
                ++n;
            }
        });
    }
    using P = MainWindowTest::Press;
};

// A ticked document ticks its group and the root; a group keeps its tick while one of its
// documents is ticked, and the root while one group is. A press on a group sets or clears all of
// its documents.
TEST_P(TreePressTest, DesignDocumentsTickTheirGroupAndTheRoot) {
    const std::string prog = U("プログラム関連"), screen = U("画面関連");
    // Steps count from 0. Step 0 ticks one document and with it the group and the root, step 1
    // adds a second, step 2 takes the first away, and step 3 the second, which leaves nothing
    // ticked. From step 4 on, a second group shows when the root stays.
    Walk("設計書",
         {
             {{"プログラム関連", "モジュール定義"}, P::checkBox, {"root", prog, prog + U("/モジュール定義")}},
             {{"プログラム関連", "セクション構造図"},
              P::label,
              {"root", prog, prog + U("/モジュール定義"), prog + U("/セクション構造図")}},
             {{"プログラム関連", "モジュール定義"}, P::space, {"root", prog, prog + U("/セクション構造図")}},
             // The last document of the only ticked group.
             {{"プログラム関連", "セクション構造図"}, P::checkBox, {}},
             {{"画面関連"},
              P::checkBox,
              {"root", screen, screen + U("/画面レイアウト"), screen + U("/画面項目定義"),
               screen + U("/画面項目群定義")}},
             {{"プログラム関連", "モジュール定義"},
              P::label,
              {"root", prog, prog + U("/モジュール定義"), screen, screen + U("/画面レイアウト"),
               screen + U("/画面項目定義"), screen + U("/画面項目群定義")}},
             // Another group stays ticked: so does the root.
             {{"画面関連"}, P::space, {"root", prog, prog + U("/モジュール定義")}},
             {{}, P::checkBox, {}},
         });
}

// The delivery format: every document starts ticked; the rules are those of
// design documents, the lists of a group among them, and nothing is chosen
// alone.
TEST_P(TreePressTest, DeliveryDocumentsTickTheirGroupAndTheRoot) {
    const std::string prog = U("プログラム関連"), file = U("ファイル関連");
    // Every tick but the ones given.
    const auto without = [](const Names& all, const Names& off) {
        // The names are kept in the order of the full list, because Ticks() is compared entry by
        // entry.
        Names kept;
        for (const std::string& name : all)
            if (std::find(off.begin(), off.end(), name) == off.end()) kept.push_back(name);
        return kept;
    };
    Run([&](CQVHOMEDlg& d) {
        ASSERT_TRUE(platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_DELIVERY));
        ASSERT_EQ(d.m_nDocumentKind, 4);
        // The full list is taken from the window, so later steps are written as what is missing
        // from it. The first entry is checked, as the expected lists rely on the root being part
        // of it.
        const Names every = Ticks(d);
        ASSERT_EQ(every.front(), "root");
        // In tree order; the position matters below, where the entry at index 2 is left out.
        const Names program = {prog + U("/モジュール構造図"), prog + U("/モジュール定義"),
                               prog + U("/セクション構造図"), prog + U("/インタフェース定義"),
                               prog + U("/プログラム一覧"),   prog + U("/モジュール一覧")};
        // The items are looked up once, before the first press, so the pointers hold only while
        // the steps leave the tree's items in place. A step may change ticks, but not the document
        // kind.
        const struct {
            QTreeWidgetItem* item;
            Press how;
            Names ticks;
        } steps[] = {
            {Item(d, {"プログラム関連", "モジュール定義"}), Press::checkBox,
             without(every, {prog + U("/モジュール定義")})},
            // A list of the group.
            {Item(d, {"プログラム関連", "プログラム一覧"}), Press::label,
             without(every, {prog + U("/モジュール定義"), prog + U("/プログラム一覧")})},
            {Item(d, {"プログラム関連", "プログラム一覧"}), Press::space,
             without(every, {prog + U("/モジュール定義")})},
            // The group and all of it; the other groups keep the root.
            {Item(d, {"プログラム関連"}), Press::space,
             without(every,
                     [&] {
                         // The six documents and the group's own entry go together, seven names in
                         // all; the root stays because other groups are still ticked.
                         Names off = program;
                         off.push_back(prog);
                         return off;
                     }())},
            {Item(d, {"プログラム関連", "セクション構造図"}), Press::label,
             without(every,
                     [&] {
                         Names off = program;
                         // Index 2 is the document just ticked, so it is taken out of the missing
                         // ones. The group is not among them either, since one ticked document
                         // brings it back, which leaves five names missing.
                         off.erase(off.begin() + 2);
                         return off;
                     }())},
            {d.GetRootItem(), Press::checkBox, {}},
            {Item(d, {"ファイル関連", "ファイル一覧"}),
             Press::space,
             {"root", file, file + U("/ファイル一覧")}},
            // Its last document takes the group and the root with it.
            {Item(d, {"ファイル関連", "ファイル一覧"}), Press::checkBox, {}},
            {d.GetRootItem(), Press::label, every},
        };
        int n = 0;
        for (const auto& step : steps) {
            Do(d, step.item, step.how);
            EXPECT_EQ(Ticks(d), step.ticks) << "step " << n;
            // Even with a single document ticked, the delivery format names no chosen document.
            EXPECT_EQ(d.m_strChosenDocument, "") << "step " << n;
            ++n;
        }
    });
}

// Lists behave like radio buttons: a press on another list moves the tick, and a press on the
// chosen one cannot take it away. Neither the group nor the root is ticked along with it.
TEST_P(TreePressTest, AListIsChosenAlone) {
    const std::string prog = U("プログラム関連"), file = U("ファイル関連");
    // Step 0 chooses a list of the first group and step 1 one of another group, which takes the
    // tick from the first. The presses on groups and on the root leave that choice alone, until
    // the last step moves it back to the first group.
    Walk(
        "一覧表",
        {
            {{"プログラム関連", "プログラム一覧"},
             P::checkBox,
             {prog + U("/プログラム一覧")},
             "プログラム一覧"},
            {{"ファイル関連", "ファイル一覧"}, P::label, {file + U("/ファイル一覧")}, "ファイル一覧"},
            // The chosen one stays chosen.
            {{"ファイル関連", "ファイル一覧"}, P::checkBox, {file + U("/ファイル一覧")}, "ファイル一覧"},
            {{"ファイル関連", "ファイル一覧"}, P::space, {file + U("/ファイル一覧")}, "ファイル一覧"},
            // Groups and the root flip back at once.
            {{"ファイル関連"}, P::checkBox, {file + U("/ファイル一覧")}, "ファイル一覧"},
            {{"プログラム関連"}, P::space, {file + U("/ファイル一覧")}, "ファイル一覧"},
            {{}, P::checkBox, {file + U("/ファイル一覧")}, "ファイル一覧"},
            {{"プログラム関連", "モジュール一覧"}, P::space, {prog + U("/モジュール一覧")}, "モジュール一覧"},
        });
}

TEST_P(TreePressTest, AnInvestigationDocumentIsChosenAloneAndResetsItsSettings) {
    const std::string prog = U("調査用資料[プログラム]関連"), copy = U("調査用資料[登録集]関連");
    Run([&](CQVHOMEDlg& d) {
        ChooseKind(d, "調査用資料");
        // A reference to the information the window itself works on, so changes made by a press
        // are seen here without asking again.
        CQVXOutInfomation& info = Info();
        auto spoil = [&] {
            // Each value differs from the one expected after the press, so a setting that is not
            // put back shows up: the line number goes from 3 to 1, the copy extraction from 1 to
            // 2.
            info.LineNumber = 3;
            info.CopyExtraction = 1;
            info.SourcePathForm = 3;
            info.DestinationPathForm = 2;
            info.SourceNameType = 1;
            info.DestinationNameType = 1;
        };
        auto reset = [&](const char* what) {
            // This lambda only checks; it is the press in the window that puts the settings back.
            EXPECT_EQ(info.LineNumber, 1) << what;
            EXPECT_EQ(info.CopyExtraction, 2) << what;
            EXPECT_EQ(info.SourcePathForm, 1) << what;
            EXPECT_EQ(info.DestinationPathForm, 1) << what;
            EXPECT_EQ(info.SourceNameType, 2) << what;
            EXPECT_EQ(info.DestinationNameType, 2) << what;
        };
        spoil();
        Do(d, Item(d, {"調査用資料[プログラム]関連", "データ項目対プログラム"}), Press::checkBox);
        EXPECT_EQ(Ticks(d), Names{prog + U("/データ項目対プログラム")});
        EXPECT_EQ(d.m_strChosenDocument, sjis("データ項目対プログラム"));
        reset("a document");
        // Spoiled again, as the settings left by the first press would satisfy the check whatever
        // the group press does.
        spoil();
        // A press on a group cannot move the tick, but it still puts the settings back.
        Do(d, Item(d, {"調査用資料[登録集]関連"}), Press::label);
        EXPECT_EQ(Ticks(d), Names{prog + U("/データ項目対プログラム")});
        reset("a group");
        Do(d, Item(d, {"調査用資料[登録集]関連", "プログラム対登録集"}), Press::space);
        EXPECT_EQ(Ticks(d), Names{copy + U("/プログラム対登録集")});
        EXPECT_EQ(d.m_strChosenDocument, sjis("プログラム対登録集"));

        // A press on the root only selects it; a double click folds nothing.
        Do(d, d.GetRootItem(), Press::label);
        EXPECT_EQ(d.GetTree()->currentItem(), d.GetRootItem());
        EXPECT_EQ(Ticks(d), Names{copy + U("/プログラム対登録集")});
        // The event goes to the viewport, which is where a Qt tree receives its mouse events, so
        // the point is in the viewport's coordinates. By default a double click folds an open item
        // that has children, and the group has to stay open.
        const QPoint at = d.LabelPoint(Item(d, {"調査用資料[登録集]関連"}));
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, d.GetTree()->viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(d.GetTree()->viewport(), &twice);
        EXPECT_TRUE(Item(d, {"調査用資料[登録集]関連"})->isExpanded());
    });
}

TEST_P(MainWindowTest, TheBatchCommandNeedsAFolderASystemProgramsAndATick) {
    Run([&](CQVHOMEDlg& d) {
        // Asks anew at each call, so one name can be used after every change.
        auto enabled = [&] {
            return platform::ui::IsCommandEnabled(&d, CQVHOMEDlg::ID_CREATE_BATCH_OPTION_FILE);
        };
        auto* folder = d.GetDlgItemAs<QLineEdit>(CQVHOMEDlg::IDC_OUTPUT_FOLDER);
        // The tick comes first, so that the folder is the one condition still missing.
        Do(d, Item(d, {"ファイル関連", "ファイルレイアウト"}), Press::checkBox);
        EXPECT_FALSE(enabled()) << "no output folder";
        folder->setText("/out");
        EXPECT_TRUE(enabled()) << "a folder, a system, programs and a tick";
        folder->clear();
        EXPECT_FALSE(enabled()) << "grayed at once";
        folder->setText("/o");
        EXPECT_TRUE(enabled());
        // Without a tick.
        Do(d, Item(d, {"ファイル関連", "ファイルレイアウト"}), Press::checkBox);
        EXPECT_EQ(Ticks(d), Names{});
        EXPECT_FALSE(enabled());
        folder->setText("/out");
        EXPECT_FALSE(enabled());
        Do(d, Item(d, {"ファイル関連"}), Press::label);
        EXPECT_TRUE(enabled());
        // No system selected.
        d.m_strSystemId = sjis("未選択");
        // Writing the field tells the window nothing; the change of the folder text does. The text
        // is a new one each time, because setText with an unchanged text emits no textChanged.
        folder->setText("/out2");
        EXPECT_FALSE(enabled());
        d.m_strSystemId = "PAY";
        folder->setText("/out3");
        EXPECT_TRUE(enabled());
        // Copy libraries.
        platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_SUBJECT_COPY);
        // The switch to copy libraries dropped the ticks, so a group is ticked again. The folder
        // and the system are set as well, which leaves the subject as the reason for the gray
        // command.
        Do(d, Item(d, {"ファイル関連"}), Press::label);
        EXPECT_FALSE(enabled());
        folder->setText("/out4");
        EXPECT_FALSE(enabled());
    });
}

TEST_P(MainWindowTest, ListAndInvestigationTreesGreyTheirGroups) {
    Run([&](CQVHOMEDlg& d) {
        // The colour is taken from the dialog's palette and not written as a number, so the test
        // holds under any style.
        const QColor grey = d.palette().color(QPalette::Disabled, QPalette::Text);
        auto greyed = [&](QTreeWidgetItem* item) { return item->foreground(0).color() == grey; };
        // In the design tree groups and the root can be ticked, so they keep the normal colour. In
        // the other two kinds they cannot, and the gray shows it.
        EXPECT_FALSE(greyed(d.GetRootItem()));
        EXPECT_FALSE(greyed(Item(d, {"プログラム関連"})));
        for (const char* kind : {"一覧表", "調査用資料"}) {
            ChooseKind(d, kind);
            // Fetched again after each switch, since a pointer taken before it may not belong to
            // the new tree.
            QTreeWidgetItem* root = d.GetRootItem();
            EXPECT_TRUE(greyed(root)) << kind;
            // An empty tree would let the loop below pass without checking anything.
            ASSERT_GT(root->childCount(), 0);
            for (int i = 0; i < root->childCount(); ++i) {
                EXPECT_TRUE(greyed(root->child(i))) << kind;
                ASSERT_GT(root->child(i)->childCount(), 0);
                EXPECT_FALSE(greyed(root->child(i)->child(0))) << kind;
            }
        }
        EXPECT_EQ(d.GetRootItem()->text(0), QString::fromUtf8("調査用資料"));
        ChooseKind(d, "一覧表");
        EXPECT_EQ(d.GetRootItem()->text(0), QString::fromUtf8("一覧表"));
        EXPECT_EQ(d.GetKindToolTip(), QString::fromUtf8("一覧表"));
        EXPECT_EQ(d.m_nKindIndex, 1);
    });
}

TEST_P(MainWindowTest, TheVersionCommandShowsOurBox) {
    std::string caption;
    // Set up before the command is sent, so that it is there when box 100 opens. The title is
    // copied out, because the box itself is not kept; if no box opens, the caption stays empty and
    // the last check fails.
    dialogs.OnDialog(100, [&](platform::ui::Dialog& box) { caption = box.windowTitle().toStdString(); });
    Run([&](CQVHOMEDlg& d) {
        EXPECT_TRUE(platform::ui::TriggerCommand(&d, CQVHOMEDlg::ID_APP_ABOUT));
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(caption, U("バージョン情報"));
}

TEST_P(MainWindowTest, EscapeIsInertWhileCloseAndExitEndTheWindow) {
    // Two ways to end the window, each run in a window of its own, as neither can be tried after
    // the other.
    std::vector<std::function<void(CQVHOMEDlg&)>> ends = {
        [](CQVHOMEDlg& d) { platform::ui::CloseWindow(&d); },
        [](CQVHOMEDlg& d) { EXPECT_TRUE(platform::ui::TriggerCommand(&d, CQVHOMEDlg::ID_APP_EXIT)); },
    };
    for (auto& end : ends) {
        // Both start with the opposite of what is expected, so a lambda that is not run or stops
        // early cannot pass.
        bool visibleAfterEscape = false, visibleAfterEnd = true;
        Run([&](CQVHOMEDlg& d) {
            platform::ui::PressEscape(&d);
            visibleAfterEscape = d.isVisible();
            // Changed after Escape and before the end, so that the stored folder shows that this
            // way of ending saves it.
            d.m_strResourceFolder = "/kept";
            end(d);
            visibleAfterEnd = d.isVisible();
        });
        EXPECT_TRUE(visibleAfterEscape);
        EXPECT_FALSE(visibleAfterEnd);
        EXPECT_EQ(CQVHOMEApp::GetProfileString("ResourceFolder"), "/kept");
        // Takes the stored folder away again; otherwise the second way of ending would find
        // "/kept" from the first and pass without saving.
        CQVHOMEApp::WriteProfileString("ResourceFolder", "");
    }
}

// Every numbered command of the menu is there, with the menu's texts.
TEST_P(MainWindowTest, TheMenuCarriesEveryCommand) {
    // The numbers are written out and not taken from the window's constants, so a renumbered
    // command fails here. The & in a text marks the shortcut letter and is part of what
    // QAction::text() returns.
    const std::pair<int, const char*> commands[] = {
        {32771, "システム選択(&S)"},
        {32772, "ドキュメントセットの登録(&D)..."},
        {32792, "作成(&N)"},
        {32773, "BALDORE QV-MIRVELの終了(&X)"},
        {32774, "コメント文法定義の作成(&M)..."},
        {32775, "コメント文法定義の適用(&A)..."},
        {32777, "環境設定(&E)..."},
        {32778, "項目ディクショナリの作成(&M)..."},
        {32779, "項目ディクショナリの適用(&A)..."},
        {32780, "変換規則指定(&R)..."},
        {32781, "システムオプション(&S)..."},
        {32782, "共通(&C)..."},
        {32783, "設計書(&S)..."},
        {32784, "一覧表(&L)..."},
        {32786, "QV-MIRVEL ヘルプ(&M)..."},
        {16, "バージョン情報(&A)..."},
    };
    Run([&](CQVHOMEDlg& d) {
        for (auto [id, text] : commands) {
            QAction* action = platform::ui::FindCommand(&d, id);
            // Stops at the first missing command, as the next line reads through the pointer.
            ASSERT_NE(action, nullptr) << id;
            EXPECT_EQ(action->text(), QString::fromUtf8(text)) << id;
        }
        // In menu bar order: the index is the position that GetMenuAt takes, so a menu put in
        // between shifts the ones after it.
        const char* tops[] = {"ファイル(&F)", "コメント利用(&E)", "日本語名標の利用(&J)", "オプション(&O)",
                              "ヘルプ(&H)"};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(d.GetMenuAt(i)->title(), QString::fromUtf8(tops[i])) << i;
    });
}

// Parameterized tests run only for a fixture that is instantiated. TreePressTest counts as a
// fixture of its own although it derives from MainWindowTest, so it needs its own line.
HOME_TEST_ON_STARTING_SYSTEMS(MainWindowTest);
HOME_TEST_ON_STARTING_SYSTEMS(TreePressTest);

}  // namespace
}  // namespace hometest
