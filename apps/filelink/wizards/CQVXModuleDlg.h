// Option dialog of the module list (dialog 1517): whether common modules are listed.
#pragma once

#include "apps/filelink/wizards/CQVXListOptionDlg.h"

class CQVXModuleDlg : public CQVXListOptionDlg {
public:
    enum { IDD = 1517 };
    enum ControlId { IDC_COMMON_MODULE = 1571 };

    explicit CQVXModuleDlg(QWidget* parent = nullptr);

protected:
    void BuildControls(QBoxLayout* layout) override;
    void LoadControls() override;
    void StoreControls() override;
};
