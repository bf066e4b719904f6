// The Qt application object of the document work program's tests.
#include "platform/ui/testing/qt_environment.h"

namespace {
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvfilelink_batch_test");
}
