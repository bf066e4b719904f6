// List option page (dialog 1516): the decoration of the list, the file-name
// method, the chosen list's option dialog, and whether comments and
// Japanese names are used.
#pragma once

#include "apps/filelink/wizards/CQVXWizardPage.h"

class CQVXListOptionPage : public CQVXWizardPage {
public:
    enum { IDD = 1516 };
    enum ControlId {
        IDC_TITLE_SHADING = 1554,
        IDC_LINE_SHADING = 1555,
        IDC_RULED_LINE = 1556,
        IDC_NAME_METHOD = 1559,
        IDC_OPTIONS = 1560,
        IDC_COMMENT = 1617,
        IDC_JAPANESE = 1619
    };

    explicit CQVXListOptionPage(const std::string& title = {});

    void OnNameOutputMethod();
    void OnOptions();

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    int OnWizardNext() override;
    bool OnCommandHelp() override { return ForwardHelp(0xE); }

private:
    void Store();
};
