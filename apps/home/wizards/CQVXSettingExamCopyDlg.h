// Copy-library options of the main program's investigation wizard (dialog
// 189): the kinds of copy library searched.
#pragma once

#include "apps/common/CQVXExamCopyForm.h"
#include "apps/home/wizards/CQVXSettingExamDialog.h"

class CQVXSettingExamCopyDlg : public CQVXSettingExamDialog {
public:
    enum { IDD = 189 };
    enum ControlId {
        IDC_COPY_COBOL = 1223,
        IDC_COPY_FILE = 1224,
        IDC_COPY_SCREEN = 1225,
        IDC_COPY_FORM = 1226
    };

    explicit CQVXSettingExamCopyDlg(QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CQVXExamCopyForm m_Form;
};
