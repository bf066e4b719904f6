// The move dialog of a maintenance database.
#include "apps/sysadmin/dialogs/CQVXSmdb47Dlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/home/settings/QVXEditLimit.h"
#include "apps/sysadmin/dialogs/QVXSmdbDialog.h"
#include "dbgen/dbbuild/CQVXDbPropSheet.h"
#include "dbgen/dbbuild/QVXDbBuild.h"
#include "foundation/check/CQVXDataInput.h"
#include "foundation/check/CQVXSelFolder.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/move_file.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/control_id.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXDatabase.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

namespace {

// Moves a database with its side files to another folder, as one step that either completes or is
// undone. OnOK first runs the checks that can refuse the move, then moves the side files, and
// hands the database itself to CQVXDbPropSheet last. If a later move fails, MoveBack returns the
// side files already moved. Only after success does m_strFolder take the new folder, from which
// Execute builds the path it stores in the entry.
const char* const kHelpId = "HP_ADM_0440";
// The files of a database whose presence at the destination refuses a move.
const char* const kDatabaseExts[] = {".dbp", ".dbm", ".qfl", ".log"};
// The module lists beside a database, moved by the dialog itself.
const char* const kSideExts[] = {".mpr", ".prg", ".pps", ".cps"};

// Tests by really opening the file: an exception from the open or the close counts as no, so the
// caller gets a plain answer and needs no handler.
bool CanOpenForReading(const std::string& path) {
    try {
        platform::fs::File file(path, platform::fs::File::modeRead);
        file.Close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

CQVXSmdb47Dlg::CQVXSmdb47Dlg(QWidget* parent, CQVXSysManage* sys, CQVXDatabase* db)
    : Dialog(parent, IDD), m_pSysManage(sys), m_pDatabase(db) {
    setWindowTitle(ToQString(sjis("保守用データベース（移動）")));
    if (db) {
        m_strFileName = QVXSmdbFileName(db->GetDatabase());
        m_strFolder = QVXSmdbFolder(db->GetDatabase());
        m_strComment = db->GetComment();
    }
}

// Before a successful OK this is built from the folder last held in the member, not from what is
// typed in the field.
std::string CQVXSmdb47Dlg::GetNewPath() const {
    return m_strFolder + "/" + m_strFileName;
}

bool CQVXSmdb47Dlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(ToQString(sjis("データベースファイル名：")),
                 MakeControl<QLabel>(this, IDC_FILENAME, platform::ui::PathToQString(m_strFileName)));
    m_pFolder = MakeControl<QLineEdit>(this, IDC_FOLDER);
    QVXLimitEditBytes(m_pFolder, kMaxPath);
    m_pFolder->setMinimumWidth(380);
    m_pFolder->setText(platform::ui::PathToQString(m_strFolder));
    auto* browse = MakeControl<QPushButton>(this, IDC_BROWSE, ToQString(sjis("参照(&S)...")));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_pFolder, 1);
    folderRow->addWidget(browse);
    auto* folderLabel = new QLabel(ToQString(sjis("移動先フォルダ(&F)：")), this);
    folderLabel->setBuddy(m_pFolder);
    form->addRow(folderLabel, folderRow);
    form->addRow(ToQString(sjis("コメント：")),
                 MakeControl<QLabel>(this, IDC_COMMENT, ToQString(m_strComment)));
    layout->addLayout(form);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    QVXSmdbAddButtons(this, layout, kHelpId,
                      [](platform::ui::Dialog* d) { static_cast<CQVXSmdb47Dlg*>(d)->OnOK(); });
    return true;
}

void CQVXSmdb47Dlg::OnBrowse() {
    CQVXSelFolder browser(this, m_strFolder);
    if (!browser.Browse()) return;
    // Only the folder's own length is tested here; OnOK tests it together with the file name. A
    // folder of 250 bytes passes here, but with a name of 12 bytes it makes 263 and is refused
    // there.
    if (browser.m_strFolder.size() > kMaxPath) {
        QVXSmdbMessage("MS_COM_0105");
        return;
    }
    m_strFolder = browser.m_strFolder;
    // OnOK reads the field and not the member, so the chosen folder has to be shown there to
    // count.
    m_pFolder->setText(platform::ui::PathToQString(m_strFolder));
}

void CQVXSmdb47Dlg::OnOK() {
    std::string folder = platform::ui::PathFromQString(m_pFolder->text());
    // The 1 stands for the separator between folder and file name.
    if (folder.size() + 1 + m_strFileName.size() > kMaxPath) {
        QVXSmdbMessage("MS_COM_0105");
        m_pFolder->setFocus();
        return;
    }
    if (folder.empty()) {
        QVXSmdbMessage("MS_ADM_0108");
        m_pFolder->setFocus();
        return;
    }
    CQVXDataInput input;
    if (!input.DrvCheck(folder)) {
        QVXSmdbMessage("MS_COM_0118");
        m_pFolder->setFocus();
        return;
    }
    std::string trimmed;
    // The steps below use the trimmed folder, and it is also what ends up in m_strFolder, where
    // GetNewPath adds its own separator.
    TrimLastSeparator(folder, trimmed);
    input.DeleteFrontRearSpace(trimmed);
    folder = trimmed;
    if (!platform::fs::IsFolder(folder)) {
        // A missing folder is created only if the user answers yes; any other answer goes back to
        // the field.
        if (QVXSmdbMessage("MS_COM_0003") != platform::ui::IDYES) {
            m_pFolder->setFocus();
            return;
        }
        if (!platform::fs::MakeFolders(folder)) {
            QVXSmdbMessage("MS_COM_ERR_0309");
            m_pFolder->setFocus();
            return;
        }
    }
    const std::string newPath = platform::fs::Join(folder, m_strFileName);
    // This also stops a move into the folder the database already lies in, since the file found
    // there is the database itself.
    if (CanOpenForReading(newPath)) {
        QVXSmdbMessage("MS_DBM_ERR_0214");
        return;
    }
    CQVXDbPropSheet sheet(this);
    // A missing entry and a missing source file give the same message. Past this point m_pDatabase
    // is not null, which the code below relies on.
    if (!m_pDatabase || !sheet.ExistDbFile(m_pDatabase)) {
        QVXSmdbMessage("MS_ADM_ERR_0206");
        return;
    }
    // Each extension is tried on the new name: for a target /new/stock.xyz the loop looks for
    // /new/stock.dbp, /new/stock.dbm and so on. One hit is enough to refuse.
    for (const char* ext : kDatabaseExts)
        if (platform::fs::Exists(platform::fs::ReplaceExtension(newPath, ext))) {
            QVXSmdbMessage("MS_ADM_ERR_0208");
            return;
        }
    // The report file has a name of its own, derived from the stem, so the extension loop doesn't
    // cover it.
    if (platform::fs::Exists(platform::fs::Join(folder, QVXDbReportName(platform::fs::Stem(newPath))))) {
        QVXSmdbMessage("MS_ADM_ERR_0208");
        return;
    }

    // Every module list is checked before the first one moves, so that a
    // refused move leaves all of them in place.
    const std::string oldPath = m_pDatabase->GetDatabase();
    std::vector<std::pair<std::string, std::string>> sides;
    for (const char* ext : kSideExts) {
        const std::string from = platform::fs::ReplaceExtension(oldPath, ext);
        // Side files are optional; one that doesn't exist at the old place is left out of the
        // list.
        if (!platform::fs::Exists(from)) continue;
        const std::string to = platform::fs::ReplaceExtension(newPath, ext);
        if (platform::fs::Exists(to)) {
            QVXSmdbMessage("MS_ADM_ERR_0208");
            return;
        }
        sides.emplace_back(from, to);
    }
    // Holds only the pairs whose move succeeded, so that MoveBack doesn't touch the file that
    // failed or those not yet tried.
    std::vector<std::pair<std::string, std::string>> moved;
    for (const auto& side : sides) {
        if (!platform::fs::MoveFileTo(side.first, side.second)) {
            MoveBack(moved);
            QVXSmdbMessage("MS_DBM_ERR_0418");
            return;
        }
        moved.push_back(side);
    }
    // The database goes last because the side files can still be put back when it fails. The
    // result -1 means failure.
    if (sheet.MoveDatabase(m_pSysManage, m_pDatabase, newPath) == -1) {
        MoveBack(moved);
        return;
    }
    m_strFolder = folder;
    EndDialog(platform::ui::IDOK);
}

void CQVXSmdb47Dlg::MoveBack(const std::vector<std::pair<std::string, std::string>>& moved) {
    // Each pair is old path, new path; swapping the two reverses the move.
    for (const auto& side : moved) platform::fs::MoveFileTo(side.second, side.first);
}

void CQVXSmdb47Dlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        QVXSmdbHelp(kHelpId);
        return;
    }
    Dialog::keyPressEvent(event);
}

int CQVXSmdb47Dlg::Execute(QWidget* parent, CQVXSysManage* sys, CQVXDatabase* db) {
    CQVXSmdb47Dlg dialog(parent, sys, db);
    const int result = dialog.DoModal();
    // The files already lie at the new place when DoModal returns IDOK, so the entry is changed
    // only to match them.
    if (result == platform::ui::IDOK && db) db->SetDatabase(dialog.GetNewPath());
    return result;
}
