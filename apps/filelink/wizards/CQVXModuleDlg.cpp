// Option dialog of the module list.
#include "apps/filelink/wizards/CQVXModuleDlg.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>

#include "apps/filelink/wizards/CQVXOutInfomation.h"

using platform::ui::MakeControl;

CQVXModuleDlg::CQVXModuleDlg(QWidget* parent)
    : CQVXListOptionDlg(parent, IDD, "オプション（モジュール一覧）", "HP_WRK_0608") {}

void CQVXModuleDlg::BuildControls(QBoxLayout* layout) {
    auto* group = new QGroupBox(QString(), this);
    (new QVBoxLayout(group))
        ->addWidget(MakeControl<QCheckBox>(group, IDC_COMMON_MODULE,
                                           QString::fromUtf8("共通モジュールを出力する(&M)")));
    layout->addWidget(group);
}

void CQVXModuleDlg::LoadControls() {
    Check(IDC_COMMON_MODULE, Info().m_bCommonModule == 1);
}

void CQVXModuleDlg::StoreControls() {
    Info().m_bCommonModule = IsChecked(IDC_COMMON_MODULE) ? 1 : 0;
}
