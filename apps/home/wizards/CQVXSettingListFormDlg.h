// Options dialog of the form list in the list output wizard (dialog 191):
// whether the common procedures of the screen tools count.
#pragma once

#include "apps/home/wizards/CQVXSettingListDlg.h"

class CQVXSettingListFormDlg : public CQVXSettingListDlg {
public:
    enum { IDD = 191 };
    enum ControlId { IDC_COMMON_PROC = 1229 };

    explicit CQVXSettingListFormDlg(QWidget* parent = nullptr);

protected:
    void BuildControls(QBoxLayout* layout) override;
    void LoadControls() override;
    void StoreControls() override;
};
