// Screenshot of the grammar editor for people working on it: opens a grammar
// file, selects the first keyword of the first element kind and writes the
// window as a PNG. Usage: qvgrammar_shot <grammar file> <png file>
#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

#include "apps/grammar/CFlxEditView.h"
#include "apps/grammar/CMainFrame.h"
#include "apps/grammar/CQVGRAMMARApp.h"
#include "platform/fs/native_name.h"

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: qvgrammar_shot <grammar file> <png file>\n");
        return 2;
    }
    QApplication qt(argc, argv);
    CQVGRAMMARApp app;
    if (!app.InitInstance({argv[1]})) return 1;
    QTreeWidget* tree = app.GetView()->GetTreeControl();
    if (QTreeWidgetItem* top = tree->topLevelItemCount() ? tree->topLevelItem(0) : nullptr) {
        top->setExpanded(true);
        QTreeWidgetItem* kind = top->child(0);
        if (kind) {
            kind->setExpanded(true);
            tree->setCurrentItem(kind->childCount() ? kind->child(0) : kind);
        }
    }
    const std::string out = argv[2];
    int rc = 1;
    QTimer::singleShot(500, [&] {
        rc = app.GetFrame()->grab().save(QString::fromLocal8Bit(out.c_str()), "PNG") ? 0 : 1;
        QCoreApplication::exit(rc);
    });
    qt.exec();
    return rc;
}
