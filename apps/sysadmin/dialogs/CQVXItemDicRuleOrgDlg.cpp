// The conversion-rule dialog with this program's ids.
#include "apps/sysadmin/dialogs/CQVXItemDicRuleOrgDlg.h"

CQVXItemDicRuleOrgDlg::CQVXItemDicRuleOrgDlg(CQVXSettingsHost* host, QWidget* parent)
    : CQVXJPNConvRuleDlg(host, parent, kAdminItemDicIds) {}
