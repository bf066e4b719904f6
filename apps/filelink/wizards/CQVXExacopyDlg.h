// Copy-library option dialog of the investigation wizard (dialog 1524): the
// kinds of copy library searched (COBOL, file, screen and form definitions).
#pragma once

#include "apps/common/CQVXExamCopyForm.h"
#include "apps/filelink/wizards/CQVXExaDialog.h"

class CQVXExacopyDlg : public CQVXExaDialog {
public:
    enum { IDD = 1524 };
    enum ControlId { IDC_COBOL = 1579, IDC_FILE = 1557, IDC_SCREEN = 1558, IDC_FORM = 1581 };

    explicit CQVXExacopyDlg(QWidget* parent = nullptr);

    void OnOK() override;

protected:
    bool OnInitDialog() override;

private:
    CQVXExamCopyForm m_Form;
};
