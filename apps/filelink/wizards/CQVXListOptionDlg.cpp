// The list option dialogs over the document work program's record.
#include "apps/filelink/wizards/CQVXListOptionDlg.h"

#include "apps/filelink/app/CQVFILELINKApp.h"

// Gives the list option dialogs their access to the application: the record they edit and the
// window that shows their help. Help requests do nothing when the application or its help map is
// missing.
CQVXListOptionDlg::CQVXListOptionDlg(QWidget* parent, int templateId, const char* caption,
                                     const char* helpTopic)
    : CQVXListOptionFrame(parent, templateId, caption, helpTopic) {}

// Precondition: the application object exists.
CQVXOutInfomation& CQVXListOptionDlg::Info() const {
    return CQVFILELINKApp::GetApp()->m_OutInfo;
}

void CQVXListOptionDlg::ShowHelp(const std::string& topic) {
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    if (app && app->m_pHelpMap) app->m_pHelpMap->ShowHelpWindow(topic);
}
