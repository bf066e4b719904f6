// Grammar file selection dialog.
#include "commentui/CQVXCrfSelectDlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "commentui/CQVCMTDLGApp.h"
#include "commentui/CQVXCrfListCtrl.h"

// Lets the user pick one grammar file from the default and user folders. The caller sets the
// folders, runs the dialog and reads the result path after IDOK. The list control does the file
// search and rebuilds the path from the chosen row.
CQVXCrfSelectDlg::CQVXCrfSelectDlg(QWidget* parent) : CQVXCmtDialog(355, parent) {
    setWindowTitle(QString::fromUtf8("コメント文法定義ファイル選択"));
    auto* layout = new QVBoxLayout(this);
    m_pList = platform::ui::MakeControl<CQVXCrfListCtrl>(this, IDC_LIST);
    layout->addWidget(m_pList, 1);
    auto* buttons = new QHBoxLayout;
    auto* ok = MakeButton(this, platform::ui::IDOK, "OK");
    auto* cancel = MakeButton(this, platform::ui::IDCANCEL, "キャンセル");
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(AddHelpButton(this, 9));
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

bool CQVXCrfSelectDlg::OnInitDialog() {
    m_pList->Fill(m_strDefaultFolder, m_strUserFolder);
    SelectItem(m_pList, 0);
    return true;
}

// With no row selected, for instance when neither folder holds a grammar file, a message is shown
// and the dialog stays open, so IDOK implies that a row was chosen.
void CQVXCrfSelectDlg::OnOK() {
    const int row = GetSelectedIndex(m_pList);
    if (row < 0) {
        QVXShowString(307, QVX_STYLE_OK);
        return;
    }
    m_strResultPath = m_pList->GetItemPath(row);
    EndDialog(platform::ui::IDOK);
}
