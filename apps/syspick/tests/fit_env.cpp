// The application object of the picker's screen-size tests: a screen of a
// small notebook.
#include "platform/ui/testing/qt_environment.h"

namespace {
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvsyspick_fit_test", 1366, 768);
}
