// The current-folder scope: chdir in, fchdir back.
#include "platform/fs/current_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fs/native_name.h"
#include "platform/fs/path.h"

namespace platform::fs {

CurrentFolderScope::~CurrentFolderScope() {
    Leave();
}

CurrentFolderScope::Result CurrentFolderScope::Enter(const std::string& folder) {
    const bool held = IsHeld();
    int previous = -1;
    std::string previousPath;
    if (!held) {
        previous = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        previousPath = CurrentFolder();
        if (previous < 0 && previousPath.empty()) {
            // Without the folder before there is no way back: do not leave it.
            m_nError = errno;
            m_result = Result::failed;
            return m_result;
        }
    }
    if (folder.empty() || ::chdir(NativePath(folder).c_str()) != 0) {
        m_nError = folder.empty() ? ENOENT : errno;
        m_result = m_nError == ENOENT || m_nError == ENOTDIR ? Result::notFound : Result::failed;
        if (previous >= 0) ::close(previous);
        return m_result;
    }
    if (!held) {
        m_nPrevious = previous;
        m_strPrevious = previousPath;
    }
    m_nError = 0;
    m_result = Result::entered;
    return m_result;
}

void CurrentFolderScope::Leave() {
    if (!IsHeld()) return;
    if ((m_nPrevious < 0 || ::fchdir(m_nPrevious) != 0) && !m_strPrevious.empty()) {
        // The folder before is gone when this fails too: nothing better to
        // return to.
        const int ignored = ::chdir(NativePath(m_strPrevious).c_str());
        (void)ignored;
    }
    if (m_nPrevious >= 0) ::close(m_nPrevious);
    m_nPrevious = -1;
    m_strPrevious.clear();
}

}  // namespace platform::fs
