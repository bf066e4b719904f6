// Option dialog of the class list.
#include "apps/filelink/wizards/CQVXClassDlg.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>

#include "apps/filelink/wizards/CQVXOutInfomation.h"

using platform::ui::MakeControl;

CQVXClassDlg::CQVXClassDlg(QWidget* parent)
    : CQVXListOptionDlg(parent, IDD, "オプション（クラス一覧）", "HP_WRK_0611") {}

void CQVXClassDlg::BuildControls(QBoxLayout* layout) {
    auto* group = new QGroupBox(QString::fromUtf8("出力対象指定"), this);
    (new QVBoxLayout(group))
        ->addWidget(MakeControl<QCheckBox>(group, IDC_KRBASE,
                                           QString::fromUtf8("継承関係に”KRBASE”クラスを出力する（&F)")));
    layout->addWidget(group);
}

void CQVXClassDlg::LoadControls() {
    Check(IDC_KRBASE, Info().m_bOutputKRBASE == 1);
}

void CQVXClassDlg::StoreControls() {
    Info().m_bOutputKRBASE = IsChecked(IDC_KRBASE) ? 1 : 0;
}
