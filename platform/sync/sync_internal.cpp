// Lock-file plumbing of the named objects: OFD byte locks and the
// first-handle-creates protocol.
#include "platform/sync/sync_internal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace platform::sync::detail {

// Builds named objects from files and one-byte OFD locks. A name is turned into a descriptor, a
// lock on the presence byte then decides whether the object is new or already there, and the
// descriptor goes to the handle with a shared lock still on it. Failures travel as -1 with errno
// set until TakeHandle turns them into the caller's error code. Timed waits are polled here, since
// the lock calls themselves either return at once or block without limit.
int LockByte(int fd, long byte, Kind kind, bool wait) {
    struct flock fl {};
    fl.l_type = kind == Kind::shared ? F_RDLCK : kind == Kind::exclusive ? F_WRLCK : F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) != 0) {
        if (errno == EINTR) continue;
        return errno == EACCES ? EAGAIN : errno;
    }
    return 0;
}

bool ByteHeldElsewhere(int fd, long byte) {
    struct flock fl {};
    // An exclusive request conflicts with shared and exclusive locks alike, so it finds either.
    // The kernel writes F_UNLCK into the type when nothing stands in the way; a failed call counts
    // as not held.
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

int OpenObjectFile(const std::string& name, const char* suffix, bool create) {
    if (name.empty()) {
        errno = EINVAL;
        return -1;
    }
    int e = 0;
    std::string folder = ObjectFolder(&e);
    if (folder.empty()) {
        errno = e;
        return -1;
    }
    std::string path = folder + "/" + ObjectFileName(name, suffix);
    // The close-on-exec flag keeps a program started later from inheriting the descriptor, and
    // with it the locks. O_NOFOLLOW refuses a link in the file's place.
    int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
    return ::open(path.c_str(), flags, 0600);
}

int CreateObject(const std::string& name, const char* suffix, long presenceByte, CreateResult& result,
                 void (*init)(int fd, bool arg), bool arg) {
    result = CreateResult::failed;
    int fd = OpenObjectFile(name, suffix, true);
    if (fd < 0) return -1;
    // Succeeds only while no other handle holds the byte, and keeps newcomers waiting until init
    // has run.
    int e = LockByte(fd, presenceByte, Kind::exclusive, false);
    if (e == 0) {
        init(fd, arg);
        // Converting in place never leaves the byte unlocked in between.
        e = LockByte(fd, presenceByte, Kind::shared, false);
        result = CreateResult::created;
    } else if (e == EAGAIN) {
        // Someone has it; a creator still setting it up drops to shared soon.
        e = LockByte(fd, presenceByte, Kind::shared, true);
        result = CreateResult::alreadyExists;
    }
    if (e != 0) {
        ::close(fd);
        result = CreateResult::failed;
        // Set after close, which may change errno itself.
        errno = e;
        return -1;
    }
    return fd;
}

int OpenObject(const std::string& name, const char* suffix, long presenceByte) {
    int fd = OpenObjectFile(name, suffix, false);
    if (fd < 0) return -1;
    // A probe that takes no lock, so a creator racing with us is not misled.
    if (!ByteHeldElsewhere(fd, presenceByte)) {
        ::close(fd);
        errno = ENOENT;
        return -1;
    }
    // Blocks while a creator still holds the byte exclusively, and goes on once it has dropped to
    // shared.
    int e = LockByte(fd, presenceByte, Kind::shared, true);
    if (e != 0) {
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

bool TakeHandle(int fd, const std::string& name, int& handleFd, std::string& handleName, int* err) {
    if (fd < 0) {
        if (err) *err = errno;
        return false;
    }
    handleFd = fd;
    handleName = name;
    if (err) *err = 0;
    return true;
}

bool PollUntil(int timeoutMs, bool (*ready)(void*), void* ctx) {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    bool forever = timeoutMs < 0;
    auto step = std::chrono::milliseconds(1);
    for (;;) {
        // Tested before the clock is read, so a timeout of 0 still gets one try.
        if (ready(ctx)) return true;
        auto now = Clock::now();
        if (!forever && now >= deadline) return false;
        auto pause = step;
        if (!forever)
            pause = std::min(pause, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) +
                                        std::chrono::milliseconds(1));
        std::this_thread::sleep_for(pause);
        // The pauses run 1, 2, 4, 8 and then 10 ms, so a short wait reacts quickly and a long one
        // uses little processor time.
        step = std::min(step * 2, std::chrono::milliseconds(10));
    }
}

}  // namespace platform::sync::detail
