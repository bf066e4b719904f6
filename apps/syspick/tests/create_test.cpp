// Creation page: a new system made from the default system's file, and a
// system registered by reference to its existing file.
#include <QKeyEvent>

#include "apps/syspick/tests/syspick_fixture.h"

namespace syspicktest {
namespace {

// Tests the creation page in its two uses: making a new system and registering an existing file by
// reference. The usual course is to open the sheet, make the choice on the menu, fill the page and
// press Finish inside Act, which returns the messages shown. The outcome is then read back from
// the system file, the registry entry and the active system. A refused finish leaves the wizard
// open, so several tests go on with the same sheet.
class CreateTest : public SysPickTest {};

TEST_F(CreateTest, NewSystemInAMissingFolderAfterTheFolderQuestion) {
    auto sheet = OpenSheet();
    Choose(*sheet, IDC_RADIO_NEW);
    ASSERT_EQ(sheet->GetActivePage(), &sheet->m_CreatePage);
    EXPECT_EQ(sheet->m_byOperation, 2);
    const std::string folder = systems.file("new/deep");
    ASSERT_TRUE(platform::ui::ClickControl(&sheet->m_CreatePage, IDC_RADIO_SOLARIS));
    // The id is in lower case and the folder ends in a separator, so that the checks below show
    // what the page does with both.
    FillCreate(*sheet, "pay01", "Secret1", "Secret1", folder + "/");

    // No: nothing is created and the wizard stays.
    EXPECT_EQ(Act([&] { Finish(*sheet); }, {"いいえ"}), Messages{"MS_COM_0003"});
    // Looks at the upper of the two missing folders: after No, not even a part of the path may
    // exist.
    EXPECT_FALSE(fs::exists(systems.file("new")));
    EXPECT_TRUE(sheet->isVisible());

    EXPECT_EQ(Act([&] { Finish(*sheet); }, {"はい"}), Messages{"MS_COM_0003"});
    ASSERT_TRUE(Ended(*sheet));
    const std::string smf = folder + "/PAY01.SMF";
    ASSERT_TRUE(fs::exists(smf)) << "the id is upper-cased in the file name";

    auto tree = ReadSystem(smf);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetSmfType(), 2);
    EXPECT_EQ(tree->GetSystemId(), "PAY01");
    // The Solaris button chosen above is stored as platform 1, in the file and in the registry
    // entry alike.
    EXPECT_EQ(tree->GetPlatForm(), 1);
    EXPECT_EQ(tree->GetOutOption()->GetOutOpCommon()->GetOutOpOfficeType()->GetOfficeType(), 1);
    EXPECT_EQ(tree->GetSysStruct()->GetId(), "PAY01");
    EXPECT_NE(tree->GetPassWord(), "Secret1") << "never in clear";
    // The stored form cannot be compared with the typed text, so the suite's own check decides
    // whether they match.
    EXPECT_TRUE(CQVXOperateString().VerifyPassword("Secret1", tree->GetPassWord()));

    auto entry = Entry("PAY01");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetSystemId(), "PAY01");
    EXPECT_EQ(entry->GetEntryType(), 1);
    EXPECT_EQ(entry->GetPlatForm(), 1);
    EXPECT_EQ(entry->GetFolder(), folder) << "one trailing separator goes";
    EXPECT_EQ(entry->GetPassWord(), tree->GetPassWord()) << "registry and file keep the same stored form";
    EXPECT_EQ(ActiveSystem(), "PAY01");
    EXPECT_TRUE(IsFree(smf)) << "the page closes the file it made";
}

// One faulty input for the creation page, with the messages it must cause and the control that
// must have the focus afterwards.
struct Refusal {
    const char* what;
    std::string id, password, again, folder;
    Messages expected;
    int focus;
};

// Each row has one fault, or one that must be reported first. An empty repetition and a differing
// one give the same message, but the focus goes to the second password field in the first case and
// to the first in the other.
TEST_F(CreateTest, EveryFieldIsCheckedBeforeAnythingIsWritten) {
    const std::string folder = systems.str();
    const Refusal cases[] = {
        {"empty id", "", "PW1", "PW1", folder, {"MS_PIK_ERR_0214"}, IDC_EDIT_SYSTEMID},
        {"empty password", "A1", "", "PW1", folder, {"MS_PIK_ERR_0210"}, IDC_EDIT_PASSWORD},
        {"empty repetition", "A1", "PW1", "", folder, {"MS_PIK_ERR_0211"}, IDC_EDIT_PASSWORD2},
        {"empty folder", "A1", "PW1", "PW1", "", {"MS_COM_0101"}, IDC_EDIT_FOLDER},
        {"blank in the id", "A 1", "PW1", "PW1", folder, {"MS_PIK_ERR_0209"}, IDC_EDIT_SYSTEMID},
        {"double-byte id", sjis("表"), "PW1", "PW1", folder, {"MS_PIK_ERR_0209"}, IDC_EDIT_SYSTEMID},
        {"password not alphanumeric", "A1", "pw-1", "pw-1", folder, {"MS_COM_ERR_0501"}, IDC_EDIT_PASSWORD},
        {"passwords differ", "A1", "PW1", "PW2", folder, {"MS_PIK_ERR_0211"}, IDC_EDIT_PASSWORD},
        {"id registered in another case",
         "default",
         "PW1",
         "PW1",
         folder,
         {"MS_PIK_0104"},
         IDC_EDIT_SYSTEMID},
    };
    for (const Refusal& c : cases) {
        // A new sheet for each row keeps the text and focus of one refusal out of the next.
        auto sheet = OpenSheet();
        Choose(*sheet, IDC_RADIO_NEW);
        FillCreate(*sheet, c.id, c.password, c.again, c.folder);
        EXPECT_EQ(Act([&] { Finish(*sheet); }), c.expected) << c.what;
        EXPECT_TRUE(sheet->isVisible()) << c.what;
        EXPECT_EQ(sheet->focusWidget(), platform::ui::FindControl(&sheet->m_CreatePage, c.focus)) << c.what;
        // Only a mismatch is checked for clearing both password fields; this is why its focus
        // belongs on the first of them.
        if (std::string(c.what) == "passwords differ") {
            EXPECT_EQ(Text(&sheet->m_CreatePage, IDC_EDIT_PASSWORD), "");
            EXPECT_EQ(Text(&sheet->m_CreatePage, IDC_EDIT_PASSWORD2), "");
        }
    }
    // All rows that name a folder use this one, so a single look at the end covers them.
    EXPECT_TRUE(fs::is_empty(systems.path())) << "no file was made";
}

TEST_F(CreateTest, FolderAndIdLengthTogetherAtMost256) {
    // 240 + 12 + 5 > 256 is refused; with an 11-character id it fits.
    std::string folder = systems.str() + "/";
    // Pads the path to exactly 240 characters with one long folder name: a start of 21 characters
    // gets 219 more. The start must not be longer than 240, because the subtraction is unsigned
    // and would wrap.
    folder += std::string(240 - folder.size(), 'd');
    ASSERT_EQ(folder.size(), 240u);
    fs::create_directories(folder);
    auto sheet = OpenSheet();
    Choose(*sheet, IDC_RADIO_NEW);
    FillCreate(*sheet, "ABCDEFGHIJKL", "PW1", "PW1", folder);
    // The 5 stands for the separator and ".SMF". With 12 characters in the id the path has 257,
    // one too many.
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_COM_0105"});
    FillCreate(*sheet, "ABCDEFGHIJK", "PW1", "PW1", folder);
    // 240 + 11 + 5 = 256, so the limit itself is still accepted.
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{});
    EXPECT_TRUE(Ended(*sheet));
    EXPECT_TRUE(fs::exists(folder + "/ABCDEFGHIJK.SMF"));
}

TEST_F(CreateTest, AnExistingFileInTheFolderIsLeftUntouched) {
    // The file exists but is not registered, so the refusal below can only come from the file.
    const std::string smf = MakeSystem(systems.str(), "OLD", "PW1", 0, 0, false);
    const std::string before = qvtest::ReadFile(smf);
    auto sheet = OpenSheet();
    Choose(*sheet, IDC_RADIO_NEW);
    // The id is upper-cased for the file name, so "old" meets OLD.SMF.
    FillCreate(*sheet, "old", "PW2", "PW2", systems.str());
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_PIK_0104"});
    // Compares the whole content, since a file written over and refused afterwards would still
    // exist.
    EXPECT_EQ(qvtest::ReadFile(smf), before);
    EXPECT_EQ(Entry("OLD"), nullptr);
}

TEST_F(CreateTest, AFailedCreationRemovesItsCopySoThatARetryIsNotRefused) {
    // A default file that cannot be read fails after the copy.
    qvtest::WriteFile(DefaultSmf(), "not a system file");
    auto sheet = OpenSheet();
    Choose(*sheet, IDC_RADIO_NEW);
    FillCreate(*sheet, "PAY", "PW1", "PW1", systems.str());
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_COM_ERR_0306"});
    EXPECT_FALSE(fs::exists(systems.file("PAY.SMF")));
    // The fields are unchanged, so this is a plain retry. A PAY.SMF left by the first attempt
    // would be reported as already there.
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_COM_ERR_0306"}) << "not MS_PIK_0104";
    EXPECT_TRUE(fs::is_empty(systems.path()));
    EXPECT_EQ(Entry("PAY"), nullptr);
}

TEST_F(CreateTest, ByReferenceChecksThePasswordAgainstTheFile) {
    const std::string folder = systems.file("ref");
    // The file is on disk with platform 2 but has no registry entry; the entry made below must
    // take over that platform.
    MakeSystem(folder, "REF", "Right1", 2, 0, false);
    auto sheet = OpenSheet();
    Choose(*sheet, IDC_RADIO_REFERENCE);
    EXPECT_EQ(sheet->m_byOperation, 3);
    EXPECT_FALSE(Enabled(&sheet->m_CreatePage, IDC_RADIO_WINDOWS)) << "the platform comes from the file";

    FillCreate(*sheet, "ref", "Wrong1", "Wrong1", folder);
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_PIK_ERR_0213"});
    // Both fields are emptied after a wrong password, so the user has to type it twice again.
    EXPECT_EQ(Text(&sheet->m_CreatePage, IDC_EDIT_PASSWORD), "");
    EXPECT_EQ(Text(&sheet->m_CreatePage, IDC_EDIT_PASSWORD2), "");

    FillCreate(*sheet, "ref", "", "", folder);
    // An empty password has its own message, different from the one for a wrong password.
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_PIK_0111"})
        << "a file with a password needs it, also when started alone";
    EXPECT_TRUE(IsFree(folder + "/REF.SMF")) << "every refusal closes the file";

    FillCreate(*sheet, "ref", "Right1", "Right1", folder);
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{});
    ASSERT_TRUE(Ended(*sheet));
    auto entry = Entry("REF");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetEntryType(), 2);
    EXPECT_EQ(entry->GetPlatForm(), 2) << "the file's platform";
    // The entry takes the file's stored form, so that the two can be compared later without the
    // clear text.
    EXPECT_EQ(entry->GetPassWord(), ReadSystem(folder + "/REF.SMF")->GetPassWord());
    EXPECT_EQ(ActiveSystem(), "REF");
}

TEST_F(CreateTest, ByReferenceAnEmptyPasswordIsAcceptedOnlyForAFileWithoutOne) {
    // The rule must be the same whether the picker was started alone or by the main program.
    for (uint32_t startedByMain : {0u, 1u}) {
        app.m_bStartedByMain = startedByMain;
        // Both rounds share one registry, so each needs its own id; an id registered in the first
        // would be refused in the second.
        const std::string id = startedByMain ? "TPOPEN" : "OPEN";
        const std::string folder = systems.file(id);
        MakeSystem(folder, id, "", 0, 0, false);
        // The second file differs in having a password, so the same empty input is refused for it
        // and accepted for the other.
        MakeSystem(folder, id + "PW", "Key1", 0, 0, false);
        auto sheet = OpenSheet();
        Choose(*sheet, IDC_RADIO_REFERENCE);
        FillCreate(*sheet, id + "PW", "", "", folder);
        EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_PIK_0111"}) << startedByMain;
        FillCreate(*sheet, id, "", "", folder);
        EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{}) << startedByMain;
        EXPECT_TRUE(Ended(*sheet));
        ASSERT_NE(Entry(id), nullptr);
        EXPECT_EQ(Entry(id)->GetPassWord(), "");
    }
}

TEST_F(CreateTest, ByReferenceTheFileMustBeThereAndFree) {
    const std::string folder = systems.file("ref");
    const std::string smf = MakeSystem(folder, "BUSY", "PW1", 0, 0, false);
    auto sheet = OpenSheet();
    Choose(*sheet, IDC_RADIO_REFERENCE);
    // The folder is there but has no NONE.SMF; the next case lacks the folder itself and gets a
    // different message.
    FillCreate(*sheet, "NONE", "PW1", "PW1", folder);
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_PIK_ERR_0206"});
    FillCreate(*sheet, "NONE", "PW1", "PW1", systems.file("missing"));
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_COM_0102"}) << "no folder question by reference";
    CQVXSmfAccess other;
    // A second access object holding the file open for writing is enough to make it busy, even
    // within this process.
    ASSERT_EQ(other.OpenSmf(smf.c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
    FillCreate(*sheet, "BUSY", "PW1", "PW1", folder);
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_COM_0109"});
    other.CloseSmf();
    EXPECT_EQ(Entry("BUSY"), nullptr);
}

TEST_F(CreateTest, TheLinuxButtonNeedsTheMachineValue) {
    {
        // The block ends this sheet before the machine values change, so that the next one is
        // built from the new values.
        auto sheet = OpenSheet();
        Choose(*sheet, IDC_RADIO_NEW);
        EXPECT_TRUE(FindControlAs<QWidget>(&sheet->m_CreatePage, IDC_RADIO_LINUX)->isVisible());
        QKeyEvent altL(QEvent::KeyPress, Qt::Key_L, Qt::AltModifier);
        // False lets the key go on to the controls: while the button is visible, Alt+L is a normal
        // shortcut.
        EXPECT_FALSE(sheet->m_CreatePage.PreTranslateMessage(&altL));
    }
    SeedMachine(1, false);
    auto sheet = OpenSheet();
    Choose(*sheet, IDC_RADIO_NEW);
    EXPECT_FALSE(FindControlAs<QWidget>(&sheet->m_CreatePage, IDC_RADIO_LINUX)->isVisible());
    QKeyEvent altL(QEvent::KeyPress, Qt::Key_L, Qt::AltModifier);
    QKeyEvent plainL(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier);
    EXPECT_TRUE(sheet->m_CreatePage.PreTranslateMessage(&altL)) << "Alt+L is dropped";
    // Without Alt the letter is ordinary input and must still reach the edit.
    EXPECT_FALSE(sheet->m_CreatePage.PreTranslateMessage(&plainL));
    // Sent to the focused edit, the key does not reach the hidden button.
    auto* id = FindControlAs<QLineEdit>(&sheet->m_CreatePage, IDC_EDIT_SYSTEMID);
    // The event carries the text "l", so a key that got through could show up in the edit as well
    // as on the button; both are checked.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_L, Qt::AltModifier, "l");
    QApplication::sendEvent(id, &press);
    EXPECT_FALSE(Checked(&sheet->m_CreatePage, IDC_RADIO_LINUX));
    EXPECT_EQ(Text(&sheet->m_CreatePage, IDC_EDIT_SYSTEMID), "");
}

TEST_F(CreateTest, TheReducedEditionCreatesWindowsSystemsOnly) {
    SeedMachine(4, true);
    auto sheet = OpenSheet();
    Choose(*sheet, IDC_RADIO_NEW);
    // The label is disabled together with the three buttons. Windows stays checked, so the user
    // cannot pick another platform.
    for (int id : {IDC_STATIC_PLATFORM, IDC_RADIO_WINDOWS, IDC_RADIO_SOLARIS, IDC_RADIO_LINUX})
        EXPECT_FALSE(Enabled(&sheet->m_CreatePage, id)) << id;
    EXPECT_TRUE(Checked(&sheet->m_CreatePage, IDC_RADIO_WINDOWS));
}

TEST_F(CreateTest, BrowseStartsInTheDocumentsFolder) {
    qvtest::TempDir home;
    fs::create_directories(home.path() / "Docs");
    fs::create_directories(home.path() / ".config");
    // The XDG user-dirs file names the documents folder, with $HOME standing for the home folder
    // set below. Both variables must point to the temporary folder before the browse button is
    // pressed, or the user's real settings would be read.
    qvtest::WriteFile(home.file(".config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
    qvtest::ScopedEnv homeEnv("HOME", home.str());
    qvtest::ScopedEnv configEnv("XDG_CONFIG_HOME", home.file(".config"));
    std::string startedIn;
    const std::string chosen = systems.str();
    // Takes the place of the folder dialog: it notes where browsing would start and answers with a
    // folder.
    platform::ui::PushFolderBrowseScript([&](const platform::ui::FolderBrowseRequest& r) {
        startedIn = r.startFolder;
        return std::optional<std::string>(chosen);
    });
    auto sheet = OpenSheet();
    Choose(*sheet, IDC_RADIO_NEW);
    EXPECT_EQ(Act([&] { platform::ui::ClickControl(&sheet->m_CreatePage, IDC_BUTTON_BROWSE); }), Messages{});
    EXPECT_EQ(startedIn, home.file("Docs"));
    EXPECT_EQ(Text(&sheet->m_CreatePage, IDC_EDIT_FOLDER), chosen);

    // A folder of 257 characters or more is not taken.
    const std::string longFolder = "/" + std::string(256, 'x');
    platform::ui::PushFolderBrowseScript(
        [&](const platform::ui::FolderBrowseRequest&) { return std::optional<std::string>(longFolder); });
    EXPECT_EQ(Act([&] { platform::ui::ClickControl(&sheet->m_CreatePage, IDC_BUTTON_BROWSE); }),
              Messages{"MS_COM_0104"});
    // The refused folder must not replace the one chosen before.
    EXPECT_EQ(Text(&sheet->m_CreatePage, IDC_EDIT_FOLDER), chosen);
}

}  // namespace
}  // namespace syspicktest
