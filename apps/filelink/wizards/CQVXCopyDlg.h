// Option dialog of the copy-library list (dialog 1519): whether the list also covers the system's common
// areas.
#pragma once

#include "apps/filelink/wizards/CQVXListOptionDlg.h"

class CQVXCopyDlg : public CQVXListOptionDlg {
public:
    enum { IDD = 1519 };
    enum ControlId { IDC_COMMON_AREA = 1572 };

    explicit CQVXCopyDlg(QWidget* parent = nullptr);

protected:
    void BuildControls(QBoxLayout* layout) override;
    void LoadControls() override;
    void StoreControls() override;
};
