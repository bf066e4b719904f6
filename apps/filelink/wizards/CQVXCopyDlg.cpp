// Option dialog of the copy-library list.
#include "apps/filelink/wizards/CQVXCopyDlg.h"

#include "apps/common/QVXListOptionControls.h"
#include "apps/filelink/wizards/CQVXOutInfomation.h"

// Shows and stores one check box, whose initial value comes from m_bCommonArea in the shared
// record. LoadControls and StoreControls move that value between record and control, while the
// base dialog receives the title and help id.
CQVXCopyDlg::CQVXCopyDlg(QWidget* parent)
    : CQVXListOptionDlg(parent, IDD, "オプション（登録集一覧）", "HP_WRK_0610") {}

void CQVXCopyDlg::BuildControls(QBoxLayout* layout) {
    QVXListOptions::BuildBoxControls(this, layout, QVXListOptions::Box::commonArea, IDC_COMMON_AREA, true);
}

void CQVXCopyDlg::LoadControls() {
    QVXListOptions::ShowBox(this, QVXListOptions::Box::commonArea, IDC_COMMON_AREA, Info().m_bCommonArea);
}

void CQVXCopyDlg::StoreControls() {
    Info().m_bCommonArea = QVXListOptions::BoxValue(this, IDC_COMMON_AREA);
}
