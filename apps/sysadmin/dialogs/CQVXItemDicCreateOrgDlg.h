// The system management program's build of the creation dialog of a
// built-in item dictionary (dialog 161).
#pragma once

#include "apps/home/settings/CQVXGenerateItemDicDlg.h"

class CQVXItemDicCreateOrgDlg : public CQVXGenerateItemDicDlg {
public:
    enum { IDD = 161, IDC_NAME = 1005, IDC_TITLE = 1110 };

    explicit CQVXItemDicCreateOrgDlg(const std::string& folder, QWidget* parent = nullptr);
};
