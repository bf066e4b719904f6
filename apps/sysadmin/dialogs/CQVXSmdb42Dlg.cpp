// The change dialog of a maintenance database.
#include "apps/sysadmin/dialogs/CQVXSmdb42Dlg.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "apps/home/settings/QVXEditLimit.h"
#include "apps/sysadmin/dialogs/QVXSmdbDialog.h"
#include "platform/text/sjis.h"
#include "platform/ui/control_id.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXDatabase.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

// Lets the user edit the comment of one database entry while its file name and folder are only
// shown. The constructor copies the texts out of the entry, OnInitDialog puts them into controls,
// and OnOK reads the edited text back. Execute ties these together and is the one place that
// writes to the entry, so a cancelled dialog leaves it unchanged.
CQVXSmdb42Dlg::CQVXSmdb42Dlg(QWidget* parent, CQVXSysManage*, CQVXDatabase* db) : Dialog(parent, IDD) {
    setWindowTitle(ToQString(sjis("保守用データベース（変更）")));
    // Without an entry the texts stay empty and the dialog can still be shown.
    if (db) {
        m_strFileName = QVXSmdbFileName(db->GetDatabase());
        m_strFolder = QVXSmdbFolder(db->GetDatabase());
        m_strComment = db->GetComment();
    }
}

bool CQVXSmdb42Dlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(ToQString(sjis("データベースファイル名：")),
                 MakeControl<QLabel>(this, IDC_FILENAME, platform::ui::PathToQString(m_strFileName)));
    form->addRow(ToQString(sjis("フォルダ：")),
                 MakeControl<QLabel>(this, IDC_FOLDER, platform::ui::PathToQString(m_strFolder)));
    m_pComment = MakeControl<QLineEdit>(this, IDC_COMMENT);
    QVXLimitEditBytes(m_pComment, kMaxComment);
    m_pComment->setMinimumWidth(380);
    m_pComment->setText(ToQString(m_strComment));
    auto* label = new QLabel(ToQString(sjis("コメント(&C)：")), this);
    // The buddy link makes Alt+C in the label move the focus to the edit field.
    label->setBuddy(m_pComment);
    form->addRow(label, m_pComment);
    layout->addLayout(form);
    QVXSmdbAddButtons(this, layout, "HP_ADM_0401",
                      [](platform::ui::Dialog* d) { static_cast<CQVXSmdb42Dlg*>(d)->OnOK(); });
    return true;
}

void CQVXSmdb42Dlg::OnOK() {
    // The text must be taken before the dialog ends, because Execute reads it through GetComment
    // once DoModal has returned.
    m_strComment = platform::ui::FromQString(m_pComment->text());
    EndDialog(platform::ui::IDOK);
}

void CQVXSmdb42Dlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        QVXSmdbHelp("HP_ADM_0401");
        return;
    }
    Dialog::keyPressEvent(event);
}

int CQVXSmdb42Dlg::Execute(QWidget* parent, CQVXSysManage* sys, CQVXDatabase* db) {
    CQVXSmdb42Dlg dialog(parent, sys, db);
    const int result = dialog.DoModal();
    // The null test matches the constructor, which accepts a missing entry too.
    if (result == platform::ui::IDOK && db) db->SetComment(dialog.GetComment());
    return result;
}
