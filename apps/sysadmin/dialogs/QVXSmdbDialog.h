// What the database maintenance dialogs share: the program's messages and
// help, the button row and the split of a database path.
#pragma once

#include <string>

class QBoxLayout;
class QWidget;

namespace platform::ui {
class Dialog;
}

enum { IDC_SMDB_HELP = 616 };

// The catalogue message of the id through the program; its answer.
int QVXSmdbMessage(const std::string& id);
// The help topic of the id through the program.
void QVXSmdbHelp(const std::string& id);
// OK (1), Cancel (2) and Help (616) at the end of the layout; OK calls
// onOk, Help shows the topic.
void QVXSmdbAddButtons(platform::ui::Dialog* dialog, QBoxLayout* layout, const std::string& helpId,
                       void (*onOk)(platform::ui::Dialog*));
// The file name of a database path, and its folder without separator.
std::string QVXSmdbFileName(const std::string& path);
std::string QVXSmdbFolder(const std::string& path);
