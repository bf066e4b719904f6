// CSV format of the main program's investigation wizard (dialog 186): the
// item and delimiter limits (100 to 32767) and the header part.
#pragma once

#include "apps/common/CQVXExamCsvForm.h"
#include "apps/home/wizards/CQVXSettingExamDialog.h"

class CQVXSettingExamCsvDlg : public CQVXSettingExamDialog {
public:
    enum { IDD = 186 };
    enum ControlId {
        IDC_ITEM_LIMIT = 1211,
        IDC_ITEM_MAXIMUM = 1212,
        IDC_ITEM_SPIN = 1046,
        IDC_DELIMITER_LIMIT = 1214,
        IDC_DELIMITER_MAXIMUM = 1215,
        IDC_DELIMITER_SPIN = 1216,
        IDC_OUTPUT_HEADER = 1237
    };

    explicit CQVXSettingExamCsvDlg(QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

public:
    void OnItemLimitCheck();
    void OnDelimiterLimitCheck();

private:
    CQVXExamCsvForm m_Form;
};
