// Option dialog of the form list (dialog 1526): whether the common procedures of the screen tools count.
#pragma once

#include "apps/filelink/wizards/CQVXListOptionDlg.h"

class CQVXFormDlg : public CQVXListOptionDlg {
public:
    enum { IDD = 1526 };
    enum ControlId { IDC_COMMON_PROC = 1616 };

    explicit CQVXFormDlg(QWidget* parent = nullptr);

protected:
    void BuildControls(QBoxLayout* layout) override;
    void LoadControls() override;
    void StoreControls() override;
};
