// Base of the print manager's wizard pages: the sheet, the step each page
// is, its buttons on activation, catalogue messages and help by step.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/property_page.h"

class CQVPRINTMGRApp;
class CQVXWizardSheet;

class CQVXWizardPage : public platform::ui::PropertyPage {
public:
    CQVXWizardPage(CQVXWizardSheet* sheet, int templateId, int titleId, uint8_t step);
    ~CQVXWizardPage() override;

protected:
    CQVPRINTMGRApp* App() const;
    int Message(const char* id) const;
    // Sets the wizard buttons of the step and writes the step into the sheet.
    bool OnSetActive() override;
    // Help goes to the sheet, which shows the topic of its current step.
    bool OnCommandHelp() override;

    // The wizard's picture (bitmap 10516) for the first and last pages.
    QWidget* MakePicture();

    std::string GetItemText(int id) const;
    void SetItemText(int id, const std::string& text);

    CQVXWizardSheet* m_pSheet;
    uint8_t m_byStep;
};
