// Named manual-reset events: byte 0 of the file is the flag, a lock on byte 1
// marks open handles.
#include "platform/sync/named_event.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/sync/sync_internal.h"

namespace platform::sync {

namespace {

// Keeps an event's state as one character in a file, so handles in different processes act on the
// same byte and a wait is a repeated read of it. Create and Open first drop what the handle held,
// then pass the descriptor from the shared object helpers to TakeHandle along with m_fd and
// m_name. Set, Reset, IsSet and Wait report failure or false while m_fd is negative.
constexpr long kPresenceByte = 1;
constexpr const char* kSuffix = ".event";

bool WriteFlag(int fd, bool set) {
    char c = set ? '1' : '0';
    ssize_t n;
    do {
        n = ::pwrite(fd, &c, 1, 0);
    } while (n < 0 && errno == EINTR);
    return n == 1;
}

// An empty file or a failed read counts as not set, since only a byte read as '1' gives true.
bool ReadFlag(int fd) {
    char c = 0;
    ssize_t n;
    do {
        n = ::pread(fd, &c, 1, 0);
    } while (n < 0 && errno == EINTR);
    return n == 1 && c == '1';
}

void InitFlag(int fd, bool initialState) {
    WriteFlag(fd, initialState);
}

}  // namespace

NamedEvent::~NamedEvent() {
    Close();
}

NamedEvent::NamedEvent(NamedEvent&& other) noexcept {
    *this = std::move(other);
}

NamedEvent& NamedEvent::operator=(NamedEvent&& other) noexcept {
    if (this != &other) {
        Close();
        // Leaves the source at -1, so its destructor does not close the descriptor that now
        // belongs here.
        m_fd = std::exchange(other.m_fd, -1);
        m_name = std::move(other.m_name);
        other.m_name.clear();
    }
    return *this;
}

CreateResult NamedEvent::Create(const std::string& name, bool initialState, int* err) {
    Close();
    CreateResult result;
    int fd = detail::CreateObject(name, kSuffix, kPresenceByte, result, InitFlag, initialState);
    if (!detail::TakeHandle(fd, name, m_fd, m_name, err)) return CreateResult::failed;
    return result;
}

bool NamedEvent::Open(const std::string& name, int* err) {
    Close();
    return detail::TakeHandle(detail::OpenObject(name, kSuffix, kPresenceByte), name, m_fd, m_name, err);
}

bool NamedEvent::Set() {
    return m_fd >= 0 && WriteFlag(m_fd, true);
}

bool NamedEvent::Reset() {
    return m_fd >= 0 && WriteFlag(m_fd, false);
}

bool NamedEvent::IsSet() const {
    return m_fd >= 0 && ReadFlag(m_fd);
}

WaitResult NamedEvent::Wait(int timeoutMs) const {
    if (m_fd < 0) return WaitResult::failed;
    int fd = m_fd;
    // A read that fails looks like an unset flag, so it ends in timeout, not in failed.
    bool set = detail::PollUntil(
        timeoutMs, [](void* ctx) { return ReadFlag(*static_cast<int*>(ctx)); }, &fd);
    return set ? WaitResult::signaled : WaitResult::timeout;
}

void NamedEvent::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_name.clear();
}

}  // namespace platform::sync
