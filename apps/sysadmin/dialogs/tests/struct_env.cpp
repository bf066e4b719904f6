// The Qt application object of the system structure dialogs' tests, on a
// 1366x768 screen.
#include "platform/ui/testing/qt_environment.h"

namespace {
const auto* const kQtEnv =
    platform::ui::testing::AddQtEnvironment("qvsysadmin_structdialogs_test", 1366, 768);
}
