// The Qt application object of the wizards' tests, on a 1366x768 screen.
#include "platform/ui/testing/qt_environment.h"

namespace {
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvhome_wizards_test", 1366, 768);
}
