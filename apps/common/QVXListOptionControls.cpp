// Controls and rules of the list option dialogs.
#include "apps/common/QVXListOptionControls.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include "platform/ui/control_id.h"

using platform::ui::CheckControl;
using platform::ui::IsControlChecked;
using platform::ui::MakeControl;

namespace QVXListOptions {
namespace {

// Creates the option controls in Qt group boxes and translates between their checked state and the
// stored integers. The Build functions give each control its caller's id, and the Show and Store
// functions later find it by that id from the dialog, so both must get the same id structure.
// Build therefore has to run before the others. Nothing is kept here between calls: the state
// lives in the widgets and in the caller's variables.
QGroupBox* Group(QWidget* dialog, bool titled, const char* title) {
    return new QGroupBox(titled ? QString::fromUtf8(title) : QString(), dialog);
}

const char* BoxText(Box box) {
    switch (box) {
        case Box::commonModule: return "共通モジュールを出力する(&M)";
        case Box::commonArea: return "共通領域を出力する(&W)";
        case Box::krbase: return "継承関係に”KRBASE”クラスを出力する（&F)";
        case Box::commonProc: return "Halvern/ZENTにより定義された共通手続きを対象とする(&C)";
    }
    // Reached only by a value outside the enumeration; the box then has no text.
    return "";
}

}  // namespace

void BuildProgramControls(QWidget* dialog, QBoxLayout* layout, const ProgramIds& ids, bool titled) {
    auto* group = Group(dialog, titled, "出力対象指定");
    auto* inner = new QVBoxLayout(group);
    // Both radios have the group as parent, and Qt makes radios of one parent exclusive. The check
    // box between them takes no part in that.
    inner->addWidget(
        MakeControl<QRadioButton>(group, ids.mainOnly, QString::fromUtf8("主プログラムのみ出力する(&M)")));
    auto* indented = new QHBoxLayout;
    indented->addSpacing(20);
    indented->addWidget(MakeControl<QCheckBox>(
        group, ids.external, QString::fromUtf8("外部指定による主プログラムを対象とする。(&E)")));
    inner->addLayout(indented);
    inner->addWidget(
        MakeControl<QRadioButton>(group, ids.all, QString::fromUtf8("全てのプログラムを出力する(&A)")));
    layout->addWidget(group);
}

void ShowProgramScope(QWidget* dialog, const ProgramIds& ids, bool mainOnly) {
    // The chosen radio is checked first: Qt keeps the checked radio of an exclusive group on until
    // another one is checked.
    CheckControl(dialog, mainOnly ? ids.mainOnly : ids.all, true);
    CheckControl(dialog, mainOnly ? ids.all : ids.mainOnly, false);
}

bool MainProgramsOnlyChosen(const QWidget* dialog, const ProgramIds& ids) {
    // Also false when neither radio is checked, so false alone does not prove that all programs
    // were chosen.
    return IsControlChecked(dialog, ids.mainOnly);
}

void BuildBoxControls(QWidget* dialog, QBoxLayout* layout, Box box, int id, bool titled) {
    auto* group = Group(dialog, titled, "出力対象指定");
    (new QVBoxLayout(group))->addWidget(MakeControl<QCheckBox>(group, id, QString::fromUtf8(BoxText(box))));
    layout->addWidget(group);
}

void ShowBox(QWidget* dialog, Box box, int id, int value) {
    // A stored 2 checks the commonProc box but leaves a krbase box clear. BoxValue then gives 1 or
    // 0, so the 2 does not survive a store.
    CheckControl(dialog, id, box == Box::commonProc ? value != 0 : value == 1);
}

int BoxValue(const QWidget* dialog, int id) {
    return IsControlChecked(dialog, id) ? 1 : 0;
}

void BuildFileControls(QWidget* dialog, QBoxLayout* layout, const FileIds& ids, bool titled) {
    auto* display =
        MakeControl<QCheckBox>(dialog, ids.displayFiles,
                               QString::fromUtf8("表示ファイル・印刷ファイル・報告書ファイルを出力する(&O)"));
    if (titled) {
        auto* target = Group(dialog, true, "出力対象指定");
        // The box was created under the dialog; in the titled form it moves into the group that
        // frames it.
        display->setParent(target);
        (new QVBoxLayout(target))->addWidget(display);
        layout->addWidget(target);
    } else {
        layout->addWidget(display);
    }
    auto* group = Group(dialog, titled, "集約指定");
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(MakeControl<QRadioButton>(group, ids.byFileName,
                                               QString::fromUtf8("ファイル名で集約して出力する(&F)")));
    inner->addWidget(MakeControl<QRadioButton>(group, ids.byExternalName,
                                               QString::fromUtf8("外部名で集約して出力する(&E)")));
    inner->addWidget(
        MakeControl<QRadioButton>(group, ids.notGathered, QString::fromUtf8("集約せずに出力する(&N)")));
    layout->addWidget(group);
}

void ShowFileOptions(QWidget* dialog, const FileIds& ids, int displayFiles, int gathering) {
    CheckControl(dialog, ids.displayFiles, displayFiles == 1);
    // Tested after the box was set, so a gathering of 5 still updates the display box.
    if (gathering < 0 || gathering > 2) return;
    const int radios[] = {ids.byFileName, ids.byExternalName, ids.notGathered};
    // The position in the array is the stored value: a gathering of 1 checks byExternalName and
    // clears the other two.
    for (int i = 0; i < 3; ++i) CheckControl(dialog, radios[i], i == gathering);
}

void StoreFileOptions(const QWidget* dialog, const FileIds& ids, int& displayFiles, int& gathering) {
    displayFiles = IsControlChecked(dialog, ids.displayFiles) ? 1 : 0;
    // Must keep the order used in ShowFileOptions, or a stored choice would come back as another
    // one.
    const int radios[] = {ids.byFileName, ids.byExternalName, ids.notGathered};
    for (int i = 0; i < 3; ++i)
        if (IsControlChecked(dialog, radios[i])) gathering = i;
}

}  // namespace QVXListOptions
