// The picker's wizard sheet.
#include "apps/syspick/CQVXSystemSheet.h"

#include <QPointer>
#include <QTimer>

#include "apps/syspick/CQVSYSPICKApp.h"
#include "apps/syspick/CQVXEnableTopDlg.h"
#include "apps/syspick/QVSysPickResource.h"

// Builds the wizard from four page members, added in the order menu, creation, list, change. The
// pages are constructed before m_pApp is set, so their constructors must not use GetApp(). While
// the wizard runs, m_byOperation decides the help topic. The wizard ends through EndLater, or
// through OnCancel, which first enables the main window.
CQVXSystemSheet::CQVXSystemSheet(CQVSYSPICKApp* app, const std::string& caption, QWidget* parent)
    : PropertySheet(caption, parent),
      m_DivergePage(this),
      m_CreatePage(this),
      m_SelectPage(this),
      m_InputPage(this),
      m_strTitles{QVSysPickLoadString(IDS_TITLE_MENU), QVSysPickLoadString(IDS_TITLE_CREATE),
                  QVSysPickLoadString(IDS_TITLE_SELECT), QVSysPickLoadString(IDS_TITLE_CHANGE)},
      m_pApp(app) {
    SetWizardMode();
    AddPage(&m_DivergePage);
    AddPage(&m_CreatePage);
    AddPage(&m_SelectPage);
    AddPage(&m_InputPage);
    resize(560, 400);
    // One size for every operation's pages, that of the largest.
    SetPreparePages();
}

CQVXSystemSheet::~CQVXSystemSheet() = default;

const char* CQVXSystemSheet::HelpTopic(uint8_t operation) {
    switch (operation) {
        case 1: return "HP_PIK_0101";
        case 2: return "HP_PIK_0102";
        case 3: return "HP_PIK_0103";
        case 4: return "HP_PIK_0104";
        case 5: return "HP_PIK_0105";
        // The numbers cross here: code 6, deletion, has topic 0107, and code 7, the change page,
        // has 0106.
        case 6: return "HP_PIK_0107";
        case 7: return "HP_PIK_0106";
        default: return nullptr;
    }
}

void CQVXSystemSheet::ShowOperationHelp() {
    if (const char* topic = HelpTopic(m_byOperation))
        if (m_pApp) m_pApp->ShowHelpWindow(topic);
}

void CQVXSystemSheet::EndLater(int result) {
    // Becomes null if the sheet is destroyed before the timer fires, so EndDialog is not called on
    // a dead object.
    QPointer<CQVXSystemSheet> self(this);
    QTimer::singleShot(0, this, [self, result] {
        if (self) self->EndDialog(result);
    });
}

void CQVXSystemSheet::OnCancel() {
    CQVXEnableTopDlg().EnableTopWindow(1);
    PropertySheet::OnCancel();
}
