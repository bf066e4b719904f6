// The investigation-document output wizard: its pages and their help.
#include "apps/home/wizards/CQVXSettingExamSheet.h"

#include "apps/home/wizards/QVXExamWizardStrings.h"

CQVXSettingExamSheet::CQVXSettingExamSheet(int captionId, QWidget* parent, int firstPage)
    : CQVXSettingWizardSheet(captionId, parent, firstPage) {
    if (GetTitle().empty()) SetTitle(QVXExamWizardString(captionId));
    AddPage(&m_Terms1Page);
    AddPage(&m_Terms2Page);
    AddPage(&m_OptionPage);
    // The option page is the largest: its size from the first page on.
    SetPreparePages();
}

CQVXSettingExamSheet::~CQVXSettingExamSheet() {
    RemovePage(&m_OptionPage);
    RemovePage(&m_Terms2Page);
    RemovePage(&m_Terms1Page);
}

std::string CQVXSettingExamSheet::HelpTopic(uint8_t helpPage) const {
    switch (helpPage) {
        case 1: return "HP_TOP_1042";
        case 2: return "HP_TOP_1043";
        case 3: return "HP_TOP_1044";
        default: return {};
    }
}
