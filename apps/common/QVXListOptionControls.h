// The controls of the list option dialogs that the document work program's
// list wizard and the main program's list output wizard share: their texts
// and layout, numbered with each program's own ids, and the rules by which
// they show a stored choice and give it back.
#pragma once

class QBoxLayout;
class QWidget;

namespace QVXListOptions {

// Frames: titled puts the controls in a group "出力対象指定" (the file
// list's radios in a group "集約指定"); otherwise the groups have no title
// and the file list's box stands outside them.

// The program list: main programs only or every program, and below the
// first the box of the externally named main programs.
struct ProgramIds {
    int mainOnly;
    int external;
    int all;
};
void BuildProgramControls(QWidget* dialog, QBoxLayout* layout, const ProgramIds& ids, bool titled);
// Checks the radio of main programs only when mainOnly, else that of all.
void ShowProgramScope(QWidget* dialog, const ProgramIds& ids, bool mainOnly);
bool MainProgramsOnlyChosen(const QWidget* dialog, const ProgramIds& ids);

// The lists with one box.
enum class Box {
    commonModule,  // module list: common modules
    commonArea,    // copy-library list: common areas
    krbase,        // class list: the runtime's root class in the inheritance
    commonProc,    // form list: the common procedures of the screen tools
};
void BuildBoxControls(QWidget* dialog, QBoxLayout* layout, Box box, int id, bool titled);
// Checks the box for a stored value: 1 checks it, and for the form list
// any value but 0.
void ShowBox(QWidget* dialog, Box box, int id, int value);
// The value a box stores: 1 checked, 0 not.
int BoxValue(const QWidget* dialog, int id);

// The file list: display, print and report files, and how files are
// gathered: 0 by file name, 1 by external name, 2 not.
struct FileIds {
    int displayFiles;
    int byFileName;
    int byExternalName;
    int notGathered;
};
void BuildFileControls(QWidget* dialog, QBoxLayout* layout, const FileIds& ids, bool titled);
// A gathering outside 0 to 2 leaves the radios as they are.
void ShowFileOptions(QWidget* dialog, const FileIds& ids, int displayFiles, int gathering);
// The box as 1 or 0; the gathering of the checked radio, unchanged when
// none is checked.
void StoreFileOptions(const QWidget* dialog, const FileIds& ids, int& displayFiles, int& gathering);

}  // namespace QVXListOptions
