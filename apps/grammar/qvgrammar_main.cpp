// qvgrammar: the comment grammar editor, started with the grammar file to
// write and, optionally, the grammar file to load from.
#include <QApplication>
#include <string>
#include <vector>

#include "apps/grammar/CQVGRAMMARApp.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    CQVGRAMMARApp app;
    if (!app.InitInstance(args)) return 0;
    return qt.exec();
}
