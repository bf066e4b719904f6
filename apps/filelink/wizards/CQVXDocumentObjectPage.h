// Subject page of the design and list wizards (dialog 1504): program or
// copy-library subject and the asset kinds within it.
#pragma once

#include "apps/filelink/wizards/CQVXWizardPage.h"

class CQVXDocumentObjectPage : public CQVXWizardPage {
public:
    enum { IDD = 1504 };
    enum ControlId {
        IDC_PROGRAM = 1543,
        IDC_COPY = 1545,
        IDC_PROGRAM_FILES = 1564,
        IDC_CLASS_FILES = 1563,
        IDC_COBOL_COPY = 1549,
        IDC_SCREEN_FORM = 1552,
        IDC_FILE_DEF = 1553
    };

    explicit CQVXDocumentObjectPage(const std::string& title = {});

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    bool OnCommandHelp() override { return ForwardHelp(0x6); }

private:
    void OnProgramSubject();
    void OnCopySubject();
    void ApplyLanguages();
};
