// Options dialog of the copy-library list.
#include "apps/home/wizards/CQVXSettingListCopyDlg.h"

#include "apps/common/QVXListOptionControls.h"
#include "apps/home/wizards/CQVXOutInfomation.h"

// Offers a single box for OutputCommonArea, which LoadControls shows and StoreControls writes
// back, both working on the settings that Info() returns.
CQVXSettingListCopyDlg::CQVXSettingListCopyDlg(QWidget* parent)
    : CQVXSettingListDlg(parent, IDD, "オプション（登録集一覧）", "HP_WRK_0610") {}

void CQVXSettingListCopyDlg::BuildControls(QBoxLayout* layout) {
    QVXListOptions::BuildBoxControls(this, layout, QVXListOptions::Box::commonArea, IDC_COMMON_AREA, true);
}

void CQVXSettingListCopyDlg::LoadControls() {
    QVXListOptions::ShowBox(this, QVXListOptions::Box::commonArea, IDC_COMMON_AREA, Info().OutputCommonArea);
}

// The box is named by its id alone, so this id has to match the one in BuildControls.
void CQVXSettingListCopyDlg::StoreControls() {
    Info().OutputCommonArea = QVXListOptions::BoxValue(this, IDC_COMMON_AREA);
}
