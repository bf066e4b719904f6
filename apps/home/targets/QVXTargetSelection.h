// The main dialog's side of the target selection: the selection dialog run
// over the main dialog's target list, and its result taken back.
#pragma once

#include <string>
#include <vector>

class QWidget;

struct QVXTargetSelection {
    // 1 design documents, 2 lists, 3 investigation documents, 4 design
    // documents in delivery format.
    int documentKind = 1;
    // 1 programs and classes, 2 copy libraries.
    int subject = 1;
    // Parallel: full path, previous output time, selection flag ("1"/"0").
    std::vector<std::string> paths, times, flags;
    // The folder browsed last.
    std::string resourceFolder;
    // Out: the number of selected targets.
    int selectedCount = 0;
    // 0 none selected, 1 only targets that are not GUI-COBOL projects, 2
    // only GUI-COBOL projects, 3 both.
    int composition = 0;
};

// Runs the selection dialog over the state. On OK the state takes the
// dialog's list, the selected count and the composition; the application's
// copies of the paths and flags are replaced, the composition goes into its
// output settings (not when nothing is selected) and the update-time file of
// the subject is written with the times unchanged. True on OK; on Cancel
// the state and the file stay as they were.
bool QVXRunTargetSelection(QWidget* owner, QVXTargetSelection& state);

// The composition of the targets flagged "1".
int QVXTargetComposition(const std::vector<std::string>& paths, const std::vector<std::string>& flags);
