// Entry of the system picker program.
#include <QApplication>
#include <string>
#include <vector>

#include "apps/syspick/CQVSYSPICKApp.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    CQVSYSPICKApp app;
    app.InitInstance(args);
    return app.ExitInstance();
}
