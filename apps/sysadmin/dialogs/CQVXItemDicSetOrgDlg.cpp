// The application dialog with this program's ids.
#include "apps/sysadmin/dialogs/CQVXItemDicSetOrgDlg.h"

CQVXItemDicSetOrgDlg::CQVXItemDicSetOrgDlg(CQVXSettingsHost* host, QWidget* parent)
    : CQVXSetItemDicDlg(host, parent, kAdminItemDicIds) {}
