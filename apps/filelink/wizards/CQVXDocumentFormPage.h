// Output-method page of the design and list wizards (dialog 1503): delivery
// or single format, and for single format the whole database or the sources
// chosen in the development manager.
#pragma once

#include "apps/filelink/wizards/CQVXWizardPage.h"

class CQVXDocumentFormPage : public CQVXWizardPage {
public:
    enum { IDD = 1503 };
    enum ControlId {
        IDC_DELIVERY = 1535,
        IDC_SINGLE = 1537,
        IDC_DELIVERY_NOTE = 1611,
        IDC_DATABASE = 1561,
        IDC_SOURCES = 1562
    };

    explicit CQVXDocumentFormPage(const std::string& title = {});

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    bool OnCommandHelp() override { return ForwardHelp(0x6); }

private:
    void OnDelivery();
    void OnSingle();
};
