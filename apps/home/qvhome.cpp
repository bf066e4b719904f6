// The main program's entry: the Qt application, then one run of the
// application object (start-up, the main dialog, shutdown).
#include <QApplication>
#include <cstdlib>

#include "apps/home/app/CQVHOMEApp.h"
#include "platform/fs/native_name.h"
#include "platform/ui/app_start.h"

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!std::getenv("QT_QPA_PLATFORM") && (!x11 || !*x11) && (!wayland || !*wayland))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qt(argc, argv);
    platform::ui::LoadQtTranslations();
    int exitCode = 0;
    {
        CQVHOMEApp app;
        app.InitInstance();
        exitCode = app.ExitInstance();
    }
    return exitCode;
}
