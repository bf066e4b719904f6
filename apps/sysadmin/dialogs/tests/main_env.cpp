// The Qt application object of the database dialogs' tests.
#include "platform/ui/testing/qt_environment.h"

namespace {
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvsysadmin_dbdialogs_test", 1920, 1080);
}
