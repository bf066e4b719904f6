// Options dialog of the class list in the list output wizard (dialog 185):
// whether the inheritance shows the runtime's root class.
#pragma once

#include "apps/home/wizards/CQVXSettingListDlg.h"

class CQVXSettingListClassDlg : public CQVXSettingListDlg {
public:
    enum { IDD = 185 };
    enum ControlId { IDC_KRBASE = 1153 };

    explicit CQVXSettingListClassDlg(QWidget* parent = nullptr);

protected:
    void BuildControls(QBoxLayout* layout) override;
    void LoadControls() override;
    void StoreControls() override;
};
