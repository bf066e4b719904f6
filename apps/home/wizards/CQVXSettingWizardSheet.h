// Base of the main program's output wizards: a wizard without an Apply
// button whose pages end it with Finish, the help state the active page
// leaves, and the system management file of the output settings closed
// unwritten when the sheet goes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/property_sheet.h"

class QWidget;

class CQVXSettingWizardSheet : public platform::ui::PropertySheet {
public:
    // captionId: the caption's string number; firstPage: the page shown first.
    CQVXSettingWizardSheet(int captionId, QWidget* parent, int firstPage);
    ~CQVXSettingWizardSheet() override;
    CQVXSettingWizardSheet(const CQVXSettingWizardSheet&) = delete;
    CQVXSettingWizardSheet& operator=(const CQVXSettingWizardSheet&) = delete;

    // Shows the help topic of HelpPage, if it has one; always handled (1).
    int OnCommandHelp();

    // Set by the active page.
    uint8_t HelpPage = 0;

protected:
    // The help topic of a help state; empty for none.
    virtual std::string HelpTopic(uint8_t helpPage) const = 0;
};
