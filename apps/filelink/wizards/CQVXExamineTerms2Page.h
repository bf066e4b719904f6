// Counterpart-item condition page of the investigation wizard (dialog
// 1510): the search condition of what the target is searched in, and
// whether its file names are written.
#pragma once

#include <string>

#include "apps/filelink/wizards/CQVXWizardPage.h"

class CQVXExamineTerms2Page : public CQVXWizardPage {
public:
    enum { IDD = 1510 };
    enum ControlId {
        IDC_HEADING = 1568,
        IDC_KIND = 1570,
        IDC_CONDITION = 1529,
        IDC_FILENAME = 1534,
        IDC_NAME_METHOD = 1536
    };

    explicit CQVXExamineTerms2Page(const std::string& title = {});

    // The counterpart kind of the chosen document.
    std::string m_strCounterKind;
    // The condition as the edit last gave it (at most 256 characters).
    std::string m_strCondition;

    void OnFileNameCheck();
    void OnNameOutputMethod();

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    int OnWizardNext() override;
    bool OnCommandHelp() override { return ForwardHelp(0x8); }

private:
    void StoreFileNameOut();
};
