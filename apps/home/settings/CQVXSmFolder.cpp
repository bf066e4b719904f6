// Folder lists and the file-name check of the option pages.
#include "apps/home/settings/CQVXSmFolder.h"

#include "apps/home/settings/CQVXSettingsHost.h"
#include "foundation/check/CQVXUncPath.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"

namespace {
constexpr char kQuote = '"';
}

CQVXSmFolder::CQVXSmFolder(CQVXSettingsHost* host, int caseBlind) : m_pHost(host), m_bCaseBlind(caseBlind) {}

void CQVXSmFolder::Tell(const char* id) const {
    if (m_pHost) m_pHost->ShowMessage(id);
}

std::string CQVXSmFolder::ComparisonForm(const std::string& folder) const {
    CQVXUncPath unc;
    std::string form = unc.GetRemoteConnectionPath(folder);
    if (form.empty()) form = folder;
    return form;
}

bool CQVXSmFolder::SameFolder(const std::string& a, const std::string& b) const {
    const std::string ca = ComparisonForm(a), cb = ComparisonForm(b);
    return m_bCaseBlind ? platform::text::EqualsNoCase(ca, cb) : ca == cb;
}

int CQVXSmFolder::CanCreateFile(std::string name) {
    // The probe stays inside the temporary folder: the name is one file name.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return 0;
    const std::string path = platform::fs::TempFolder() + "/" + name;
    if (platform::fs::IsFolder(path)) return 0;
    {
        platform::fs::File file;
        if (file.Open(path, platform::fs::File::modeRead | platform::fs::File::shareDenyNone)) return 1;
    }
    if (platform::fs::Exists(path)) return 0;
    platform::fs::File file;
    if (!file.Open(path, platform::fs::File::modeCreate | platform::fs::File::modeWrite)) return 0;
    file.Close();
    platform::fs::RemoveFile(path);
    return 1;
}

int CQVXSmFolder::FindFolderInList(std::string list, std::string folder) {
    bool open = false;
    std::string item;
    for (char c : list) {
        if (c == kQuote) {
            if (!open) {
                open = true;
                item.clear();
            } else {
                open = false;
                if (SameFolder(item, folder)) return 0;
            }
        } else if (open) {
            item += c;
        } else {
            return 2;
        }
    }
    return 1;
}

std::string CQVXSmFolder::SplitPath(std::string path, int part) {
    const size_t at = path.rfind('/');
    if (at == std::string::npos) return part == 1 ? path : std::string();
    return part == 1 ? path.substr(at + 1) : path.substr(0, at);
}

std::string CQVXSmFolder::Unquote(std::string list) {
    const size_t start = list.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    list.erase(0, start);
    if (list[0] != kQuote) return platform::text::Trim(list);
    const size_t end = list.find(kQuote, 1);
    if (end == std::string::npos) return {};
    return list.substr(1, end - 1);
}

std::string CQVXSmFolder::AddFolderToList(std::string list, std::string folder) {
    if (folder.empty()) return list;
    if (folder.size() > kMaxFolder) {
        Tell("MS_COM_0105");
        return list;
    }
    if (!list.empty() && list.size() + folder.size() + 4 > kMaxList) {
        Tell("MS_COM_ERR_0203");
        return list;
    }
    if (list.empty()) return folder;
    if (list[0] != kQuote) {
        if (SameFolder(list, folder)) {
            Tell("MS_DBM_ERR_0203");
            return list;
        }
        return std::string(1, kQuote) + list + kQuote + kQuote + folder + kQuote;
    }
    switch (FindFolderInList(list, folder)) {
        case 1: return list + kQuote + folder + kQuote;
        case 2: Tell("MS_ADM_0108"); return list;
        default: Tell("MS_DBM_ERR_0203"); return list;
    }
}
