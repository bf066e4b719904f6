// The list wizard sheet.
#include "apps/filelink/wizards/CQVXListSheet.h"

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/wizards/QVXWizardStrings.h"
#include "sysstore/CQVXSmfAccess.h"

// Builds the list wizard from seven page members, each titled from a string resource, and adds
// them to the sheet before switching it to wizard mode. The order in which they are added is the
// page order and must match the help topic table.
CQVXListSheet::CQVXListSheet(int captionId, QWidget* parent, int firstPage)
    : CQVXWizardSheet(captionId, parent, firstPage),
      m_FirstPage(QVXWizardString(20818)),
      m_FormPage(QVXWizardString(20819)),
      m_ObjectPage(QVXWizardString(20820)),
      m_SelectPage(QVXWizardString(20821)),
      m_OptionPage(QVXWizardString(20822)),
      m_OutputPage(QVXWizardString(20823)),
      m_LastPage(QVXWizardString(20824)) {
    for (platform::ui::PropertyPage* page : std::initializer_list<platform::ui::PropertyPage*>{
             &m_FirstPage, &m_FormPage, &m_ObjectPage, &m_SelectPage, &m_OptionPage, &m_OutputPage,
             &m_LastPage})
        AddPage(page);
    SetWizardMode();
}

CQVXListSheet::~CQVXListSheet() {
    CloseSystemFile();
    // The pages are members and are destroyed before the base class destructor runs, so they are
    // taken out of the sheet first.
    RemovePages();
}

std::string CQVXListSheet::HelpTopic(int currentPage) {
    static const char* const topics[] = {"HP_WRK_0601", "HP_WRK_0602", "HP_WRK_0603", "HP_WRK_0604",
                                         "HP_WRK_0605", "HP_WRK_0612", "HP_WRK_0613"};
    // Page numbers start at 1: page 6 gives topics[5], "HP_WRK_0612", while 0 and 8 give an empty
    // text.
    return currentPage >= 1 && currentPage <= 7 ? topics[currentPage - 1] : std::string();
}

