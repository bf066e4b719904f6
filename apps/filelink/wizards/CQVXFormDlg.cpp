// Option dialog of the form list.
#include "apps/filelink/wizards/CQVXFormDlg.h"

#include "apps/common/QVXListOptionControls.h"
#include "apps/filelink/wizards/CQVXOutInfomation.h"

// Puts one check box, the common-procedure option, over a single field of the output-information
// record. Building, showing and reading the box must all use the same control id, since the id is
// the link between the three steps.
CQVXFormDlg::CQVXFormDlg(QWidget* parent)
    : CQVXListOptionDlg(parent, IDD, "オプション（フォーム一覧）", "HP_WRK_0614") {}

void CQVXFormDlg::BuildControls(QBoxLayout* layout) {
    QVXListOptions::BuildBoxControls(this, layout, QVXListOptions::Box::commonProc, IDC_COMMON_PROC, false);
}

void CQVXFormDlg::LoadControls() {
    QVXListOptions::ShowBox(this, QVXListOptions::Box::commonProc, IDC_COMMON_PROC, Info().m_bFormCommonProc);
}

void CQVXFormDlg::StoreControls() {
    Info().m_bFormCommonProc = QVXListOptions::BoxValue(this, IDC_COMMON_PROC);
}
