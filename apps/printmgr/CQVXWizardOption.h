// Step 4 (dialog 10520): the printer, the default one on every entry.
#pragma once

#include <string>

#include "apps/printmgr/CQVXWizardPage.h"

class CQVXWizardOption : public CQVXWizardPage {
public:
    explicit CQVXWizardOption(CQVXWizardSheet* sheet);
    ~CQVXWizardOption() override;

    // Button 10508: the printer dialog.
    void OnSelectPrinter();

    // Shown in edit 10506.
    std::string m_strDeviceName;
    // The device, " on " and the port (the Excel printer text).
    std::string m_strDeviceOnPort;
    // The device, " - " and the port (the Word printer text).
    std::string m_strDeviceDashPort;

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;

private:
    void SetPrinter(const std::string& device, const std::string& port);
};
