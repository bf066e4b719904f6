// Entry of the system picker program.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "apps/syspick/CQVSYSPICKApp.h"
#include "platform/fs/native_name.h"
#include "platform/ui/app_start.h"

namespace {

// Starts the picker as a Qt program. main converts the arguments, answers a request for usage, and
// otherwise hands them to the application object, whose ExitInstance gives the exit code.
const char kUsage[] =
    "usage: qvsyspick [-Tp]\n"
    "  Creates, selects, changes and deletes the systems of the suite in one wizard.\n"
    "  -Tp  started by the main program, which holds the suite's single-instance mutex\n"
    "Needs a display, and the installation's product settings (share/qv-mirvel/registry/HKLM.reg,\n"
    "found from the program's folder, or the folder named by QVX_REGISTRY_DIR).\n";

}  // namespace

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    // Comes before QApplication, which needs a display; the usage text does not.
    if (platform::ui::AsksForUsage(args)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    QApplication qt(argc, argv);
    platform::ui::LoadQtTranslations();
    CQVSYSPICKApp app;
    // The result is not used: InitInstance returns false even after a completed run.
    app.InitInstance(args);
    return app.ExitInstance();
}
