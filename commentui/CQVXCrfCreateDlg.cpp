// Create dialog of the grammar files: checks the name and gives the path;
// the file itself is written by the grammar editor.
#include "commentui/CQVXCrfCreateDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "commentui/CQVCMTDLGApp.h"
#include "platform/text/sjis.h"
#include "platform/ui/message_box.h"

namespace txt = platform::text;

// Asks for the name of a new grammar file and turns it into a full path without creating anything
// on disk. The caller sets the folder first, runs the dialog, and reads the result path when it
// ends with IDOK. OnOK holds the checks; a name that fails one leaves the dialog open for another
// try.
CQVXCrfCreateDlg::CQVXCrfCreateDlg(QWidget* parent) : CQVXCmtDialog(354, parent) {
    setWindowTitle(QString::fromUtf8("コメント文法定義ファイル作成"));
    auto* layout = new QVBoxLayout(this);
    QLineEdit* name = MakeEdit(this, IDC_EDIT_NAME, 0);
    layout->addWidget(MakeLabel(this, 0, "コメント文法定義ファイル名(&C):", name));
    layout->addWidget(name);
    auto* buttons = new QHBoxLayout;
    auto* ok = MakeButton(this, platform::ui::IDOK, "OK");
    auto* cancel = MakeButton(this, platform::ui::IDCANCEL, "キャンセル");
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CQVXCrfCreateDlg::SetFolder(const std::string& folder) {
    // An empty folder keeps the earlier value. The separator is added here because OnOK joins
    // folder and name directly.
    if (!folder.empty()) m_strFolder = AddLastSeparator(folder);
}

bool CQVXCrfCreateDlg::OnInitDialog() {
    SetDlgItemText(this, IDC_EDIT_NAME, "*.crf");
    return true;
}

void CQVXCrfCreateDlg::OnOK() {
    m_strName = GetDlgItemText(this, IDC_EDIT_NAME);
    if (m_strName.empty()) {
        QVXShowString(302, QVX_STYLE_OK);
        return;
    }
    if (!IsValidFileName(m_strName)) {
        QVXShowString(312, QVX_STYLE_OK, m_strName.c_str());
        return;
    }
    // The extension is added only when it is absent, ignoring case: "abc" becomes "abc.crf", while
    // "abc.CRF" stays as typed.
    const std::string suffix = txt::EqualsNoCase(GetExtension(m_strName), ".crf") ? "" : ".crf";
    const std::string path = m_strFolder + m_strName + suffix;
    // Answering No to the overwrite question returns to the dialog with the result path untouched.
    if (IsFileExist(path) && QVXShowString(303, QVX_STYLE_YESNO_NO) == platform::ui::IDNO) return;
    m_strResultPath = path;
    EndDialog(platform::ui::IDOK);
}
