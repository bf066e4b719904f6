// Grammar file maintenance dialog.
#include "commentui/CQVXCrfFileDlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <cerrno>

#include "commentui/CQVCMTDLGApp.h"
#include "commentui/CQVXCrfCreateDlg.h"
#include "commentui/CQVXCrfListCtrl.h"
#include "platform/fs/files.h"
#include "platform/ui/message_box.h"

// Lists the grammar files of two folders and lets the user start a new one, pick one for editing,
// or delete one. Creating and editing end the dialog with a result code and leave paths for the
// caller to read, whereas deleting is done here and keeps the dialog open. Both folders must be
// set before the dialog runs, since OnInitDialog fills the list from them.
CQVXCrfFileDlg::CQVXCrfFileDlg(QWidget* parent) : CQVXCmtDialog(278, parent) {
    setWindowTitle(QString::fromUtf8("コメント文法定義ファイル更新"));
    auto* layout = new QHBoxLayout(this);
    m_pList = platform::ui::MakeControl<CQVXCrfListCtrl>(this, IDC_LIST);
    layout->addWidget(m_pList, 1);
    auto* side = new QVBoxLayout;
    auto* create = MakeButton(this, IDC_CREATE, "作成(&C)...");
    auto* edit = MakeButton(this, IDC_EDIT, "編集(&E)...");
    auto* del = MakeButton(this, IDC_DELETE, "削除(&D)...");
    auto* close = MakeButton(this, platform::ui::IDOK, "閉じる");
    side->addWidget(create);
    side->addWidget(edit);
    side->addWidget(del);
    side->addStretch();
    side->addWidget(close);
    side->addWidget(AddHelpButton(this, 9));
    layout->addLayout(side);
    connect(create, &QPushButton::clicked, this, [this] { OnCreate(); });
    connect(edit, &QPushButton::clicked, this, [this] { OnEdit(); });
    connect(del, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(close, &QPushButton::clicked, this, [this] { EndDialog(RESULT_CLOSE); });
}

bool CQVXCrfFileDlg::OnInitDialog() {
    // The default folder is required, the user folder optional. Without the former the dialog
    // reports it and ends with -1, which differs from the three RESULT codes.
    if (m_strDefaultFolder.empty()) {
        QVXShowString(300, QVX_STYLE_OK);
        EndInInit(-1);
        return true;
    }
    m_pList->Fill(m_strDefaultFolder, m_strUserFolder);
    SelectItem(m_pList, 0);
    return true;
}

void CQVXCrfFileDlg::OnCreate() {
    // New files go to the user folder when one is set, otherwise to the default folder.
    const std::string folder = !m_strUserFolder.empty() ? m_strUserFolder : m_strDefaultFolder;
    const int row = GetSelectedIndex(m_pList);
    if (row < 0) {
        QVXShowString(301, QVX_STYLE_OK);
        return;
    }
    // The selected row serves as the template, so creating needs a selection too. The path is
    // taken before the name dialog opens and stays set if that is cancelled.
    m_strTemplatePath = m_pList->GetItemPath(row);
    CQVXCrfCreateDlg create(this);
    create.SetFolder(folder);
    if (create.RunModal() == platform::ui::IDOK) {
        m_strResultPath = create.GetResultPath();
        EndDialog(RESULT_CREATE);
    }
}

void CQVXCrfFileDlg::OnEdit() {
    const int row = GetSelectedIndex(m_pList);
    if (row < 0) {
        QVXShowString(304, QVX_STYLE_OK);
        return;
    }
    m_strResultPath = m_pList->GetItemPath(row);
    EndDialog(RESULT_EDIT);
}

void CQVXCrfFileDlg::OnDelete() {
    const int row = GetSelectedIndex(m_pList);
    if (row < 0) {
        QVXShowString(305, QVX_STYLE_OK);
        return;
    }
    const std::string name = m_pList->GetItemText(row, 0);
    if (QVXShowString(306, QVX_STYLE_YESNO_NO, name.c_str()) == platform::ui::IDNO) return;
    const std::string path = m_pList->GetItemPath(row);
    int err = 0;
    if (!platform::fs::RemoveFile(path, &err)) {
        // Refused access or a busy file gives message 310; other failures, such as ENOENT for a
        // file already gone, give 311.
        const bool denied = err == EACCES || err == EPERM || err == EBUSY;
        QVXShowString(denied ? 310 : 311, QVX_STYLE_OK, path.c_str());
        return;
    }
    // The row goes only after the file has been removed, so a failed delete leaves the list as it
    // was.
    m_pList->DeleteItem(row);
}
