// Data-item option dialog of the investigation wizard.
#include "apps/filelink/wizards/CQVXExadataitemDlg.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"

using platform::ui::MakeControl;

CQVXExadataitemDlg::CQVXExadataitemDlg(QWidget* parent)
    : CQVXExaDialog(parent, IDD, "オプション（データ項目）", "HP_WRK_0705") {}

bool CQVXExadataitemDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeControl<QCheckBox>(this, IDC_REFER, QString::fromUtf8("参照項目を出力する。(&V)")));
    layout->addWidget(MakeControl<QCheckBox>(this, IDC_SET, QString::fromUtf8("設定項目を出力する。(&S)")));
    layout->addWidget(
        MakeControl<QCheckBox>(this, IDC_AGGREGATE, QString::fromUtf8("レコード名まで含めて集約する。(&R)")));
    AddButtons(layout);
    const CQVXOutInfomation& info = Info();
    Check(IDC_REFER, info.m_nDataItemRefer == 2);
    Check(IDC_SET, info.m_nDataItemSet == 1);
    Check(IDC_AGGREGATE, info.m_nDataItemAggregate == 2);
    return true;
}

void CQVXExadataitemDlg::OnOK() {
    if (!IsChecked(IDC_REFER) && !IsChecked(IDC_SET)) {
        Message("MS_WRK_0106");
        return;
    }
    CQVXOutInfomation& info = Info();
    info.m_nDataItemRefer = IsChecked(IDC_REFER) ? 2 : 0;
    info.m_nDataItemSet = IsChecked(IDC_SET) ? 1 : 0;
    info.m_nDataItemAggregate = IsChecked(IDC_AGGREGATE) ? 2 : 1;
    EndDialog(platform::ui::IDOK);
}
