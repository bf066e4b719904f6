// The print manager's wizard sheet.
#include "apps/printmgr/CQVXWizardSheet.h"

#include "apps/printmgr/CQVPRINTMGRApp.h"
#include "platform/text/sjis.h"

// Holds the five pages as members and ties them into one wizard. The pages get this pointer before
// m_pApp is set, so their constructors must not ask for the application. The order of the AddPage
// calls has to match the step numbers the pages carry, 1 to 5, since buttons and help go by those
// numbers.
CQVXWizardSheet::CQVXWizardSheet(CQVPRINTMGRApp* app, QWidget* parent)
    : PropertySheet(platform::text::sjis("ドキュメント印刷"), parent),
      m_IntroPage(this),
      m_FolderPage(this),
      m_SelectPage(this),
      m_OptionPage(this),
      m_FinishPage(this),
      m_pApp(app) {
    SetWizardMode();
    AddPage(&m_IntroPage);
    AddPage(&m_FolderPage);
    AddPage(&m_SelectPage);
    AddPage(&m_OptionPage);
    AddPage(&m_FinishPage);
    resize(580, 400);
}

CQVXWizardSheet::~CQVXWizardSheet() = default;

const char* CQVXWizardSheet::HelpTopic(uint8_t step) {
    switch (step) {
        case 1: return "HP_HCP_0010";
        case 2: return "HP_HCP_0020";
        case 3: return "HP_HCP_0030";
        case 4: return "HP_HCP_0040";
        case 5: return "HP_HCP_0050";
        default: return nullptr;
    }
}

void CQVXWizardSheet::ShowStepHelp() {
    // The step is the one last written by a page's OnSetActive; without a topic or an application
    // nothing happens.
    if (const char* topic = HelpTopic(m_byStep))
        if (m_pApp) m_pApp->ShowHelpWindow(topic);
}
