// First page of the main program's investigation wizard: the search
// condition of the target items, whether their file names are output, and
// the options of the target kind.
#pragma once

#include <string>

#include "apps/home/wizards/CQVXSettingExamPage.h"

class CQVXSettingExamTerms1 : public CQVXSettingExamPage {
public:
    enum { IDD = 179 };
    enum ControlId {
        IDC_HEADING = 1204,
        IDC_KIND = 1205,
        IDC_CONDITION = 1235,
        IDC_FILE_NAME = 1206,
        IDC_NAME_SPECIFICATION = 1144,
        IDC_TARGET_OPTIONS = 1207,
    };

    CQVXSettingExamTerms1();

    // The condition as last taken from the edit.
    std::string ConditionText;

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;

private:
    void OnFileNameCheck();
    void OnNameSpecification();
    void OnTargetOptions();
};
