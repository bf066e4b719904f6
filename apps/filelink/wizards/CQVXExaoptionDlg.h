// Detail dialog of the investigation option page (dialog 1522): whether the
// line numbers of the hits are written, and whether they count before or
// after copy-library expansion.
#pragma once

#include "apps/common/CQVXExamDetailForm.h"
#include "apps/filelink/wizards/CQVXExaDialog.h"

class CQVXExaoptionDlg : public CQVXExaDialog {
public:
    enum { IDD = 1522 };
    enum ControlId { IDC_LINE_NUMBER = 1530, IDC_BEFORE = 1588, IDC_AFTER = 1590, IDC_HELP = 1538 };

    explicit CQVXExaoptionDlg(QWidget* parent = nullptr);

    void OnOK() override;
    void OnLineNumberCheck();

    // Whether the choice of line numbers after expansion is offered.
    int m_bExpandChoice = 0;

protected:
    bool OnInitDialog() override;

private:
    CQVXExamDetailForm m_Form;
};
