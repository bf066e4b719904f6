// Catalogue entries: accessors, the message dialog and help links.
#include "foundation/message/CQVXMessageInformation.h"

#include "foundation/message/CQVXDLGMessageBox.h"
#include "platform/text/sjis.h"
#include "platform/ui/shell_open.h"

CQVXMessageInformation::CQVXMessageInformation(const std::string& type, const std::string& message,
                                               const std::string& supply, int32_t style, int16_t helpType,
                                               const std::string& helpAddress)
    : m_strMessageType(type),
      m_strMessage(message),
      m_strMessageSupply(supply),
      m_nMessageStyle(style),
      m_nHelpType(helpType),
      m_strHelpAddress(helpAddress) {}

void CQVXMessageInformation::GetHelpMessage(std::string* text) const {
    if (text) *text = m_strMessage;
}

int CQVXMessageInformation::ShowMessageWindow(const std::string& folder) const {
    CQVXDLGMessageBox dlg(nullptr, *this, folder);
    return dlg.DoModal();
}

int CQVXMessageInformation::ShowMessageWindow(const std::string& message, const std::string& folder) const {
    CQVXMessageInformation shown(m_strMessageType, message, m_strMessageSupply, m_nMessageStyle, m_nHelpType,
                                 m_strHelpAddress);
    CQVXDLGMessageBox dlg(nullptr, shown, folder);
    return dlg.DoModal();
}

int CQVXMessageInformation::ShowHelpWindow(const std::string& folder) const {
    // A shell failure is not reported: the caller has nothing to show for it.
    if (m_nHelpType == 1) platform::ui::ShellOpen(m_strHelpAddress, QVXTrimHelpFolder(folder));
    return 1;
}

std::string QVXTrimHelpFolder(const std::string& folder) {
    std::string out = folder;
    // A 0x5C byte may be the trail byte of a double-byte character ("表").
    while (out.size() > 1 && (out.back() == '/' || out.back() == '\\') &&
           platform::text::IsCharBoundary(out, out.size() - 1))
        out.pop_back();
    return out;
}
