// Folder file lists in the quoted-list form.
#include "foundation/check/CQVXFilefind.h"

#include <vector>

#include "platform/fs/current_folder.h"
#include "platform/fs/find.h"

// Makes the folder current, searches "." and keeps the names of the plain files as one text for
// GetFileNames. One name is stored bare; a and b are stored as "a""b".
int CQVXFilefind::FileFind(const std::string& folder) {
    // The folder is current while it is listed.
    platform::fs::CurrentFolderScope scope;
    if (scope.Enter(folder) != platform::fs::CurrentFolderScope::Result::entered) return 0;
    std::vector<std::string> files;
    for (const platform::fs::FindData& entry : platform::fs::FindFiles(".", "*.*"))
        if (!entry.isFolder) files.push_back(entry.name);
    // The names of an earlier call stay in place here, so the count has to be looked at first.
    if (files.empty()) return 0;
    if (files.size() == 1) {
        m_strFileNames = files.front();
        return 1;
    }
    std::string list;
    for (const std::string& name : files) list += "\"" + name + "\"";
    m_strFileNames = list;
    return static_cast<int>(files.size());
}

int CQVXFilefind::CheckFileStatus(const std::string& path) const {
    return platform::fs::IsFile(path) ? 1 : 0;
}
