// The current-folder scope: entered, moved, nested, restored, and why a
// folder could not be entered.
#include "platform/fs/current_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/fs/path.h"
#include "platform/testing/qvtest.h"

namespace fs = platform::fs;
using Result = fs::CurrentFolderScope::Result;

namespace {

// Each test starts from the folder recorded in m_start and must end there. The check sits in the
// destructor, so it also runs when a failed ASSERT leaves a test early, and it runs before the
// members, m_dir among them, are destroyed.
class CurrentFolderTest : public ::testing::Test {
protected:
    CurrentFolderTest() : m_start(fs::CurrentFolder()) {
        std::filesystem::create_directories(m_dir.path() / "a" / "inner");
        std::filesystem::create_directories(m_dir.path() / "b");
        // Canonical forms, so that a temporary folder behind a link compares.
        m_a = std::filesystem::canonical(m_dir.path() / "a").string();
        m_b = std::filesystem::canonical(m_dir.path() / "b").string();
    }
    ~CurrentFolderTest() override { EXPECT_EQ(fs::CurrentFolder(), m_start); }

    std::string m_start;
    qvtest::TempDir m_dir;
    std::string m_a, m_b;
};

TEST_F(CurrentFolderTest, EntersAndRestoresAtTheEnd) {
    {
        fs::CurrentFolderScope scope(m_a);
        EXPECT_EQ(scope.GetResult(), Result::entered);
        EXPECT_TRUE(scope.IsHeld());
        EXPECT_EQ(fs::CurrentFolder(), m_a);
    }
    EXPECT_EQ(fs::CurrentFolder(), m_start);
}

TEST_F(CurrentFolderTest, NestedScopesComeBackInTurn) {
    fs::CurrentFolderScope outer(m_a);
    {
        // A relative folder is taken from the outer scope's folder.
        fs::CurrentFolderScope inner("inner");
        // An ASSERT, because the folder comparisons below mean nothing unless the inner scope was
        // entered.
        ASSERT_EQ(inner.GetResult(), Result::entered);
        EXPECT_EQ(fs::CurrentFolder(), m_a + "/inner");
    }
    EXPECT_EQ(fs::CurrentFolder(), m_a);
    // Leaves before the destructor does; the scope must then report that it holds nothing, and its
    // later destruction must not move the process again, which the fixture checks.
    outer.Leave();
    EXPECT_FALSE(outer.IsHeld());
    EXPECT_EQ(fs::CurrentFolder(), m_start);
}

TEST_F(CurrentFolderTest, AMovedScopeStillComesBackToTheFirstFolder) {
    {
        fs::CurrentFolderScope scope(m_a);
        // The scope already holds m_a. Entering m_b must not replace the folder to come back to,
        // so the end of the block leads to m_start and not to m_a.
        ASSERT_EQ(scope.Enter(m_b), Result::entered);
        EXPECT_EQ(fs::CurrentFolder(), m_b);
        // A move that fails stays where it was and keeps the way back.
        EXPECT_EQ(scope.Enter(m_dir.file("none")), Result::notFound);
        EXPECT_EQ(fs::CurrentFolder(), m_b);
        EXPECT_TRUE(scope.IsHeld());
    }
    EXPECT_EQ(fs::CurrentFolder(), m_start);
}

TEST_F(CurrentFolderTest, TheFolderBeforeIsFoundAfterItWasRenamed) {
    const std::string renamed = m_dir.file("renamed");
    {
        fs::CurrentFolderScope outer(m_a);
        {
            fs::CurrentFolderScope inner(m_b);
            // The inner scope has m_a to come back to, and that path is gone now. Going back by
            // the stored path text would fail, so the test passes only if the scope finds the
            // folder itself under its new name.
            std::filesystem::rename(m_a, renamed);
        }
        EXPECT_EQ(fs::CurrentFolder(), std::filesystem::canonical(renamed).string());
    }
}

TEST_F(CurrentFolderTest, TellsAMissingFolderFromAnotherCause) {
    struct Case {
        std::string folder;
        Result result;
    };
    qvtest::WriteFile(m_dir.file("file"), "x");
    const std::string closed = m_dir.file("closed");
    std::filesystem::create_directory(closed);
    ::chmod(closed.c_str(), 0);
    // Root may enter a folder of mode 0, so the expected result for it depends on who runs the
    // test.
    const bool root = ::geteuid() == 0;
    // A path that leads through a plain file, or ends at one, counts as not found just like a
    // missing name. A name of 5000 characters exceeds the system's limits, which says nothing
    // about existence, so it is a failure of another kind.
    const Case cases[] = {
        {m_dir.file("missing"), Result::notFound},
        {m_dir.file("missing/deeper"), Result::notFound},
        {"", Result::notFound},
        {m_dir.file("file") + "/x", Result::notFound},
        {m_dir.file("file"), Result::notFound},
        {closed, root ? Result::entered : Result::failed},
        {std::string(5000, 'x'), Result::failed},
    };
    for (const Case& c : cases) {
        // A new scope for each case: one that was entered goes back at the end of the pass, so the
        // next case starts from m_start again.
        fs::CurrentFolderScope scope;
        EXPECT_EQ(scope.Enter(c.folder), c.result) << c.folder.substr(0, 80);
        if (c.result != Result::entered) {
            EXPECT_FALSE(scope.IsHeld());
            EXPECT_NE(scope.GetError(), 0);
            EXPECT_EQ(fs::CurrentFolder(), m_start);
        }
    }
    ::chmod(closed.c_str(), 0700);
}

}  // namespace
