// The system management program's entry: the Qt application, the start-up
// of the application object, the frame's run and shutdown.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "apps/sysadmin/app/CQVSYSADMINApp.h"
#include "platform/fs/native_name.h"
#include "platform/ui/app_start.h"

namespace {

const char kUsage[] =
    "usage: qvsysadmin\n"
    "  Maintains the active system: its analysis databases, its system structure and its options.\n"
    "  The system management file is locked while the program runs and written back when it ends.\n"
    "Needs a display, and the installation's product settings (share/qv-mirvel/registry/HKLM.reg,\n"
    "found from the program's folder, or the folder named by QVX_REGISTRY_DIR).\n";

}  // namespace

int main(int argc, char** argv) {
    // Comes first, so that the usage check and Qt both see the converted arguments.
    platform::fs::ArgumentsToSystem(argc, argv);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    // Answered before the QApplication exists, because creating that needs a display and the usage
    // text should not.
    if (platform::ui::AsksForUsage(args)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    QApplication qt(argc, argv);
    platform::ui::LoadQtTranslations();
    int exitCode = 0;
    {
        // The inner block destroys the application object while the QApplication is still alive,
        // as its widgets need.
        CQVSYSADMINApp app;
        // A failed start skips the event loop but still goes through ExitInstance, which supplies
        // the exit code in both cases.
        if (app.InitInstance()) qt.exec();
        exitCode = app.ExitInstance();
    }
    return exitCode;
}
