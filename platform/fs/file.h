// The framework's file object over a POSIX descriptor: open and share modes
// with Windows sharing rules, byte-range locks, and FileException errors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/except/exceptions.h"
#include "platform/fs/sync.h"

namespace platform::fs {

// Open and share modes keep the framework's flag values. Share modes become
// open-file-description (OFD) locks on four marker bytes far past any file
// data: every open holds a shared lock on the markers "reads", "writes",
// "denies reading" and "denies writing" that describe it, and is refused with
// FileException::sharingViolation when another open, from this or another
// process, holds a marker that conflicts with it (its access against their
// denials, its denials against their access), as Windows decides. Markers are
// taken before the check, so of two conflicting opens racing each other at
// least one fails. The locks are advisory: only opens through this class
// honour them.
//
// A file opened for writing only is marked through a second, read-only
// description; when this user may not read it, its markers are left out and
// only the check is made.
class File {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,  // as shareDenyNone
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,  // descriptors are never inherited anyway
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,  // no meaning here: bytes are bytes
        typeBinary = 0x8000,
    };

    enum SeekPosition { begin = 0, current = 1, end = 2 };

    File() = default;
    // Opens or throws FileException.
    File(const std::string& path, unsigned flags);
    // Closes without throwing.
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // CFile::Open: false on failure, with the exception stored in *error when
    // given. A create truncates only after the share check has passed, so a
    // refused open never harms the file another holder has open.
    bool Open(const std::string& path, unsigned flags, FileException* error = nullptr);

    bool IsOpen() const { return m_fd >= 0; }
    int Handle() const { return m_fd; }
    // The path as given to Open, and its last component.
    const std::string& GetFilePath() const { return m_path; }
    std::string GetFileName() const;

    // Reads up to count bytes; fewer (0 at the end) when the file ends first.
    size_t Read(void* buffer, size_t count);
    // Writes all bytes or throws (diskFull when the file system is full).
    void Write(const void* buffer, size_t count);

    // New position from the origin; a position before the start is badSeek.
    uint64_t Seek(int64_t offset, SeekPosition from);
    void SeekToBegin() { Seek(0, begin); }
    uint64_t SeekToEnd() { return Seek(0, end); }
    uint64_t GetPosition() const;
    uint64_t GetLength() const;
    void SetLength(uint64_t length);

    // Exclusive lock of count bytes from pos, refused with lockViolation when
    // another open holds any of them or this object already locked one of them
    // (Windows locks do not nest). UnlockRange takes exactly a range that was
    // locked, else lockViolation. A count of 0 does nothing. Ranges end below
    // the share markers: a longer one is cut there. A file opened for reading
    // only locks through a second, read-write description; where this user
    // may not write the file the range is only checked and held shared.
    void LockRange(uint64_t pos, uint64_t count);
    void UnlockRange(uint64_t pos, uint64_t count);

    // Writes the file's data through to the disk (fsync).
    void Flush();
    // Releases every lock and closes; throws when the close reports an error
    // (the object is closed in any case).
    void Close();
    // Closes, ignoring every error.
    void Abort();

private:
    friend class AtomicFile;  // adopts the descriptor of its temporary file

    [[noreturn]] void ThrowErrno(int err) const;
    void CheckOpen() const;
    bool TakeShareLocks(unsigned flags);
    int MarkFd() const { return m_markFd >= 0 ? m_markFd : m_fd; }
    int RangeFd() const { return m_rangeFd >= 0 ? m_rangeFd : m_fd; }
    void Reset() noexcept;

    int m_fd = -1;
    bool m_faultPoints = false;    // a temporary file of AtomicFile: its writes are fault points
    int m_markFd = -1;             // a readable description for the share markers, when m_fd is not
    int m_rangeFd = -1;            // a writable description for LockRange, when m_fd is not
    bool m_rangeWritable = false;  // whether RangeFd() can hold exclusive locks
    unsigned m_flags = 0;
    std::string m_path;
    std::vector<std::pair<uint64_t, uint64_t>> m_ranges;  // locked by LockRange
};

// Fault injection for tests of interrupted runs: with QVX_FAULT_KILL_AT=N in
// the environment, the process kills itself (SIGKILL) at the N-th step of the
// atomic writes of this layer, counted over the whole process: each write
// into a temporary file (after half of its bytes), each commit just before
// and just after its rename, and each backup made. Without the variable
// nothing happens.
void FaultPoint();

// Replaces a file only with complete new content: writes a temporary file in
// the same folder, syncs it and renames it over the target (then syncs the
// folder; withRun leaves both syncs to an open run, see RunSync). An
// existing target keeps its permission bits. Throws FileException; on any
// failure the old file is untouched and the temporary file removed.
void AtomicWriteFile(const std::string& path, std::string_view bytes,
                     Durability durability = Durability::now);

// The streaming form: write through File(), then Commit(). Destroying or
// Discard()ing it uncommitted removes the temporary file and leaves the target.
class AtomicFile {
public:
    // Throws FileException. withRun: the syncs of Close and Commit are left
    // to an open run (see RunSync).
    explicit AtomicFile(std::string path, Durability durability = Durability::now);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    File& GetFile() { return m_file; }
    void Write(const void* buffer, size_t count) { m_file.Write(buffer, count); }
    void Write(std::string_view bytes) { m_file.Write(bytes.data(), bytes.size()); }
    const std::string& GetTempPath() const { return m_tempPath; }
    const std::string& GetTargetPath() const { return m_path; }

    // Syncs, renames over the target and syncs the folder; throws
    // FileException (the temporary file is then removed).
    void Commit();
    // The same, into another name in the same folder (that name is checked
    // as an output as well).
    void CommitAs(const std::string& target);
    // Syncs and closes the temporary file without putting it in place: a
    // later Commit renames it. Keeps one read-only descriptor (the mark that
    // the file is still wanted), so that many finished files can wait for
    // their commit. Throws as Commit does.
    void Close();
    void Discard() noexcept;

private:
    // Whether the commit into folder leaves its syncs to the run.
    bool Deferred(const std::string& folder) const;
    void SyncTempData();

    int m_liveFd = -1;  // a read-only description holding the temporary file's live mark
    std::string m_path;
    Durability m_durability = Durability::now;
    bool m_dataSynced = false;  // the temporary file's data is on the disk
    std::string m_tempPath;
    File m_file;
    bool m_closed = false;
    bool m_done = false;
};

}  // namespace platform::fs
