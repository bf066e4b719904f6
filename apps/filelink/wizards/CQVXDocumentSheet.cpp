// The design-document wizard sheet.
#include "apps/filelink/wizards/CQVXDocumentSheet.h"

#include <QPointer>
#include <QTimer>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "apps/filelink/wizards/QVXWizardIcon.h"
#include "apps/filelink/wizards/QVXWizardStrings.h"
#include "sysstore/CQVXSmfAccess.h"

CQVXDocumentSheet::CQVXDocumentSheet(int captionId, QWidget* parent, int firstPage)
    : PropertySheet(QVXFileLinkString(captionId), parent, firstPage),
      m_FirstPage(QVXWizardString(20811)),
      m_FormPage(QVXWizardString(20812)),
      m_ObjectPage(QVXWizardString(20813)),
      m_SelectPage(QVXWizardString(20814)),
      m_OptionPage(QVXWizardString(20815)),
      m_OutputPage(QVXWizardString(20816)),
      m_LastPage(QVXWizardString(20817)),
      m_MainSelPage(QVXWizardString(20898)),
      m_nCaptionId(captionId) {
    for (platform::ui::PropertyPage* page : std::initializer_list<platform::ui::PropertyPage*>{
             &m_FirstPage, &m_FormPage, &m_ObjectPage, &m_SelectPage, &m_OptionPage, &m_OutputPage,
             &m_LastPage, &m_MainSelPage})
        AddPage(page);
    SetWizardMode();
}

CQVXDocumentSheet::~CQVXDocumentSheet() {
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    if (app && app->m_OutInfo.m_pSmfAccess && !m_MainSelPage.m_bKeepSystemFile) {
        CQVXOutInfomation& info = app->m_OutInfo;
        info.m_pSmfAccess->CloseSmf();
        delete info.m_pSmfAccess;
        info.m_pSmfAccess = nullptr;
        // The tree belonged to the access.
        info.m_pSysManage = nullptr;
    }
    // The pages leave the sheet before it goes.
    while (GetPageCount() > 0) RemovePage(GetPageCount() - 1);
}

int CQVXDocumentSheet::DoModal() {
    m_bEnded = false;
    const int result = PropertySheet::DoModal();
    return m_bEnded ? m_nEndResult : result;
}

void CQVXDocumentSheet::EndWizard(int result) {
    m_bEnded = true;
    m_nEndResult = result;
    if (isVisible()) EndDialog(result);
}

bool CQVXDocumentSheet::OnInitDialog() {
    const bool done = PropertySheet::OnInitDialog();
    setWindowIcon(QVXWizardIcon());
    // Room for the summaries and the headings on one line.
    resize(680, 500);
    return done;
}

void CQVXDocumentSheet::OnHelp() {
    OnCommandHelp();
}

std::string CQVXDocumentSheet::HelpTopic(int currentPage) {
    static const char* const topics[] = {"HP_WRK_0501", "HP_WRK_0502", "HP_WRK_0510", "HP_WRK_0503",
                                         "HP_WRK_0504", "HP_WRK_0509", "HP_WRK_0507", "HP_WRK_0508"};
    return currentPage >= 1 && currentPage <= 8 ? topics[currentPage - 1] : std::string();
}

int CQVXDocumentSheet::OnCommandHelp() {
    const std::string topic = HelpTopic(m_nCurrentPage);
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    if (!topic.empty() && app && app->m_pHelpMap) app->m_pHelpMap->ShowHelpWindow(topic);
    return 1;
}
