// The list output wizard: its page and its help.
#include "apps/home/wizards/CQVXSettingListSheet.h"

CQVXSettingListSheet::CQVXSettingListSheet(int captionId, QWidget* parent, int firstPage)
    : CQVXSettingWizardSheet(captionId, parent, firstPage) {
    AddPage(&m_OptionPage);
}

CQVXSettingListSheet::~CQVXSettingListSheet() {
    RemovePage(&m_OptionPage);
}

std::string CQVXSettingListSheet::HelpTopic(uint8_t helpPage) const {
    return helpPage == 2 ? "HP_TOP_1041" : std::string();
}
