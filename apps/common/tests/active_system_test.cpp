// Opening the active system: each step that can fail, in a private registry
// and folder, and the written-back system after a good open.
#include <gtest/gtest.h>

#include <filesystem>

#include "apps/common/QVXActiveSystem.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/testing/qvtest.h"
#include "sysstore/CQVXSmfAccess.h"

namespace fs = std::filesystem;

namespace {

// Drives OpenActiveSystem and CloseActiveSystem against real files in a temporary folder and a
// temporary registry. WriteSystem makes the system file and Register makes the entry that points
// to it, so each test breaks one side or leaves it out to reach one result. The fixture's access,
// flag and pointer are those passed by Open and must stay together until the close. Where a
// failure comes after the file was opened, a second access opens it again to prove that the lock
// is gone.
class ActiveSystemTest : public ::testing::Test {
protected:
    // The system file of "PAY" in the folder, holding the password.
    void WriteSystem(const std::string& password) {
        CQVXSysManage sys;
        sys.SetSystemId("PAY");
        sys.SetVersionLevel(CQVXSysManage::kCurrentVersionLevel);
        sys.SetPassWord(password);
        CQVXSmfAccess access;
        // An ASSERT leaves only this helper, not the test that called it; the test goes on with
        // the failure recorded.
        ASSERT_EQ(access.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeCreate, 0), 0);
        ASSERT_EQ(access.WriteSmf(&sys), 0);
        // Without the close the file would still be held when the test opens it.
        access.CloseSmf();
    }
    // The registry's list with "PAY" in the folder; activeId is the active system.
    void Register(const std::string& password, const std::string& activeId = "PAY") {
        CQVXEntrySystem entry;
        entry.SetSystemId("PAY");
        // The entry is given the folder and the id; the tests rely on its path coming out as
        // SmfPath().
        entry.SetFolder(folder.str());
        entry.SetEntryType(1);
        entry.SetPassWord(password);
        CQVXSystemList list;
        list.AddEntrySystem(&entry);
        list.SetActiveSystem(activeId);
        CQVXRegAccess reg;
        ASSERT_EQ(reg.WriteSystemList(&list), 0);
    }
    std::string SmfPath() const { return folder.file("PAY.smf"); }

    QVXActiveSystemStep Open() { return OpenActiveSystem(access, systemOpen, sys); }

    qvtest::TempRegistry registry;
    qvtest::TempDir folder;
    CQVXSmfAccess access;
    // Neither this value nor the pointer below is a possible result, so finding 0 and null
    // afterwards proves that the call set them.
    int systemOpen = -1;
    CQVXSysManage* sys = reinterpret_cast<CQVXSysManage*>(1);
};

TEST_F(ActiveSystemTest, NoSystemList) {
    EXPECT_EQ(Open(), QVXActiveSystemStep::kNoEntry);
    EXPECT_EQ(systemOpen, 0);
    EXPECT_EQ(sys, nullptr);
}

TEST_F(ActiveSystemTest, ActiveIdWithoutEntry) {
    WriteSystem("h1");
    // File and password are in order; only the active id matches no entry.
    Register("h1", "GONE");
    EXPECT_EQ(Open(), QVXActiveSystemStep::kNoEntry);
}

TEST_F(ActiveSystemTest, NoActiveId) {
    WriteSystem("h1");
    // The entry for PAY exists, but without an active id it is not picked.
    Register("h1", "");
    EXPECT_EQ(Open(), QVXActiveSystemStep::kNoEntry);
}

TEST_F(ActiveSystemTest, FileMissing) {
    // WriteSystem is left out, so the entry points to a file that does not exist.
    Register("h1");
    EXPECT_EQ(Open(), QVXActiveSystemStep::kMissing);
    EXPECT_EQ(systemOpen, 0);
    EXPECT_EQ(sys, nullptr);
}

TEST_F(ActiveSystemTest, FileInUse) {
    WriteSystem("h1");
    Register("h1");
    CQVXSmfAccess other;
    // Held open until the end of the test, so the call meets the lock of another access.
    ASSERT_EQ(other.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
    EXPECT_EQ(Open(), QVXActiveSystemStep::kInUse);
    EXPECT_EQ(systemOpen, 0);
    other.CloseSmf();
}

TEST_F(ActiveSystemTest, OtherOpenFailure) {
    // A folder where the file should be: not missing, not in use.
    fs::create_directory(SmfPath());
    Register("h1");
    EXPECT_EQ(Open(), QVXActiveSystemStep::kOpenFailed);
    EXPECT_EQ(systemOpen, 0);
}

TEST_F(ActiveSystemTest, UnreadableFileIsClosedAgain) {
    // The open succeeds on this file and only the read fails, so the result is kUnreadable and not
    // kOpenFailed.
    qvtest::WriteFile(SmfPath(), "not a system file");
    Register("h1");
    EXPECT_EQ(Open(), QVXActiveSystemStep::kUnreadable);
    EXPECT_EQ(systemOpen, 0);
    EXPECT_EQ(sys, nullptr);
    CQVXSmfAccess again;
    // Opening for writing with the lock would fail if the first access still held the file.
    EXPECT_EQ(again.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
}

TEST_F(ActiveSystemTest, PasswordDiffers) {
    // Only an empty entry password has its own result; an empty password in the file counts as an
    // ordinary difference.
    const struct {
        const char* file;
        const char* entry;
        QVXActiveSystemStep step;
    } cases[] = {
        {"h1", "h2", QVXActiveSystemStep::kPasswordDiffers},
        {"h1", "H1", QVXActiveSystemStep::kPasswordDiffers},  // exactly, case and all
        {"h1", "", QVXActiveSystemStep::kPasswordDiffersEmptyEntry},
        {"", "h1", QVXActiveSystemStep::kPasswordDiffers},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " / " + c.entry);
        // Each round replaces the file and the system list of the round before, which needs the
        // file to be closed by then.
        WriteSystem(c.file);
        Register(c.entry);
        // Local objects keep the rounds apart from each other and from the fixture's access.
        CQVXSmfAccess mine;
        int open = -1;
        CQVXSysManage* read = nullptr;
        EXPECT_EQ(OpenActiveSystem(mine, open, read), c.step);
        EXPECT_EQ(open, 0);
        EXPECT_EQ(read, nullptr);
        CQVXSmfAccess again;  // closed again
        EXPECT_EQ(again.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
    }
}

TEST_F(ActiveSystemTest, OpenedLockedAndWrittenBackOnClose) {
    WriteSystem("h1");
    Register("h1");
    ASSERT_EQ(Open(), QVXActiveSystemStep::kOpened);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(systemOpen, 1);
    EXPECT_EQ(sys->GetSystemId(), "PAY");
    CQVXSmfAccess other;
    // Even opening for reading is refused while the active system is open.
    EXPECT_NE(other.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeRead, 1), 0);

    // A changed id makes the write visible: the file can hold PAY2 only if the close wrote sys
    // back.
    sys->SetSystemId("PAY2");
    CloseActiveSystem(access, systemOpen, sys);
    EXPECT_EQ(systemOpen, 0);
    // With systemOpen at 0 the call returns before it uses sys.
    CloseActiveSystem(access, systemOpen, sys);  // not open: nothing

    CQVXSmfAccess reread;
    ASSERT_EQ(reread.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeRead, 1), 0);
    // The system file is read alone, without base information.
    CQVXSysManage* back = reread.ReadSmf(nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetSystemId(), "PAY2");
}

}  // namespace
