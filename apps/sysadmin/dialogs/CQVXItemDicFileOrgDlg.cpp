// The dictionary list with this program's ids.
#include "apps/sysadmin/dialogs/CQVXItemDicFileOrgDlg.h"

#include "apps/sysadmin/dialogs/CQVXItemDicCreateOrgDlg.h"

// Runs the shared dictionary list with this program's control ids and overrides the factory
// method, so that new dictionaries get this program's creation dialog.
CQVXItemDicFileOrgDlg::CQVXItemDicFileOrgDlg(CQVXSettingsHost* host, QWidget* parent)
    : CQVXUpdateItemDicDlg(host, parent, kAdminItemDicIds) {}

std::unique_ptr<CQVXGenerateItemDicDlg> CQVXItemDicFileOrgDlg::MakeCreateDialog(const std::string& folder) {
    return std::make_unique<CQVXItemDicCreateOrgDlg>(folder, this);
}
