// Option dialog of the class list.
#include "apps/filelink/wizards/CQVXClassDlg.h"

#include "apps/common/QVXListOptionControls.h"
#include "apps/filelink/wizards/CQVXOutInfomation.h"

// Shows and stores one check box, whose initial value comes from m_bOutputKRBASE in the shared
// record. LoadControls and StoreControls move that value between record and control, while the
// base dialog receives the title and help id.
CQVXClassDlg::CQVXClassDlg(QWidget* parent)
    : CQVXListOptionDlg(parent, IDD, "オプション（クラス一覧）", "HP_WRK_0611") {}

void CQVXClassDlg::BuildControls(QBoxLayout* layout) {
    QVXListOptions::BuildBoxControls(this, layout, QVXListOptions::Box::krbase, IDC_KRBASE, true);
}

void CQVXClassDlg::LoadControls() {
    QVXListOptions::ShowBox(this, QVXListOptions::Box::krbase, IDC_KRBASE, Info().m_bOutputKRBASE);
}

void CQVXClassDlg::StoreControls() {
    Info().m_bOutputKRBASE = QVXListOptions::BoxValue(this, IDC_KRBASE);
}
