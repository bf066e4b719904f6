// Options dialog of the copy-library list in the list output wizard (dialog
// 184): whether common areas are listed.
#pragma once

#include "apps/home/wizards/CQVXSettingListDlg.h"

class CQVXSettingListCopyDlg : public CQVXSettingListDlg {
public:
    enum { IDD = 184 };
    enum ControlId { IDC_COMMON_AREA = 1198 };

    explicit CQVXSettingListCopyDlg(QWidget* parent = nullptr);

protected:
    void BuildControls(QBoxLayout* layout) override;
    void LoadControls() override;
    void StoreControls() override;
};
