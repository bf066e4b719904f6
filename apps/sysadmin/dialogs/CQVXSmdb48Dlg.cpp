// The export dialog of a maintenance database.
#include "apps/sysadmin/dialogs/CQVXSmdb48Dlg.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "apps/sysadmin/dialogs/QVXSmdbDialog.h"
#include "dbgen/dbbuild/CQVXDbPropSheet.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/text/sjis.h"
#include "platform/ui/control_id.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXSmfAccess.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

namespace {

// Copies a database entry into the management file of another registered system. OnInitDialog
// lists the possible targets; OnOK works in two passes over the chosen one. The first pass opens
// the file for reading and makes the checks on a copy; the second opens it again for writing, adds
// the entry and saves. The dialog ends with IDOK only after the write succeeded.
const char* const kHelpId = "HP_ADM_0441";

// The text after the last separator of a database path.
std::string NameOf(const std::string& path) {
    // Both separators count, so "/data/a.x" and "D:\data\a.x" both give "a.x". A path without one
    // is returned whole, and one that ends in a separator gives an empty name.
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

CQVXSmdb48Dlg::CQVXSmdb48Dlg(QWidget* parent, CQVXSysManage* sys, CQVXDatabase* db)
    : Dialog(parent, IDD), m_pSysManage(sys), m_pDatabase(db) {
    setWindowTitle(ToQString(sjis("保守用データベース（移出）")));
    if (db) m_strFileName = NameOf(db->GetDatabase());
}

bool CQVXSmdb48Dlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeControl<QLabel>(
        this, IDC_PROMPT, ToQString(sjis("データベース情報の移出先のシステムIDを指定してください。"))));
    auto* label = MakeControl<QLabel>(this, IDC_LIST_LABEL, ToQString(sjis("選択システムＩＤ：")));
    layout->addWidget(label);
    m_pList = MakeControl<QListWidget>(this, IDC_SYSTEMS);
    m_pList->setSortingEnabled(false);
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    label->setBuddy(m_pList);
    layout->addWidget(m_pList);
    QVXSmdbAddButtons(this, layout, kHelpId,
                      [](platform::ui::Dialog* d) { static_cast<CQVXSmdb48Dlg*>(d)->OnOK(); });

    CQVXRegAccess reg;
    CQVXSystemList* list = reg.ReadSystemList();
    const std::string active = list ? list->GetActiveSystem() : std::string();
    // The dialog stays open after this message. With no system list at all the list box is empty,
    // and OnOK then reports that nothing is selected.
    if (active.empty()) QVXSmdbMessage("MS_COM_ERR_0201");
    if (list) {
        const QFontMetrics metrics(m_pList->font());
        int widest = 0;
        for (const auto& entry : *list->GetAllSystem()) {
            const std::string id = entry->GetSystemId();
            // Entries of type 0 are left out, and so is the active system, compared without regard
            // to case, so that a system isn't offered as its own target.
            if (entry->GetEntryType() == 0 || platform::text::CompareNoCase(id, active) == 0) continue;
            m_pList->addItem(ToQString(id));
            widest = std::max(widest, metrics.horizontalAdvance(ToQString(id)));
        }
        // The widest id plus 24 pixels sets the minimum width, capped at 600: 100 gives 124, while
        // 700 would give 724 and becomes 600. Longer ids are reached with the scroll bar.
        m_pList->setMinimumWidth(std::min(widest + 24, 600));
    }
    return true;
}

// Turns the error code of a failed open into a message, with separate ones for a missing file and
// a sharing conflict. Callers just return on -1, as the user has already been told.
int CQVXSmdb48Dlg::OpenTarget(CQVXSmfAccess& access, const std::string& path, unsigned mode) {
    if (access.OpenSmf(path.c_str(), mode, 1) == 0) return 0;
    const uint32_t code = access.GetErrorCode();
    QVXSmdbMessage(code == QVX_SMF_ERR_NOT_FOUND_FILE ? "MS_PIK_ERR_0203"
                   : code == QVX_SMF_ERR_SHARING      ? "MS_COM_0109"
                                                      : "MS_COM_ERR_0305");
    return -1;
}

void CQVXSmdb48Dlg::OnOK() {
    QListWidgetItem* chosen = m_pList->currentItem();
    // In a Qt list an item can be current without being selected, so both are tested.
    if (!chosen || !chosen->isSelected()) {
        QVXSmdbMessage("MS_PIK_ERR_0202");
        return;
    }
    const std::string id = platform::ui::FromQString(chosen->text());
    CQVXRegAccess reg;
    // The system list is read afresh, so an entry removed since the dialog opened is noticed
    // below.
    CQVXSystemList* list = reg.ReadSystemList();
    if (!list) {
        QVXSmdbMessage("MS_COM_ERR_0201");
        return;
    }
    CQVXEntrySystem* entry = list->GetEntrySystem(id);
    if (!entry) {
        QVXSmdbMessage("MS_COM_ERR_0301");
        return;
    }
    const std::string path = entry->GetFolderPath();
    {
        CQVXSmfAccess access;
        if (OpenTarget(access, path, CQVXSmfAccess::modeRead) != 0) return;
        CQVXSysManage* target = access.ReadSmf(nullptr);
        if (!target) {
            access.CloseSmf();
            QVXSmdbMessage("MS_COM_ERR_0306");
            return;
        }
        // The checks work on this copy, so the file can be closed at once and isn't held open
        // while messages wait for an answer.
        CQVXSysManage t(*target);
        access.CloseSmf();

        if (!t.IsCurrentVersionLevel()) {
            QVXSmdbMessage("MS_ADM_ERR_0209");
            return;
        }
        if (entry->GetEntryType() != 0 && entry->GetPassWord().empty()) {
            QVXSmdbMessage("MS_COM_0108");
            return;
        }
        // Both sides hold the stored form of the password.
        if (entry->GetPassWord() != t.GetPassWord()) {
            QVXSmdbMessage("MS_COM_0110");
            return;
        }
        // Only the file name is compared, not the folder: a database of the same name elsewhere in
        // the target also refuses the export.
        for (const auto& db : *t.GetAllDb())
            if (NameOf(db->GetDatabase()) == m_strFileName) {
                QVXSmdbMessage("MS_ADM_0126");
                return;
            }
        // Only an entry with bit 0 of its create value set goes through this search; a match in
        // the target stops the export, and the match's create type selects the message.
        if (m_pDatabase && (m_pDatabase->GetCreate() & 1)) {
            if (CQVXDatabase* special = t.SearchSpecialDb(m_pDatabase, 1)) {
                switch (special->GetCreateType()) {
                    case 2: QVXSmdbMessage("MS_DBM_ERR_0206"); break;
                    case 3: QVXSmdbMessage("MS_DBM_ERR_0209"); break;
                    case 4: QVXSmdbMessage("MS_DBM_ERR_0227"); break;
                    default: break;
                }
                return;
            }
        }
    }
    CQVXDbPropSheet sheet(this);
    if (!m_pDatabase || !sheet.ExistDbFile(m_pDatabase)) {
        QVXSmdbMessage("MS_ADM_ERR_0207");
        return;
    }

    CQVXSmfAccess access;
    if (OpenTarget(access, path, CQVXSmfAccess::modeReadWrite) != 0) return;
    // The file is read again instead of writing the copy from the first pass, which would lose
    // changes saved in between.
    CQVXSysManage* target = access.ReadSmf(nullptr);
    if (!target) {
        access.CloseSmf();
        QVXSmdbMessage("MS_COM_ERR_0306");
        return;
    }
    CQVXDatabase copy(*m_pDatabase);
    // The type is reset on a local copy, so this system's own entry keeps its value.
    copy.SetSysStructType(0);
    target->AddDb(&copy);
    const int written = access.WriteSmf(target);
    // Closing comes before the result is tested, so the file is released after a failed write too.
    access.CloseSmf();
    if (written != 0) {
        QVXSmdbMessage("MS_COM_ERR_0303");
        return;
    }
    m_strTargetPath = path;
    EndDialog(platform::ui::IDOK);
}

void CQVXSmdb48Dlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        QVXSmdbHelp(kHelpId);
        return;
    }
    Dialog::keyPressEvent(event);
}

int CQVXSmdb48Dlg::Execute(QWidget* parent, CQVXSysManage* sys, CQVXDatabase* db) {
    CQVXSmdb48Dlg dialog(parent, sys, db);
    // Only the result code comes back; a caller that needs GetTargetPath has to create the dialog
    // itself.
    return dialog.DoModal();
}
