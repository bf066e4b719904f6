// The Qt application object of the option commands' tests.
#include "platform/ui/testing/qt_environment.h"

namespace {
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvhome_optcmds_test");
}
