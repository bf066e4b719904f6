// List and change pages: selecting the active system, changing a system's
// password or folder, moving its files, deleting a system with its files.
#include <QTest>

#include "apps/syspick/tests/syspick_fixture.h"

namespace syspicktest {
namespace {

// Every test here, and in the change and delete tests built on this class, starts from the same
// three systems: Default, HR and PAY. PAY is active and so stands for the system that is refused,
// while HR is free to be selected, changed or deleted. A different starting state would shift the
// row numbers and messages that the tests expect.
class SelectTest : public SysPickTest {
protected:
    SelectTest() {
        // The fourth argument ends up in the list's platform column: 0 is listed as Windows and 2
        // as Linux.
        paySmf = MakeSystem(systems.file("pay"), "PAY", "Pay1", 0);
        hrSmf = MakeSystem(systems.file("hr"), "HR", "Hr1", 2);
        SetActive("PAY");
    }
    // Full paths of the two system files. Tests open, remove or overwrite these files directly to
    // stage a system that is in use, missing or damaged.
    std::string paySmf;
    std::string hrSmf;
};

TEST_F(SelectTest, TheListShowsEverySystemAndSelectsNothingAtFirst) {
    auto sheet = OpenSheet();
    // A file in use would be reported if the first display probed it.
    CQVXSmfAccess other;
    // This handle has to be open before the page is first shown; otherwise the empty message list
    // below would prove nothing.
    ASSERT_EQ(other.OpenSmf(hrSmf.c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
    Messages shown = Act([&] { Choose(*sheet, IDC_RADIO_SELECT); });
    EXPECT_EQ(shown, Messages{});
    ASSERT_EQ(sheet->GetActivePage(), &sheet->m_SelectPage);
    // The operation code tells the tasks apart: 4 is selecting, 5 the list on the way to a change,
    // 6 deleting, and 7 a change whose input page has been reached.
    EXPECT_EQ(sheet->m_byOperation, 4);
    CListCtrlEx& list = sheet->m_SelectPage.m_SystemList;
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(0, 0), "Default");
    EXPECT_EQ(list.GetItemText(0, 1), "") << "the default system shows no platform";
    EXPECT_EQ(list.GetItemText(1, 0), "HR");
    EXPECT_EQ(list.GetItemText(1, 1), "Linux");
    EXPECT_EQ(list.GetItemText(2, 0), "PAY");
    EXPECT_EQ(list.GetItemText(2, 1), "Windows");
    // The active system appears only in the field beside the list. No row is highlighted for it,
    // so the user has to pick one before finishing.
    EXPECT_EQ(list.GetNextItem(-1, CListCtrlEx::LVNI_SELECTED), -1);
    EXPECT_EQ(Text(&sheet->m_SelectPage, IDC_EDIT_SELECTED), "PAY");
    // The division comes first and drops the remainder, so the expected value must be computed in
    // the same order. A viewport of 405 gives 40 * 6 = 240 and 40 * 4 = 160, leaving 5 pixels
    // unused.
    EXPECT_EQ(list.GetColumnWidth(0), list.viewport()->width() / 10 * 6);
    EXPECT_EQ(list.GetColumnWidth(1), list.viewport()->width() / 10 * 4);

    // Picking a row probes its file.
    EXPECT_EQ(Act([&] { PickRow(*sheet, "HR"); }), Messages{"MS_COM_0109"});
    // A pick whose probe fails leaves the field at its former value, here still the active system.
    EXPECT_EQ(Text(&sheet->m_SelectPage, IDC_EDIT_SELECTED), "PAY");
    // From here the HR row can be picked without a message, which shows that the open handle was
    // the cause of the refusal.
    other.CloseSmf();
    EXPECT_EQ(Act([&] { PickRow(*sheet, "Default"); }), Messages{});
    EXPECT_EQ(Act([&] { PickRow(*sheet, "HR"); }), Messages{});
    EXPECT_EQ(Text(&sheet->m_SelectPage, IDC_EDIT_SELECTED), "HR");
}

// The keyboard alone: Alt+S and Alt+N to the list page, Alt+L into the
// list wherever the focus was, 完了 before a row is chosen says so, the
// arrow keys choose a row and 完了 makes it the active system.
TEST_F(SelectTest, TheKeyboardChoosesTheSystem) {
    auto sheet = OpenSheet();
    // Sends a key the way a user would, with a wait on both sides because activation and access
    // keys are handled by the event loop. Without the waits, the next check could run before the
    // page has changed.
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The user's key comes after the window system's news.
        QTest::qWait(50);
        QWidget* focus = QApplication::focusWidget();
        // The focus may be nowhere or in a window outside the wizard. The key then goes to the
        // sheet itself, so that its access keys still work.
        QTest::keyClick(focus && sheet->isAncestorOf(focus) ? focus : sheet.get(), key, modifiers);
        // A button's access key clicks it a moment later.
        QTest::qWait(150);
    };
    press(Qt::Key_S, Qt::AltModifier);
    press(Qt::Key_N, Qt::AltModifier);
    ASSERT_EQ(sheet->GetActivePage(), &sheet->m_SelectPage);
    CListCtrlEx& list = sheet->m_SelectPage.m_SystemList;
    // Puts the focus on a button outside the list, so that Alt+L has to move it.
    sheet->GetButton(platform::ui::ID_WIZBACK)->setFocus();
    press(Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), &list);
    // The list has the focus but no selected row. Finishing goes by the selection, so this counts
    // as nothing chosen.
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_PIK_ERR_0202"});
    EXPECT_EQ(ActiveSystem(), "PAY");
    // The message gave the keyboard back to the wizard. Default, HR, PAY:
    // the focus on the first row, Down to the second.
    press(Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), &list);
    press(Qt::Key_Down);
    // Rows count from 0: Default is 0, HR 1 and PAY 2, so one Down from the first row selects 1.
    ASSERT_EQ(list.GetNextItem(-1, CListCtrlEx::LVNI_SELECTED), 1);
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{});
    EXPECT_TRUE(Ended(*sheet));
    EXPECT_EQ(ActiveSystem(), "HR");
}

// Switching needs both files free, the one being left and the one being entered, and each has its
// own message. A refusal keeps the wizard open and the active system unchanged, so the same sheet
// can finish once both files are released.
TEST_F(SelectTest, SelectionIsRefusedWhileTheCurrentOrTheChosenSystemIsInUse) {
    auto sheet = OpenSheet();
    Choose(*sheet, IDC_RADIO_SELECT);
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_PIK_ERR_0202"}) << "no row chosen";
    Act([&] { PickRow(*sheet, "HR"); });

    // The row is picked before any file is held. Picking probes the file too, so a lock taken
    // earlier would raise the message at the pick and not at the finish.
    CQVXSmfAccess current;
    ASSERT_EQ(current.OpenSmf(paySmf.c_str(), CQVXSmfAccess::modeRead, 1), 0);
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_COM_0120"});
    current.CloseSmf();

    CQVXSmfAccess chosen;
    ASSERT_EQ(chosen.OpenSmf(hrSmf.c_str(), CQVXSmfAccess::modeRead, 1), 0);
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_COM_0109"});
    chosen.CloseSmf();
    EXPECT_EQ(ActiveSystem(), "PAY");
    EXPECT_TRUE(sheet->isVisible());

    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{});
    EXPECT_TRUE(Ended(*sheet));
    EXPECT_EQ(ActiveSystem(), "HR");
    // A successful switch must not keep either file open, or the next program to use it would find
    // it in use.
    EXPECT_TRUE(IsFree(paySmf));
    EXPECT_TRUE(IsFree(hrSmf));
}

// The entry stays in the list although its file is gone. The pick reports this, and so does the
// finish; the finish gives the message for a missing file, not the one for no row chosen.
TEST_F(SelectTest, AMissingSystemFileCannotBeSelected) {
    fs::remove(hrSmf);
    auto sheet = OpenSheet();
    Choose(*sheet, IDC_RADIO_SELECT);
    EXPECT_EQ(Act([&] { PickRow(*sheet, "HR"); }), Messages{"MS_PIK_ERR_0203"});
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_PIK_ERR_0203"});
    EXPECT_EQ(ActiveSystem(), "PAY");
}

// ---- Change ----

class ChangeTest : public SelectTest {
protected:
    // The change page of a system, reached through the list page.
    std::unique_ptr<CQVXSystemSheet> ChangePage(const std::string& id) {
        // The checks in this helper are EXPECT because ASSERT cannot be used in a function that
        // returns a value. After a failed step the sheet is still returned, and the calling test
        // runs on with it.
        auto sheet = OpenSheet();
        Choose(*sheet, IDC_RADIO_CHANGE);
        EXPECT_EQ(sheet->m_byOperation, 5);
        EXPECT_TRUE(PickRow(*sheet, id));
        // Going on to the input page opens the system's file and keeps it locked until Back or a
        // successful finish. A test that needs the file free must leave the page first.
        EXPECT_EQ(Act([&] { sheet->PressButton(platform::ui::PSBTN_NEXT); }), Messages{});
        EXPECT_EQ(sheet->GetActivePage(), &sheet->m_InputPage);
        return sheet;
    }
    // The change page with the move chosen and the new folder typed; none
    // when the move cannot be chosen.
    std::unique_ptr<CQVXSystemSheet> MovePage(const std::string& id, const std::string& target) {
        // Callers must check the result for null before using it: ADD_FAILURE records the failure
        // but does not stop the test.
        auto sheet = ChangePage(id);
        CQVXInputPage& page = sheet->m_InputPage;
        if (!platform::ui::ClickControl(&page, IDC_RADIO_MOVE)) {
            ADD_FAILURE() << "the move cannot be chosen";
            return nullptr;
        }
        // The radio button has to be clicked first, since the folder field is disabled while the
        // password change is chosen.
        SetText(&page, IDC_EDIT_NEWFOLDER, target);
        return sheet;
    }
};

// The refusal comes at Next, before the input page is shown, so the active system's file is never
// offered for a change.
TEST_F(ChangeTest, TheActiveSystemCannotBeChanged) {
    auto sheet = OpenSheet();
    Choose(*sheet, IDC_RADIO_CHANGE);
    EXPECT_EQ(Act([&] { sheet->PressButton(platform::ui::PSBTN_NEXT); }), Messages{"MS_PIK_ERR_0202"});
    PickRow(*sheet, "PAY");
    EXPECT_EQ(Act([&] { sheet->PressButton(platform::ui::PSBTN_NEXT); }), Messages{"MS_PIK_0108"});
    EXPECT_EQ(sheet->GetActivePage(), &sheet->m_SelectPage);
}

// One sheet goes through two refusals and then a success. The first refusal is for entries that
// differ, the second for a password that is not accepted even though both entries agree.
TEST_F(ChangeTest, PasswordChangeWritesTheSameStoredFormToFileAndRegistry) {
    auto sheet = ChangePage("HR");
    CQVXInputPage& page = sheet->m_InputPage;
    EXPECT_EQ(sheet->m_byOperation, 7);
    EXPECT_EQ(Text(&page, IDC_EDIT_CHANGE_ID), "HR");
    EXPECT_EQ(Text(&page, IDC_EDIT_CHANGE_PASSWORD), CQVXInputPage::kPasswordMask) << "never the stored form";
    EXPECT_EQ(Text(&page, IDC_EDIT_CHANGE_FOLDER), systems.file("hr"));
    EXPECT_TRUE(Checked(&page, IDC_RADIO_PASSWORD));
    EXPECT_FALSE(Enabled(&page, IDC_EDIT_NEWFOLDER));
    EXPECT_FALSE(IsFree(hrSmf)) << "locked while the change page is up";

    SetText(&page, IDC_EDIT_NEWPASSWORD, "New1");
    SetText(&page, IDC_EDIT_NEWPASSWORD2, "New2");
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_PIK_ERR_0211"});
    // Entries that differ are cleared, so the user has to type the new password again.
    EXPECT_EQ(Text(&page, IDC_EDIT_NEWPASSWORD), "");
    SetText(&page, IDC_EDIT_NEWPASSWORD, "new-1");
    SetText(&page, IDC_EDIT_NEWPASSWORD2, "new-1");
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_COM_ERR_0501"});
    SetText(&page, IDC_EDIT_NEWPASSWORD, "New1");
    SetText(&page, IDC_EDIT_NEWPASSWORD2, "New1");
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{});
    ASSERT_TRUE(Ended(*sheet));

    auto tree = ReadSystem(hrSmf);
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(CQVXOperateString().VerifyPassword("New1", tree->GetPassWord()));
    // The strings themselves must be equal; it is not enough that both verify the same password.
    // The stored form is salted, and other pages compare file and registry by that form, so
    // hashing the password once for each place would make them differ.
    EXPECT_EQ(Entry("HR")->GetPassWord(), tree->GetPassWord());
    EXPECT_TRUE(IsFree(hrSmf));
}

TEST_F(ChangeTest, BackClosesTheSystemFile) {
    auto sheet = ChangePage("HR");
    ASSERT_FALSE(IsFree(hrSmf));
    ASSERT_TRUE(sheet->PressButton(platform::ui::PSBTN_BACK));
    EXPECT_EQ(sheet->GetActivePage(), &sheet->m_SelectPage);
    EXPECT_TRUE(IsFree(hrSmf));
    // HR is row 1, after Default at row 0.
    EXPECT_EQ(sheet->m_SelectPage.m_SystemList.GetNextItem(-1, CListCtrlEx::LVNI_SELECTED), 1)
        << "the chosen row is selected again";
}

TEST_F(ChangeTest, ARegistryPasswordThatDiffersFromTheFileAllowsTheFolderChangeOnly) {
    {
        CQVXRegAccess access;
        CQVXSystemList* list = access.ReadSystemList();
        // Only the registry's copy is replaced; the file keeps the password it was made with. The
        // list must be written back before the sheet opens.
        list->GetEntrySystem("HR")->SetPassWord(Stored("Other1"));
        ASSERT_EQ(access.WriteSystemList(list), 0);
    }
    auto sheet = ChangePage("HR");
    CQVXInputPage& page = sheet->m_InputPage;
    EXPECT_FALSE(Checked(&page, IDC_RADIO_PASSWORD));
    EXPECT_FALSE(Enabled(&page, IDC_RADIO_PASSWORD));
    // With the password change and the move both disabled, the page preselects the one choice
    // left, so the folder field is ready for input at once.
    EXPECT_TRUE(Checked(&page, IDC_RADIO_FOLDER));
    EXPECT_FALSE(Enabled(&page, IDC_RADIO_MOVE));
    EXPECT_FALSE(Enabled(&page, IDC_EDIT_NEWPASSWORD));
    EXPECT_TRUE(Enabled(&page, IDC_EDIT_NEWFOLDER));
    EXPECT_TRUE(Enabled(&page, IDC_BUTTON_CHANGE_BROWSE));
}

// The checks run from the outside in: a folder that does not exist, a folder without the system's
// file, then one that holds it. Each has its own message, and only the last ends the wizard.
TEST_F(ChangeTest, FolderChangeNeedsTheSystemFileInTheNewFolder) {
    auto sheet = ChangePage("HR");
    CQVXInputPage& page = sheet->m_InputPage;
    ASSERT_TRUE(platform::ui::ClickControl(&page, IDC_RADIO_FOLDER));
    EXPECT_FALSE(Enabled(&page, IDC_EDIT_NEWPASSWORD));
    EXPECT_TRUE(Enabled(&page, IDC_EDIT_NEWFOLDER));

    SetText(&page, IDC_EDIT_NEWFOLDER, systems.file("none"));
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_COM_0102"});
    fs::create_directories(systems.file("copy"));
    SetText(&page, IDC_EDIT_NEWFOLDER, systems.file("copy"));
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_PIK_ERR_0208"});
    fs::copy_file(hrSmf, systems.file("copy/hr.smf"));
    // The folder is typed with a trailing slash, but the entry is expected without it.
    SetText(&page, IDC_EDIT_NEWFOLDER, systems.file("copy") + "/");
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{}) << "the file is found whatever its letter case";
    ASSERT_TRUE(Ended(*sheet));
    EXPECT_EQ(Entry("HR")->GetFolder(), systems.file("copy"));
    EXPECT_TRUE(fs::exists(hrSmf)) << "a folder change moves nothing";
}

TEST_F(ChangeTest, FileMoveTakesTheCompanionFilesAlong) {
    const std::string old = systems.file("hr");
    // Each file holds its own name as content, so the later comparison shows that the right file
    // arrived under the right name.
    for (const char* name : {"HR_P.RMF", "HR_C.RMF", "HR_DESIGN.DSF"})
        qvtest::WriteFile(old + "/" + name, name);
    const std::string target = systems.file("moved/hr");
    auto sheet = MovePage("HR", target);
    ASSERT_NE(sheet, nullptr);
    // The question appears because the target folder does not exist yet. No must not create it,
    // and the sheet stays open for a second try.
    EXPECT_EQ(Act([&] { Finish(*sheet); }, {"いいえ"}), Messages{"MS_COM_0003"});
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(Act([&] { Finish(*sheet); }, {"はい"}), Messages{"MS_COM_0003"});
    ASSERT_TRUE(Ended(*sheet));

    EXPECT_FALSE(fs::exists(hrSmf));
    ASSERT_TRUE(fs::exists(target + "/HR.SMF"));
    EXPECT_EQ(ReadSystem(target + "/HR.SMF")->GetSystemId(), "HR");
    for (const char* name : {"HR_P.RMF", "HR_C.RMF", "HR_DESIGN.DSF"}) {
        EXPECT_FALSE(fs::exists(old + "/" + name)) << name;
        EXPECT_EQ(qvtest::ReadFile(target + "/" + name), name);
    }
    EXPECT_EQ(Entry("HR")->GetFolder(), target);
}

// HR_B_X.DSF can be read as set B_X of HR or as set X of HR_B. With a system HR_B in the same
// folder the longer id wins, so a move of HR may take HR_A.DSF but nothing that starts with HR_B_.
TEST_F(ChangeTest, TheSetsOfASystemWhoseIdContinuesTheNameStayBehindOnAMove) {
    const std::string old = systems.file("hr");
    MakeSystem(old, "HR_B", "Hb1", 2);
    for (const char* name : {"HR_A.DSF", "HR_B_X.DSF", "HR_B_.DSF", "HR_B_P.RMF"})
        qvtest::WriteFile(old + "/" + name, name);
    const std::string target = systems.file("moved/hr");
    auto sheet = MovePage("HR", target);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(Act([&] { Finish(*sheet); }, {"はい"}), Messages{"MS_COM_0003"});
    ASSERT_TRUE(Ended(*sheet));

    ASSERT_TRUE(fs::exists(target + "/HR.SMF"));
    EXPECT_EQ(qvtest::ReadFile(target + "/HR_A.DSF"), "HR_A.DSF");
    EXPECT_FALSE(fs::exists(old + "/HR_A.DSF"));
    for (const char* name : {"HR_B_X.DSF", "HR_B_.DSF", "HR_B_P.RMF"}) {
        EXPECT_EQ(qvtest::ReadFile(old + "/" + name), name);
        EXPECT_FALSE(fs::exists(target + "/" + name)) << name;
    }
    EXPECT_TRUE(fs::exists(old + "/HR_B.SMF"));
    EXPECT_EQ(Entry("HR_B")->GetFolder(), old);
    EXPECT_EQ(Entry("HR")->GetFolder(), target);
}

TEST_F(ChangeTest, AFailedMoveLeavesTheSystemWholeInItsOldFolder) {
    const std::string old = systems.file("hr");
    qvtest::WriteFile(old + "/HR_P.RMF", "times");
    qvtest::WriteFile(old + "/HR_C.RMF", "copies");
    const std::string target = systems.file("target");
    fs::create_directories(target);
    // This file is in the way of one companion only. HR_P.RMF and the system file have no such
    // conflict, so the checks below show that the move is all or nothing.
    qvtest::WriteFile(target + "/HR_C.RMF", "someone else's");
    const std::string before = qvtest::ReadFile(hrSmf);

    auto sheet = MovePage("HR", target);
    ASSERT_NE(sheet, nullptr);
    CQVXInputPage& page = sheet->m_InputPage;
    // No question comes first, because the target folder already exists.
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_COM_ERR_0302"});
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(qvtest::ReadFile(hrSmf), before);
    EXPECT_EQ(qvtest::ReadFile(old + "/HR_P.RMF"), "times");
    EXPECT_EQ(qvtest::ReadFile(old + "/HR_C.RMF"), "copies");
    EXPECT_FALSE(fs::exists(target + "/HR.SMF")) << "no system file in both folders";
    EXPECT_FALSE(fs::exists(target + "/HR_P.RMF"));
    // Undoing the move must remove only what the move itself put there, never a file that was in
    // the target before.
    EXPECT_EQ(qvtest::ReadFile(target + "/HR_C.RMF"), "someone else's");
    EXPECT_EQ(Entry("HR")->GetFolder(), old);

    // A folder that already holds the system's file is refused.
    MakeSystem(systems.file("taken"), "HR", "x", 0, 0, false);
    SetText(&page, IDC_EDIT_NEWFOLDER, systems.file("taken"));
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_PIK_0104"});
}

TEST_F(ChangeTest, TheDefaultSystemCannotBeMovedButItsFolderChanged) {
    SetActive("PAY");
    auto sheet = ChangePage("Default");
    CQVXInputPage& page = sheet->m_InputPage;
    EXPECT_FALSE(Enabled(&page, IDC_RADIO_MOVE));
    EXPECT_TRUE(Enabled(&page, IDC_RADIO_FOLDER));
    EXPECT_EQ(Text(&page, IDC_EDIT_CHANGE_PASSWORD), "") << "no password, no mask";
}

// ---- Delete ----

class DeleteTest : public SelectTest {
protected:
    // Deleting has no input page: the tests pick a row in the list and finish from there.
    std::unique_ptr<CQVXSystemSheet> DeletePage() {
        auto sheet = OpenSheet();
        Choose(*sheet, IDC_RADIO_DELETE);
        EXPECT_EQ(sheet->m_byOperation, 6);
        return sheet;
    }
};

TEST_F(DeleteTest, ActiveDefaultAndSystemsWithDatabasesAreKept) {
    // The fifth argument, 2 here, is what sets this system apart from the others and makes its
    // deletion fail.
    MakeSystem(systems.file("db"), "DB", "Db1", 0, 2);
    auto sheet = DeletePage();
    PickRow(*sheet, "PAY");
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_PIK_0102"});
    PickRow(*sheet, "Default");
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_PIK_0106"});
    PickRow(*sheet, "DB");
    // PAY and Default are refused before any question. For DB the question comes first, and the
    // refusal follows only after Yes.
    EXPECT_EQ(Act([&] { Finish(*sheet); }, {"はい"}), (Messages{"MS_PIK_0003", "MS_PIK_0109"}));
    EXPECT_TRUE(fs::exists(systems.file("db/DB.SMF")));
    EXPECT_NE(Entry("DB"), nullptr);
    EXPECT_NE(Entry("Default"), nullptr);
    EXPECT_NE(Entry("PAY"), nullptr);
    EXPECT_TRUE(sheet->isVisible());
}

// A companion's name is the id, an underscore, and the rest with a known extension, in any letter
// case. HR_.DSF still counts with nothing after the underscore. HR.DSF lacks the underscore,
// HRX_A.DSF has another id, and HR_X.DSFX and HR_P.RMF.bak end differently, so these stay.
TEST_F(DeleteTest, YesDeletesTheSystemFileAndItsCompanionFilesOnly) {
    const std::string folder = systems.file("hr");
    const std::vector<std::string> companions = {"HR_P.RMF", "HR_C.RMF", "HR_A.DSF", "hr_b.dsf", "HR_.DSF"};
    const std::vector<std::string> others = {"HR_X.DSFX", "HRX_A.DSF", "HR.DSF", "OTHER_P.RMF",
                                             "HR_P.RMF.bak"};
    for (const std::string& name : companions) qvtest::WriteFile(folder + "/" + name, "x");
    for (const std::string& name : others) qvtest::WriteFile(folder + "/" + name, "x");
    // A directory whose name fits the pattern must survive, so matching by name alone is not
    // enough.
    fs::create_directories(folder + "/HR_DIR.DSF");

    auto sheet = DeletePage();
    PickRow(*sheet, "HR");
    // Cancel does nothing.
    EXPECT_EQ(Act([&] { Finish(*sheet); }, {"キャンセル"}), Messages{"MS_PIK_0003"});
    // Cancel leaves the wizard open with the row still chosen, so the next finish asks again.
    EXPECT_TRUE(fs::exists(hrSmf));
    EXPECT_EQ(Act([&] { Finish(*sheet); }, {"はい"}), Messages{"MS_PIK_0003"});
    ASSERT_TRUE(Ended(*sheet));
    EXPECT_FALSE(fs::exists(hrSmf));
    for (const std::string& name : companions) EXPECT_FALSE(fs::exists(folder + "/" + name)) << name;
    for (const std::string& name : others) EXPECT_TRUE(fs::exists(folder + "/" + name)) << name;
    EXPECT_TRUE(fs::is_directory(folder + "/HR_DIR.DSF"));
    EXPECT_EQ(Entry("HR"), nullptr);
}

// The same rule as for a move, but here a mistake would destroy another system's files. In the
// test before this one hr_b.dsf goes with HR, since no system HR_B exists there.
TEST_F(DeleteTest, TheSetsOfASystemWhoseIdContinuesTheNameStayWithIt) {
    const std::string folder = systems.file("hr");
    MakeSystem(folder, "HR_B", "Hb1", 2);
    for (const char* name : {"HR_A.DSF", "HR_B_X.DSF", "HR_B_.DSF"})
        qvtest::WriteFile(folder + "/" + name, name);
    auto sheet = DeletePage();
    PickRow(*sheet, "HR");
    EXPECT_EQ(Act([&] { Finish(*sheet); }, {"はい"}), Messages{"MS_PIK_0003"});
    ASSERT_TRUE(Ended(*sheet));
    EXPECT_FALSE(fs::exists(folder + "/HR_A.DSF"));
    EXPECT_TRUE(fs::exists(folder + "/HR_B_X.DSF"));
    EXPECT_TRUE(fs::exists(folder + "/HR_B_.DSF"));
    EXPECT_NE(Entry("HR_B"), nullptr);
}

// The question has three answers: Yes removes files and entry, No the entry alone, and Cancel
// nothing.
TEST_F(DeleteTest, NoRemovesTheEntryOnly) {
    auto sheet = DeletePage();
    PickRow(*sheet, "HR");
    EXPECT_EQ(Act([&] { Finish(*sheet); }, {"いいえ"}), Messages{"MS_PIK_0003"});
    EXPECT_TRUE(Ended(*sheet));
    EXPECT_TRUE(fs::exists(hrSmf));
    EXPECT_EQ(Entry("HR"), nullptr);
}

// A system without a password gets a different question, in which No means that nothing is done.
// Yes removes only the entry, so no answer deletes the file.
TEST_F(DeleteTest, AnEntryWithoutPasswordIsRemovedAfterTheQuestion) {
    MakeSystem(systems.file("open"), "OPEN", "");
    auto sheet = DeletePage();
    PickRow(*sheet, "OPEN");
    EXPECT_EQ(Act([&] { Finish(*sheet); }, {"いいえ"}), Messages{"MS_PIK_0002"});
    EXPECT_NE(Entry("OPEN"), nullptr);
    EXPECT_EQ(Act([&] { Finish(*sheet); }, {"はい"}), Messages{"MS_PIK_0002"});
    EXPECT_TRUE(Ended(*sheet));
    EXPECT_EQ(Entry("OPEN"), nullptr);
    EXPECT_TRUE(fs::exists(systems.file("open/OPEN.SMF"))) << "the file stays";
}

TEST_F(DeleteTest, PasswordsThatDifferOrAnUnreadableFile) {
    {
        CQVXRegAccess access;
        CQVXSystemList* list = access.ReadSystemList();
        list->GetEntrySystem("HR")->SetPassWord(Stored("Hr1"));  // another salt: another stored form
        ASSERT_EQ(access.WriteSystemList(list), 0);
    }
    auto sheet = DeletePage();
    PickRow(*sheet, "HR");
    // Stored forms that differ stop the deletion even after Yes, and the sheet stays open with HR
    // still chosen. The second half of the test relies on that.
    EXPECT_EQ(Act([&] { Finish(*sheet); }, {"はい"}), (Messages{"MS_PIK_0003", "MS_COM_0108"}));
    EXPECT_TRUE(fs::exists(hrSmf));

    qvtest::WriteFile(hrSmf, "damaged");
    // With a file that cannot be read there is no password to compare. The entry is removed after
    // a message, and the file is left where it is.
    EXPECT_EQ(Act([&] { Finish(*sheet); }, {"はい"}), (Messages{"MS_PIK_0003", "MS_PIK_0110"}));
    EXPECT_TRUE(Ended(*sheet));
    EXPECT_TRUE(fs::exists(hrSmf));
    EXPECT_EQ(Entry("HR"), nullptr);
}

}  // namespace
}  // namespace syspicktest
