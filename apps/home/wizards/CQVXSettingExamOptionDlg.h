// Output details of the main program's investigation wizard (dialog 187):
// line numbers of the search results, before or after copy-library expansion.
#pragma once

#include "apps/common/CQVXExamDetailForm.h"
#include "apps/home/wizards/CQVXSettingExamDialog.h"

class CQVXSettingExamOptionDlg : public CQVXSettingExamDialog {
public:
    enum { IDD = 187 };
    enum ControlId { IDC_LINE_NUMBER = 1217, IDC_BEFORE_EXPANSION = 1218, IDC_AFTER_EXPANSION = 1219 };

    explicit CQVXSettingExamOptionDlg(QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

public:
    void OnLineNumberCheck();

private:
    CQVXExamDetailForm m_Form;
};
