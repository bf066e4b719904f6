// Option dialog of the copy-library list.
#include "apps/filelink/wizards/CQVXCopyDlg.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>

#include "apps/filelink/wizards/CQVXOutInfomation.h"

using platform::ui::MakeControl;

CQVXCopyDlg::CQVXCopyDlg(QWidget* parent)
    : CQVXListOptionDlg(parent, IDD, "オプション（登録集一覧）", "HP_WRK_0610") {}

void CQVXCopyDlg::BuildControls(QBoxLayout* layout) {
    auto* group = new QGroupBox(QString::fromUtf8("出力対象指定"), this);
    (new QVBoxLayout(group))
        ->addWidget(
            MakeControl<QCheckBox>(group, IDC_COMMON_AREA, QString::fromUtf8("共通領域を出力する(&W)")));
    layout->addWidget(group);
}

void CQVXCopyDlg::LoadControls() {
    Check(IDC_COMMON_AREA, Info().m_bCommonArea == 1);
}

void CQVXCopyDlg::StoreControls() {
    Info().m_bCommonArea = IsChecked(IDC_COMMON_AREA) ? 1 : 0;
}
