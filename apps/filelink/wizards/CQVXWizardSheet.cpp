// Shared behaviour of the output wizards' sheets.
#include "apps/filelink/wizards/CQVXWizardSheet.h"

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "apps/filelink/wizards/QVXWizardIcon.h"
#include "sysstore/CQVXSmfAccess.h"

// Runs an output wizard as a modal property sheet that can also be ended from code, and cleans up
// after it. A result given to EndWizard takes precedence over the sheet's own. Help goes by
// m_nCurrentPage, which the pages set, and CloseSystemFile releases the system file held in the
// shared record.
CQVXWizardSheet::CQVXWizardSheet(int captionId, QWidget* parent, int firstPage)
    : PropertySheet(QVXFileLinkString(captionId), parent, firstPage) {}

int CQVXWizardSheet::DoModal() {
    // Cleared for each run, so an earlier run's result cannot be returned again.
    m_bEnded = false;
    const int result = PropertySheet::DoModal();
    return m_bEnded ? m_nEndResult : result;
}

void CQVXWizardSheet::EndWizard(int result) {
    m_bEnded = true;
    m_nEndResult = result;
    // Before the sheet is visible the result is only recorded, and DoModal returns it later.
    if (isVisible()) EndDialog(result);
}

bool CQVXWizardSheet::OnInitDialog() {
    const bool done = PropertySheet::OnInitDialog();
    setWindowIcon(QVXWizardIcon());
    // Room for the summaries and the headings on one line.
    resize(680, 500);
    return done;
}

void CQVXWizardSheet::OnHelp() {
    OnCommandHelp();
}

int CQVXWizardSheet::OnCommandHelp() {
    const std::string topic = PageHelpTopic(m_nCurrentPage);
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    if (!topic.empty() && app && app->m_pHelpMap) app->m_pHelpMap->ShowHelpWindow(topic);
    return 1;
}

void CQVXWizardSheet::CloseSystemFile() {
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    if (!app || !app->m_OutInfo.m_pSmfAccess) return;
    CQVXOutInfomation& info = app->m_OutInfo;
    info.m_pSmfAccess->CloseSmf();
    delete info.m_pSmfAccess;
    // Nulling the pointer makes a repeated call return at the check above instead of deleting
    // twice.
    info.m_pSmfAccess = nullptr;
    // The tree belonged to the access, and so did its main-program list.
    info.m_pSysManage = nullptr;
    // A list pointing at the record's own m_MainProgramsChosen outlives the access and is kept.
    if (info.m_pMainProgramList != &info.m_MainProgramsChosen) info.m_pMainProgramList = nullptr;
}

void CQVXWizardSheet::RemovePages() {
    while (GetPageCount() > 0) RemovePage(GetPageCount() - 1);
}
