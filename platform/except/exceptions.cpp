// Framework exception classes.
#include "platform/except/exceptions.h"

#include <cerrno>
#include <cstdio>

namespace platform {

namespace {

// Causes without words of their own, such as none and genericException, fall to the default, so
// the result is never null. The texts are literals and need no freeing.
const char* FileCauseText(int cause) {
    switch (cause) {
        case FileException::fileNotFound: return "the file does not exist";
        case FileException::badPath: return "the path is not valid";
        case FileException::tooManyOpenFiles: return "too many files are open";
        case FileException::accessDenied: return "access is denied";
        case FileException::invalidFile: return "not a valid file";
        case FileException::removeCurrentDir: return "the current folder cannot be removed";
        case FileException::directoryFull: return "the folder is full";
        case FileException::badSeek: return "the file cannot be positioned";
        case FileException::hardIO: return "a hardware input/output error";
        case FileException::sharingViolation: return "the file is in use by another program";
        case FileException::lockViolation: return "the file is locked";
        case FileException::diskFull: return "the disk is full";
        case FileException::endOfFile: return "the file ends too early";
        default: return "a file error";
    }
}

const char* ArchiveCauseText(int cause) {
    switch (cause) {
        case ArchiveException::readOnly: return "the archive is open for reading only";
        case ArchiveException::endOfFile: return "the file ends too early";
        case ArchiveException::writeOnly: return "the archive is open for writing only";
        case ArchiveException::badIndex: return "the file is damaged (bad object reference)";
        case ArchiveException::badClass: return "the file is damaged or of another kind (unknown class)";
        case ArchiveException::badSchema:
            return "the file is of a version that cannot be read (unknown schema)";
        default: return "the file cannot be read";
    }
}

// "archive exception cause 3 (the file ends too early): NAME"
std::string Describe(const char* kind, int cause, const char* words, const std::string& name) {
    std::string s = kind;
    s += " cause ";
    s += std::to_string(cause);
    s += " (";
    s += words;
    s += ")";
    // Without a name the text ends at the closing bracket, with no dangling colon.
    if (!name.empty()) {
        s += ": ";
        s += name;
    }
    return s;
}
}  // namespace

// The base is built before the members, so Describe reads fileName while it is still whole; only
// afterwards is it moved into m_strFileName.
FileException::FileException(int cause, std::string fileName, long osError)
    : Exception(Describe("file exception", cause, FileCauseText(cause), fileName)),
      m_cause(cause),
      m_strFileName(std::move(fileName)),
      m_lOsError(osError) {}

// Several errno values share one cause, so the mapping cannot be reversed. ThrowErrno therefore
// stores the errno itself in m_lOsError beside the cause.
int FileException::CauseFromErrno(int err) {
    switch (err) {
        case 0: return none;
        case ENOENT: return fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return badPath;
        case EMFILE:
        case ENFILE: return tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case EEXIST: return accessDenied;
        case EBUSY:
        case ETXTBSY: return sharingViolation;
        case EAGAIN:
        case EDEADLK:
        case ENOLCK: return lockViolation;
        // EFBIG counts as a full disk. File::SetLength relies on this: it turns an EINVAL from
        // ftruncate into EFBIG, which would otherwise be reported as badSeek.
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return diskFull;
        case ESPIPE:
        case EINVAL: return badSeek;
        case EIO: return hardIO;
        default: return genericException;
    }
}

// This throws for every value, 0 included, so call it only after a failure, with errno taken
// before another call can change it.
void FileException::ThrowErrno(int err, const std::string& fileName) {
    throw FileException(CauseFromErrno(err), fileName, err);
}

ArchiveException::ArchiveException(int cause, std::string fileName)
    : Exception(Describe("archive exception", cause, ArchiveCauseText(cause), fileName)),
      m_cause(cause),
      m_strFileName(std::move(fileName)) {}

// The cast to unsigned prints a negative status as its bit pattern: -2147467259 becomes
// 0x80004005. The text takes 25 bytes with its terminator, so the buffer is large enough.
static std::string HexStatus(int32_t sc) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "OLE exception 0x%08X", static_cast<unsigned>(sc));
    return buf;
}

OleException::OleException(int32_t sc) : Exception(HexStatus(sc)), m_sc(sc) {}

// The message is joined from description in the base initializer, before the member takes the
// string over by move. Swapping these roles would leave the message empty of its text.
OleDispatchException::OleDispatchException(std::string description, uint32_t helpId, uint16_t wCode,
                                           int32_t scError)
    : Exception("dispatch exception: " + description),
      m_wCode(wCode),
      m_scError(scError),
      m_strDescription(std::move(description)),
      m_dwHelpContext(helpId) {}

}  // namespace platform
