// Detail dialog of the investigation option page.
#include "apps/filelink/wizards/CQVXExaoptionDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/wizards/CQVXExamineSheet.h"

using platform::ui::MakeControl;

CQVXExaoptionDlg::CQVXExaoptionDlg(QWidget* parent)
    : CQVXExaDialog(parent, IDD, "出力詳細指定", "HP_WRK_0711", IDC_HELP) {}

bool CQVXExaoptionDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    auto* lines =
        MakeControl<QCheckBox>(this, IDC_LINE_NUMBER, QString::fromUtf8("検索結果の行番号を出力する(&L)"));
    layout->addWidget(lines);
    auto* group = new QGroupBox(this);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(MakeControl<QRadioButton>(group, IDC_BEFORE, QString::fromUtf8("登録集展開前(&B)")));
    inner->addWidget(MakeControl<QRadioButton>(group, IDC_AFTER, QString::fromUtf8("登録集展開後(&A)")));
    layout->addWidget(group);
    AddButtons(layout);
    connect(lines, &QCheckBox::clicked, this, [this] { OnLineNumberCheck(); });

    const CQVXOutInfomation& info = Info();
    std::string document;
    int number = 0;
    CQVXExamineSheet::GetLastOutputDocument(document, number);
    m_bExpandChoice = number == 10930010 || number == 10930020 || info.m_nCounterFileNameOut != 3 ? 1 : 0;
    const bool on = info.m_nCrossLineNumber != 3;
    Check(IDC_LINE_NUMBER, on);
    Enable(IDC_BEFORE, on);
    Enable(IDC_AFTER, on);
    Check(IDC_BEFORE, info.m_nCrossCopyExpand == 1);
    if (m_bExpandChoice == 1) {
        Check(IDC_AFTER, info.m_nCrossCopyExpand != 1);
    } else {
        Check(IDC_BEFORE, true);
        Check(IDC_AFTER, false);
        Enable(IDC_AFTER, false);
    }
    return true;
}

void CQVXExaoptionDlg::OnLineNumberCheck() {
    const bool on = IsChecked(IDC_LINE_NUMBER);
    Enable(IDC_BEFORE, on);
    Enable(IDC_AFTER, on && m_bExpandChoice == 1);
}

void CQVXExaoptionDlg::OnOK() {
    CQVXOutInfomation& info = Info();
    info.m_nCrossLineNumber = IsChecked(IDC_LINE_NUMBER) ? 0 : 3;
    if (IsChecked(IDC_BEFORE)) info.m_nCrossCopyExpand = 1;
    if (IsChecked(IDC_AFTER)) info.m_nCrossCopyExpand = 2;
    EndDialog(platform::ui::IDOK);
}
