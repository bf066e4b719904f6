// The application object of the target selection's screen-size tests: a
// screen of a small notebook.
#include "platform/ui/testing/qt_environment.h"

namespace {
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvhome_targets_fit_test", 1366, 768);
}
