// Investigation option page (dialog 1511): the layout of the results, and
// the detail dialog of line numbers where the document offers them.
#pragma once

#include <string>

#include "apps/filelink/wizards/CQVXWizardPage.h"

class CQVXExamineOptionPage : public CQVXWizardPage {
public:
    enum { IDD = 1511 };
    enum ControlId {
        IDC_PER_RESULT = 1573,
        IDC_ONE_TO_ONE = 1575,
        IDC_ONE_TO_MANY = 1576,
        IDC_DETAILS_TEXT = 1607,
        IDC_DETAILS = 1560
    };

    explicit CQVXExamineOptionPage(const std::string& title = {});

    void OnDetails();

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    bool OnCommandHelp() override { return ForwardHelp(0x8); }
};
