// The main program's entry: the Qt application, then one run of the
// application object (start-up, the main dialog, shutdown).
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/home/app/CQVHOMEApp.h"
#include "platform/fs/native_name.h"
#include "platform/ui/app_start.h"

namespace {

const char kUsage[] =
    "usage: qvhome\n"
    "  The main program: chooses the active system's targets and documents, and has the document\n"
    "  work program (qvfilelink) build a temporary analysis database of the targets and write the\n"
    "  documents. It takes no arguments; choose the active system with qvsyspick first.\n"
    "Needs a display, and the installation's product settings (share/qv-mirvel/registry/HKLM.reg,\n"
    "found from the program's folder, or the folder named by QVX_REGISTRY_DIR).\n";

}  // namespace

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    // Before Qt: the usage needs neither a display nor the settings.
    if (platform::ui::AsksForUsage(std::vector<std::string>(argv + 1, argv + argc))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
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
