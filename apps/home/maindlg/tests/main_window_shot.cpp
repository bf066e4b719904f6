// A picture of the main window for people working on it, not a test of the
// suite: the sample system registered by its own program, its programs
// chosen in the selection dialog and the design tree shown, grabbed from the
// screen. Run under a display, e.g. with QVX_SHOT_PLATFORM=xcb and
// QVX_SHOT_DIR=/tmp/shots: xvfb-run -s "-screen 0 1366x768x24" <this program>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QTreeWidget>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "apps/home/maindlg/tests/main_window_fixture.h"
#include "apps/home/maindlg/tests/sample_road.h"
#include "platform/ui/testing/qt_environment.h"

namespace hometest {
namespace {

// The platform named by QVX_SHOT_PLATFORM replaces the tests' offscreen one
// before the Qt application is made.
class ShotPlatform : public ::testing::Environment {
public:
    void SetUp() override {
        if (const char* platform = std::getenv("QVX_SHOT_PLATFORM")) setenv("QT_QPA_PLATFORM", platform, 1);
    }
};
const auto* const kPlatform = ::testing::AddGlobalTestEnvironment(new ShotPlatform);
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvhome_maindlg_shot");

class MainWindowShot : public MainWindowTest {
protected:
    qvtest::TempDir work;
};

TEST_P(MainWindowShot, TheSampleSystemsDesignTree) {
    const char* dir = std::getenv("QVX_SHOT_DIR");
    ASSERT_NE(dir, nullptr) << "QVX_SHOT_DIR names the folder of the picture";
    const std::vector<std::string> sais = PrepareSampleSystem(product, work, GetParam());
    ASSERT_FALSE(sais.empty());
    NewApp();
    Run([&](CQVHOMEDlg& d) {
        ChooseTargetsInDialog(dialogs, d, work.file("src"), sais);
        ChooseKind(d, "設計書");
        Do(d, Item(d, {"プログラム関連", "モジュール定義"}), Press::checkBox);
        Do(d, Item(d, {"ファイル関連"}), Press::checkBox);
        d.GetTree()->expandAll();
        d.GetTree()->setCurrentItem(Item(d, {"プログラム関連", "モジュール定義"}));
        d.GetTree()->scrollToTop();
        d.show();
        d.raise();
        d.activateWindow();
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        EXPECT_TRUE(screen.save(QString::fromLocal8Bit(dir) + "/main_window.png", "PNG"));
        EXPECT_TRUE(d.grab().save(QString::fromLocal8Bit(dir) + "/main_window_only.png", "PNG"));
        std::printf("window %dx%d at %d,%d; screen %dx%d\n", d.width(), d.height(), d.x(), d.y(),
                    screen.width(), screen.height());
    });
}

HOME_TEST_ON_STARTING_SYSTEMS(MainWindowShot);

}  // namespace
}  // namespace hometest
