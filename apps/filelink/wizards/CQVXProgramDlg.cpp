// Option dialog of the program list.
#include "apps/filelink/wizards/CQVXProgramDlg.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include "apps/filelink/wizards/CQVXOutInfomation.h"

using platform::ui::MakeControl;

CQVXProgramDlg::CQVXProgramDlg(QWidget* parent)
    : CQVXListOptionDlg(parent, IDD, "オプション（プログラム一覧）", "HP_WRK_0607") {}

void CQVXProgramDlg::BuildControls(QBoxLayout* layout) {
    auto* group = new QGroupBox(this);
    auto* inner = new QVBoxLayout(group);
    auto* main =
        MakeControl<QRadioButton>(group, IDC_MAIN_ONLY, QString::fromUtf8("主プログラムのみ出力する(&M)"));
    auto* external = MakeControl<QCheckBox>(
        group, IDC_EXTERNAL_MAIN, QString::fromUtf8("外部指定による主プログラムを対象とする。(&E)"));
    auto* all =
        MakeControl<QRadioButton>(group, IDC_ALL, QString::fromUtf8("全てのプログラムを出力する(&A)"));
    inner->addWidget(main);
    auto* indented = new QHBoxLayout;
    indented->addSpacing(20);
    indented->addWidget(external);
    inner->addLayout(indented);
    inner->addWidget(all);
    layout->addWidget(group);
    connect(main, &QRadioButton::clicked, this, [this] { OnMainOnly(); });
    connect(all, &QRadioButton::clicked, this, [this] { OnAll(); });
}

bool CQVXProgramDlg::HasMainPrograms() const {
    const std::vector<std::string>* list = Info().m_pMainProgramList;
    return list && !list->empty();
}

void CQVXProgramDlg::LoadControls() {
    const CQVXOutInfomation& info = Info();
    if (info.m_bMainProgramOnly == 1) {
        Check(IDC_MAIN_ONLY, true);
        Check(IDC_ALL, false);
        if (info.m_bExternalMainProgram == 1) {
            Check(IDC_EXTERNAL_MAIN, true);
            Enable(IDC_EXTERNAL_MAIN, true);
        } else {
            Check(IDC_EXTERNAL_MAIN, false);
            Enable(IDC_EXTERNAL_MAIN, HasMainPrograms());
        }
    } else {
        Check(IDC_ALL, true);
        Check(IDC_MAIN_ONLY, false);
        Check(IDC_EXTERNAL_MAIN, false);
        Enable(IDC_EXTERNAL_MAIN, false);
    }
}

void CQVXProgramDlg::OnAll() {
    Enable(IDC_EXTERNAL_MAIN, false);
}

void CQVXProgramDlg::OnMainOnly() {
    if (HasMainPrograms()) Enable(IDC_EXTERNAL_MAIN, true);
}

void CQVXProgramDlg::StoreControls() {
    CQVXOutInfomation& info = Info();
    if (IsChecked(IDC_MAIN_ONLY)) {
        info.m_bMainProgramOnly = 1;
        info.m_bExternalMainProgram = IsChecked(IDC_EXTERNAL_MAIN) ? 1 : 0;
    } else {
        info.m_bMainProgramOnly = 0;
        info.m_bExternalMainProgram = 0;
    }
}
