// The list options dialogs over the main program's output settings.
#include "apps/home/wizards/CQVXSettingListDlg.h"

#include "apps/home/app/CQVHOMEApp.h"

// Ties the shared option frame to the application object, which supplies both the settings that
// derived dialogs load and store and the help window.
CQVXSettingListDlg::CQVXSettingListDlg(QWidget* parent, int templateId, const char* caption,
                                       const char* helpTopic)
    : CQVXListOptionFrame(parent, templateId, caption, helpTopic) {}

// Returns a reference, not a copy, so what StoreControls writes lands directly in the
// application's settings.
CQVXOutInfomation& CQVXSettingListDlg::Info() const {
    return CQVHOMEApp::GetApp()->m_OutInfo;
}

// Does nothing when there is no application or no help map.
void CQVXSettingListDlg::ShowHelp(const std::string& topic) {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (app && app->m_pHelpMap) app->m_pHelpMap->ShowHelpWindow(topic);
}
