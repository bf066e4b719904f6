// The final wizard page as a window (dialog 1508): the confirmation summary,
// rebuilt on every activation, and Finish through the request builders of
// the windowless final page.
#pragma once

#include <string>

#include "apps/filelink/wizards/CQVXDocumentLastPage.h"
#include "apps/filelink/wizards/CQVXWizardPage.h"

class CQVXDocumentLastWnd : public CQVXWizardPage {
public:
    enum { IDD = CQVXDocumentLastPage::IDD };
    enum ControlId {
        IDC_HEADING = 1610,
        IDC_SUMMARY = 1546,
        IDC_BMP_DESIGN = 1601,
        IDC_BMP_LIST = 1602,
        IDC_BMP_EXAMINE = 1605
    };

    explicit CQVXDocumentLastWnd(const std::string& title = {});

    // The request builders.
    CQVXDocumentLastPage m_Page;

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnWizardFinish() override;
    bool OnCommandHelp() override { return ForwardHelp(0xE); }
};
