// Target-item condition page of the investigation wizard (dialog 1509):
// the search condition of what is searched for, whether its file names are
// written, and the options of its kind. Choosing another document resets
// the record's investigation options here.
#pragma once

#include <string>

#include "apps/filelink/wizards/CQVXWizardPage.h"

class CQVXExamineTerms1Page : public CQVXWizardPage {
public:
    enum { IDD = 1509 };
    enum ControlId {
        IDC_HEADING = 1599,
        IDC_KIND = 1598,
        IDC_CONDITION = 1597,
        IDC_FILENAME = 1532,
        IDC_NAME_METHOD = 1593,
        IDC_OPTIONS = 1595
    };

    explicit CQVXExamineTerms1Page(const std::string& title = {});

    // The condition as the edit last gave it (at most 256 characters).
    std::string m_strCondition;

    void OnFileNameCheck();
    void OnNameOutputMethod();
    void OnOptions();

    // Seeds the record's option members for the named document when the
    // record holds those of another one; false when nothing changed.
    static bool ResetOptions(const std::string& document);

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    int OnWizardNext() override;
    bool OnCommandHelp() override { return ForwardHelp(0x8); }

private:
    void StoreFileNameOut();
    std::string TargetKind() const;
};
