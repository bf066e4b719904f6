// Second page of the main program's investigation wizard: the search
// condition of the referencing items and whether their file names are
// output.
#pragma once

#include <string>

#include "apps/home/wizards/CQVXSettingExamPage.h"

class CQVXSettingExamTerms2 : public CQVXSettingExamPage {
public:
    enum { IDD = 180 };
    enum ControlId {
        IDC_HEADING = 1208,
        IDC_KIND = 1209,
        IDC_CONDITION = 1236,
        IDC_FILE_NAME = 1210,
        IDC_NAME_SPECIFICATION = 1144,
    };

    CQVXSettingExamTerms2();

    // The referencing kind of the chosen document.
    std::string ReferencingKind;
    // The condition as last taken from the edit.
    std::string ConditionText;

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    int OnWizardNext() override;

private:
    void OnFileNameCheck();
    void OnNameSpecification();
    // The path form of the referencing items by the file-name box.
    void StorePathForm();
};
