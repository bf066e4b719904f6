// Option dialog of the module list.
#include "apps/filelink/wizards/CQVXModuleDlg.h"

#include "apps/common/QVXListOptionControls.h"
#include "apps/filelink/wizards/CQVXOutInfomation.h"

// Carries one check box between the dialog and the shared output-information record: LoadControls
// shows the record's m_bCommonModule, StoreControls writes the box back to it, and both find the
// box by the id given in BuildControls.
CQVXModuleDlg::CQVXModuleDlg(QWidget* parent)
    : CQVXListOptionDlg(parent, IDD, "オプション（モジュール一覧）", "HP_WRK_0608") {}

void CQVXModuleDlg::BuildControls(QBoxLayout* layout) {
    QVXListOptions::BuildBoxControls(this, layout, QVXListOptions::Box::commonModule, IDC_COMMON_MODULE,
                                     false);
}

void CQVXModuleDlg::LoadControls() {
    QVXListOptions::ShowBox(this, QVXListOptions::Box::commonModule, IDC_COMMON_MODULE,
                            Info().m_bCommonModule);
}

void CQVXModuleDlg::StoreControls() {
    Info().m_bCommonModule = QVXListOptions::BoxValue(this, IDC_COMMON_MODULE);
}
