// The document work program's side of the investigation option dialogs.
#include "apps/filelink/wizards/CQVXExaDialog.h"

#include "apps/filelink/app/CQVFILELINKApp.h"

// Connects the shared option dialog base to the application object of this program. Derived
// dialogs reach the output record through Info, while messages and help go to the catalogues the
// application holds. The help button caption is fixed here for the dialogs derived from this
// class.
CQVXExaDialog::CQVXExaDialog(QWidget* parent, int templateId, const char* captionUtf8, const char* helpTopic,
                             int helpId)
    : CQVXExamOptionDialog(parent, templateId, captionUtf8, helpTopic, helpId, "ヘルプ(&H)") {}

// Dereferenced without a check, so the application object must exist before a dialog uses its
// record, messages or help.
CQVFILELINKApp& CQVXExaDialog::App() const {
    return *CQVFILELINKApp::GetApp();
}

// Returns the live record, not a copy: an assignment through it takes effect at once and Cancel
// cannot undo it. Derived dialogs therefore write only in OnOK.
CQVXOutInfomation& CQVXExaDialog::Info() const {
    return App().m_OutInfo;
}

// Without a message catalogue nothing is shown and the result is 0.
int CQVXExaDialog::Message(const std::string& id) const {
    return App().m_pMessageMap ? App().m_pMessageMap->ShowMessageWindow(id) : 0;
}

void CQVXExaDialog::ShowHelp(const std::string& topic) const {
    if (App().m_pHelpMap) App().m_pHelpMap->ShowHelpWindow(topic);
}
