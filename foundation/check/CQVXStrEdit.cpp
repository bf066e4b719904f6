// Full path splitting on the native separator.
#include "foundation/check/CQVXStrEdit.h"

void CQVXStrEdit::SpritFullPath(const std::string& path) {
    size_t pos = path.rfind('/');
    if (pos == std::string::npos) {
        m_strPathName.clear();
        m_strFileName = path;
        return;
    }
    m_strPathName = path.substr(0, pos);
    m_strFileName = path.substr(pos + 1);
}
