// File option dialog of the investigation wizard.
#include "apps/filelink/wizards/CQVXExafileDlg.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"

using platform::ui::MakeControl;

CQVXExafileDlg::CQVXExafileDlg(QWidget* parent)
    : CQVXExaDialog(parent, IDD, "オプション（ファイル）", "HP_WRK_0707") {}

bool CQVXExafileDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeControl<QCheckBox>(
        this, IDC_DISPLAY_FILES, QString::fromUtf8("表示・印刷・報告書ファイルを出力する。(&V)")));
    layout->addWidget(
        MakeControl<QCheckBox>(this, IDC_AGGREGATE, QString::fromUtf8("編成形式まで含めて集約する。(&R)")));
    AddButtons(layout);
    const CQVXOutInfomation& info = Info();
    Check(IDC_DISPLAY_FILES, info.m_bFileDisplayFiles == 1);
    Check(IDC_AGGREGATE, info.m_nFileAggregate != 1);
    return true;
}

void CQVXExafileDlg::OnOK() {
    CQVXOutInfomation& info = Info();
    info.m_bFileDisplayFiles = IsChecked(IDC_DISPLAY_FILES) ? 1 : 0;
    info.m_nFileAggregate = IsChecked(IDC_AGGREGATE) ? 2 : 1;
    EndDialog(platform::ui::IDOK);
}
