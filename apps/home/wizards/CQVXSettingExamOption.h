// Last page of the main program's investigation wizard: the layout of the
// results, with the details and CSV format dialogs.
#pragma once

#include "apps/home/wizards/CQVXSettingExamPage.h"

class CQVXSettingExamOption : public CQVXSettingExamPage {
public:
    enum { IDD = 178 };
    enum ControlId {
        IDC_PER_RESULT = 1199,
        IDC_ONE_TO_ONE = 1200,
        IDC_ONE_TO_MANY = 1201,
        IDC_DETAIL_TEXT = 1202,
        IDC_DETAIL_SETTINGS = 1203,
        IDC_CSV_TEXT = 1204,
        IDC_CSV_SETTINGS = 1205,
    };

    CQVXSettingExamOption();

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    bool OnWizardFinish() override;

private:
    void OnDetailSettings();
    void OnCsvSettings();
    // OutputLayout by the checked radio; unchanged when none is.
    void StoreLayout();
};
