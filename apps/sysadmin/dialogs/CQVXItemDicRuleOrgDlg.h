// The system management program's build of the conversion-rule dialog of
// the built-in Japanese-name function (dialog 164).
#pragma once

#include "apps/home/settings/CQVXJPNConvRuleDlg.h"

class CQVXItemDicRuleOrgDlg : public CQVXJPNConvRuleDlg {
public:
    enum { IDD = 164, IDC_TARGETS = 1020, IDC_COMMON_TYPE = 1032 };

    explicit CQVXItemDicRuleOrgDlg(CQVXSettingsHost* host, QWidget* parent = nullptr);
};
