// No path of this platform lies on a mapped network drive: absolute paths
// are local ones; UNC and relative paths are not drive paths.
#include "foundation/check/CQVXUncPath.h"

std::string CQVXUncPath::GetRemoteConnectionPath(const std::string& path) {
    m_strPath.clear();
    bool unc = path.size() >= 2 && (path[1] == '/' || path[1] == '\\') && (path[0] == '/' || path[0] == '\\');
    if (!path.empty() && path[0] == '/' && !unc) m_strPath = path;
    return m_strPath;
}
