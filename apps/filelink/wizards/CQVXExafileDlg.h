// File option dialog of the investigation wizard (dialog 1525): whether display,
// print and report files are included and how the results are gathered.
#pragma once

#include "apps/common/CQVXExamFileForm.h"
#include "apps/filelink/wizards/CQVXExaDialog.h"

class CQVXExafileDlg : public CQVXExaDialog {
public:
    enum { IDD = 1525 };
    enum ControlId { IDC_DISPLAY_FILES = 1577, IDC_AGGREGATE = 1578 };

    explicit CQVXExafileDlg(QWidget* parent = nullptr);

    void OnOK() override;

protected:
    bool OnInitDialog() override;

private:
    CQVXExamFileForm m_Form;
};
