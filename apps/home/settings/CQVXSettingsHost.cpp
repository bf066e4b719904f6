// The option sheets' host over a program's catalogues.
#include "apps/home/settings/CQVXSettingsHost.h"

#include "foundation/message/CQVXMessageInformationMap.h"
#include "foundation/message/QVXCatalogueText.h"

// Fills catalogue texts with one value and passes messages and help topics on to a program's
// catalogues. FormatMessage reads its text through the virtual GetMessageText, so it works with
// any derived host.
std::string CQVXSettingsHost::FormatMessage(const std::string& id, const std::string& value) {
    return QVXFormatCatalogueText(GetMessageText(id), {value});
}

std::string CQVXSettingsHost::FormatMessage(const std::string& id, int value) {
    return FormatMessage(id, std::to_string(value));
}

int CQVXCatalogueHost::ShowMessage(const std::string& id) {
    // Without a message catalogue the result is 0, which a caller asking for confirmation does not
    // take as the confirming 1.
    return m_pMessages ? m_pMessages->ShowMessageWindow(id) : 0;
}

int CQVXCatalogueHost::ShowMessage(const std::string& id, const std::string& text) {
    return m_pMessages ? m_pMessages->ShowMessageWindow(id, text) : 0;
}

std::string CQVXCatalogueHost::GetMessageText(const std::string& id) {
    return m_pMessages ? m_pMessages->GetMessage(id) : std::string();
}

void CQVXCatalogueHost::ShowHelp(const std::string& id) {
    if (m_pHelp) m_pHelp->ShowHelpWindow(id);
}
