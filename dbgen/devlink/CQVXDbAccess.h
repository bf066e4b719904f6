// A database access record of the interface's callers: two values and a
// flag, copied as a whole.
#pragma once

#include <cstdint>

class CQVXDbAccess {
public:
    CQVXDbAccess() = default;
    CQVXDbAccess(const CQVXDbAccess&) = default;
    CQVXDbAccess& operator=(const CQVXDbAccess&) = default;
    virtual ~CQVXDbAccess() = default;

    uint32_t m_dwValue1 = 0;
    uint32_t m_dwValue2 = 0;
    uint8_t m_byFlag = 0;
};
