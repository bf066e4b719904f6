// Data-item option dialog of the investigation wizard (dialog 1523): whether
// referring and setting items are written and how the results are gathered.
#pragma once

#include "apps/common/CQVXExamDataItemForm.h"
#include "apps/filelink/wizards/CQVXExaDialog.h"

class CQVXExadataitemDlg : public CQVXExaDialog {
public:
    enum { IDD = 1523 };
    enum ControlId { IDC_REFER = 1594, IDC_SET = 1596, IDC_AGGREGATE = 1584 };

    explicit CQVXExadataitemDlg(QWidget* parent = nullptr);

    void OnOK() override;

protected:
    bool OnInitDialog() override;

private:
    CQVXExamDataItemForm m_Form;
};
