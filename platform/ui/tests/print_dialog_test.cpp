// The print dialog stand-in: defaults without showing, scripted choices, and
// what Cancel leaves.
#include "platform/ui/print_dialog.h"

#include <gtest/gtest.h>

#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/testing/qt_environment.h"

using namespace platform::ui;
using platform::text::sjis;

namespace {

// The initialiser of a namespace-scope constant calls AddQtEnvironment before the tests run; the
// pointer is kept just to give that call a place to stand.
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvx_ui_print_tests");

class PrintDialogTest : public ::testing::Test {
protected:
    // The hook and the script queue are set through free functions and outlast a single test.
    // Several lambdas here capture locals by reference, so they have to be dropped before another
    // test could call them.
    ~PrintDialogTest() override {
        SetDefaultPrinterHook({});
        ClearPrintDialogScripts();
    }
};

TEST_F(PrintDialogTest, DefaultsComeFromTheDefaultPrinterWithoutShowing) {
    const PrinterChoice office{"office_laser", sjis("２階 総務")};
    SetDefaultPrinterHook([&] { return office; });
    PrintDialog dialog(false, PD_RETURNDC | PD_HIDEPRINTTOFILE);
    ASSERT_TRUE(dialog.GetDefaults());
    EXPECT_EQ(dialog.GetDeviceName(), "office_laser");
    EXPECT_EQ(dialog.GetPortName(), sjis("２階 総務"));
    EXPECT_EQ(PendingPrintDialogScripts(), 0u);

    // A default without a name is no printer: the port goes too.
    SetDefaultPrinterHook([] { return PrinterChoice{"", "somewhere"}; });
    // The same dialog still held office_laser from the call above, so the empty strings show that
    // a failed call overwrites the earlier values and does not keep them.
    EXPECT_FALSE(dialog.GetDefaults());
    EXPECT_EQ(dialog.GetDeviceName(), "");
    EXPECT_EQ(dialog.GetPortName(), "");
}

TEST_F(PrintDialogTest, AScriptSeesTheStartPrinterAndItsPickIsKept) {
    SetDefaultPrinterHook([] { return PrinterChoice{"first", "hall"}; });
    PrinterChoice seen;
    PushPrintDialogScript([&](const PrinterChoice& start) {
        seen = start;
        return PrinterChoice{"file:/tmp/jobs/", "FILE:"};
    });
    PrintDialog dialog(false, 0);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(seen, (PrinterChoice{"first", "hall"})) << "opens at the default printer";
    EXPECT_EQ(dialog.GetDeviceName(), "file:/tmp/jobs/");
    EXPECT_EQ(dialog.GetPortName(), "FILE:");

    // Cancel leaves the printer picked before.
    PushPrintDialogScript([&](const PrinterChoice& start) -> std::optional<PrinterChoice> {
        seen = start;
        return std::nullopt;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The second run starts from the printer picked in the first, not from the hook's "first",
    // which is still installed.
    EXPECT_EQ(seen.device, "file:/tmp/jobs/");
    EXPECT_EQ(dialog.GetDeviceName(), "file:/tmp/jobs/");
    EXPECT_EQ(dialog.GetPortName(), "FILE:");
}

TEST_F(PrintDialogTest, UnattendedAndUnscriptedItIsCancelled) {
    // The IDCANCEL below rests on this: with no script queued, only an unattended run ends without
    // a user.
    ASSERT_TRUE(IsUnattended());
    SetDefaultPrinterHook([] { return PrinterChoice{"p", "l"}; });
    PrintDialog dialog(false, 0);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetDeviceName(), "p") << "the defaults it opened with stay";
}

}  // namespace
