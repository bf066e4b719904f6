// Data-item options of the main program's investigation wizard (dialog 188):
// referencing and setting items, and gathering with the record name.
#pragma once

#include "apps/common/CQVXExamDataItemForm.h"
#include "apps/home/wizards/CQVXSettingExamDialog.h"

class CQVXSettingExamDataItemDlg : public CQVXSettingExamDialog {
public:
    enum { IDD = 188 };
    enum ControlId { IDC_REFERENCE_ITEMS = 1220, IDC_SET_ITEMS = 1221, IDC_RECORD_NAME = 1222 };

    explicit CQVXSettingExamDataItemDlg(QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CQVXExamDataItemForm m_Form;
};
