// The design-document output wizard: its page and its help.
#include "apps/home/wizards/CQVXSettingSpecSheet.h"

CQVXSettingSpecSheet::CQVXSettingSpecSheet(int captionId, QWidget* parent, int firstPage)
    : CQVXSettingWizardSheet(captionId, parent, firstPage) {
    AddPage(&m_OptionPage);
}

CQVXSettingSpecSheet::~CQVXSettingSpecSheet() {
    RemovePage(&m_OptionPage);
}

std::string CQVXSettingSpecSheet::HelpTopic(uint8_t helpPage) const {
    return helpPage == 3 ? "HP_TOP_1040" : std::string();
}
