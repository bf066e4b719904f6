// Reading, writing, copying and deleting database definition files.
#include "CQVXDbpAccess.h"

#include <cerrno>
#include <new>

#include "platform/except/exceptions.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"

using platform::FileException;

namespace {

// Keeps a list of entries in a text file beside the database, under a signature line that WriteDbp
// puts first and ParseText requires byte for byte. Each operation derives the file's path with
// DbpPath and returns through Ok or Fail, which record the code for GetErrorCode. Failures of the
// file layer come as a cause or an errno value and are mapped to one set of codes. CopyDbp runs
// ReadDbp first, as its check of the source.
constexpr char kSignature[] = "QVDBP 1";
// No definition file of a real database comes near this; a bigger file is
// not one of ours.
constexpr uint64_t kMaxFileSize = 16u << 20;

uint32_t CodeFromCause(int cause) {
    switch (cause) {
        case FileException::fileNotFound: return QVX_DBP_ERR_NOT_FOUND;
        case FileException::badPath: return QVX_DBP_ERR_BAD_PATH;
        case FileException::tooManyOpenFiles: return QVX_DBP_ERR_TOO_MANY_FILES;
        case FileException::accessDenied: return QVX_DBP_ERR_ACCESS;
        case FileException::directoryFull: return QVX_DBP_ERR_DIR_FULL;
        case FileException::hardIO: return QVX_DBP_ERR_HARD_IO;
        case FileException::sharingViolation: return QVX_DBP_ERR_SHARING;
        case FileException::lockViolation: return QVX_DBP_ERR_LOCK;
        case FileException::diskFull: return QVX_DBP_ERR_DISK_FULL;
        // Causes without a code of their own end here, also those of a failed copy or deletion,
        // which arrive through CodeFromErrno.
        default: return QVX_DBP_ERR_OPEN;
    }
}

uint32_t CodeFromErrno(int err) {
    return CodeFromCause(FileException::CauseFromErrno(err));
}

// The lines of the file's text: CR LF or LF ends a line, the last line may
// lack its end. False for a text that is not of the format.
bool ParseText(const std::string& bytes, std::vector<std::string>& entries) {
    if (bytes.find('\0') != std::string::npos) return false;
    std::vector<std::string> lines;
    size_t pos = 0;
    // A line end at the very end adds no empty line: in the 9 bytes of "QVDBP 1" with CR LF the LF
    // is at 8, so pos becomes 9 and the loop stops. A second CR LF would add an empty line, which
    // is refused below.
    while (pos < bytes.size()) {
        size_t eol = bytes.find('\n', pos);
        std::string line = bytes.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
        // Takes off one CR only; another one left in the line makes the check below refuse the
        // file.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (eol == std::string::npos) break;
        pos = eol + 1;
    }
    if (lines.empty() || lines.front() != kSignature) return false;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty() || lines[i].find('\r') != std::string::npos) return false;
        // Entries ahead of a bad line are already stored when false is returned, so the caller
        // must pass a list it can throw away.
        entries.push_back(lines[i]);
    }
    return true;
}

}  // namespace

std::string CQVXDbpAccess::DbpPath(const std::string& dbPath) {
    return platform::fs::ReplaceExtension(dbPath, ".dbp");
}

int CQVXDbpAccess::ReadDbp(const char* dbPath, std::vector<std::string>& names) {
    if (!dbPath || !*dbPath) return Fail(QVX_DBP_ERR_ARG);
    const std::string path = DbpPath(dbPath);
    try {
        platform::fs::File file;
        FileException error(FileException::none);
        // A failed open is reported through error and keeps its cause, while an exception from the
        // calls after it becomes the read code.
        if (!file.Open(path, platform::fs::File::modeRead | platform::fs::File::shareDenyWrite, &error))
            return Fail(CodeFromCause(error.m_cause));
        const uint64_t length = file.GetLength();
        // Tested before the buffer is allocated; a file of exactly 16 MiB is still read.
        if (length > kMaxFileSize) return Fail(QVX_DBP_ERR_FORMAT);
        std::string bytes(static_cast<size_t>(length), '\0');
        size_t got = 0;
        // A read may deliver less than was asked for, and 0 bytes mean the end. The resize then
        // cuts the unread rest, whose zero bytes ParseText would refuse.
        while (got < bytes.size()) {
            const size_t n = file.Read(bytes.data() + got, bytes.size() - got);
            if (n == 0) break;
            got += n;
        }
        bytes.resize(got);
        file.Abort();
        std::vector<std::string> entries;
        if (!ParseText(bytes, entries)) return Fail(QVX_DBP_ERR_FORMAT);
        // Reached only when the whole file was accepted, which keeps names unchanged for a refused
        // one.
        names.insert(names.end(), entries.begin(), entries.end());
    } catch (const FileException&) {
        return Fail(QVX_DBP_ERR_READ);
    } catch (const std::bad_alloc&) {
        return Fail(QVX_DBP_ERR_MEMORY);
    }
    return Ok();
}

int CQVXDbpAccess::WriteDbp(const char* dbPath, const std::vector<std::string>& names) {
    if (!dbPath || !*dbPath) return Fail(QVX_DBP_ERR_ARG);
    std::string text = std::string(kSignature) + "\r\n";
    for (const std::string& name : names) {
        // The length 3 is needed to get the NUL into the set, as a plain literal would end before
        // it. All entries are checked before the file is touched.
        if (name.empty() || name.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
            return Fail(QVX_DBP_ERR_ARG);
        text += name + "\r\n";
    }
    try {
        platform::fs::AtomicWriteFile(DbpPath(dbPath), text);
    } catch (const FileException& e) {
        // CodeFromCause would turn the generic cause into the open code; here it is a failed
        // write.
        return Fail(e.m_cause == FileException::genericException ? QVX_DBP_ERR_WRITE
                                                                 : CodeFromCause(e.m_cause));
    } catch (const std::bad_alloc&) {
        return Fail(QVX_DBP_ERR_MEMORY);
    }
    return Ok();
}

int CQVXDbpAccess::CopyDbp(const char* fromDbPath, const char* toDbPath) {
    if (!toDbPath || !*toDbPath) return Fail(QVX_DBP_ERR_ARG);
    // Only a definition file that reads well is copied.
    std::vector<std::string> entries;
    // ReadDbp also checks fromDbPath and has set the code already.
    if (!ReadDbp(fromDbPath, entries)) return 0;
    const std::string target = DbpPath(toDbPath);
    if (platform::fs::Exists(target)) return Fail(QVX_DBP_ERR_EXISTS);
    int err = 0;
    // EEXIST covers a target that appears after the check above. The file itself is copied, not
    // its parsed entries, so its line ends stay as they are.
    if (!platform::fs::CopyFile(DbpPath(fromDbPath), target, true, &err))
        return Fail(err == EEXIST ? QVX_DBP_ERR_EXISTS : CodeFromErrno(err));
    return Ok();
}

int CQVXDbpAccess::DeleteDbp(const char* dbPath) {
    if (!dbPath || !*dbPath) return Fail(QVX_DBP_ERR_ARG);
    int err = 0;
    // A missing file is a failure too, with the not-found code.
    if (!platform::fs::RemoveFile(DbpPath(dbPath), &err)) return Fail(CodeFromErrno(err));
    return Ok();
}
