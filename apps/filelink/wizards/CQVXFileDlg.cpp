// Option dialog of the file list.
#include "apps/filelink/wizards/CQVXFileDlg.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include "apps/filelink/wizards/CQVXOutInfomation.h"

using platform::ui::MakeControl;

namespace {
// The radios in the order of m_nFileListAggregate.
constexpr int kAggregates[] = {CQVXFileDlg::IDC_BY_FILE_NAME, CQVXFileDlg::IDC_BY_EXTERNAL_NAME,
                               CQVXFileDlg::IDC_NOT_GATHERED};
}  // namespace

CQVXFileDlg::CQVXFileDlg(QWidget* parent)
    : CQVXListOptionDlg(parent, IDD, "オプション（ファイル一覧）", "HP_WRK_0609") {}

void CQVXFileDlg::BuildControls(QBoxLayout* layout) {
    layout->addWidget(MakeControl<QCheckBox>(
        this, IDC_DISPLAY_FILES,
        QString::fromUtf8("表示ファイル・印刷ファイル・報告書ファイルを出力する(&O)")));
    auto* group = new QGroupBox(this);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(MakeControl<QRadioButton>(group, IDC_BY_FILE_NAME,
                                               QString::fromUtf8("ファイル名で集約して出力する(&F)")));
    inner->addWidget(MakeControl<QRadioButton>(group, IDC_BY_EXTERNAL_NAME,
                                               QString::fromUtf8("外部名で集約して出力する(&E)")));
    inner->addWidget(
        MakeControl<QRadioButton>(group, IDC_NOT_GATHERED, QString::fromUtf8("集約せずに出力する(&N)")));
    layout->addWidget(group);
}

void CQVXFileDlg::LoadControls() {
    const CQVXOutInfomation& info = Info();
    Check(IDC_DISPLAY_FILES, info.m_bFileListDisplayFiles == 1);
    const int aggregate = info.m_nFileListAggregate;
    if (aggregate < 0 || aggregate > 2) return;
    for (int i = 0; i < 3; ++i) Check(kAggregates[i], i == aggregate);
}

void CQVXFileDlg::StoreControls() {
    CQVXOutInfomation& info = Info();
    info.m_bFileListDisplayFiles = IsChecked(IDC_DISPLAY_FILES) ? 1 : 0;
    for (int i = 0; i < 3; ++i)
        if (IsChecked(kAggregates[i])) info.m_nFileListAggregate = i;
}
