// Checked reads of outside files.
#include "platform/fs/input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::fs {

namespace {

bool Why(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

bool CheckStat(const struct stat& st, uint64_t maxBytes, std::string* why) {
    if (S_ISDIR(st.st_mode)) return Why(why, "is a folder, not a file");
    if (!S_ISREG(st.st_mode)) return Why(why, "is not a regular file");
    if (static_cast<uint64_t>(st.st_size) > maxBytes)
        return Why(why, "is larger than " + std::to_string(maxBytes) + " bytes");
    return true;
}

}  // namespace

bool CheckInputFile(const std::string& path, uint64_t maxBytes, std::string* why) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return Why(why, std::strerror(errno));
    return CheckStat(st, maxBytes, why);
}

bool ReadInputFile(const std::string& path, std::string& bytes, uint64_t maxBytes, std::string* why) {
    bytes.clear();
    // O_NONBLOCK: opening a FIFO without a writer must not wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Why(why, std::strerror(errno));
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return Why(why, std::strerror(e));
    }
    if (!CheckStat(st, maxBytes, why)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            bytes.clear();
            return Why(why, std::strerror(e));
        }
        if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            bytes.clear();
            return Why(why, "is larger than " + std::to_string(maxBytes) + " bytes");
        }
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace platform::fs
