// The Qt application object of the system management program's start-up tests.
#include "platform/ui/testing/qt_environment.h"

namespace {
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvsysadmin_app_test");
}
