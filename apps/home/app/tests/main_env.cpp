// The Qt application object of the main program's tests.
#include "platform/ui/testing/qt_environment.h"

namespace {
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvhome_app_test");
}
