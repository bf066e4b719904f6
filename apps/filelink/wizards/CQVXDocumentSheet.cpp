// The design-document wizard sheet.
#include "apps/filelink/wizards/CQVXDocumentSheet.h"

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/wizards/QVXWizardStrings.h"
#include "sysstore/CQVXSmfAccess.h"

// Builds the eight pages of the design-document wizard as members of the sheet and registers them
// in wizard order. The pages take their titles from string resources when they are constructed,
// before the constructor body hands their addresses to AddPage. The position in that list is also
// the page number HelpTopic works with, so the two orders must change together. On destruction the
// sheet settles the system file and lets go of the pages while they still exist.
CQVXDocumentSheet::CQVXDocumentSheet(int captionId, QWidget* parent, int firstPage)
    : CQVXWizardSheet(captionId, parent, firstPage),
      m_FirstPage(QVXWizardString(20811)),
      m_FormPage(QVXWizardString(20812)),
      m_ObjectPage(QVXWizardString(20813)),
      m_SelectPage(QVXWizardString(20814)),
      m_OptionPage(QVXWizardString(20815)),
      m_OutputPage(QVXWizardString(20816)),
      m_LastPage(QVXWizardString(20817)),
      m_MainSelPage(QVXWizardString(20898)) {
    for (platform::ui::PropertyPage* page : std::initializer_list<platform::ui::PropertyPage*>{
             &m_FirstPage, &m_FormPage, &m_ObjectPage, &m_SelectPage, &m_OptionPage, &m_OutputPage,
             &m_LastPage, &m_MainSelPage})
        AddPage(page);
    SetWizardMode();
}

// Members are destroyed after this body and before the base class, so the keep flag can still be
// read from the page here and the sheet is emptied while its pages are alive.
CQVXDocumentSheet::~CQVXDocumentSheet() {
    if (!m_MainSelPage.m_bKeepSystemFile) CloseSystemFile();
    RemovePages();
}

std::string CQVXDocumentSheet::HelpTopic(int currentPage) {
    // Indexed by page number minus one. The topic numbers do not ascend: page 3 gives HP_WRK_0510
    // and page 4 gives HP_WRK_0503, so sorting the table would attach topics to the wrong pages.
    static const char* const topics[] = {"HP_WRK_0501", "HP_WRK_0502", "HP_WRK_0510", "HP_WRK_0503",
                                         "HP_WRK_0504", "HP_WRK_0509", "HP_WRK_0507", "HP_WRK_0508"};
    // Page numbers start at 1; 0 or 9 falls outside the table and gives an empty string.
    return currentPage >= 1 && currentPage <= 8 ? topics[currentPage - 1] : std::string();
}

