// The document work program's entry: the Qt application (offscreen for
// batch runs and without a display), then one run of the application object.
#include <QApplication>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/CQVWOTHCmd.h"

namespace {

// Batch runs never show a window; without a display nothing could.
bool WantsOffscreen(const std::vector<std::string>& args) {
    if (std::getenv("QT_QPA_PLATFORM")) return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return true;
    for (const std::string& arg : args) {
        std::string flag;
        if (!CQVWOTHCmd::SplitArgument(arg, flag)) continue;
        const CQVWOTHCmd::Flag kind = CQVWOTHCmd::ClassifyFlag(flag);
        if (kind == CQVWOTHCmd::flagBp || kind == CQVWOTHCmd::flagQBp) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Taken before Qt removes the options it knows from argv.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (WantsOffscreen(args)) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qt(argc, argv);

    int exitCode = 0;
    {
        CQVFILELINKApp app;
        app.SetCommandLine(args);
        app.InitInstance();
        exitCode = app.ExitInstance();
    }
    return exitCode;
}
