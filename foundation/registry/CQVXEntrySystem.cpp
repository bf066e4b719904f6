// System entries and the path of their management file.
#include "foundation/registry/CQVXEntrySystem.h"

std::string CQVXEntrySystem::GetFolderPath() const {
    Ok();
    std::string path = m_strFolder;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + m_strSystemId + ".smf";
}
