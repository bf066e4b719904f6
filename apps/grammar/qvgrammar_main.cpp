// qvgrammar: the comment grammar editor, started with the grammar file to
// write and, optionally, the grammar file to load from.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "apps/grammar/CQVGRAMMARApp.h"
#include "platform/fs/native_name.h"
#include "platform/ui/app_start.h"

namespace {

// Starts the editor from the command line: a usage request is answered on stdout before any
// QApplication exists, so it needs no display. Otherwise InitInstance() gets the arguments and the
// event loop runs only if it succeeds.
const char kUsage[] =
    "usage: qvgrammar GRAMMARFILE [SOURCEFILE]\n"
    "  Edits the comment grammar GRAMMARFILE (.crf or .ini) and saves it there; with SOURCEFILE,\n"
    "  another grammar file (not a COBOL source), the new grammar starts as a copy of that one.\n"
    "  The comment dialogs of the main program start it this way.\n"
    "Needs a display and the product's message catalogues (beside the program or in the product\n"
    "folder named by the installation's settings).\n";

}  // namespace

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (platform::ui::AsksForUsage(args)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.empty()) std::fputs(kUsage, stderr);
    QApplication qt(argc, argv);
    platform::ui::LoadQtTranslations();
    // Declared after qt, so it is destroyed first, while the QApplication still exists.
    CQVGRAMMARApp app;
    // A refused start ends with 0 unless the app reports a startup fault.
    if (!app.InitInstance(args)) return app.HadStartupFault() ? 1 : 0;
    return qt.exec();
}
