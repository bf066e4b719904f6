// Where the database tree meets the maintenance dialogs and the structure
// tree. Until those are wired in here, the dialogs answer Cancel, so that
// the commands change nothing, and the structure keeps its links.
#include "apps/sysadmin/trees/CQVXTreView1.h"
#include "platform/ui/dialog.h"

int CQVXTreView1::RunChangeDialog(const std::string&, const std::string&, const std::string&, std::string&) {
    return platform::ui::IDCANCEL;
}

int CQVXTreView1::RunDeleteDialog(const std::string&, const std::string&) {
    return platform::ui::IDCANCEL;
}

int CQVXTreView1::RunMoveDialog(const std::string&, const std::string&, const std::string&, CQVXSysManage*,
                                CQVXDatabase*, std::string&, std::string&) {
    return platform::ui::IDCANCEL;
}

int CQVXTreView1::RunExportDialog(const std::string&, CQVXSysManage*, CQVXDatabase*) {
    return platform::ui::IDCANCEL;
}

void CQVXTreView1::DropStructureLinks(const std::string&) {}

void CQVXTreView1::ReplaceStructureLinks(const std::string&, const std::string&) {}
