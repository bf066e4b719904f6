// Pages of the option sheets.
#include "apps/home/settings/CQVXSettingsPage.h"

#include "apps/home/settings/CQVXSettingsHost.h"
#include "platform/ui/control_id.h"

// Gives the option pages their help button, their messages and access to controls by number. Help
// and messages go through the host, and a page without one stays silent.
CQVXSettingsPage::CQVXSettingsPage(CQVXSettingsHost* host, int templateId, const std::string& title,
                                   const char* helpId)
    : PropertyPage(templateId, title), m_pHost(host), m_strHelpId(helpId) {
    SetHelpButton(true);
}

bool CQVXSettingsPage::OnCommandHelp() {
    if (m_pHost) m_pHost->ShowHelp(m_strHelpId);
    // Reported as handled even when there is no host to show the topic.
    return true;
}

int CQVXSettingsPage::Message(const std::string& id) const {
    // 0 without a host, so never the confirming 1.
    return m_pHost ? m_pHost->ShowMessage(id) : 0;
}

int CQVXSettingsPage::Message(const std::string& id, const std::string& text) const {
    return m_pHost ? m_pHost->ShowMessage(id, text) : 0;
}

void CQVXSettingsPage::Check(int id, bool on) {
    platform::ui::CheckControl(this, id, on);
}

bool CQVXSettingsPage::IsChecked(int id) const {
    return platform::ui::IsControlChecked(this, id);
}

void CQVXSettingsPage::Enable(int id, bool on) {
    // A number without a control on this page is ignored.
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(on);
}
