// Tests of the folder browser: start folder, prompt, choice and cancel.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/check/CQVXSelFolder.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/testing/qt_environment.h"

using platform::ui::FolderBrowseRequest;

namespace {

// Runs the folder browser without a user: a pushed script takes the place of the dialog, receives
// the request and answers with a folder or with nothing. The captured request shows the start
// folder and prompt, while the result of Browse and m_strFolder show what the answer did. The Qt
// environment is registered during static initialisation, before the tests run.
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvcheck_browse_tests");

class BrowseTest : public ::testing::Test {
protected:
    // Scripts outlive a test body, so one left over would answer a dialog of the next test.
    void TearDown() override { platform::ui::ClearFolderBrowseScripts(); }
};

TEST_F(BrowseTest, ChoiceReplacesFolderAndPromptIsTheLibraryText) {
    CQVXSelFolder sel(nullptr, "/start/here");
    FolderBrowseRequest seen;
    platform::ui::PushFolderBrowseScript([&](const FolderBrowseRequest& r) {
        seen = r;
        return std::string("/chosen/folder");
    });
    EXPECT_EQ(sel.Browse(), 1);
    EXPECT_EQ(sel.m_strFolder, "/chosen/folder");
    EXPECT_EQ(seen.startFolder, "/start/here");
    EXPECT_EQ(seen.prompt, platform::text::sjis("設定するフォルダを選択してください。"));
}

TEST_F(BrowseTest, EmptyStartFolderIsTheCurrentFolder) {
    CQVXSelFolder sel(nullptr);
    FolderBrowseRequest seen;
    platform::ui::PushFolderBrowseScript([&](const FolderBrowseRequest& r) {
        seen = r;
        return std::nullopt;
    });
    EXPECT_EQ(sel.Browse(), 0);
    EXPECT_EQ(seen.startFolder, platform::fs::CurrentFolder());
    EXPECT_EQ(sel.m_strFolder, "");  // the current folder is not stored
}

TEST_F(BrowseTest, CancelLeavesFolderUnchanged) {
    CQVXSelFolder sel(nullptr, "/keep");
    // This script serves the first Browse only; the second finds none.
    platform::ui::PushFolderBrowseScript([](const FolderBrowseRequest&) { return std::nullopt; });
    EXPECT_EQ(sel.Browse(), 0);
    EXPECT_EQ(sel.m_strFolder, "/keep");
    EXPECT_EQ(sel.Browse(), 0);  // unscripted and unattended: cancelled
    EXPECT_EQ(sel.m_strFolder, "/keep");
}

}  // namespace
