// Checked reads of outside files.
#include "platform/fs/input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/fs/native_name.h"

namespace platform::fs {

namespace {

// Returns false in every case, so a caller can store the reason and fail in one statement.
bool Why(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

// The folder test comes first to give folders their own wording. A file of exactly maxBytes
// passes.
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
    if (::stat(NativePath(path).c_str(), &st) != 0) return Why(why, std::strerror(errno));
    return CheckStat(st, maxBytes, why);
}

bool ReadInputFile(const std::string& path, std::string& bytes, uint64_t maxBytes, std::string* why) {
    size_t size = 0;
    // The lambda selects the overload that does the reading. resize keeps the bytes already read,
    // as room must, but may move them, so data() is fetched again on each call.
    const bool read = ReadInputFile(
        path,
        [&](size_t n) {
            bytes.resize(n);
            return bytes.data();
        },
        size, maxBytes, why);
    // The buffer was at least one byte longer than the file and is cut to the real length; after a
    // failure it is emptied, so no partial content remains.
    bytes.resize(read ? size : 0);
    return read;
}

bool ReadInputFile(const std::string& path, const std::function<char*(size_t)>& room, size_t& size,
                   uint64_t maxBytes, std::string* why) {
    size = 0;
    // O_NONBLOCK: opening a FIFO without a writer must not wait for one.
    const int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Why(why, std::strerror(errno));
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        // errno is saved because close may overwrite it.
        const int e = errno;
        ::close(fd);
        return Why(why, std::strerror(e));
    }
    // The descriptor is checked rather than the path, so the file examined is the one read even if
    // the name is replaced meanwhile.
    if (!CheckStat(st, maxBytes, why)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Read straight into the caller's memory, with room for one byte more
    // than the file's size so that a file grown since its stat is noticed
    // and read on.
    size_t have = 0, cap = static_cast<size_t>(st.st_size) + 1;
    // For a 100-byte file cap is 101: one read can take all 100 bytes and the next returns 0. If
    // the file has grown and fills the 101, room is asked for 101 + 50 + 4096 = 4247.
    char* bytes = room(cap);
    for (;;) {
        if (bytes && have == cap) bytes = room(cap += cap / 2 + 4096);
        if (!bytes) {
            ::close(fd);
            return Why(why, "cannot be held in memory");
        }
        // cap - have is never 0 here, because a full buffer was enlarged above; a result of 0
        // therefore means end of file.
        const ssize_t n = ::read(fd, bytes + have, cap - have);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            return Why(why, std::strerror(e));
        }
        have += static_cast<size_t>(n);
        // Tested after each read, since the size from fstat no longer bounds a file that is still
        // growing.
        if (have > maxBytes) {
            ::close(fd);
            return Why(why, "is larger than " + std::to_string(maxBytes) + " bytes");
        }
    }
    ::close(fd);
    size = have;
    return true;
}

int OutputFileError(const std::string& path) {
    struct stat st;
    // lstat looks at the name itself, so a link is seen as a link even when its target is missing.
    // A name that does not exist is acceptable, as the output can then be created.
    if (::lstat(NativePath(path).c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISLNK(st.st_mode)) return ELOOP;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    return 0;
}

std::string OutputFileReason(int err) {
    switch (err) {
        case 0: return std::string();
        case ELOOP: return "is a symbolic link, not a regular file";
        case EISDIR: return "is a folder, not a file";
        case EINVAL: return "is not a regular file";
        default: return std::strerror(err);
    }
}

bool CheckOutputFile(const std::string& path, std::string* why) {
    const int err = OutputFileError(path);
    if (err == 0) return true;
    return Why(why, OutputFileReason(err));
}

std::FILE* OpenOutputStream(const std::string& path) {
    if (const int refused = OutputFileError(path)) {
        errno = refused;
        return nullptr;
    }
    // No O_TRUNC: a file is cut only once it is known to be a regular one.
    const int fd = ::open(NativePath(path).c_str(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return nullptr;
    struct stat st;
    // e holds the first failure of the chain below, and the file is truncated only after both
    // earlier tests pass.
    int e = 0;
    if (::fstat(fd, &st) != 0)
        e = errno;
    else if (!S_ISREG(st.st_mode))
        e = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    else if (::ftruncate(fd, 0) != 0)
        e = errno;
    // fdopen with "wb" does not truncate, which is why ftruncate ran first. On success the stream
    // owns fd, and fclose closes it.
    std::FILE* f = e ? nullptr : ::fdopen(fd, "wb");
    if (!f) {
        // With e still 0, it was fdopen that failed, so its errno is taken before close can change
        // it.
        if (!e) e = errno;
        ::close(fd);
        errno = e;
    }
    return f;
}

// Inode numbers are unique only within one device, so both are compared. Two hard links to one
// file count as the same; if either path cannot be looked up the answer is false.
bool IsSameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(NativePath(a).c_str(), &sa) == 0 && ::stat(NativePath(b).c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace platform::fs
