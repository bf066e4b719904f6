// The suite's internal exception.
#include "foundation/common/CQVXInternalException.h"

#include <string>

// The code is kept twice: as text in the message, such as "internal exception 5", and in m_nCode.
CQVXInternalException::CQVXInternalException(int code)
    : platform::Exception("internal exception " + std::to_string(code)), m_nCode(code) {}

extern "C" void ThrowQVXInternalException(int code) { throw CQVXInternalException(code); }
