// System management file access over the platform's sharing-aware files.
#include "sysstore/CQVXSmfAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <new>
#include <vector>

#include "platform/archive/byte_stream.h"
#include "platform/except/exceptions.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"

using platform::FileException;
using platform::archive::Archive;
using platform::fs::File;

namespace {

uint32_t CodeFromCause(int cause) {
    switch (cause) {
        case FileException::fileNotFound: return QVX_SMF_ERR_NOT_FOUND_FILE;
        case FileException::badPath: return QVX_SMF_ERR_BAD_PATH;
        case FileException::tooManyOpenFiles: return QVX_SMF_ERR_TOO_MANY_FILES;
        case FileException::accessDenied: return QVX_SMF_ERR_ACCESS;
        case FileException::directoryFull: return QVX_SMF_ERR_DIR_FULL;
        case FileException::hardIO: return QVX_SMF_ERR_HARD_IO;
        case FileException::sharingViolation: return QVX_SMF_ERR_SHARING;
        case FileException::diskFull: return QVX_SMF_ERR_DISK_FULL;
        default: return QVX_SMF_ERR_OPEN;
    }
}

// The archive's stream for a new file: every write goes through the access
// object's seam; messages name the system management file.
class WriteStream : public platform::archive::ByteStream {
public:
    using Writer = std::function<void(const void*, size_t)>;
    WriteStream(std::string path, Writer writer) : m_path(std::move(path)), m_writer(std::move(writer)) {}
    size_t Read(void*, size_t) override { throw FileException(FileException::accessDenied, m_path); }
    void Write(const void* buffer, size_t count) override { m_writer(buffer, count); }
    std::string GetFilePath() const override { return m_path; }

private:
    std::string m_path;
    Writer m_writer;
};

// Temporary files of one system management file start with this: a
// writer or creator killed mid-write leaves one behind, removed at the next
// write.
std::string TempPrefix(const std::string& path) {
    // Long names are cut so that the temporary name still fits NAME_MAX.
    return "~smf" + platform::text::TruncateBytes(platform::fs::FileName(path), 200) + ".";
}

// The temporary files of a system file's name (the prefix, 8 hex digits,
// ".tmp") that this user left. Under the file's exclusive open no writer of
// it runs, and every one is left over; otherwise (held false) another
// creator may be at work, whose files are open for exclusive use: only one
// that opens so is left over.
void RemoveStaleTemps(const std::string& folder, const std::string& systemPrefix, bool held) {
    std::error_code ec;
    // Names compared as they are on disk.
    const std::string prefix = platform::fs::NativePath(systemPrefix);
    if (prefix.empty()) return;
    std::vector<std::string> stale;
    for (const auto& entry : std::filesystem::directory_iterator(platform::fs::NativePath(folder), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + 12 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".tmp") != 0)
            continue;
        if (!std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end() - 4,
                         [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
            continue;
        struct stat st;
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        stale.push_back(platform::fs::SystemPath(entry.path().string()));
    }
    for (const std::string& path : stale) {
        if (!held) {
            File probe;
            if (!probe.Open(path, File::modeRead | File::shareExclusive | File::typeBinary)) continue;
            probe.Abort();
        }
        platform::fs::RemoveFile(path);
    }
}

// The device and inode of an open file; false when they cannot be had.
bool FileIdentity(const File& file, uint64_t& device, uint64_t& inode) {
    struct stat st;
    if (::fstat(file.Handle(), &st) != 0) return false;
    device = static_cast<uint64_t>(st.st_dev);
    inode = static_cast<uint64_t>(st.st_ino);
    return true;
}

void SyncFolder(const std::string& path) {
    std::string folder = platform::fs::DirName(path);
    int fd = ::open(folder.empty() ? "." : platform::fs::NativePath(folder).c_str(),
                    O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

CQVXSmfAccess::~CQVXSmfAccess() {
    m_pSysManage.reset();
    if (m_file.IsOpen()) m_file.Abort();
    if (!m_strPlaceholder.empty()) platform::fs::RemoveFile(m_strPlaceholder);
}

void CQVXSmfAccess::WriteFileBytes(File& file, const void* buffer, size_t count) {
    file.Write(buffer, count);
}

void CQVXSmfAccess::LockFirstByte(File& file) {
    file.LockRange(0, 1);
}

void CQVXSmfAccess::UnlockFirstByte(File& file) {
    file.UnlockRange(0, 1);
}

int CQVXSmfAccess::OpenSmf(const char* path, unsigned mode, unsigned lock) {
    return Open(path, mode, lock, File::shareExclusive);
}

int CQVXSmfAccess::Open(const char* path, unsigned mode, unsigned lock, unsigned share) {
    unsigned flags;
    switch (mode) {
        // The file is replaced whole at the write (temporary file and
        // rename); emptying it here would lose it to a kill in between.
        case modeCreate: flags = File::modeCreate | File::modeNoTruncate | File::modeWrite; break;
        case modeRead: flags = File::modeRead; break;
        case modeReadWrite: flags = File::modeReadWrite; break;
        case modeWrite: flags = File::modeWrite; break;
        default: return Fail(QVX_SMF_ERR_ARG);
    }
    if (!path || !*path) return Fail(QVX_SMF_ERR_BAD_PATH);
    if (m_file.IsOpen()) return Fail(QVX_SMF_ERR_STATE);
    flags |= share | File::typeBinary;
    // The name may differ in case from the file on disk ("A.smf", "A.SMF").
    std::string resolved = platform::fs::ResolveCaseInsensitive(path);
    FileException error(FileException::none);
    // A new file appears only when its first write is complete: until then
    // the open holds a file under a temporary name, so that a kill or a
    // failed write leaves no empty file of the name.
    std::string placeholder;
    struct stat existing;
    if (mode == modeCreate && ::lstat(platform::fs::NativePath(resolved).c_str(), &existing) != 0 &&
        errno == ENOENT) {
        const std::string folder = platform::fs::DirName(resolved);
        // What killed creators of this name left goes first.
        RemoveStaleTemps(folder.empty() ? "." : folder, TempPrefix(resolved), false);
        // Made exclusively under an unpredictable name; the file holds a
        // password hash, so others never read it (the umask keeps the rest).
        int err = 0;
        const std::string candidate =
            platform::fs::CreateTempFile(folder.empty() ? "." : folder, TempPrefix(resolved), &err, 0660);
        if (candidate.empty()) return Fail(CodeFromCause(FileException::CauseFromErrno(err)));
        if (!m_file.Open(candidate, (flags & ~File::modeCreate) | File::modeNoTruncate, &error)) {
            platform::fs::RemoveFile(candidate);
            return Fail(CodeFromCause(error.m_cause));
        }
        placeholder = candidate;
    } else if (!m_file.Open(resolved, flags, &error)) {
        return Fail(CodeFromCause(error.m_cause));
    }
    m_strPlaceholder = placeholder;
    m_strPath = resolved;
    m_bFileIdKnown = false;
    m_strFileId.clear();
    m_nOpenFlags = flags;
    if (lock) {
        try {
            LockFirstByte(m_file);
        } catch (const platform::Exception&) {
            m_file.Abort();
            return Fail(QVX_SMF_ERR_LOCK);
        }
        m_nLock = lock;
    }
    return Ok();
}

CQVXSysManage* CQVXSmfAccess::ReadSmf(const char* baseInfoPath) {
    m_pSysManage.reset();
    m_bTreeFileKnown = false;
    try {
        m_pSysManage = std::make_unique<CQVXSysManage>();
    } catch (const std::bad_alloc&) {
        Fail(QVX_SMF_ERR_MEMORY);
        return nullptr;
    }
    if (!m_file.IsOpen()) {
        Fail(QVX_SMF_ERR_SEEK);
        return nullptr;
    }
    try {
        m_file.SeekToBegin();
    } catch (const platform::Exception&) {
        Fail(QVX_SMF_ERR_SEEK);
        return nullptr;
    }
    {
        platform::archive::FileAdapter<File> stream(m_file);
        Archive ar(stream, Archive::load);
        try {
            ar.ReadClass(&CQVXSysManage::GetThisClass());
            m_pSysManage->Serialize(ar);
            ar.Close();
        } catch (const platform::Exception&) {
            ar.Abort();
            Fail(QVX_SMF_ERR_ARCHIVE);
            return nullptr;
        } catch (const std::bad_alloc&) {
            ar.Abort();
            Fail(QVX_SMF_ERR_ARCHIVE);
            return nullptr;
        }
    }
    m_bFileIdKnown = true;
    m_strFileId = m_pSysManage->GetSystemId();
    m_bTreeFileKnown = FileIdentity(m_file, m_nTreeDevice, m_nTreeInode);
    if (!baseInfoPath || !*baseInfoPath) {
        Ok();
        return m_pSysManage.get();
    }

    // Every system read takes the common base-information file: readers
    // share it, so that two programs opening their systems at once do not
    // refuse each other; only a writer keeps them out.
    CQVXSmfAccess base;
    if (base.Open(baseInfoPath, modeRead, 0, File::shareDenyWrite)) {
        Fail(base.GetErrorCode());
        return nullptr;
    }
    CQVXSysManage* baseRoot = base.ReadSmf(nullptr);
    if (!baseRoot) {
        Fail(base.GetErrorCode());
        base.CloseSmf();
        return nullptr;
    }
    if (m_pSysManage->MergeDataMap(baseRoot->GetDataMap())) {
        Fail(m_pSysManage->GetErrorCode());
        return nullptr;
    }
    if (base.CloseSmf()) {
        Fail(base.GetErrorCode());
        return nullptr;
    }
    Ok();
    return m_pSysManage.get();
}

int CQVXSmfAccess::WriteSmf(CQVXSysManage* root) {
    if (!m_file.IsOpen()) return Fail(QVX_SMF_ERR_SEEK);
    unsigned access = m_nOpenFlags & (File::modeWrite | File::modeReadWrite);
    if (access == 0) return Fail(QVX_SMF_ERR_ARCHIVE);  // opened for reading only
    if (!root) root = m_pSysManage.get();
    if (!IsOwnSystem(root)) return Fail(QVX_SMF_ERR_ARG);

    std::string folder = platform::fs::DirName(m_strPath);
    // A new file's own placeholder is open here, and other creators' files
    // are kept.
    RemoveStaleTemps(folder.empty() ? "." : folder, TempPrefix(m_strPath), m_strPlaceholder.empty());
    std::string tempPath = platform::fs::CreateTempFile(folder.empty() ? "." : folder, TempPrefix(m_strPath));
    if (tempPath.empty()) return Fail(QVX_SMF_ERR_ARCHIVE);
    File temp;
    auto discard = [&](uint32_t code) {
        if (temp.IsOpen()) temp.Abort();
        platform::fs::RemoveFile(tempPath);
        return Fail(code);
    };
    // The new file is held as the old one is before its name becomes the
    // file's, so no other open can slip in between.
    if (!temp.Open(tempPath, access | File::shareExclusive | File::typeBinary))
        return discard(QVX_SMF_ERR_ARCHIVE);
    // The file holds the system's password hash: others never read it, what
    // the owner gave the group stays.
    struct stat st;
    if (::fstat(m_file.Handle(), &st) == 0) ::fchmod(temp.Handle(), st.st_mode & 07770);
    if (m_nLock) {
        try {
            LockFirstByte(temp);
        } catch (const platform::Exception&) {
            return discard(QVX_SMF_ERR_LOCK);
        }
    }

    WriteStream stream(m_strPath,
                       [&](const void* buffer, size_t count) { WriteFileBytes(temp, buffer, count); });
    {
        Archive ar(stream, Archive::store);
        try {
            ar.WriteClass(&CQVXSysManage::GetThisClass());
            if (root) root->Serialize(ar);
            ar.Close();
            temp.Flush();
        } catch (const platform::Exception&) {
            ar.Abort();
            return discard(QVX_SMF_ERR_ARCHIVE);
        } catch (const std::bad_alloc&) {
            ar.Abort();
            return discard(QVX_SMF_ERR_ARCHIVE);
        }
    }
    // A new file never replaces one that another creator put there first.
    int renameError = 0;
    if (!platform::fs::Rename(tempPath, m_strPath, m_strPlaceholder.empty(), &renameError))
        return discard(renameError == EEXIST ? QVX_SMF_ERR_ACCESS : QVX_SMF_ERR_ARCHIVE);
    SyncFolder(m_strPath);
    File old = std::move(m_file);
    m_file = std::move(temp);
    old.Abort();
    if (root) {
        m_bFileIdKnown = true;
        m_strFileId = root->GetSystemId();
        if (root == m_pSysManage.get()) m_bTreeFileKnown = FileIdentity(m_file, m_nTreeDevice, m_nTreeInode);
    }
    if (!m_strPlaceholder.empty()) {
        platform::fs::RemoveFile(m_strPlaceholder);
        m_strPlaceholder.clear();
    }
    return Ok();
}

bool CQVXSmfAccess::IsOwnSystem(CQVXSysManage* root) {
    // A new file takes any system; nothing written is nothing mixed.
    if (!m_strPlaceholder.empty() || !root) return true;
    const bool own = root == m_pSysManage.get();
    uint64_t device = 0, inode = 0;
    const bool identified = FileIdentity(m_file, device, inode);
    // The tree read from this very file: its edits (a new system's id
    // included) are the file's own.
    if (own && identified && m_bTreeFileKnown && device == m_nTreeDevice && inode == m_nTreeInode)
        return true;
    std::string fileId;
    // A tree read from another file goes only where that system is known to be.
    if (!OpenFileSystemId(fileId)) return !own;
    return platform::text::EqualsNoCase(root->GetSystemId(), fileId);
}

bool CQVXSmfAccess::OpenFileSystemId(std::string& id) {
    if (m_bFileIdKnown) {
        id = m_strFileId;
        return true;
    }
    if (!(m_nOpenFlags & File::modeReadWrite)) return false;
    CQVXSysManage probe;
    try {
        m_file.SeekToBegin();
        platform::archive::FileAdapter<File> stream(m_file);
        Archive ar(stream, Archive::load);
        try {
            ar.ReadClass(&CQVXSysManage::GetThisClass());
            probe.Serialize(ar);
            ar.Close();
        } catch (const platform::Exception&) {
            ar.Abort();
            return false;
        } catch (const std::bad_alloc&) {
            ar.Abort();
            return false;
        }
    } catch (const platform::Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_bFileIdKnown = true;
    m_strFileId = probe.GetSystemId();
    id = m_strFileId;
    return true;
}

int CQVXSmfAccess::CloseSmf() {
    // A new file that was never written is not made.
    if (!m_strPlaceholder.empty()) {
        if (m_file.IsOpen()) m_file.Abort();
        platform::fs::RemoveFile(m_strPlaceholder);
        m_strPlaceholder.clear();
    }
    if (!m_file.IsOpen()) {
        m_nLock = 0;
        return Ok();
    }
    if (m_nLock) {
        try {
            UnlockFirstByte(m_file);
        } catch (const platform::Exception&) {
            m_file.Abort();
            return Fail(QVX_SMF_ERR_UNLOCK);
        }
        m_nLock = 0;
    }
    try {
        m_file.Close();
    } catch (const platform::Exception&) {
        return Fail(QVX_SMF_ERR_CLOSE);
    }
    return Ok();
}
