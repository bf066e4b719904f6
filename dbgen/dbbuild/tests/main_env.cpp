// The application object of the generation tests.
#include "platform/ui/testing/qt_environment.h"

namespace {
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvdbbuild_test");
}
