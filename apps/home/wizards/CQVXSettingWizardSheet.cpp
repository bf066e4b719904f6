// Shared behaviour of the main program's output wizards.
#include "apps/home/wizards/CQVXSettingWizardSheet.h"

#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/wizards/QVXHomeWizardStrings.h"

CQVXSettingWizardSheet::CQVXSettingWizardSheet(int captionId, QWidget* parent, int firstPage)
    : PropertySheet(QVXHomeWizardString(captionId), parent, firstPage) {
    SetWizardMode();
    SetNoApplyButton();
}

CQVXSettingWizardSheet::~CQVXSettingWizardSheet() {
    // The main window opened the file for the settings work; nothing of it
    // is written back.
    if (CQVHOMEApp* app = CQVHOMEApp::GetApp(); app && app->m_OutInfo.SmfAccess)
        app->m_OutInfo.ReleaseSystem();
}

int CQVXSettingWizardSheet::OnCommandHelp() {
    const std::string topic = HelpTopic(HelpPage);
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (!topic.empty() && app && app->m_pHelpMap) app->m_pHelpMap->ShowHelpWindow(topic);
    return 1;
}
