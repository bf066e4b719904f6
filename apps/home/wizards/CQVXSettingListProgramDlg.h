// Options dialog of the program list in the list output wizard (dialog
// 181): main programs only or every program; the externally named main
// programs go with the first choice.
#pragma once

#include "apps/home/wizards/CQVXSettingListDlg.h"

class CQVXSettingListProgramDlg : public CQVXSettingListDlg {
public:
    enum { IDD = 181 };
    enum ControlId { IDC_MAIN_ONLY = 1193, IDC_EXTERNAL_MAIN = 1194, IDC_ALL = 1195 };

    explicit CQVXSettingListProgramDlg(QWidget* parent = nullptr);

protected:
    void BuildControls(QBoxLayout* layout) override;
    void LoadControls() override;
    void StoreControls() override;
};
