// The Qt application object of the system structure tree's tests.
#include "platform/ui/testing/qt_environment.h"

namespace {
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvsysadmin_structtree_test");
}
