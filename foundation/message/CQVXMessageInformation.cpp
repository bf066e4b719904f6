// Catalogue entries: accessors, the message dialog and help links.
#include "foundation/message/CQVXMessageInformation.h"

#include "foundation/message/CQVXDLGMessageBox.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/message_box.h"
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

// A null pointer is accepted and ignored.
void CQVXMessageInformation::GetHelpMessage(std::string* text) const {
    if (text) *text = m_strMessage;
}

int CQVXMessageInformation::ShowMessageWindow(const std::string& folder) const {
    CQVXDLGMessageBox dlg(nullptr, *this, folder);
    return dlg.DoModal();
}

// Builds a temporary entry that differs in its message alone, so this entry stays unchanged and
// the buttons and help are the same.
int CQVXMessageInformation::ShowMessageWindow(const std::string& message, const std::string& folder) const {
    CQVXMessageInformation shown(m_strMessageType, message, m_strMessageSupply, m_nMessageStyle, m_nHelpType,
                                 m_strHelpAddress);
    CQVXDLGMessageBox dlg(nullptr, shown, folder);
    return dlg.DoModal();
}

// Does nothing for help types other than 1. Otherwise it works out where the page should be,
// reports a missing one, and then tries to open it.
int CQVXMessageInformation::ShowHelpWindow(const std::string& folder) const {
    if (m_nHelpType != 1) return 1;
    const std::string working = QVXTrimHelpFolder(folder);
    // A page that is not there, or that no program opens, is told: a help
    // request never ends in nothing.
    const bool address = m_strHelpAddress.find("://") != std::string::npos;
    // page serves the existence check and the message texts; ShellOpen still gets the original
    // address and the folder. With folder "/help/" and address "a.htm", working is "/help" and
    // page "/help/a.htm".
    std::string page = m_strHelpAddress;
    if (!address && !platform::fs::IsAbsolute(page) && !working.empty())
        page = platform::fs::Join(working, page);
    // An address with "://" cannot be looked up on disk, so it skips this test. An empty address
    // counts as missing.
    if (!address &&
        (m_strHelpAddress.empty() || !platform::fs::IsFile(platform::fs::ResolveCaseInsensitive(page)))) {
        QVXShowHelpMissing(m_strMessage, page);
        return 1;
    }
    if (!platform::ui::ShellOpen(m_strHelpAddress, working))
        platform::ui::MessageBox(
            nullptr,
            platform::text::sjis("ヘルプ「") + m_strMessage +
                platform::text::sjis("」のページを開くプログラムがありません。\r\n") + page,
            platform::text::sjis("ヘルプ"), platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
    return 1;
}

void QVXShowHelpMissing(const std::string& topic, const std::string& page) {
    std::string text =
        platform::text::sjis("ヘルプ「") + topic + platform::text::sjis("」のページがありません。");
    // An empty page leaves the text at the topic alone, with no second line.
    if (!page.empty()) text += "\r\n" + page;
    platform::ui::MessageBox(nullptr, text, platform::text::sjis("ヘルプ"),
                             platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
}

// "/help//" becomes "/help", and "/" stays because one character is always left. A name ending in
// "表" keeps its last byte; removing it would leave half a character.
std::string QVXTrimHelpFolder(const std::string& folder) {
    std::string out = folder;
    // A 0x5C byte may be the trail byte of a double-byte character ("表").
    while (out.size() > 1 && (out.back() == '/' || out.back() == '\\') &&
           platform::text::IsCharBoundary(out, out.size() - 1))
        out.pop_back();
    return out;
}
