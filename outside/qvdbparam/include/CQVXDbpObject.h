// Base of the database definition objects: the code of the last operation's
// failure, as the callers map it (FORMAT.md lists the codes).
#pragma once

#include <cstdint>

// Codes of GetErrorCode.
enum : uint32_t {
    QVX_DBP_OK = 0,
    QVX_DBP_ERR_MEMORY = 2,
    QVX_DBP_ERR_OPEN = 3,       // another failure to open the file
    QVX_DBP_ERR_NOT_FOUND = 4,  // the database has no definition file
    QVX_DBP_ERR_BAD_PATH = 5,
    QVX_DBP_ERR_TOO_MANY_FILES = 6,
    QVX_DBP_ERR_ACCESS = 7,
    QVX_DBP_ERR_DIR_FULL = 8,
    QVX_DBP_ERR_HARD_IO = 9,
    QVX_DBP_ERR_SHARING = 10,
    QVX_DBP_ERR_DISK_FULL = 11,
    QVX_DBP_ERR_LOCK = 12,
    QVX_DBP_ERR_READ = 13,
    QVX_DBP_ERR_WRITE = 14,
    QVX_DBP_ERR_FORMAT = 18,  // the file is not a definition file of this format
    QVX_DBP_ERR_ARG = 22,     // no database path, or an entry that cannot be stored
    QVX_DBP_ERR_EXISTS = 26,  // the copy's target exists already
};

class CQVXDbpObject {
public:
    CQVXDbpObject() = default;
    virtual ~CQVXDbpObject() = default;

    uint32_t GetErrorCode() const { return m_dwErrorCode; }

protected:
    // 1 and the code cleared; 0 with the code set.
    int Ok() const;
    int Fail(uint32_t code) const;

private:
    mutable uint32_t m_dwErrorCode = QVX_DBP_OK;
};
