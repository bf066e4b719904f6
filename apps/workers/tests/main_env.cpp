// The Qt application object of the workers' tests.
#include "platform/ui/testing/qt_environment.h"

namespace {
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvworkers_test");
}
