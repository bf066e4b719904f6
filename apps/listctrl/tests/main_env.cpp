// The application object of the list control tests.
#include "platform/ui/testing/qt_environment.h"

namespace {
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvlistctrl_test");
}
