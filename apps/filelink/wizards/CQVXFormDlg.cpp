// Option dialog of the form list.
#include "apps/filelink/wizards/CQVXFormDlg.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>

#include "apps/filelink/wizards/CQVXOutInfomation.h"

using platform::ui::MakeControl;

CQVXFormDlg::CQVXFormDlg(QWidget* parent)
    : CQVXListOptionDlg(parent, IDD, "オプション（フォーム一覧）", "HP_WRK_0614") {}

void CQVXFormDlg::BuildControls(QBoxLayout* layout) {
    auto* group = new QGroupBox(QString(), this);
    (new QVBoxLayout(group))
        ->addWidget(MakeControl<QCheckBox>(
            group, IDC_COMMON_PROC,
            QString::fromUtf8("Halvern/ZENTにより定義された共通手続きを対象とする(&C)")));
    layout->addWidget(group);
}

void CQVXFormDlg::LoadControls() {
    Check(IDC_COMMON_PROC, Info().m_bFormCommonProc != 0);
}

void CQVXFormDlg::StoreControls() {
    Info().m_bFormCommonProc = IsChecked(IDC_COMMON_PROC) ? 1 : 0;
}
