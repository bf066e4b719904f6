// The system management program's build of the dialog that applies a
// built-in item dictionary to a database or to the system (dialog 163).
#pragma once

#include "apps/home/settings/CQVXSetItemDicDlg.h"

class CQVXItemDicSetOrgDlg : public CQVXSetItemDicDlg {
public:
    enum {
        IDD = 163,
        IDC_TARGET_LABEL = 1019,
        IDC_TARGET_NAME = 1014,
        IDC_APPLIED = 1018,
        IDC_LIST = 1017,
        IDC_REGISTER = 1015,
        IDC_RELEASE = 1016
    };

    explicit CQVXItemDicSetOrgDlg(CQVXSettingsHost* host, QWidget* parent = nullptr);
};
