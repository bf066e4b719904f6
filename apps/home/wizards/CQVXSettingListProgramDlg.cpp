// Options dialog of the program list.
#include "apps/home/wizards/CQVXSettingListProgramDlg.h"

#include "apps/common/QVXListOptionControls.h"
#include "apps/home/wizards/CQVXOutInfomation.h"

namespace {
// Presets the choice between main programs and all programs, then stores it back. These three ids
// go to each helper together, so building, presetting and reading address the same controls.
constexpr QVXListOptions::ProgramIds kIds = {CQVXSettingListProgramDlg::IDC_MAIN_ONLY,
                                             CQVXSettingListProgramDlg::IDC_EXTERNAL_MAIN,
                                             CQVXSettingListProgramDlg::IDC_ALL};
}  // namespace

CQVXSettingListProgramDlg::CQVXSettingListProgramDlg(QWidget* parent)
    : CQVXSettingListDlg(parent, IDD, "オプション（プログラム一覧）", "HP_TOP_5030") {}

void CQVXSettingListProgramDlg::BuildControls(QBoxLayout* layout) {
    QVXListOptions::BuildProgramControls(this, layout, kIds, true);
}

void CQVXSettingListProgramDlg::LoadControls() {
    // Hidden only: the control still exists and stays in kIds, which the helpers receive.
    Hide(IDC_EXTERNAL_MAIN);
    QVXListOptions::ShowProgramScope(this, kIds, Info().ProgramScope == 1);
}

void CQVXSettingListProgramDlg::StoreControls() {
    const int mainOnly = QVXListOptions::MainProgramsOnlyChosen(this, kIds) ? 1 : 0;
    // One flag feeds both settings, so after storing they are 1 together or 0 together.
    Info().ProgramScope = mainOnly;
    Info().ExternalMainProgram = mainOnly;
}
