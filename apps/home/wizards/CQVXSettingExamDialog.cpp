// The main program's side of the investigation option dialogs.
#include "apps/home/wizards/CQVXSettingExamDialog.h"

#include "apps/home/app/CQVHOMEApp.h"

// Gives the option dialogs one way to reach the application object, and through it the output
// settings, the message catalogue and the help catalogue. Each access looks the application up
// again and copes with its absence.
CQVXSettingExamDialog::CQVXSettingExamDialog(QWidget* parent, int templateId, const char* captionUtf8,
                                             const char* helpTopic)
    : CQVXExamOptionDialog(parent, templateId, captionUtf8, helpTopic, IDC_HELP, "ヘルプ") {}

CQVXOutInfomation* CQVXSettingExamDialog::Holder() {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    return app ? &app->m_OutInfo : nullptr;
}

// Returns 0 without showing anything when the application or its message catalogue is absent.
int CQVXSettingExamDialog::Message(const std::string& id) const {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    return app && app->m_pMessageMap ? app->m_pMessageMap->ShowMessageWindow(id) : 0;
}

void CQVXSettingExamDialog::ShowHelp(const std::string& topic) const {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (app && app->m_pHelpMap) app->m_pHelpMap->ShowHelpWindow(topic);
}
