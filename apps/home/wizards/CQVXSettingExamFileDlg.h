// File options of the main program's investigation wizard (dialog 190):
// display, print and report files, and gathering with the organisation.
#pragma once

#include "apps/common/CQVXExamFileForm.h"
#include "apps/home/wizards/CQVXSettingExamDialog.h"

class CQVXSettingExamFileDlg : public CQVXSettingExamDialog {
public:
    enum { IDD = 190 };
    enum ControlId { IDC_DISPLAY_FILES = 1227, IDC_FORMATION = 1228 };

    explicit CQVXSettingExamFileDlg(QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CQVXExamFileForm m_Form;
};
