// Options dialog of the form list.
#include "apps/home/wizards/CQVXSettingListFormDlg.h"

#include "apps/common/QVXListOptionControls.h"
#include "apps/home/wizards/CQVXOutInfomation.h"

// Offers a single box for HVNZENTCommonProc, which LoadControls shows and StoreControls writes
// back, both working on the settings that Info() returns.
CQVXSettingListFormDlg::CQVXSettingListFormDlg(QWidget* parent)
    : CQVXSettingListDlg(parent, IDD, "オプション（フォーム一覧）", "HP_WRK_0614") {}

void CQVXSettingListFormDlg::BuildControls(QBoxLayout* layout) {
    QVXListOptions::BuildBoxControls(this, layout, QVXListOptions::Box::commonProc, IDC_COMMON_PROC, true);
}

void CQVXSettingListFormDlg::LoadControls() {
    QVXListOptions::ShowBox(this, QVXListOptions::Box::commonProc, IDC_COMMON_PROC, Info().HVNZENTCommonProc);
}

// The value is read by control id alone, so it must be the id given in BuildControls.
void CQVXSettingListFormDlg::StoreControls() {
    Info().HVNZENTCommonProc = QVXListOptions::BoxValue(this, IDC_COMMON_PROC);
}
