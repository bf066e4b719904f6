// The system option sheet.
#include "apps/home/settings/CQVXSysOptSheet.h"

#include "apps/home/settings/CQVXSettingsHost.h"
#include "platform/text/sjis.h"

// All six pages are built with the sheet, whichever of them become tabs, so the owner can load and
// read every page without asking which are shown.
CQVXSysOptSheet::CQVXSysOptSheet(CQVXSettingsHost* host, QWidget* parent, const QVXSysOptIds& ids,
                                 uint8_t productType)
    : PropertySheet(platform::text::sjis("システムオプション"), parent),
      m_Page1(host, ids),
      m_Page2(host, ids),
      m_Page3(host, ids),
      m_Page4(host, ids),
      m_Page5(host, ids),
      m_Page6(host, ids),
      m_pHost(host),
      m_ids(ids) {
    SetNoApplyButton();
    // The size of the largest tab from the start.
    SetPreparePages();
    // The folder page writes this string, and the keyword and comment pages read it through their
    // pointers; that is how a new folder reaches them while the sheet is open.
    m_Page1.SetTemplateFolderSink(&m_strTemplateFolder);
    m_Page5.SetTemplateFolderSource(&m_strTemplateFolder);
    m_Page6.SetTemplateFolderSource(&m_strTemplateFolder);
    AddPage(&m_Page1);
    AddPage(&m_Page2);
    // Here the sheet has three tabs: folders, extensions and keywords. The comment page is never
    // added, which ApplyPlatform has to allow for.
    if (ids.bReducedEdition && productType == 4) {
        m_Page2.SetDefinitionsOnly(true);
        m_Page5.SetImportAllowed(0);
        AddPage(&m_Page5);
        return;
    }
    if (ids.bShowMainPage) AddPage(&m_Page3);
    AddPage(&m_Page4);
    AddPage(&m_Page5);
    AddPage(&m_Page6);
}

bool CQVXSysOptSheet::OnInitDialog() {
    const bool result = PropertySheet::OnInitDialog();
    ApplyPlatform();
    return result;
}

void CQVXSysOptSheet::showEvent(QShowEvent* event) {
    // Each showing follows the platform of the system it shows.
    ApplyPlatform();
    PropertySheet::showEvent(event);
}

void CQVXSysOptSheet::ApplyPlatform() {
    const int platform = m_pHost ? m_pHost->GetSystemPlatform() : 0;
    if (QVXIsUnixSystem(platform)) {
        // The flag is set only when the page was really a tab. Where the constructor left it out,
        // the index is negative, the flag stays 0 and the branch below never adds the page.
        if (m_nCommentRemoved == 0 && GetPageIndex(&m_Page6) >= 0) {
            RemovePage(&m_Page6);
            m_nCommentRemoved = 1;
        }
    } else if (m_nCommentRemoved == 1 && !m_ids.bCommentStaysRemoved) {
        AddPage(&m_Page6);
        m_nCommentRemoved = 0;
    }
}

void CQVXSysOptSheet::OnHelp() {
    // The cast gives null for no active page or one of another type, and then no help is shown.
    auto* page = dynamic_cast<CQVXSettingsPage*>(GetActivePage());
    if (page && m_pHost) m_pHost->ShowHelp(page->GetHelpId());
}
