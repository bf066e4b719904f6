// The investigation-document wizard sheet.
#include "apps/filelink/wizards/CQVXExamineSheet.h"

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "apps/filelink/wizards/QVXExamineStrings.h"
#include "apps/filelink/wizards/QVXOutputChoice.h"
#include "sysstore/CQVXSmfAccess.h"

// Assembles the seven pages of the investigation wizard and registers them in wizard order. The
// target page comes before the option page for a reason: its activation resets the investigation
// options when the document has changed, and the option page then adjusts them. Pages find the
// current document through the static GetLastOutputDocument, which reads the application's record
// and needs no pointer to the sheet.
CQVXExamineSheet::CQVXExamineSheet(int captionId, QWidget* parent, int firstPage)
    : CQVXWizardSheet(captionId, parent, firstPage),
      m_FirstPage(QVXExamineString(IDS_EXA_TITLE_FIRST)),
      m_SelectPage(QVXExamineString(IDS_EXA_TITLE_SELECT)),
      m_Terms1Page(QVXExamineString(IDS_EXA_TITLE_TARGET)),
      m_Terms2Page(QVXExamineString(IDS_EXA_TITLE_COUNTER)),
      m_OptionPage(QVXExamineString(IDS_EXA_TITLE_OPTION)),
      m_OutputPage(QVXExamineString(IDS_EXA_TITLE_OUTPUT)),
      m_LastPage(QVXExamineString(IDS_EXA_TITLE_LAST)) {
    for (platform::ui::PropertyPage* page : std::initializer_list<platform::ui::PropertyPage*>{
             &m_FirstPage, &m_SelectPage, &m_Terms1Page, &m_Terms2Page, &m_OptionPage, &m_OutputPage,
             &m_LastPage})
        AddPage(page);
    SetWizardMode();
}

// Closes the system file unconditionally, unlike the design-document sheet, and empties the sheet
// while the member pages still exist.
CQVXExamineSheet::~CQVXExamineSheet() {
    CloseSystemFile();
    RemovePages();
}

// Page numbers start at 1 and follow the AddPage order: page 4, the counterpart page, gives
// HP_WRK_0708. Numbers outside 1 to 7 give an empty string.
std::string CQVXExamineSheet::HelpTopic(int currentPage) {
    static const char* const topics[] = {"HP_WRK_0701", "HP_WRK_0702", "HP_WRK_0703", "HP_WRK_0708",
                                         "HP_WRK_0710", "HP_WRK_0712", "HP_WRK_0714"};
    return currentPage >= 1 && currentPage <= 7 ? topics[currentPage - 1] : std::string();
}

// The leading :: in the call selects the free function; without it the lookup would stop at this
// two-parameter member. The application object must exist.
void CQVXExamineSheet::GetLastOutputDocument(std::string& name, int& number) {
    ::GetLastOutputDocument(CQVFILELINKApp::GetApp()->m_OutInfo, name, number);
}
