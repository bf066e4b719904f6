// The run-time entry table binds the real comment dialog library, comment
// scanner and dictionary library, and loads nothing when one cannot load.
#include <gtest/gtest.h>

#include <filesystem>

#include <type_traits>

#include "commentui/qvcmtdlg.h"
#include "foundation/dllcontrol/CQVXDllControl.h"
#include "platform/testing/qvtest.h"

namespace {

// The table hands the host's callbacks and block on as the library reads them.
static_assert(std::is_same_v<QVXCMTHELPPROC, QVXHelpProc>);
static_assert(std::is_same_v<QVXCMTMSGPROC, QVXMessageProc>);
static_assert(QVX_DICBLOCK_SIZE == sizeof(tagQVXDLGPARAM));

struct Binding : ::testing::Test {
    void TearDown() override { CQVXDllControl::Unload(); }
};

TEST_F(Binding, LoadBindsTheRealLibraries) {
    ASSERT_EQ(CQVXDllControl::Load(QVCMTDLG_LIB_DIR), 1);
    EXPECT_NE(CQVXDllControl::GetDicModule(), nullptr);
    // The real entries answer: a null block is refused with -1.
    EXPECT_EQ(CQVXDllControl::ItemdicConvertRule(nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(CQVXDllControl::CommentRuleFileSet(nullptr, nullptr, nullptr), -1);
}

TEST_F(Binding, AnyLibraryThatCannotLoadLoadsNothing) {
    const char* names[] = {"libqvcmtdlg.so", "libqvcmtscan.so", "libqvdictlib.so"};
    for (const char* broken : names) {
        qvtest::TempDir dir;
        for (const char* name : names) {
            const std::string target = dir.file(name);
            if (std::string(name) == broken)
                qvtest::WriteFile(target, "not a library");
            else
                std::filesystem::copy_file(std::string(QVCMTDLG_LIB_DIR) + "/" + name, target);
        }
        EXPECT_EQ(CQVXDllControl::Load(dir.path().string().c_str()), 0) << broken;
        EXPECT_EQ(CQVXDllControl::GetDicModule(), nullptr) << broken;
    }
}

}  // namespace
