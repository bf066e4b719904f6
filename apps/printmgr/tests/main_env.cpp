// The application object of the print manager tests.
#include "platform/ui/testing/qt_environment.h"

namespace {
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvprintmgr_test");
}
