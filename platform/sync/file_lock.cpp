// Lock files named by their users: an OFD lock on byte 0 of a checked file.
#include "platform/sync/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/sync/sync_internal.h"

namespace platform::sync {

namespace {

// mkdir -p of the folders above a file, the missing ones private.
bool MakeFoldersAbove(const std::string& path) {
    const size_t last = path.rfind('/');
    if (last == std::string::npos || last == 0) return true;
    for (size_t pos = 1; pos <= last; ++pos) {
        if (pos != last && path[pos] != '/') continue;
        if (::mkdir(path.substr(0, pos).c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

FileLock::~FileLock() {
    Unlock();
}

FileLock::FileLock(FileLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Unlock();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

LockResult FileLock::TryLock(const std::string& path, int* err) {
    Unlock();
    auto answer = [&](LockResult result, int e) {
        if (err) *err = e;
        return result;
    };
    if (path.empty() || path.back() == '/') return answer(LockResult::failed, EINVAL);
    if (!MakeFoldersAbove(path)) return answer(LockResult::failed, errno);
    // A name removed and made again between the open and the lock is opened
    // anew; a few rounds are plenty for a race with a person's cleaning.
    for (int round = 0; round < 8; ++round) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return answer(LockResult::failed, errno == ELOOP ? EPERM : errno);
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            ::close(fd);
            return answer(LockResult::failed, EPERM);
        }
        const int e = detail::LockByte(fd, 0, detail::Kind::exclusive, false);
        if (e != 0) {
            ::close(fd);
            return e == EAGAIN ? answer(LockResult::held, EAGAIN) : answer(LockResult::failed, e);
        }
        struct stat now;
        if (::lstat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
            m_fd = fd;
            return answer(LockResult::taken, 0);
        }
        ::close(fd);
    }
    return answer(LockResult::failed, EAGAIN);
}

void FileLock::Unlock() {
    if (m_fd >= 0) ::close(m_fd);  // the lock goes with the descriptor
    m_fd = -1;
}

}  // namespace platform::sync
