// The design-document output wizard of the main window, for design
// documents alone and for design documents together with lists.
#pragma once

#include "apps/home/wizards/CQVXSettingSpecOption.h"
#include "apps/home/wizards/CQVXSettingWizardSheet.h"

class CQVXSettingSpecSheet : public CQVXSettingWizardSheet {
public:
    CQVXSettingSpecSheet(int captionId, QWidget* parent, int firstPage);
    ~CQVXSettingSpecSheet() override;

    CQVXSettingSpecOption m_OptionPage;

protected:
    std::string HelpTopic(uint8_t helpPage) const override;
};
