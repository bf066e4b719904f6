// The list output wizard of the main window.
#pragma once

#include "apps/home/wizards/CQVXSettingListOption.h"
#include "apps/home/wizards/CQVXSettingWizardSheet.h"

// Holds its single option page by value: the constructor adds it to the sheet, and the destructor
// removes it before members are destroyed.
class CQVXSettingListSheet : public CQVXSettingWizardSheet {
public:
    CQVXSettingListSheet(int captionId, QWidget* parent, int firstPage);
    ~CQVXSettingListSheet() override;

    CQVXSettingListOption m_OptionPage;

protected:
    std::string HelpTopic(uint8_t helpPage) const override;
};
