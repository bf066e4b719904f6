// Exclusive locks on a file the caller names, for programs that must meet
// whatever their object folders are: two sessions of one user with different
// runtime folders, or one without any.
#pragma once

#include <string>

namespace platform::sync {

enum class LockResult {
    taken,   // this handle holds the lock
    held,    // another handle, of this process or another, holds it
    failed,  // the file cannot be used (err says why)
};

// An OFD lock on a lock file, given up with the handle or its process, so a
// holder that crashes frees it. The file is made (mode 0600) when missing,
// never through a link, and must be a plain file of this user; missing
// folders above it are made private (0700). The file stays when the lock is
// given up: removing it would let a late comer lock a new file beside an
// old holder.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock without waiting; path is a native path. *err (when
    // given) gets 0, EAGAIN when held, else the cause of the failure.
    LockResult TryLock(const std::string& path, int* err = nullptr);
    void Unlock();
    bool IsLocked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}  // namespace platform::sync
