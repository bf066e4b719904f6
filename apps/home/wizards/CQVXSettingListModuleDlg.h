// Options dialog of the module list in the list output wizard (dialog 182):
// whether common modules are listed.
#pragma once

#include "apps/home/wizards/CQVXSettingListDlg.h"

class CQVXSettingListModuleDlg : public CQVXSettingListDlg {
public:
    enum { IDD = 182 };
    enum ControlId { IDC_COMMON_MODULE = 1149 };

    explicit CQVXSettingListModuleDlg(QWidget* parent = nullptr);

protected:
    void BuildControls(QBoxLayout* layout) override;
    void LoadControls() override;
    void StoreControls() override;
};
