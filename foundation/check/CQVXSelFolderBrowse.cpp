// Folder browsing through the dialog layer's folder browser.
#include "foundation/check/CQVXSelFolder.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/folder_dialog.h"

int CQVXSelFolder::Browse() {
    // The prompt of the library's string table (23002).
    const std::string& prompt = platform::text::sjis("設定するフォルダを選択してください。");
    const std::string start = m_strFolder.empty() ? platform::fs::CurrentFolder() : m_strFolder;
    std::optional<std::string> chosen = platform::ui::BrowseForFolder(m_pOwner, prompt, start);
    if (!chosen || chosen->empty()) return 0;
    m_strFolder = *chosen;
    return 1;
}
