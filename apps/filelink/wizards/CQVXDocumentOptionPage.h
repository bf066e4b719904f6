// Design option page (dialog 1506): layout options, the decoration of the
// lists that travel in delivery format, the file-name method, and whether
// external main programs, comments and Japanese names are used.
#pragma once

#include "apps/filelink/wizards/CQVXWizardPage.h"

class CQVXDocumentOptionPage : public CQVXWizardPage {
public:
    enum { IDD = 1506 };
    enum ControlId {
        IDC_COVER = 1565,
        IDC_TITLE_SHADING = 1566,
        IDC_LINE_SHADING = 1613,
        IDC_RULED_LINE = 1614,
        IDC_NAME_METHOD = 1539,
        IDC_EXTERNAL_MAIN = 1618,
        IDC_COMMENT = 1617,
        IDC_JAPANESE = 1619
    };

    explicit CQVXDocumentOptionPage(const std::string& title = {});

    // 1 when a delivery-format order holds a list document; no window needed.
    int HasDeliveryList() const;

    void OnNameOutputMethod();

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    int OnWizardNext() override;
    bool OnCommandHelp() override { return ForwardHelp(0xE); }

private:
    void Store();
};
