// The framework's exception classes, with the cause numbers callers test.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace platform {

// Base of every framework exception.
class Exception : public std::exception {
public:
    ~Exception() override = default;
    const char* what() const noexcept override { return m_what.c_str(); }

protected:
    explicit Exception(std::string what) : m_what(std::move(what)) {}

private:
    std::string m_what;
};

class MemoryException : public Exception {
public:
    MemoryException() : Exception("out of memory") {}
};

class ResourceException : public Exception {
public:
    ResourceException() : Exception("resource failure") {}
};

class InvalidArgException : public Exception {
public:
    InvalidArgException() : Exception("invalid argument") {}
};

class NotSupportedException : public Exception {
public:
    NotSupportedException() : Exception("not supported") {}
};

// File failure; the cause numbers are the framework's.
class FileException : public Exception {
public:
    enum Cause {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    FileException(int cause, std::string fileName = {}, long osError = 0);

    int m_cause;
    std::string m_strFileName;
    long m_lOsError;

    // The cause for an errno value of a failed open, read or write.
    static int CauseFromErrno(int err);
    [[noreturn]] static void ThrowErrno(int err, const std::string& fileName);
};

// Archive failure; the cause numbers are the framework's.
class ArchiveException : public Exception {
public:
    enum Cause {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    explicit ArchiveException(int cause, std::string fileName = {});

    int m_cause;
    std::string m_strFileName;
};

// OLE failure carrying a status code.
class OleException : public Exception {
public:
    explicit OleException(int32_t sc);
    int32_t m_sc;
};

// Failure reported by an automation server through a dispatch call.
class OleDispatchException : public Exception {
public:
    OleDispatchException(std::string description, uint32_t helpId, uint16_t wCode, int32_t scError = 0);
    uint16_t m_wCode;
    int32_t m_scError;
    std::string m_strDescription;  // CP932
    uint32_t m_dwHelpContext;
};

}  // namespace platform
