// The application object of the grammar editor's screen-size tests: a
// screen of a small notebook.
#include "platform/ui/testing/qt_environment.h"

namespace {
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvgrammar_fit_test", 1366, 768);
}
