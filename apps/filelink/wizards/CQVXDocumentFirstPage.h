// First page of every output wizard (dialog 1502): opens the active system,
// picks and checks the analysis database, copies the system's output options
// into the record and shows what the run will use.
#pragma once

#include <string>

#include "apps/filelink/wizards/CQVXWizardPage.h"

class QLabel;
class QPlainTextEdit;

class CQVXDocumentFirstPage : public CQVXWizardPage {
public:
    enum { IDD = 1502 };
    enum ControlId {
        IDC_HEADING = 1609,
        IDC_SUMMARY = 1531,
        IDC_BMP_DESIGN = 1603,
        IDC_BMP_LIST = 1604,
        IDC_BMP_EXAMINE = 1606
    };

    explicit CQVXDocumentFirstPage(const std::string& title = {});

    // The summary of the first page (lines ending in CR LF).
    static std::string BuildSummary();
    // The heading of the family's first page (1 design documents, 2 lists,
    // 3 investigation documents; another value as 1).
    static std::string HeadingText(int family);

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    bool OnCommandHelp() override { return ForwardHelp(0xE); }

private:
    bool Initialise();
    void EndWizard(int result);
};
