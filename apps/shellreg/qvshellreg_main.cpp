// Entry of the registration program.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "apps/shellreg/CQVSHELLREGApp.h"
#include "platform/fs/native_name.h"
#include "platform/ui/app_start.h"

namespace {

// Answers a request for usage on standard output, or else runs the registration dialog. The
// request is handled before QApplication is constructed, so it needs no display. InitInstance
// blocks until the dialog closes, so no event loop is started here, and the exit code is 0
// whatever the dialog's outcome.
const char kUsage[] =
    "usage: qvshellreg\n"
    "  Adds or removes the registry entries of the suite's context-menu extension\n"
    "  (the installation's HKCR and HKLM hives, or the folder named by QVX_REGISTRY_DIR).\n";

}  // namespace

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    if (platform::ui::AsksForUsage(args)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    QApplication qt(argc, argv);
    platform::ui::LoadQtTranslations();
    CQVSHELLREGApp app;
    app.InitInstance();
    return 0;
}
