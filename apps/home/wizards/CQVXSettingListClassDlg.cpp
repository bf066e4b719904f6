// Options dialog of the class list.
#include "apps/home/wizards/CQVXSettingListClassDlg.h"

#include "apps/common/QVXListOptionControls.h"
#include "apps/home/wizards/CQVXOutInfomation.h"

// Offers a single box for KRBASEClassInheritance: LoadControls shows the setting and StoreControls
// writes the box back, both through Info().
CQVXSettingListClassDlg::CQVXSettingListClassDlg(QWidget* parent)
    : CQVXSettingListDlg(parent, IDD, "オプション（クラス一覧）", "HP_WRK_0611") {}

void CQVXSettingListClassDlg::BuildControls(QBoxLayout* layout) {
    QVXListOptions::BuildBoxControls(this, layout, QVXListOptions::Box::krbase, IDC_KRBASE, true);
}

void CQVXSettingListClassDlg::LoadControls() {
    QVXListOptions::ShowBox(this, QVXListOptions::Box::krbase, IDC_KRBASE, Info().KRBASEClassInheritance);
}

// BoxValue is given only the dialog and the id, so the id must be the one BuildControls used.
void CQVXSettingListClassDlg::StoreControls() {
    Info().KRBASEClassInheritance = QVXListOptions::BoxValue(this, IDC_KRBASE);
}
