// The Qt application object of the frame's tests, on a 1920 x 1080 screen.
#include "platform/ui/testing/qt_environment.h"

namespace {
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvsysadmin_frame_test", 1920, 1080);
}
