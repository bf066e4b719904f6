// CSV format dialog of the investigation wizard's output page (dialog
// 1521): limits on the number of lines (items) and columns (divisions) of
// the results, from 100 to 32767, and whether the header part is written.
#pragma once

#include "apps/common/CQVXExamCsvForm.h"
#include "apps/filelink/wizards/CQVXExaDialog.h"

class CQVXExacsvDlg : public CQVXExaDialog {
public:
    enum { IDD = 1521 };
    enum ControlId {
        IDC_LINE_LIMIT = 1587,
        IDC_LINES = 1583,
        IDC_LINES_SPIN = 1589,
        IDC_COLUMN_LIMIT = 1580,
        IDC_COLUMNS = 1585,
        IDC_COLUMNS_SPIN = 1591,
        IDC_HEADER = 1582
    };
    enum { kMinLimit = CQVXExamCsvForm::kMinLimit, kMaxLimit = CQVXExamCsvForm::kMaxLimit };

    explicit CQVXExacsvDlg(QWidget* parent = nullptr);

    void OnOK() override;
    void OnLineLimitCheck();
    void OnColumnLimitCheck();

protected:
    bool OnInitDialog() override;

private:
    CQVXExamCsvForm m_Form;
};
