// Base of the output wizards' shown pages: the record and the application,
// catalogue messages, the wizard buttons and the help number of the sheet
// that holds the page, and small helpers on numbered controls.
#pragma once

#include <string>

#include "platform/ui/property_page.h"

class CQVFILELINKApp;
class CQVXOutInfomation;

class CQVXWizardPage : public platform::ui::PropertyPage {
public:
    CQVXWizardPage(int templateId, const std::string& title);

protected:
    CQVFILELINKApp& App() const;
    CQVXOutInfomation& Info() const;
    // The catalogue dialog of the id; the button pressed.
    int Message(const std::string& id) const;
    int Message(const std::string& id, const std::string& text) const;
    void SetButtons(unsigned flags);
    // Writes the page's number into its sheet (0: the page is not shown there).
    void SetHelpNumber(int design, int list, int examine);
    // Sends the help command to the sheet when the family takes part (bit
    // of value 1 << family).
    bool ForwardHelp(unsigned families);

    void Check(int id, bool on);
    bool IsChecked(int id) const;
    void Enable(int id, bool on);
    bool IsEnabled(int id) const;
    void Show(int id, bool on);
};
