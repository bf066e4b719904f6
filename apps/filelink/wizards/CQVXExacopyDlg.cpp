// Copy-library option dialog of the investigation wizard.
#include "apps/filelink/wizards/CQVXExacopyDlg.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"

using platform::ui::MakeControl;

CQVXExacopyDlg::CQVXExacopyDlg(QWidget* parent)
    : CQVXExaDialog(parent, IDD, "オプション（登録集）", "HP_WRK_0706") {}

bool CQVXExacopyDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeControl<QCheckBox>(this, IDC_COBOL, QString::fromUtf8("COBOL登録集(&C)")));
    layout->addWidget(MakeControl<QCheckBox>(this, IDC_FILE, QString::fromUtf8("ファイル定義体(&F)")));
    layout->addWidget(MakeControl<QCheckBox>(this, IDC_SCREEN, QString::fromUtf8("画面定義体(&D)")));
    layout->addWidget(MakeControl<QCheckBox>(this, IDC_FORM, QString::fromUtf8("帳票定義体(&R)")));
    AddButtons(layout);
    const CQVXOutInfomation& info = Info();
    Check(IDC_COBOL, info.m_nCopyKindCobol == 4);
    Check(IDC_FILE, info.m_nCopyKindFile == 32);
    Check(IDC_SCREEN, info.m_nCopyKindScreen == 8);
    Check(IDC_FORM, info.m_nCopyKindForm == 16);
    return true;
}

void CQVXExacopyDlg::OnOK() {
    if (!IsChecked(IDC_COBOL) && !IsChecked(IDC_FILE) && !IsChecked(IDC_SCREEN) && !IsChecked(IDC_FORM)) {
        Message("MS_WRK_0106");
        return;
    }
    CQVXOutInfomation& info = Info();
    info.m_nCopyKindCobol = IsChecked(IDC_COBOL) ? 4 : 0;
    info.m_nCopyKindFile = IsChecked(IDC_FILE) ? 32 : 0;
    info.m_nCopyKindScreen = IsChecked(IDC_SCREEN) ? 8 : 0;
    info.m_nCopyKindForm = IsChecked(IDC_FORM) ? 16 : 0;
    EndDialog(platform::ui::IDOK);
}
