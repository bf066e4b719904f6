// The suite's own exception, thrown with a small code chosen by the thrower.
#pragma once

#include "platform/except/exceptions.h"

class CQVXInternalException : public platform::Exception {
public:
    explicit CQVXInternalException(int code = 0);
    int m_nCode;
};

extern "C" [[noreturn]] void ThrowQVXInternalException(int code);
