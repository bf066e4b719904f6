// The delete confirmation of a maintenance database.
#include "apps/sysadmin/dialogs/CQVXSmdb43Dlg.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "apps/sysadmin/dialogs/QVXSmdbDialog.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/control_id.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXDatabase.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

// Shows which database is about to be deleted and returns the user's answer as the dialog result.
// The constructor copies file name and folder from the entry, or leaves them empty when there is
// none, and OnInitDialog shows them as labels. Nothing is written to the entry here.
CQVXSmdb43Dlg::CQVXSmdb43Dlg(QWidget* parent, CQVXSysManage*, CQVXDatabase* db) : Dialog(parent, IDD) {
    setWindowTitle(ToQString(sjis("保守用データベース（削除）")));
    if (db) {
        m_strFileName = QVXSmdbFileName(db->GetDatabase());
        m_strFolder = QVXSmdbFolder(db->GetDatabase());
    }
}

bool CQVXSmdb43Dlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(ToQString(sjis("データベースファイル名：")),
                 MakeControl<QLabel>(this, IDC_FILENAME, platform::ui::PathToQString(m_strFileName)));
    form->addRow(ToQString(sjis("フォルダ：")),
                 MakeControl<QLabel>(this, IDC_FOLDER, platform::ui::PathToQString(m_strFolder)));
    layout->addLayout(form);
    // There is no input to read back, so OK ends the dialog directly. The help topic is the one F1
    // opens in keyPressEvent.
    QVXSmdbAddButtons(this, layout, "HP_ADM_0402",
                      [](platform::ui::Dialog* d) { d->EndDialog(platform::ui::IDOK); });
    return true;
}

void CQVXSmdb43Dlg::keyPressEvent(QKeyEvent* event) {
    // F1 stops here; other keys go on to the base class.
    if (event->key() == Qt::Key_F1) {
        QVXSmdbHelp("HP_ADM_0402");
        return;
    }
    Dialog::keyPressEvent(event);
}
