// The framework's file object: descriptors, Windows share modes through OFD
// locks, byte-range locks, and the atomic replace of a whole file.
#include "platform/fs/file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/fs/fs_internal.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"

namespace platform::fs {

namespace {

// Share markers sit far past any real file data; byte-range locks of callers
// stay below them.
constexpr uint64_t kShareBase = 0x7FFFFFFFFFFFFF00ull;
// Each marker is a one-byte shared lock that other opens can probe. The first two tell what a
// description does, the next two what it denies to others.
constexpr uint64_t kReadsMarker = kShareBase;
constexpr uint64_t kWritesMarker = kShareBase + 1;
constexpr uint64_t kDeniesReadMarker = kShareBase + 2;
constexpr uint64_t kDeniesWriteMarker = kShareBase + 3;
constexpr uint64_t kLiveMarker = kShareBase + 8;

// The variable is read once, at the first call. Unset, empty or non-numeric text gives 0, which
// turns fault points off.
long FaultLimit() {
    static const long limit = [] {
        const char* value = std::getenv("QVX_FAULT_KILL_AT");
        return value && *value ? std::strtol(value, nullptr, 10) : 0L;
    }();
    return limit;
}

enum class Lock { none, shared, exclusive };

// File systems that cannot lock at all: opens still work, unshared.
bool LocksUnsupported(int err) {
    return err == ENOLCK || err == EINVAL || err == EOPNOTSUPP;
}

struct flock MakeLock(short type, uint64_t start, uint64_t len) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(start);
    fl.l_len = static_cast<off_t>(len);
    fl.l_pid = 0;  // required by OFD locks
    return fl;
}

// Takes a lock without waiting. A descriptor that cannot hold the kind asked
// for does the best it can: an exclusive lock on a read-only description
// becomes a check that nobody holds the range plus a shared lock, a shared
// lock on a write-only one is skipped. Returns 0 or the errno.
int TakeLock(int fd, bool readable, bool writable, Lock kind, uint64_t start, uint64_t len) {
    if (kind == Lock::none) return 0;
    short type = kind == Lock::exclusive ? F_WRLCK : F_RDLCK;
    if (kind == Lock::exclusive && !writable) {
        // F_OFD_GETLK only asks: it sets l_type to F_UNLCK when the lock could be had, and
        // otherwise describes a lock in the way.
        struct flock probe = MakeLock(F_WRLCK, start, len);
        if (::fcntl(fd, F_OFD_GETLK, &probe) != 0) return LocksUnsupported(errno) ? 0 : errno;
        if (probe.l_type != F_UNLCK) return EAGAIN;
        if (!readable) return 0;
        type = F_RDLCK;
    } else if (kind == Lock::shared && !readable) {
        return 0;
    }
    struct flock fl = MakeLock(type, start, len);
    while (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        if (errno == EINTR) continue;
        // A conflict may be reported as EACCES or EAGAIN; callers get EAGAIN for both.
        if (errno == EACCES) return EAGAIN;
        return LocksUnsupported(errno) ? 0 : errno;
    }
    return 0;
}

void DropLock(int fd, uint64_t start, uint64_t len) {
    struct flock fl = MakeLock(F_UNLCK, start, len);
    ::fcntl(fd, F_OFD_SETLK, &fl);
}

// The low two bits hold the access. The value 3 would pass as both readable and writable below, so
// Open refuses it first.
unsigned Access(unsigned flags) {
    return flags & 0x3;
}
bool CanRead(unsigned flags) {
    return Access(flags) != File::modeWrite;
}
bool CanWrite(unsigned flags) {
    return Access(flags) != File::modeRead;
}

}  // namespace

namespace detail {

// The lock belongs to the open file description, not to the descriptor. A duplicate keeps it
// alive, and it goes when the last descriptor closes, even if the process is killed.
bool MarkLive(int fd) {
    struct flock fl = MakeLock(F_RDLCK, kLiveMarker, 1);
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// The probe asks for a write lock because that conflicts with the shared mark. A description never
// conflicts with itself, so the mark shows only through a separate open.
bool IsMarkedLive(int fd) {
    struct flock probe = MakeLock(F_WRLCK, kLiveMarker, 1);
    return ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

bool FaultsEnabled() {
    return FaultLimit() > 0;
}

}  // namespace detail

void FaultPoint() {
    if (FaultLimit() <= 0) return;
    // Counted over the whole process: the test that sets the variable
    // chooses the step of the whole run at which it dies.
    static std::atomic<long> steps{0};
    // With a limit of 3 the third call kills the process. SIGKILL runs no destructors, so
    // temporary files stay behind as after a real crash.
    if (++steps == FaultLimit()) ::kill(::getpid(), SIGKILL);
}

File::File(const std::string& path, unsigned flags) {
    FileException error(FileException::none);
    if (!Open(path, flags, &error)) throw error;
}

// Abort ignores errors of close, because a destructor must not throw. Call Close first where a
// failed close matters.
File::~File() {
    Abort();
}

File::File(File&& other) noexcept {
    *this = std::move(other);
}

// The file held so far is closed first. Reset then makes the source forget its descriptors without
// closing them, since they now belong to this object.
File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Abort();
        m_fd = std::exchange(other.m_fd, -1);
        m_faultPoints = other.m_faultPoints;
        m_markFd = std::exchange(other.m_markFd, -1);
        m_rangeFd = std::exchange(other.m_rangeFd, -1);
        m_rangeWritable = other.m_rangeWritable;
        m_flags = other.m_flags;
        m_path = std::move(other.m_path);
        m_ranges = std::move(other.m_ranges);
        other.Reset();
    }
    return *this;
}

// Nothing is closed here. Callers must have closed or handed over the descriptors before, or they
// leak.
void File::Reset() noexcept {
    m_fd = -1;
    m_faultPoints = false;
    m_markFd = -1;
    m_rangeFd = -1;
    m_rangeWritable = false;
    m_flags = 0;
    m_path.clear();
    m_ranges.clear();
}

std::string File::GetFileName() const {
    return FileName(m_path);
}

void File::ThrowErrno(int err) const {
    throw FileException(FileException::CauseFromErrno(err), m_path, err);
}

void File::CheckOpen() const {
    if (m_fd < 0) throw FileException(FileException::genericException, m_path);
}

// A second description of the same file with other access; -1 when this
// user may not open the file so.
static int Reopen(int fd, int access) {
    // Opening through /proc gives a new description with its own access mode and its own locks,
    // which dup would not. It also reaches the same file after a rename.
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::open(self.c_str(), access | O_CLOEXEC | O_NOCTTY);
}

// Whether a description other than fd holds a lock on the byte.
static bool HeldElsewhere(int fd, uint64_t byte) {
    struct flock probe = MakeLock(F_WRLCK, byte, 1);
    return ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

// Announces this open through markers, then looks for markers of others that clash. A reader with
// shareDenyWrite sets the reads and denies-write markers, and is refused if another description
// holds denies-read or writes.
bool File::TakeShareLocks(unsigned flags) {
    unsigned share = flags & 0x70;
    bool reads = CanRead(flags), writes = CanWrite(flags);
    bool deniesRead = share == shareExclusive || share == shareDenyRead;
    bool deniesWrite = share == shareExclusive || share == shareDenyWrite;

    // A shared lock needs a readable descriptor, so a write-only file has to carry its markers on
    // a second, read-only description.
    if (!reads) m_markFd = Reopen(m_fd, O_RDONLY);
    bool canMark = reads || m_markFd >= 0;
    int fd = MarkFd();
    const std::pair<bool, uint64_t> mine[] = {{reads, kReadsMarker},
                                              {writes, kWritesMarker},
                                              {deniesRead, kDeniesReadMarker},
                                              {deniesWrite, kDeniesWriteMarker}};
    // Where no readable description can be had, no marker is set, but those of others are still
    // checked below.
    if (canMark) {
        for (const auto& [has, marker] : mine)
            if (has) TakeLock(fd, true, false, Lock::shared, marker, 1);
    }
    // Checked after marking: of two racing opens at least one sees the other.
    const std::pair<bool, uint64_t> conflicts[] = {{reads, kDeniesReadMarker},
                                                   {writes, kDeniesWriteMarker},
                                                   {deniesRead, kReadsMarker},
                                                   {deniesWrite, kWritesMarker}};
    // The markers set above are not dropped here on a clash; Open calls Abort, and closing the
    // descriptors releases them.
    for (const auto& [has, marker] : conflicts)
        if (has && HeldElsewhere(fd, marker)) return false;
    return true;
}

bool File::Open(const std::string& path, unsigned flags, FileException* error) {
    Abort();
    // The error number arrives by value, taken before Abort closes anything, because close may
    // change errno.
    auto fail = [&](int cause, int osError) {
        if (error) *error = FileException(cause, path, osError);
        Abort();
        return false;
    };
    unsigned share = flags & 0x70;
    if (Access(flags) == 0x3 || share > shareDenyNone) return fail(FileException::genericException, EINVAL);

    int oflags = O_CLOEXEC | O_NOCTTY;
    oflags |= Access(flags) == modeRead ? O_RDONLY : Access(flags) == modeWrite ? O_WRONLY : O_RDWR;
    if (flags & modeCreate) oflags |= O_CREAT;
    // What is written is a regular file of that name, never a device, a
    // FIFO or what a symbolic link points to.
    if (CanWrite(flags)) {
        // Only these three answers refuse the file at once. For others the open below goes ahead
        // and reports its own errno.
        const int refused = OutputFileError(path);
        if (refused == ELOOP || refused == EISDIR || refused == EINVAL)
            return fail(FileException::accessDenied, refused);
        // A link put in place after the check above then makes open fail with ELOOP instead of
        // being followed.
        oflags |= O_NOFOLLOW;
    }
    // No O_TRUNC: a create cuts the file only after the share check passed.
    // O_NONBLOCK: a FIFO must not hold the open until a peer comes.
    int fd = ::open(NativePath(path).c_str(), oflags | O_NONBLOCK, 0666);
    // ELOOP is singled out because CauseFromErrno would call it badPath, while a refused link is
    // to read as accessDenied.
    if (fd < 0)
        return fail(errno == ELOOP ? FileException::accessDenied : FileException::CauseFromErrno(errno),
                    errno);
    // The members are set before the remaining checks, so that fail, through Abort, closes this
    // descriptor.
    m_fd = fd;
    m_flags = flags;
    m_path = path;

    struct stat st;
    if (::fstat(fd, &st) != 0) return fail(FileException::CauseFromErrno(errno), errno);
    // Opening a folder for reading succeeds on Linux, so it has to be turned away here.
    if (S_ISDIR(st.st_mode)) return fail(FileException::accessDenied, EISDIR);
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return fail(FileException::accessDenied, EINVAL);
    // Devices may still be read; only writing demands a regular file.
    if (CanWrite(flags) && !S_ISREG(st.st_mode)) return fail(FileException::accessDenied, EINVAL);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    if (!TakeShareLocks(flags)) return fail(FileException::sharingViolation, EAGAIN);

    if ((flags & modeCreate) && !(flags & modeNoTruncate) && S_ISREG(st.st_mode) && st.st_size != 0) {
        if (::ftruncate(fd, 0) != 0) return fail(FileException::CauseFromErrno(errno), errno);
    }
    // Success overwrites the caller's object too, so an old cause does not linger in it.
    if (error) *error = FileException(FileException::none, path);
    return true;
}

// Loops over short reads, so a result below count means the end of the file: asking for 100 bytes
// with 30 left returns 30. Errors throw, though bytes read before them have already moved the
// position.
size_t File::Read(void* buffer, size_t count) {
    CheckOpen();
    if (!CanRead(m_flags)) throw FileException(FileException::accessDenied, m_path, EBADF);
    char* p = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::read(m_fd, p + done, count - done);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno);
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

void File::Write(const void* buffer, size_t count) {
    CheckOpen();
    if (!CanWrite(m_flags)) throw FileException(FileException::accessDenied, m_path, EBADF);
    const char* p = static_cast<const char*>(buffer);
    size_t done = 0;
    // With fault points on, the write is split so that a kill can fall in the middle: 7 bytes go
    // out as 3, then the fault point, then 4. The flag is cleared meanwhile so that the inner
    // Write does not split again, and is set again even when that call throws.
    if (m_faultPoints && count > 1 && detail::FaultsEnabled()) {
        // Half written when the fault strikes.
        m_faultPoints = false;
        try {
            Write(p, count / 2);
        } catch (...) {
            m_faultPoints = true;
            throw;
        }
        m_faultPoints = true;
        FaultPoint();
        done = count / 2;
    }
    while (done < count) {
        ssize_t n = ::write(m_fd, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno);
        }
        // A write that takes nothing would keep this loop going for ever, so it is treated as a
        // full disk.
        if (n == 0) throw FileException(FileException::diskFull, m_path, ENOSPC);
        done += static_cast<size_t>(n);
    }
}

// A target before the start of the file fails as badSeek, while one past the end is allowed and
// does not lengthen the file until something is written there.
uint64_t File::Seek(int64_t offset, SeekPosition from) {
    CheckOpen();
    int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    off_t pos = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (pos < 0) throw FileException(FileException::badSeek, m_path, errno);
    return static_cast<uint64_t>(pos);
}

uint64_t File::GetPosition() const {
    CheckOpen();
    off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    if (pos < 0) throw FileException(FileException::badSeek, m_path, errno);
    return static_cast<uint64_t>(pos);
}

uint64_t File::GetLength() const {
    CheckOpen();
    struct stat st;
    if (::fstat(m_fd, &st) != 0) ThrowErrno(errno);
    return static_cast<uint64_t>(st.st_size);
}

void File::SetLength(uint64_t length) {
    CheckOpen();
    if (!CanWrite(m_flags)) throw FileException(FileException::accessDenied, m_path, EBADF);
    // Larger values would turn negative in the cast to off_t.
    if (length > static_cast<uint64_t>(INT64_MAX))
        throw FileException(FileException::badSeek, m_path, EINVAL);
    if (::ftruncate(m_fd, static_cast<off_t>(length)) != 0) ThrowErrno(errno == EINVAL ? EFBIG : errno);
}

// Locks a range for this object without waiting. Zero bytes is a no-op, and a range already held
// by another description fails as lockViolation.
void File::LockRange(uint64_t pos, uint64_t count) {
    CheckOpen();
    if (count == 0) return;
    if (pos >= kShareBase) throw FileException(FileException::lockViolation, m_path, EINVAL);
    // The length is cut so that a range never reaches the share markers: pos 16 with the largest
    // count locks from 16 up to kShareBase.
    uint64_t len = std::min(count, kShareBase - pos);
    // The system does not report a clash between locks of one description, so overlaps within this
    // object must be found here. Ranges are half-open: 0 to 10 and 10 to 20 do not clash.
    for (const auto& [start, size] : m_ranges) {
        if (pos < start + size && start < pos + len)
            throw FileException(FileException::lockViolation, m_path, EAGAIN);
    }
    // The description is chosen when no range is held and then kept for later ones, since a lock
    // can only be released through the description that took it. If the writable reopen fails,
    // TakeLock falls back to a probe and a shared lock.
    if (m_ranges.empty() && m_rangeFd < 0) {
        // Exclusive locks need a writable description.
        m_rangeWritable = CanWrite(m_flags);
        if (!m_rangeWritable) {
            m_rangeFd = Reopen(m_fd, O_RDWR);
            m_rangeWritable = m_rangeFd >= 0;
        }
    }
    int e = TakeLock(RangeFd(), true, m_rangeWritable, Lock::exclusive, pos, len);
    if (e != 0) throw FileException(FileException::lockViolation, m_path, e);
    // Recorded only once the lock is held, because UnlockRange trusts this list.
    m_ranges.emplace_back(pos, len);
}

// The range must match an earlier LockRange exactly; part of one, or two joined, is refused with
// lockViolation.
void File::UnlockRange(uint64_t pos, uint64_t count) {
    CheckOpen();
    if (count == 0) return;
    // Cut in the same way as in LockRange, so the same arguments find the stored pair.
    uint64_t len = pos >= kShareBase ? 0 : std::min(count, kShareBase - pos);
    auto it = std::find(m_ranges.begin(), m_ranges.end(), std::make_pair(pos, len));
    if (it == m_ranges.end()) throw FileException(FileException::lockViolation, m_path, ENOLCK);
    DropLock(RangeFd(), pos, len);
    m_ranges.erase(it);
}

void File::Flush() {
    CheckOpen();
    if (const int e = SyncFile(m_fd, m_path)) ThrowErrno(e);
}

// The object is reset before anything is closed, so it counts as closed even when this throws, and
// a second call does nothing. EINTR is no failure here: Linux has released the descriptor by then,
// and closing it again could hit another file.
void File::Close() {
    if (m_fd < 0) return;
    int fd = m_fd;
    int markFd = m_markFd, rangeFd = m_rangeFd;
    std::string path = m_path;
    Reset();
    if (markFd >= 0) ::close(markFd);
    if (rangeFd >= 0) ::close(rangeFd);
    if (::close(fd) != 0 && errno != EINTR)
        throw FileException(FileException::CauseFromErrno(errno), path, errno);
}

void File::Abort() {
    if (m_markFd >= 0) ::close(m_markFd);
    if (m_rangeFd >= 0) ::close(m_rangeFd);
    if (m_fd >= 0) ::close(m_fd);
    Reset();
}

// Collects the new content in a temporary file beside the target, so that CommitAs can put it in
// place with one rename. The target itself stays untouched until then.
AtomicFile::AtomicFile(std::string path, Durability durability)
    : m_path(std::move(path)), m_durability(durability) {
    // The rename would replace a link, a FIFO or a device node itself.
    if (const int refused = OutputFileError(m_path)) {
        const int cause = refused == ELOOP || refused == EISDIR || refused == EINVAL
                              ? FileException::accessDenied
                              : FileException::CauseFromErrno(refused);
        throw FileException(cause, m_path, refused);
    }
    std::string folder = DirName(m_path);
    if (folder.empty()) folder = ".";
    int fd = detail::CreateUniqueFile(folder, detail::TempPrefixFor(m_path), ".tmp", 0666, m_tempPath);
    if (fd < 0) throw FileException(FileException::CauseFromErrno(errno), m_path, errno);
    struct stat st;
    // The rename brings in a new file, so the permission bits of an existing target are copied
    // over first; otherwise they would be lost.
    if (::stat(NativePath(m_path).c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);
    // The mark stays with a second descriptor of the same open file until
    // the rename, so that a clean-up of leftovers never takes this file.
    if (detail::MarkLive(fd)) m_liveFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    // The file object reports the target's name: that is what a message names.
    m_file.m_fd = fd;
    // The file object is filled in by hand instead of through Open, so no share markers are taken
    // on the temporary file.
    m_file.m_flags = File::modeReadWrite;
    m_file.m_path = m_path;
    m_file.m_faultPoints = true;
}

// Without a successful commit the temporary file is removed, and the target keeps its old content.
AtomicFile::~AtomicFile() {
    if (!m_done) Discard();
}

// The run is asked only under Durability::withRun; with any other setting the file does its own
// syncing.
bool AtomicFile::Deferred(const std::string& folder) const {
    return m_durability == Durability::withRun && detail::DeferToRun(folder.empty() ? "." : folder);
}

// The data of a temporary file closed while a run took its syncs, when the
// commit must make it durable itself after all.
void AtomicFile::SyncTempData() {
    // The data file is closed by now, but the live descriptor still refers to the same open file.
    // Without one, the file is opened again by its temporary name.
    int fd = m_liveFd;
    if (fd < 0) fd = ::open(NativePath(m_tempPath).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw FileException(FileException::CauseFromErrno(errno), m_path, errno);
    const int e = SyncFile(fd, m_path);
    // The live descriptor stays open, since it carries the mark until the rename.
    if (fd != m_liveFd) ::close(fd);
    if (e) throw FileException(FileException::CauseFromErrno(e), m_path, e);
    m_dataSynced = true;
}

// Ends writing but leaves the rename to a later commit. A repeated call does nothing, a call after
// commit or discard throws, and a failure discards the temporary file.
void AtomicFile::Close() {
    if (m_done) throw FileException(FileException::genericException, m_path);
    if (m_closed) return;
    try {
        if (!Deferred(DirName(m_path))) {
            m_file.Flush();
            m_dataSynced = true;
        } else {
            // Write-back needs the descriptor, so it is started before the file is closed.
            // m_dataSynced stays false, which tells CommitAs that the data may still need a sync.
            StartWriteBack(m_file.m_fd);
        }
        m_file.Close();
    } catch (...) {
        Discard();
        throw;
    }
    m_closed = true;
}

void AtomicFile::Commit() {
    CommitAs(m_path);
}

// The order is data sync, rename, folder sync. Were the rename to come first, a crash could leave
// the target's name on incomplete data; the folder sync makes the new name itself durable.
void AtomicFile::CommitAs(const std::string& target) {
    if (m_done) throw FileException(FileException::genericException, target);
    const std::string folder = DirName(target);
    bool deferred = false;
    try {
        // The constructor has already checked m_path, so only another target needs the check.
        if (target != m_path) {
            if (const int refused = OutputFileError(target))
                throw FileException(FileException::accessDenied, target, refused);
        }
        // Asked again for the target's folder, because the answer may differ from the one Close
        // got. That is why a closed file whose data was not synced is caught below.
        deferred = Deferred(folder);
        if (!m_closed) {
            if (!deferred)
                m_file.Flush();
            else
                StartWriteBack(m_file.m_fd);
            m_file.Close();
        } else if (!deferred && !m_dataSynced) {
            SyncTempData();
        }
        FaultPoint();
        // The rename replaces the target in one step, so others see either the old file or the
        // whole new one. It fails when the target lies on another file system.
        if (::rename(NativePath(m_tempPath).c_str(), NativePath(target).c_str()) != 0)
            throw FileException(FileException::CauseFromErrno(errno), target, errno);
        FaultPoint();
    } catch (...) {
        Discard();
        throw;
    }
    // From here on Discard no longer unlinks the temporary name, which has become the target.
    m_done = true;
    if (m_liveFd >= 0) ::close(m_liveFd);
    m_liveFd = -1;
    if (!deferred) SyncFolder(folder.empty() ? "." : folder);
}

// Safe to call twice, because m_done guards the unlink. The file is closed without a sync, since
// its content is thrown away.
void AtomicFile::Discard() noexcept {
    m_file.Abort();
    if (!m_done) ::unlink(NativePath(m_tempPath).c_str());
    m_done = true;
    if (m_liveFd >= 0) ::close(m_liveFd);
    m_liveFd = -1;
}

// If the write or the commit throws, the file object's clean-up removes the temporary file, so
// path never holds half of bytes.
void AtomicWriteFile(const std::string& path, std::string_view bytes, Durability durability) {
    AtomicFile file(path, durability);
    file.Write(bytes);
    file.Commit();
}

}  // namespace platform::fs
