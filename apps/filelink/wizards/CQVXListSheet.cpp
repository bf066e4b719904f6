// The list wizard sheet.
#include "apps/filelink/wizards/CQVXListSheet.h"

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "apps/filelink/wizards/QVXWizardIcon.h"
#include "apps/filelink/wizards/QVXWizardStrings.h"
#include "sysstore/CQVXSmfAccess.h"

CQVXListSheet::CQVXListSheet(int captionId, QWidget* parent, int firstPage)
    : PropertySheet(QVXFileLinkString(captionId), parent, firstPage),
      m_FirstPage(QVXWizardString(20818)),
      m_FormPage(QVXWizardString(20819)),
      m_ObjectPage(QVXWizardString(20820)),
      m_SelectPage(QVXWizardString(20821)),
      m_OptionPage(QVXWizardString(20822)),
      m_OutputPage(QVXWizardString(20823)),
      m_LastPage(QVXWizardString(20824)),
      m_nCaptionId(captionId) {
    for (platform::ui::PropertyPage* page : std::initializer_list<platform::ui::PropertyPage*>{
             &m_FirstPage, &m_FormPage, &m_ObjectPage, &m_SelectPage, &m_OptionPage, &m_OutputPage,
             &m_LastPage})
        AddPage(page);
    SetWizardMode();
}

CQVXListSheet::~CQVXListSheet() {
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    if (app && app->m_OutInfo.m_pSmfAccess) {
        CQVXOutInfomation& info = app->m_OutInfo;
        info.m_pSmfAccess->CloseSmf();
        delete info.m_pSmfAccess;
        info.m_pSmfAccess = nullptr;
        // The tree belonged to the access, and so did its main-program list.
        info.m_pSysManage = nullptr;
        if (info.m_pMainProgramList != &info.m_MainProgramsChosen) info.m_pMainProgramList = nullptr;
    }
    // The pages leave the sheet before it goes.
    while (GetPageCount() > 0) RemovePage(GetPageCount() - 1);
}

int CQVXListSheet::DoModal() {
    m_bEnded = false;
    const int result = PropertySheet::DoModal();
    return m_bEnded ? m_nEndResult : result;
}

void CQVXListSheet::EndWizard(int result) {
    m_bEnded = true;
    m_nEndResult = result;
    if (isVisible()) EndDialog(result);
}

bool CQVXListSheet::OnInitDialog() {
    const bool done = PropertySheet::OnInitDialog();
    setWindowIcon(QVXWizardIcon());
    // Room for the summaries and the headings on one line.
    resize(680, 500);
    return done;
}

void CQVXListSheet::OnHelp() {
    OnCommandHelp();
}

std::string CQVXListSheet::HelpTopic(int currentPage) {
    static const char* const topics[] = {"HP_WRK_0601", "HP_WRK_0602", "HP_WRK_0603", "HP_WRK_0604",
                                         "HP_WRK_0605", "HP_WRK_0612", "HP_WRK_0613"};
    return currentPage >= 1 && currentPage <= 7 ? topics[currentPage - 1] : std::string();
}

int CQVXListSheet::OnCommandHelp() {
    const std::string topic = HelpTopic(m_nCurrentPage);
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    if (!topic.empty() && app && app->m_pHelpMap) app->m_pHelpMap->ShowHelpWindow(topic);
    return 1;
}
