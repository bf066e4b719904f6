// The creation dialog with this program's ids.
#include "apps/sysadmin/dialogs/CQVXItemDicCreateOrgDlg.h"

CQVXItemDicCreateOrgDlg::CQVXItemDicCreateOrgDlg(const std::string& folder, QWidget* parent)
    : CQVXGenerateItemDicDlg(folder, parent, kAdminItemDicIds) {}
