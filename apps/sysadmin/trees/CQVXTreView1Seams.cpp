// Where the database tree meets the maintenance dialogs and the structure
// tree.
#include "apps/sysadmin/dialogs/CQVXSmdb42Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmdb43Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmdb47Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmdb48Dlg.h"
#include "apps/sysadmin/frame/CQVXMainFrame.h"
#include "apps/sysadmin/trees/CQVXTreView1.h"
#include "apps/sysadmin/trees/CQVXTreView2.h"
#include "platform/ui/dialog.h"

// Runs the modal dialogs for changing, deleting, moving and exporting a database, and passes link
// changes on to the structure tree. Each Run method builds its dialog on the stack and returns the
// DoModal result; where a value has to go back to the caller, it is copied out just on IDOK. The
// two link methods reach the structure tree through the main frame and do nothing while either is
// absent.
int CQVXTreView1::RunChangeDialog(const std::string&, const std::string&, const std::string&,
                                  std::string& newComment) {
    CQVXSmdb42Dlg dialog(this, m_pSysManage, m_pCurrentDb);
    const int result = dialog.DoModal();
    if (result == platform::ui::IDOK) newComment = dialog.GetComment();
    return result;
}

int CQVXTreView1::RunDeleteDialog(const std::string&, const std::string&) {
    CQVXSmdb43Dlg dialog(this, m_pSysManage, m_pCurrentDb);
    return dialog.DoModal();
}

int CQVXTreView1::RunMoveDialog(const std::string&, const std::string&, const std::string&, CQVXSysManage* sys,
                                CQVXDatabase* db, std::string& newFolder, std::string&) {
    // Works on the sys and db handed in, not on the members that the change and delete dialogs
    // use. After a cancel newFolder keeps what the caller put there.
    CQVXSmdb47Dlg dialog(this, sys, db);
    const int result = dialog.DoModal();
    // The file keeps its name in the new folder.
    if (result == platform::ui::IDOK) newFolder = dialog.GetFolder();
    return result;
}

int CQVXTreView1::RunExportDialog(const std::string&, CQVXSysManage* sys, CQVXDatabase* db) {
    CQVXSmdb48Dlg dialog(this, sys, db);
    return dialog.DoModal();
}

void CQVXTreView1::DropStructureLinks(const std::string& path) {
    if (CQVXTreView2* structure = m_pMainFrame ? m_pMainFrame->GetStructTree() : nullptr)
        structure->DropLinkDb(path);
}

void CQVXTreView1::ReplaceStructureLinks(const std::string& oldPath, const std::string& newPath) {
    if (CQVXTreView2* structure = m_pMainFrame ? m_pMainFrame->GetStructTree() : nullptr)
        structure->ReplaceLinkDb(oldPath, newPath);
}
