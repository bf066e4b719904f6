// File and path routines of the reader over POSIX descriptors: opening with
// the sharing rules of its modes, reading, writing, seeking, attributes, and
// the path and short-name checks.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "formdef/reader/fcr_internal.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"

namespace fcr {

namespace {

// Win32 system error numbers reported beside the reader's codes.
uint32_t SysErr(int err) {
    // Several errno values share one number, so the caller can't get the exact cause back.
    // Anything unlisted becomes 31, for example EIO.
    switch (err) {
        case ENOENT: return 2;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return 3;
        case EMFILE:
        case ENFILE: return 4;
        case EACCES:
        case EPERM:
        case EISDIR: return 5;
        case EROFS: return 19;
        case EWOULDBLOCK: return 32;
        case ENOSPC: return 112;
        default: return 31;
    }
}

// Expects the numbers SysErr makes, not errno values. Numbers without a case fall to -222: a full
// disk arrives here as 112 and leaves as -222, and only syserr still tells the two apart.
int OpenCode(uint32_t sys) {
    switch (sys) {
        case 2: return -209;
        case 3: return -212;
        case 4: return -223;
        case 5: return -218;
        case 19: return -219;
        case 32: return -202;
        default: return -222;
    }
}

// Accepts a base of one to eight letters or digits that starts with a letter, with or without an
// extension.
bool ShortNameOk(const std::string& name) {
    if (name.empty() || name.size() > 12) return false;
    size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    if (base.empty() || base.size() > 8) return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!letter(base[0])) return false;
    for (char c : base)
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    if (dot == std::string::npos) return true;
    // The count includes the dot, so 2 to 4 means an extension of one to three characters.
    // "AB.TXT" gives 6 - 2 = 4 and passes, while "AB." gives 1 and is refused.
    size_t ext = name.size() - dot;
    return ext >= 2 && ext <= 4;
}

// Makes the path absolute and removes "." and ".." by text alone, without asking the disk. An
// exception from the path library ends here as kErrNoFullPath, so none crosses into the extern "C"
// callers.
int FullPath(const char* path, std::string* full) {
    if (std::strlen(path) > 255) return kErrPathTooLong;
    try {
        std::filesystem::path p(path);
        // An empty path stands for the current folder here; callers that want another meaning must
        // test for it first.
        if (p.empty()) p = platform::fs::CurrentFolder();
        if (p.is_relative()) p = std::filesystem::path(platform::fs::CurrentFolder()) / p;
        std::string s = p.lexically_normal().string();
        // A trailing separator stays: it says that the path names no file.
        if (*path && path[std::strlen(path) - 1] == '/' && (s.empty() || s.back() != '/')) s += '/';
        *full = s;
    } catch (...) {
        return kErrNoFullPath;
    }
    // Tested a second time because a short relative path can grow past the limit once the current
    // folder is put before it. Callers rely on this bound: with the terminator they copy at most
    // 256 bytes.
    if (full->size() > 255) return kErrPathTooLong;
    return 0;
}

// Gives an empty string when the path ends in a slash, so callers test for that ending before they
// use the name.
std::string LastComponent(const std::string& full) {
    size_t slash = full.rfind('/');
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

}  // namespace

// Returns 0 just for an existing regular file. The name is matched without regard to case first,
// and stat follows symbolic links, so a link to a regular file passes.
int fckinfile(const char* name) {
    if (!name || !*name) return kErrPathNotFound;
    std::string path = platform::fs::ResolveCaseInsensitive(name);
    struct stat st {};
    if (::stat(platform::fs::NativePath(path).c_str(), &st) != 0) {
        // A file that permissions hide is reported like a missing one; a broken or overlong path
        // gets the separate path code.
        switch (errno) {
            case ENOENT:
            case EACCES: return kErrNotFound;
            case ENOTDIR:
            case ENAMETOOLONG:
            case ELOOP: return kErrPathNotFound;
            default: return kErrOtherSystem;
        }
    }
    if (S_ISDIR(st.st_mode)) return kErrFolder;
    // A device or pipe is no definition file, and reading one could block.
    if (!S_ISREG(st.st_mode)) return kErrInvalidFile;
    return 0;
}

// Creates a temporary file next to the target and returns it locked. On success the caller owns
// the descriptor and the file named in temp; the failures after creation close the descriptor and
// remove the file again.
int fcsopentemp(const std::string& target, std::string& temp, uint32_t* handle, uint32_t* syserr) {
    int fd = platform::fs::OpenTempBeside(target, temp);
    if (fd < 0) {
        *syserr = SysErr(errno);
        return OpenCode(*syserr);
    }
    // LOCK_NB makes a conflict fail at once instead of waiting. The pair 32 and -202 is what
    // OpenCode would give for a sharing conflict.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        *syserr = 32;
        ::close(fd);
        ::unlink(platform::fs::NativePath(temp).c_str());
        return -202;
    }
    if (fd == 0) {  // 0 means "no handle" to the callers
        // Takes the lowest free descriptor from 3 upwards. The duplicate shares the open file
        // description, so the lock taken above survives the closing of descriptor 0.
        const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        ::close(fd);
        if (moved < 0) {
            *syserr = 4;
            ::unlink(platform::fs::NativePath(temp).c_str());
            return -223;
        }
        fd = moved;
    }
    *handle = uint32_t(fd);
    *syserr = 0;
    return 0;
}

}  // namespace fcr

extern "C" {

// Mode 4112 creates or empties a file for writing, mode 18 opens an existing one for reading and
// writing, and any other value opens read-only. *handle is set on success alone.
int fcsopenfile(const char* name, uint32_t mode, uint32_t* handle, uint32_t* syserr) {
    uint32_t dummy;
    // Pointing at the dummy lets the rest of the function store a number without testing for null
    // each time.
    if (!syserr) syserr = &dummy;
    if (!name || !handle) {
        *syserr = 87;
        return -222;
    }
    bool create = mode == 4112;
    bool write = mode == 18 || create;
    // A file to be created keeps the spelling it was given; an existing one is looked up without
    // regard to case.
    std::string path = create ? std::string(name) : platform::fs::ResolveCaseInsensitive(name);
    // A file written is never reached through a symbolic link.
    int flags = (write ? O_RDWR | O_NOFOLLOW : O_RDONLY) | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0);
    // O_NONBLOCK keeps this call from waiting on a pipe that has no partner. It is cleared again
    // once the file is known to be a regular one.
    int fd = ::open(platform::fs::NativePath(path).c_str(), flags, 0666);
    if (fd < 0) {
        *syserr = fcr::SysErr(errno);
        return fcr::OpenCode(*syserr);
    }
    struct stat st {};
    // The check uses the descriptor and not the path, so it judges the very file that was opened.
    // st starts zeroed, so a failed fstat reports 31 and not 5.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *syserr = S_ISDIR(st.st_mode) ? 5 : 31;
        return fcr::OpenCode(*syserr);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Not shared for writing (read-only opens) or not shared at all.
    if (::flock(fd, (write ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        ::close(fd);
        *syserr = 32;
        return -202;
    }
    // Emptying waits until the lock is held. With O_TRUNC in the open call, a file still in use by
    // another holder would lose its contents before the conflict was noticed.
    if (create && ::ftruncate(fd, 0) != 0) {
        *syserr = fcr::SysErr(errno);
        ::close(fd);
        return fcr::OpenCode(*syserr);
    }
    if (fd == 0) {  // 0 means "no handle" to the callers
        // The duplicate keeps the lock, as it refers to the same open file description.
        int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        ::close(fd);
        if (moved < 0) {
            *syserr = 4;
            return -223;
        }
        fd = moved;
    }
    *handle = uint32_t(fd);
    *syserr = 0;
    return 0;
}

int fcsclose(uint32_t handle, uint32_t* syserr) {
    // Handle 0 is refused up front, since it means "no handle" and closing it would close standard
    // input.
    if (handle == 0 || ::close(int(handle)) != 0) {
        if (syserr) *syserr = 6;
        return -1;
    }
    return 0;
}

// Repeats short reads until count bytes are in or the file ends, so a result below count means end
// of file. After an error the result is -1, even if some bytes already reached the buffer. count
// must fit an int.
int fcsread(uint32_t handle, void* buffer, uint32_t count, uint32_t* syserr) {
    uint32_t done = 0;
    auto* p = static_cast<uint8_t*>(buffer);
    while (done < count) {
        ssize_t n = ::read(int(handle), p + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (syserr) *syserr = fcr::SysErr(errno);
            return -1;
        }
        if (n == 0) break;
        done += uint32_t(n);
    }
    return int(done);
}

int fcswrite(uint32_t handle, const void* buffer, uint32_t count, uint32_t* syserr) {
    uint32_t done = 0;
    auto* p = static_cast<const uint8_t*>(buffer);
    while (done < count) {
        ssize_t n = ::write(int(handle), p + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // A disk that fills up midway is no hard error: with 60 of 100 bytes written the
            // result is 60 and syserr becomes 112. Callers must therefore compare the result with
            // count, not just test for -1.
            if (errno == ENOSPC && done > 0) break;
            if (syserr) *syserr = fcr::SysErr(errno);
            return -1;
        }
        if (n == 0) break;
        done += uint32_t(n);
    }
    if (done < count && syserr) *syserr = 112;
    return int(done);
}

int fcslseek(uint32_t handle, int32_t distance, uint32_t origin, uint32_t* syserr) {
    // Origin 1 counts from the current position, 2 from the end, and any other value from the
    // start.
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    off_t pos = ::lseek(int(handle), distance, whence);
    // The result is a 32-bit signed position, so one beyond 0x7FFFFFFF can't be returned and is
    // reported as 131.
    if (pos < 0 || pos > 0x7FFFFFFF) {
        if (syserr) *syserr = pos < 0 ? fcr::SysErr(errno) : 131;
        return -1;
    }
    return int(pos);
}

int fcsgetfileattr3(const char* name, uint32_t* attributes, uint32_t* error) {
    int err = 0;
    auto attr = name ? platform::fs::GetAttributes(platform::fs::ResolveCaseInsensitive(name), &err)
                     : std::optional<uint32_t>{};
    // A null name and any failed lookup end in the same 2, as result and in *error. *attributes is
    // left untouched then, and *error is left untouched on success.
    if (!attr) {
        if (error) *error = 2;
        return 2;
    }
    if (attributes) *attributes = *attr;
    return 0;
}

// fullPath must hold 256 bytes. It is filled before the short-name check, so it carries the full
// path even when kErrBadShortName comes back.
int fckpathchk(const char* path, char* fullPath, uint8_t mode) {
    if (!path || !fullPath) return fcr::kErrNoFullPath;
    std::string full;
    int rc = fcr::FullPath(path, &full);
    if (rc) return rc;
    std::memcpy(fullPath, full.c_str(), full.size() + 1);
    if (mode == 1) {
        // The original path is tested too, because FullPath has already turned an empty one into
        // the current folder.
        if (!*path || full.empty() || full.back() == '/') return fcr::kErrBadShortName;
        if (!fcr::ShortNameOk(fcr::LastComponent(full))) return fcr::kErrBadShortName;
    }
    return 0;
}

// With mode 0, folder receives the whole path and file is not written. With any other mode the
// path is split, and its last component must be a valid short name.
int fckgetdirfile(const char* path, char* folder, char* file, uint8_t mode) {
    if (!path || !folder || !file) return fcr::kErrNoFullPath;
    // Handled before FullPath, which would replace the empty path by the current folder.
    if (!*path) {
        folder[0] = 0;
        if (mode == 1) file[0] = 0;
        return 0;
    }
    std::string full;
    int rc = fcr::FullPath(path, &full);
    if (rc) return rc;
    std::memcpy(folder, full.c_str(), full.size() + 1);
    if (mode != 0) {
        if (full.empty() || full.back() == '/') return fcr::kErrBadShortName;
        std::string name = fcr::LastComponent(full);
        if (!fcr::ShortNameOk(name)) return fcr::kErrBadShortName;
        std::memcpy(file, name.c_str(), name.size() + 1);
        // Cuts the name off but keeps the slash: "/a/FD1.DAT" has 10 characters and its name 7, so
        // the cut falls at 3 and leaves "/a/".
        folder[full.size() - name.size()] = 0;
    }
    return 0;
}

}  // extern "C"
