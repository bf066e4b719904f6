// Named mutexes: byte 0 of the lock file marks open handles, byte 1 the owner.
#include "platform/sync/named_mutex.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/sync/sync_internal.h"

namespace platform::sync {

namespace {

// Gives one handle on a mutex that lives in byte locks on a shared file. Create and Open first
// close what the handle had, then take a descriptor that already carries the shared presence lock.
// Wait and Release work on the owner byte and on a depth count kept in the object, so nested calls
// cost no system call. The handle owns its descriptor alone: a move hands it over and leaves the
// source closed.
constexpr long kPresenceByte = 0;
constexpr long kOwnerByte = 1;
constexpr const char* kSuffix = ".mutex";

// A mutex keeps no state in its file, so the creation step has nothing to write.
void NoInit(int, bool) {}

}  // namespace

NamedMutex::~NamedMutex() {
    Close();
}

NamedMutex::NamedMutex(NamedMutex&& other) noexcept {
    *this = std::move(other);
}

NamedMutex& NamedMutex::operator=(NamedMutex&& other) noexcept {
    // Without this check a self-move would close the very descriptor it should keep.
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_count = std::exchange(other.m_count, 0);
        m_name = std::move(other.m_name);
        other.m_name.clear();
    }
    return *this;
}

CreateResult NamedMutex::Create(const std::string& name, bool initialOwner, int* err) {
    Close();
    CreateResult result;
    int fd = detail::CreateObject(name, kSuffix, kPresenceByte, result, NoInit, false);
    if (!detail::TakeHandle(fd, name, m_fd, m_name, err)) return CreateResult::failed;
    // Nobody else has a handle on a mutex just created, so this cannot block.
    if (initialOwner && result == CreateResult::created && Wait(0) != WaitResult::signaled) {
        if (err) *err = EAGAIN;
        // Drops the presence lock too, so a failed Create leaves no open handle behind.
        Close();
        return CreateResult::failed;
    }
    return result;
}

bool NamedMutex::Open(const std::string& name, int* err) {
    Close();
    return detail::TakeHandle(detail::OpenObject(name, kSuffix, kPresenceByte), name, m_fd, m_name, err);
}

WaitResult NamedMutex::Wait(int timeoutMs) {
    if (m_fd < 0) return WaitResult::failed;
    // The byte is already locked by this handle, so only the depth grows: two Waits make it 2, and
    // the second Release unlocks.
    if (m_count > 0) {
        ++m_count;
        return WaitResult::signaled;
    }
    int e;
    // fcntl has no timed lock, so only an unlimited wait blocks in the kernel; limits from 0 up
    // poll with attempts that do not block.
    if (timeoutMs < 0) {
        e = detail::LockByte(m_fd, kOwnerByte, detail::Kind::exclusive, true);
    } else {
        int fd = m_fd;
        e = detail::PollUntil(
                timeoutMs,
                [](void* ctx) {
                    int f = *static_cast<int*>(ctx);
                    return detail::LockByte(f, kOwnerByte, detail::Kind::exclusive, false) == 0;
                },
                &fd)
                ? 0
                : EAGAIN;
    }
    if (e == EAGAIN) return WaitResult::timeout;
    if (e != 0) return WaitResult::failed;
    m_count = 1;
    return WaitResult::signaled;
}

bool NamedMutex::Release() {
    if (m_fd < 0 || m_count == 0) return false;
    if (--m_count == 0) detail::LockByte(m_fd, kOwnerByte, detail::Kind::unlock, false);
    return true;
}

void NamedMutex::Close() {
    if (m_fd >= 0) ::close(m_fd);  // drops ownership and presence together
    m_fd = -1;
    m_count = 0;
    m_name.clear();
}

}  // namespace platform::sync
