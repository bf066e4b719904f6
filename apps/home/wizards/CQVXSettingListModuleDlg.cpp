// Options dialog of the module list.
#include "apps/home/wizards/CQVXSettingListModuleDlg.h"

#include "apps/common/QVXListOptionControls.h"
#include "apps/home/wizards/CQVXOutInfomation.h"

// Offers a single box for OutputCommonModule: LoadControls shows the stored setting and
// StoreControls writes the box's value back, both on the settings that Info() returns.
CQVXSettingListModuleDlg::CQVXSettingListModuleDlg(QWidget* parent)
    : CQVXSettingListDlg(parent, IDD, "オプション（モジュール一覧）", "HP_WRK_0608") {}

void CQVXSettingListModuleDlg::BuildControls(QBoxLayout* layout) {
    QVXListOptions::BuildBoxControls(this, layout, QVXListOptions::Box::commonModule, IDC_COMMON_MODULE,
                                     true);
}

void CQVXSettingListModuleDlg::LoadControls() {
    QVXListOptions::ShowBox(this, QVXListOptions::Box::commonModule, IDC_COMMON_MODULE,
                            Info().OutputCommonModule);
}

// Building, showing and reading must all use the same control id, as BoxValue has nothing else to
// find the box by.
void CQVXSettingListModuleDlg::StoreControls() {
    Info().OutputCommonModule = QVXListOptions::BoxValue(this, IDC_COMMON_MODULE);
}
