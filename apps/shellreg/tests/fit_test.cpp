// The registration dialog and its messages on a 1366x768 screen.
#include <gtest/gtest.h>

#include "apps/shellreg/CQVSHELLREGDlg.h"
#include "platform/testing/qvtest.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/layout_check.h"
#include "platform/ui/testing/qt_environment.h"

namespace {

// Creates the registration dialog on a simulated screen and expects the layout check to list no
// faults; the temporary registry exists before the dialog and outlives it.
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvshellreg_fit_test", 1366, 768);

TEST(ShellRegFit, TheDialogFits) {
    qvtest::TempRegistry registry;
    CQVSHELLREGDlg dialog;
    dialog.Create();
    EXPECT_EQ(platform::ui::testing::ShownLayoutFaults(&dialog), std::vector<std::string>{});
}

}  // namespace
