// Entry of the print manager program.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "apps/printmgr/CQVPRINTMGRApp.h"
#include "platform/fs/native_name.h"
#include "platform/ui/app_start.h"

namespace {

// Answers a request for usage on standard output, or else starts Qt and runs the application
// object from InitInstance to ExitInstance, whose value becomes the exit code.
const char kUsage[] =
    "usage: qvprintmgr\n"
    "  Prints a document set delivered into a folder, in one run, through a wizard:\n"
    "  the folder, the system of its print control file and the printer.\n"
    "Needs a display, and the installation's product settings (share/qv-mirvel/registry/HKLM.reg,\n"
    "found from the program's folder, or the folder named by QVX_REGISTRY_DIR).\n";

}  // namespace

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    if (platform::ui::AsksForUsage(args)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Created only after the usage check, because a QApplication needs a display and the usage
    // text should appear without one.
    QApplication qt(argc, argv);
    platform::ui::LoadQtTranslations();
    CQVPRINTMGRApp app;
    app.InitInstance();
    return app.ExitInstance();
}
