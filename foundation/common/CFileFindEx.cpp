// Finding files and building their paths.
#include "foundation/common/CFileFindEx.h"

#include "platform/fs/path.h"
#include "platform/text/sjis.h"

bool CFileFindEx::FindFile(const std::string& pattern) {
    Close();
    const size_t slash = pattern.find_last_of('/');
    m_strRoot = slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : pattern.substr(0, slash));
    const std::string name = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    if (!m_finder.Open(folder, name, true)) return false;
    m_bHasNext = m_finder.Next(m_next);
    return m_bHasNext;
}

bool CFileFindEx::FindNextFile() {
    if (!m_bHasNext) return false;
    m_current = m_next;
    m_bHasNext = m_finder.Next(m_next);
    return m_bHasNext;
}

void CFileFindEx::Close() {
    m_finder.Close();
    m_current = {};
    m_next = {};
    m_bHasNext = false;
    m_strRoot.clear();
}

std::string CFileFindEx::JoinFoundPath(const std::string& folder, const std::string& name) {
    // A search without a folder finds names of the current folder.
    if (folder.empty()) return name;
    bool endsInSeparator = false;
    // Walk by characters: only a single-byte character can be a separator.
    for (size_t i = 0; i < folder.size(); i = platform::text::NextChar(folder, i)) {
        const bool single = platform::text::CharLen(folder, i) == 1;
        endsInSeparator = single && (folder[i] == '/' || folder[i] == '\\');
    }
    return endsInSeparator ? folder + name : folder + "/" + name;
}

std::string CFileFindEx::GetFilePath() const {
    std::string folder = m_strRoot;
    // The search folder without its own trailing separator, as the
    // framework's path of the found file splits it.
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return JoinFoundPath(folder, m_current.name);
}
