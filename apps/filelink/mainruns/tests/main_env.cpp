// The Qt application object of the main-program runs' tests.
#include "platform/ui/testing/qt_environment.h"

namespace {
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvfilelink_mainruns_test");
}
