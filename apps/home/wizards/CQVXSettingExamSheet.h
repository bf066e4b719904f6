// The investigation-document output wizard of the main window: the
// target-item condition, the referencing-item condition and the layout.
#pragma once

#include "apps/home/wizards/CQVXSettingExamOption.h"
#include "apps/home/wizards/CQVXSettingExamTerms1.h"
#include "apps/home/wizards/CQVXSettingExamTerms2.h"
#include "apps/home/wizards/CQVXSettingWizardSheet.h"

class CQVXSettingExamSheet : public CQVXSettingWizardSheet {
public:
    CQVXSettingExamSheet(int captionId, QWidget* parent, int firstPage);
    ~CQVXSettingExamSheet() override;

    CQVXSettingExamTerms1 m_Terms1Page;
    CQVXSettingExamTerms2 m_Terms2Page;
    CQVXSettingExamOption m_OptionPage;

protected:
    std::string HelpTopic(uint8_t helpPage) const override;
};
