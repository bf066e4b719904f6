// Enable requests: another program disables and enables a main window
// through the event its owner holds; without an owner nobody answers.
#include "platform/ui/enable_request.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <string>

#include "platform/process/process.h"
#include "platform/testing/qvtest.h"

using namespace platform::ui;

namespace {

// Runs the child program that asks for the state; its exit code.
int AskFromChild(WindowHandle handle, bool enable) {
    // The handle travels as decimal text, which the child reads back in base 10. Its exit code is
    // 1 when an owner was asked and 0 when not.
    const auto result = platform::process::Run(
        {qvtest::BuildBinDir() + "/qvx_ui_enable_child", std::to_string(handle), enable ? "1" : "0"});
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed start is recorded
    // and the test goes on.
    EXPECT_TRUE(result.started);
    return result.exitCode;
}

}  // namespace

TEST(EnableRequest, TheEventIsNamedAfterTheHandle) {
    // The name ends in the handle in decimal: 0x1234 is 4660, and 4660 * 4294967296 + 5 =
    // 20014547599365.
    EXPECT_EQ(EnableEventName(0x0000123400000005ull), "QV-MIRVEL_DISABLE_WINDOW_20014547599365");
}

TEST(EnableRequest, AChildDisablesAndEnablesTheWindowThroughItsOwner) {
    QWidget main;
    EnableRequestOwner owner(&main);
    ASSERT_TRUE(owner.IsOpen());
    ASSERT_EQ(owner.GetHandle(), GetWindowHandle(&main));
    EXPECT_FALSE(owner.Poll()) << "nothing asked yet";
    EXPECT_TRUE(main.isEnabled());

    EXPECT_EQ(AskFromChild(owner.GetHandle(), false), 1);
    EXPECT_TRUE(main.isEnabled()) << "applied when polled";
    // Poll applies the waiting request and returns true; with nothing new it returns false and
    // leaves the window as it is.
    EXPECT_TRUE(owner.Poll());
    EXPECT_FALSE(main.isEnabled());
    EXPECT_FALSE(owner.Poll()) << "the state stays";
    EXPECT_FALSE(main.isEnabled());

    EXPECT_EQ(AskFromChild(owner.GetHandle(), true), 1);
    EXPECT_TRUE(owner.Poll());
    EXPECT_TRUE(main.isEnabled());
}

TEST(EnableRequest, WithoutAnOwnerNobodyIsAsked) {
    WindowHandle handle = 0;
    {
        QWidget main;
        EnableRequestOwner owner(&main);
        // Only the number outlives the block; the owner is destroyed first, then the widget.
        handle = owner.GetHandle();
    }
    EXPECT_EQ(AskFromChild(handle, false), 0) << "the owner has gone";
    EXPECT_EQ(AskFromChild(0, false), 0);
    EXPECT_FALSE(RequestEnableWindow(0, false));
}

TEST(EnableRequest, AWindowOfThisProcessTakesTheStateAtOnce) {
    QWidget main;
    const WindowHandle handle = GetWindowHandle(&main);
    // No owner exists here and nothing polls, yet the request succeeds and shows at once.
    EXPECT_TRUE(RequestEnableWindow(handle, false));
    EXPECT_FALSE(main.isEnabled());
    EXPECT_TRUE(RequestEnableWindow(handle, true));
    EXPECT_TRUE(main.isEnabled());
}
