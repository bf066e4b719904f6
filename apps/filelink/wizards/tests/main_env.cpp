// The Qt application object of the wizards' tests.
#include "platform/ui/testing/qt_environment.h"

namespace {
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvfilelink_wizards_test");
}
