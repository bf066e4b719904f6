// Base of the registry library's value objects: the last error code.
#pragma once

#include <cstdint>

// Error codes of the registry library.
enum : uint32_t {
    // The tests compare these codes as plain numbers, so a value must keep its number once given.
    QVX_REG_OK = 0,
    QVX_REG_ERR_TEXT = 1,
    QVX_REG_ERR_MEMORY = 2,
    QVX_REG_ERR_OPEN = 3,
    QVX_REG_ERR_READ = 4,
    QVX_REG_ERR_CLOSE = 5,
    QVX_REG_ERR_ARG = 6,
    QVX_REG_ERR_CREATE = 7,
    QVX_REG_ERR_WRITE = 8,
    QVX_REG_ERR_INFO = 9,
    QVX_REG_ERR_NOT_FOUND = 10,
    QVX_REG_ERR_EXISTS = 11,
    QVX_REG_ERR_ACTIVE = 12,
};

// Methods that return int give 0 or 1, and the reason for a 1 is read here. Each later Ok or Fail
// on the same object overwrites the code, so read it at once.
class CQVXRegObject {
public:
    CQVXRegObject() = default;
    CQVXRegObject(const CQVXRegObject&) = default;
    CQVXRegObject& operator=(const CQVXRegObject&) = default;
    virtual ~CQVXRegObject() = default;

    uint32_t GetErrorCode() const { return m_dwErrorCode; }
    void SetErrorCode(uint32_t code) const { m_dwErrorCode = code; }

protected:
    int Ok() const {
        m_dwErrorCode = QVX_REG_OK;
        return 0;
    }
    int Fail(uint32_t code) const {
        m_dwErrorCode = code;
        return 1;
    }

private:
    // Mutable, so that const getters can set it too.
    mutable uint32_t m_dwErrorCode = 0;
};
