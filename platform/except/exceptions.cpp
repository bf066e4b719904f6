// Framework exception classes.
#include "platform/except/exceptions.h"

#include <cerrno>
#include <cstdio>

namespace platform {

namespace {
std::string Describe(const char* kind, int cause, const std::string& name) {
    std::string s = kind;
    s += " cause ";
    s += std::to_string(cause);
    if (!name.empty()) {
        s += ": ";
        s += name;
    }
    return s;
}
}  // namespace

FileException::FileException(int cause, std::string fileName, long osError)
    : Exception(Describe("file exception", cause, fileName)),
      m_cause(cause),
      m_strFileName(std::move(fileName)),
      m_lOsError(osError) {}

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
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return diskFull;
        case ESPIPE:
        case EINVAL: return badSeek;
        case EIO: return hardIO;
        default: return genericException;
    }
}

void FileException::ThrowErrno(int err, const std::string& fileName) {
    throw FileException(CauseFromErrno(err), fileName, err);
}

ArchiveException::ArchiveException(int cause, std::string fileName)
    : Exception(Describe("archive exception", cause, fileName)), m_cause(cause), m_strFileName(std::move(fileName)) {}

static std::string HexStatus(int32_t sc) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "OLE exception 0x%08X", static_cast<unsigned>(sc));
    return buf;
}

OleException::OleException(int32_t sc) : Exception(HexStatus(sc)), m_sc(sc) {}

OleDispatchException::OleDispatchException(std::string description, uint32_t helpId, uint16_t wCode,
                                           int32_t scError)
    : Exception("dispatch exception: " + description),
      m_wCode(wCode),
      m_scError(scError),
      m_strDescription(std::move(description)),
      m_dwHelpContext(helpId) {}

}  // namespace platform
