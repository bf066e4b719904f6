// File system queries and operations: thin errno-reporting wrappers over the
// POSIX calls, with the Windows rules the suite relies on.
#include "platform/fs/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/fs/file.h"
#include "platform/fs/fs_internal.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"

namespace platform::fs {

namespace {

// Returns false so that a failing call can report and return in one expression. Callers whose
// result is an optional, a string or a descriptor drop that value and return their own empty form.
// A null err means the caller does not want the code.
bool Fail(int* err, int value) {
    if (err) *err = value;
    return false;
}

// Writes 0 rather than leaving *err alone, so a code from an earlier call cannot be mistaken for
// the result of this one.
bool Ok(int* err) {
    if (err) *err = 0;
    return true;
}

// Uses stat, so a symbolic link is followed and the size, time and attribute queries describe its
// target. When it returns false, st holds nothing usable and err already has its value, so callers
// just return.
bool StatOf(const std::string& path, struct stat& st, int* err) {
    if (::stat(NativePath(path).c_str(), &st) != 0) return Fail(err, errno);
    return Ok(err);
}

FileTime FromTimespec(const timespec& ts) {
    using namespace std::chrono;
    return FileTime(duration_cast<FileTime::duration>(seconds(ts.tv_sec) + nanoseconds(ts.tv_nsec)));
}

timespec ToTimespec(FileTime t) {
    using namespace std::chrono;
    auto ns = duration_cast<nanoseconds>(t.time_since_epoch()).count();
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ns / 1000000000);
    ts.tv_nsec = static_cast<long>(ns % 1000000000);
    // Division and remainder round toward zero, so a time before the epoch leaves a negative
    // remainder, which utimensat rejects. -1500000000 ns first gives -1 s and -500000000 ns; the
    // correction makes it -2 s and 500000000 ns, the same instant with tv_nsec in range.
    if (ts.tv_nsec < 0) {
        ts.tv_nsec += 1000000000;
        --ts.tv_sec;
    }
    return ts;
}

uint32_t RandomWord() {
    uint32_t v = 0;
    if (getrandom(&v, sizeof v, 0) != sizeof v) {
        // Only when the kernel has no getrandom: names stay unique through O_EXCL.
        static thread_local uint32_t seed =
            static_cast<uint32_t>(getpid()) * 2654435761u ^ static_cast<uint32_t>(time(nullptr));
        seed = seed * 1664525u + 1013904223u;
        v = seed;
    }
    return v;
}

// The width is fixed: 0x1A2B becomes 00001A2B. IsLeftoverTempName counts on exactly eight digits
// with upper-case letters, so a change of format here would hide leftover files from the cleanup.
std::string HexWord(uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08X", v);
    return buf;
}

// Copies from the current offset of in to the current offset of out until in ends. On failure out
// may hold part of the data; CopyFile copes by working on a temporary file that it then removes.
bool CopyBytes(int in, int out, int* err) {
    for (;;) {
        // Null offsets make the kernel use and advance the offsets of both descriptors. If a later
        // call breaks out to the plain loop, that loop carries on where this one stopped, with
        // nothing copied twice or left out.
        ssize_t n = copy_file_range(in, nullptr, out, nullptr, 1 << 20, 0);
        if (n == 0) return Ok(err);
        if (n > 0) continue;
        if (errno == EINTR) continue;
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) break;
        return Fail(err, errno);
    }
    // Plain copy where the kernel cannot copy between these files.
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0) return Ok(err);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(err, errno);
        }
        // A write may take fewer bytes than asked. After 1000 of 4096 bytes done is 1000, and the
        // next round writes the remaining 3096 from there.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                return Fail(err, errno);
            }
            done += w;
        }
    }
}

}  // namespace

namespace detail {

// Returns an open descriptor that the caller owns, or -1 with the reason in errno; path is set
// only on success. O_EXCL makes the name test and the creation one step, so two processes that
// draw the same name cannot both get it, and an existing symbolic link counts as taken.
int CreateUniqueFile(const std::string& folder, std::string_view prefix, std::string_view suffix,
                     unsigned mode, std::string& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(prefix);
        name += HexWord(RandomWord());
        name.append(suffix);
        std::string candidate = Join(folder.empty() ? std::string(".") : folder, name);
        int fd =
            ::open(NativePath(candidate).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) {
            path = candidate;
            return fd;
        }
        // Only a name collision is worth another draw. Other errors, such as a missing folder or
        // no permission, would come back for each new name.
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

// Gives the part before the random digits: a.txt becomes .a.txt. with a dot at both ends. With 200
// bytes of name on disk, the full temporary name takes 1 + 200 + 1 + 8 + 4 = 214 bytes. Creation
// and cleanup both build on this form, so they must change together.
std::string TempPrefixFor(const std::string& target) {
    // Long names are cut so that the temporary name still fits NAME_MAX,
    // counted on disk, where a character may take more bytes.
    std::string name = text::TruncateBytes(FileName(target), 200);
    while (!name.empty() && NativePath(name).size() > 200) name = text::TruncateBytes(name, name.size() - 1);
    return "." + name + ".";
}

}  // namespace detail

// Follows symbolic links, so a link whose target is gone does not exist here, although lstat in
// Rename, CopyFile and MakeBackup still finds it. A failure for another reason, such as an
// unreadable parent folder, also gives false.
bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(NativePath(path).c_str(), &st) == 0;
}

bool IsFile(const std::string& path) {
    struct stat st;
    return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<uint64_t> FileSize(const std::string& path, int* err) {
    struct stat st;
    if (!StatOf(path, st, err)) return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

std::optional<FileTime> GetModifiedTime(const std::string& path, int* err) {
    struct stat st;
    if (!StatOf(path, st, err)) return std::nullopt;
    return FromTimespec(st.st_mtim);
}

bool SetModifiedTime(const std::string& path, FileTime time, int* err) {
    timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time as it is; without this, utimensat would set it to the zero seconds
    // given above.
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = ToTimespec(time);
    if (::utimensat(AT_FDCWD, NativePath(path).c_str(), times, 0) != 0) return Fail(err, errno);
    return Ok(err);
}

std::optional<uint32_t> GetAttributes(const std::string& path, int* err) {
    struct stat st;
    if (!StatOf(path, st, err)) return std::nullopt;
    uint32_t attrs = 0;
    if (S_ISDIR(st.st_mode)) attrs |= attrDirectory;
    // Read-only means that no write bit is set for owner, group or others. This is a matter of
    // mode bits, not of whether the current user may write: mode 0644 owned by someone else is not
    // reported as read-only.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attrs |= attrReadOnly;
    // The normal attribute stands for the absence of the others, so a result is never 0 and is
    // never combined with it.
    return attrs ? attrs : static_cast<uint32_t>(attrNormal);
}

bool SetReadOnly(const std::string& path, bool readOnly, int* err) {
    struct stat st;
    if (!StatOf(path, st, err)) return false;
    mode_t mode = st.st_mode & 07777;
    // Setting clears all three write bits, but clearing the attribute gives back only the owner's.
    // A file of mode 0664 becomes 0444 and then 0644, so the pair of calls does not restore group
    // write permission.
    mode = readOnly ? (mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    if (::chmod(NativePath(path).c_str(), mode) != 0) return Fail(err, errno);
    return Ok(err);
}

std::optional<uint64_t> FreeDiskSpace(const std::string& path, int* err) {
    struct statvfs sv;
    if (::statvfs(NativePath(path).c_str(), &sv) != 0) {
        Fail(err, errno);
        return std::nullopt;
    }
    Ok(err);
    // Counts the blocks open to unprivileged users, without those reserved for root. The cast
    // comes before the product so that it is computed in 64 bits.
    return static_cast<uint64_t>(sv.f_bavail) * sv.f_frsize;
}

bool MakeFolder(const std::string& path, int* err) {
    if (::mkdir(NativePath(path).c_str(), 0777) != 0) return Fail(err, errno);
    return Ok(err);
}

// Creates the levels from the top down. For a/b/c it tries a, then a/b, then a/b/c. Levels made
// before a failure stay in place.
bool MakeFolders(const std::string& path, int* err) {
    if (path.empty()) return Fail(err, ENOENT);
    if (IsFolder(path)) return Ok(err);
    // Starting after the leading slash of an absolute path keeps the root from being treated as an
    // empty level.
    size_t pos = IsAbsolute(path) ? 1 : 0;
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string::npos) slash = path.size();
        // An empty component is skipped, so a doubled or trailing slash does no harm: in a//b the
        // second slash is found at pos itself.
        if (slash > pos) {
            std::string level = path.substr(0, slash);
            if (::mkdir(NativePath(level).c_str(), 0777) != 0) {
                // Saved because the IsFolder call below may overwrite errno. An existing folder is
                // fine, also when another process made it just now; an existing file at that level
                // is reported as ENOTDIR.
                int e = errno;
                if (e != EEXIST || !IsFolder(level)) return Fail(err, e == EEXIST ? ENOTDIR : e);
            }
        }
        pos = slash + 1;
    }
    return IsFolder(path) ? Ok(err) : Fail(err, ENOTDIR);
}

bool RemoveFolder(const std::string& path, int* err) {
    if (::rmdir(NativePath(path).c_str()) != 0) return Fail(err, errno);
    return Ok(err);
}

bool RemoveFile(const std::string& path, int* err) {
    if (::unlink(NativePath(path).c_str()) != 0) return Fail(err, errno);
    return Ok(err);
}

bool Rename(const std::string& from, const std::string& to, bool replace, int* err) {
    // What takes a name replaces only a regular file (or a folder by a
    // folder), never a symbolic link, a FIFO or a device node.
    struct stat st;
    // rename would replace a link or device node without complaint, so the type is looked at
    // first, with lstat to see the link itself. When nothing has the name, lstat fails and the
    // rename goes ahead.
    if (replace && ::lstat(NativePath(to).c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return Fail(err, S_ISLNK(st.st_mode) ? ELOOP : EINVAL);
    // Without replace, the kernel tests for the target and renames in one step. A separate test
    // beforehand could miss a file created in between and overwrite it.
    int rc = replace ? ::rename(NativePath(from).c_str(), NativePath(to).c_str())
                     : ::renameat2(AT_FDCWD, NativePath(from).c_str(), AT_FDCWD, NativePath(to).c_str(),
                                   RENAME_NOREPLACE);
    if (rc != 0 && !replace && (errno == EINVAL || errno == ENOSYS)) {
        // File systems without RENAME_NOREPLACE: link then unlink refuses an
        // existing target just as well.
        if (::link(NativePath(from).c_str(), NativePath(to).c_str()) != 0) return Fail(err, errno);
        ::unlink(NativePath(from).c_str());
        return Ok(err);
    }
    if (rc != 0) return Fail(err, errno);
    return Ok(err);
}

// Fills a temporary file beside the target and renames it into place, so other processes see the
// old file or the complete copy, never a partial one. Mode and both times come from the source.
// Each error path closes the descriptors open at that point, and once the temporary file exists,
// failure removes it.
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists, int* err,
              Durability durability) {
    int in = ::open(NativePath(from).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return Fail(err, errno);
    struct stat st;
    // Cleared so that an error code of 0 below can only mean that fstat worked and the type was
    // wrong; only then is st valid for choosing between EISDIR and EINVAL.
    errno = 0;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        int e = errno;
        if (e == 0) e = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(in);
        return Fail(err, e);
    }
    // An early refusal that saves copying the data for nothing. The rename at the end does not
    // replace either, so a target that appears meanwhile is refused there.
    if (failIfExists) {
        struct stat target;
        if (::lstat(NativePath(to).c_str(), &target) == 0) {
            ::close(in);
            return Fail(err, EEXIST);
        }
    }
    if (const int refused = OutputFileError(to)) {
        ::close(in);
        return Fail(err, refused);
    }
    std::string temp;
    std::string folder = DirName(to);
    // The temporary file goes in the target's own folder because rename cannot cross file systems.
    // Mode 0600 keeps the content from other users until the source's mode is applied.
    int out = detail::CreateUniqueFile(folder.empty() ? "." : folder, detail::TempPrefixFor(to), ".tmp", 0600,
                                       temp);
    if (out < 0) {
        int e = errno;
        ::close(in);
        return Fail(err, e);
    }
    // The mark keeps RemoveLeftovers in another process from taking the half-filled file for an
    // abandoned one.
    detail::MarkLive(out);
    const bool deferred = durability == Durability::withRun && detail::DeferToRun(folder);
    int e = 0;
    bool ok = CopyBytes(in, out, &e);
    // Done after the data, since writing to a file can clear its set-user-ID and set-group-ID
    // bits.
    if (ok && ::fchmod(out, st.st_mode & 07777) != 0) ok = false, e = errno;
    if (ok) {
        // Set after the last write, which would move the modification time again. The values were
        // read before the copying, so the access time is the one from before this read.
        timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, times);  // a time that cannot be set does not spoil the copy
        // The data is synced before the rename. In the other order a crash could leave the
        // target's name on a file whose content never reached the disk.
        if (!deferred && (e = SyncFile(out, to)) != 0) ok = false;
        if (deferred) StartWriteBack(out);
    }
    ::close(in);
    // A failed close can report a late write error, so it counts as a failed copy; an earlier
    // error keeps its code.
    if (::close(out) != 0 && ok) ok = false, e = errno;
    if (ok && !Rename(temp, to, !failIfExists, &e)) ok = false;
    if (!ok) {
        ::unlink(NativePath(temp).c_str());
        return Fail(err, e);
    }
    // The rename is a change to the folder, so the folder is synced as well for the new name to
    // survive a crash.
    if (!deferred) SyncFolder(folder);
    return Ok(err);
}

// An exact match wins at once. Otherwise only the last component is searched for; the folder part
// must already be spelled right. When nothing matches or the folder cannot be read, the path comes
// back unchanged, so the caller's next open reports the error.
std::string ResolveCaseInsensitive(const std::string& path) {
    struct stat st;
    if (::lstat(NativePath(path).c_str(), &st) == 0) return path;
    std::string name = FileName(path);
    if (name.empty()) return path;
    std::string folder = DirName(path);
    DIR* dir = ::opendir(folder.empty() ? "." : NativePath(folder).c_str());
    if (!dir) return path;
    std::string best;
    while (dirent* ent = ::readdir(dir)) {
        std::string candidate;
        if (!SystemName(ent->d_name, candidate) || !text::EqualsNoCase(candidate, name)) continue;
        // Keeps the smallest name in byte order, so the answer does not depend on the order of
        // readdir. Asked for a.Txt with A.TXT and a.txt present, it gives A.TXT.
        if (best.empty() || candidate < best) best = candidate;
    }
    ::closedir(dir);
    if (best.empty()) return path;
    return folder.empty() ? best : Join(folder, best);
}

// Leaves an empty file behind and returns its path, or an empty string on failure. The descriptor
// is closed, so no live mark is held; removing the file is up to the caller.
std::string CreateTempFile(const std::string& folder, std::string_view prefix, int* err, unsigned mode) {
    std::string path;
    int fd = detail::CreateUniqueFile(folder, prefix, ".tmp", mode, path);
    if (fd < 0) {
        Fail(err, errno);
        return {};
    }
    ::close(fd);
    Ok(err);
    return path;
}

std::string CreateTempFolder(const std::string& folder, std::string_view prefix, int* err) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate =
            Join(folder.empty() ? std::string(".") : folder, std::string(prefix) + HexWord(RandomWord()));
        if (::mkdir(NativePath(candidate).c_str(), 0700) == 0) {
            Ok(err);
            return candidate;
        }
        if (errno != EEXIST) {
            Fail(err, errno);
            return {};
        }
    }
    Fail(err, EEXIST);
    return {};
}

namespace {

// The descriptor that marks a backup as wanted (see MakeBackup).
void HoldBackup(const std::string& backup, int* liveFd) {
    // A caller that passes null gets a backup without a mark, which RemoveLeftovers may then take
    // as abandoned. If opening or marking fails, *liveFd ends as -1 and the backup itself still
    // stands.
    if (!liveFd) return;
    *liveFd = ::open(NativePath(backup).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (*liveFd >= 0 && !detail::MarkLive(*liveFd)) {
        ::close(*liveFd);
        *liveFd = -1;
    }
}

}  // namespace

// Keeps the present content under a temporary name beside the file and returns that name, empty on
// failure. A hard link shares the inode, so the backup holds the old content only while the
// original is replaced by a rename; writing into the original in place would change both.
std::string MakeBackup(const std::string& path, int* err, int* liveFd) {
    if (liveFd) *liveFd = -1;
    struct stat st;
    if (::lstat(NativePath(path).c_str(), &st) != 0) {
        Fail(err, errno);
        return {};
    }
    if (!S_ISREG(st.st_mode)) {
        Fail(err, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        return {};
    }
    const std::string folder = DirName(path);
    const std::string prefix = detail::TempPrefixFor(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate =
            Join(folder.empty() ? std::string(".") : folder, prefix + HexWord(RandomWord()) + ".tmp");
        if (::link(NativePath(path).c_str(), NativePath(candidate).c_str()) == 0) {
            HoldBackup(candidate, liveFd);
            FaultPoint();
            Ok(err);
            return candidate;
        }
        if (errno == EEXIST) continue;
        // File systems without hard links keep a copy instead.
        if (errno == EPERM || errno == EXDEV || errno == EMLINK || errno == EOPNOTSUPP) {
            int e = 0;
            if (!CopyFile(path, candidate, true, &e)) {
                // The name was taken between the link attempt and the copy, so another is drawn as
                // for a failed link.
                if (e == EEXIST) continue;
                Fail(err, e);
                return {};
            }
            HoldBackup(candidate, liveFd);
            FaultPoint();
            Ok(err);
            return candidate;
        }
        Fail(err, errno);
        return {};
    }
    Fail(err, EEXIST);
    return {};
}

// Unlike OpenTempBeside, returns the path and hands over a descriptor only as the live mark. When
// liveFd is set to something other than -1, the caller must close it. A mark that cannot be taken
// is not an error. The umask narrows mode 0666, as for an ordinary new file.
std::string CreateTempBeside(const std::string& target, int* liveFd, int* err) {
    if (liveFd) *liveFd = -1;
    const std::string folder = DirName(target);
    std::string path;
    const int fd = detail::CreateUniqueFile(folder.empty() ? "." : folder, detail::TempPrefixFor(target),
                                            ".tmp", 0666, path);
    if (fd < 0) {
        Fail(err, errno);
        return {};
    }
    if (liveFd && detail::MarkLive(fd))
        *liveFd = fd;
    else
        ::close(fd);
    Ok(err);
    return path;
}

int OpenTempBeside(const std::string& target, std::string& path, unsigned mode, int* err) {
    const std::string folder = DirName(target);
    const int fd = detail::CreateUniqueFile(folder.empty() ? "." : folder, detail::TempPrefixFor(target),
                                            ".tmp", mode, path);
    if (fd < 0) {
        Fail(err, errno);
        return -1;
    }
    detail::MarkLive(fd);
    Ok(err);
    return fd;
}

bool IsLeftoverTempName(std::string_view name) {
    // "." + at least one character + "." + 8 hex digits + ".tmp"
    constexpr size_t kTail = 1 + 8 + 4;
    // The shortest match has 15 characters, such as .a.0123ABCD.tmp: two for the dot and one
    // character of the target, thirteen for the tail.
    if (name.size() < 2 + kTail || name[0] != '.') return false;
    const std::string_view tail = name.substr(name.size() - kTail);
    if (tail[0] != '.' || tail.substr(9) != ".tmp") return false;
    for (char c : tail.substr(1, 8))
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

namespace {

// The leftover temporary files of a folder; with a prefix, only those whose
// names on disk are that prefix, 8 hex digits and ".tmp"; with an extension,
// only those of targets whose names end in it.
std::vector<std::string> RemoveLeftovers(const std::string& folder, std::string_view nativePrefix,
                                         std::string_view extension = {},
                                         const std::function<void(const std::string&)>& placed = nullptr) {
    // Works in two passes: names are collected first and files removed after the folder is closed,
    // so that unlinking does not disturb the listing.
    std::vector<std::string> removed;
    // Names stay as the file system gives them: they are only opened again.
    const std::string nativeFolder = folder.empty() ? std::string(".") : NativePath(folder);
    DIR* dir = ::opendir(nativeFolder.c_str());
    if (!dir) return removed;
    std::vector<std::string> names;
    while (dirent* ent = ::readdir(dir)) {
        const std::string_view name = ent->d_name;
        if (!IsLeftoverTempName(name)) continue;
        // The length test matters as much as the prefix. For the target a the prefix is .a. and a
        // match has 15 characters; .a.b.0123ABCD.tmp begins the same way but has 17 and belongs to
        // a.b.
        if (!nativePrefix.empty() &&
            (name.size() != nativePrefix.size() + 12 || name.substr(0, nativePrefix.size()) != nativePrefix))
            continue;
        // "." + target + "." + 8 hex digits + ".tmp"
        const std::string_view target = name.substr(1, name.size() - 14);
        if (!extension.empty() && (target.size() <= extension.size() ||
                                   target.substr(target.size() - extension.size()) != extension))
            continue;
        names.emplace_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : names) {
        const std::string path = Join(nativeFolder, name);
        // O_NONBLOCK keeps the open from hanging on a FIFO that bears such a name, and O_NOFOLLOW
        // refuses a symbolic link.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        // The name alone is not enough: the file must be regular, belong to this user and carry no
        // live mark from a process still using it. All is asked of the open descriptor, so the
        // answers concern one and the same file.
        const bool take = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                          !detail::IsMarkedLive(fd);
        ::close(fd);
        if (!take) continue;
        // "." + target + "." + 8 hex digits + ".tmp"
        const std::string target = Join(nativeFolder, name.substr(1, name.size() - 14));
        struct stat at;
        // True when the target is the same inode as the temporary name, as with a hard-linked
        // backup whose original was not replaced. It must be found out before the unlink, while
        // both names exist; placed is then called only if the unlink worked.
        const bool linked = placed && st.st_nlink > 1 && ::lstat(target.c_str(), &at) == 0 &&
                            at.st_dev == st.st_dev && at.st_ino == st.st_ino;
        if (::unlink(path.c_str()) != 0) continue;
        // Only the bare name is returned, without the folder, whereas placed receives the target
        // joined to the folder.
        removed.push_back(SystemPath(name));
        if (linked) placed(SystemPath(target));
    }
    return removed;
}

}  // namespace

std::vector<std::string> RemoveLeftoverTemps(const std::string& folder) {
    return RemoveLeftovers(folder, {});
}

std::vector<std::string> RemoveLeftoverTempsOfKind(
    const std::string& folder, std::string_view extension,
    const std::function<void(const std::string& target)>& placed) {
    // An empty extension would switch the filter off in RemoveLeftovers and take the leftovers of
    // all targets.
    if (extension.empty()) return {};
    return RemoveLeftovers(folder, {}, extension, placed);
}

std::vector<std::string> RemoveLeftoverTempsOf(const std::string& target) {
    // Converted to its form on disk because RemoveLeftovers compares it with raw folder entries.
    // An empty prefix passed on would match every leftover in the folder.
    const std::string prefix = NativePath(detail::TempPrefixFor(target));
    // A name with no form on disk has no temporary files there.
    if (prefix.empty()) return {};
    return RemoveLeftovers(DirName(target), prefix);
}

}  // namespace platform::fs
