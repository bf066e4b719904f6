// The document work program's entry: the Qt application (offscreen for
// batch runs and without a display), then one run of the application object.
#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/CQVWOTHCmd.h"
#include "platform/fs/native_name.h"
#include "platform/text/console.h"
#include "platform/ui/app_start.h"

namespace {

const char kUsage[] =
    "usage: qvfilelink -Dp [-S] [TARGETLIST]   database generation wizard for programs\n"
    "       qvfilelink -Dc [-S] [TARGETLIST]   database generation wizard for a copy library\n"
    "       qvfilelink -Os [-S] [TARGETLIST]   design document wizard\n"
    "       qvfilelink -Ol [-S] [TARGETLIST]   list wizard\n"
    "       qvfilelink -Oe [-S] [TARGETLIST]   investigation document wizard\n"
    "       qvfilelink -Bp OPTIONFILE.OPT      batch documentation run (-QBp: quiet)\n"
    "--raw prints the batch run's lines in Shift-JIS (else UTF-8 unless the locale is Shift-JIS).\n"
    "       qvfilelink -MDp|-MDc|-MOs|-MOl|-MOe ...  the same runs ordered by the main program\n"
    "Flags may be written with - or /, in any case. The wizards work on the active system of the\n"
    "registry (see qvsyspick) and need a display; the output wizards need an analysis database\n"
    "of the system, built with -Dp. Without TARGETLIST a wizard asks for one (cancel: the whole\n"
    "database).\n";

bool IsBatchRun(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        std::string flag;
        if (!CQVWOTHCmd::SplitArgument(arg, flag)) continue;
        const CQVWOTHCmd::Flag kind = CQVWOTHCmd::ClassifyFlag(flag);
        if (kind == CQVWOTHCmd::flagBp || kind == CQVWOTHCmd::flagQBp) return true;
    }
    return false;
}

// Batch runs never show a window; without a display nothing could.
bool WantsOffscreen(const std::vector<std::string>& args) {
    if (std::getenv("QT_QPA_PLATFORM")) return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return true;
    return IsBatchRun(args);
}

}  // namespace

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    platform::text::TakeRawOption(argc, argv);
    // Taken before Qt removes the options it knows from argv.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (platform::ui::AsksForUsage(args)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Without arguments, or with a flag it does not know, the start-up
    // message says only that the command line is wrong; the usage says what
    // it takes.
    if (args.empty() || CQVWOTHCmd::HoldsUnknownFlag(args)) std::fputs(kUsage, stderr);
    if (WantsOffscreen(args)) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qt(argc, argv);
    platform::ui::LoadQtTranslations();

    int exitCode = 0;
    {
        CQVFILELINKApp app;
        app.SetCommandLine(args);
        app.InitInstance();
        exitCode = app.ExitInstance();
    }
    // Qt's font database ends the font configuration with the application,
    // loading the whole configuration for that alone when nothing drew text
    // through it: a batch run gives it an empty one to end instead.
    if (IsBatchRun(args)) {
        if (FcConfig* empty = FcConfigCreate()) {
            FcConfigSetCurrent(empty);
            FcConfigDestroy(empty);
        }
    }
    return exitCode;
}
