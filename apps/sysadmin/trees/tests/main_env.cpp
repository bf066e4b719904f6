// The Qt application object of the database tree's tests.
#include "platform/ui/testing/qt_environment.h"

namespace {
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvsysadmin_dbtree_test");
}
