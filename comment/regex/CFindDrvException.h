// The engine's own error: carries one of the codes 1 to 28.
#pragma once

#include <exception>
#include <string>

class CFindDrvException : public std::exception {
public:
    explicit CFindDrvException(int code = 2, std::string message = {})
        : m_nErrorCode(code), m_strMessage(std::move(message)) {}
    const char* what() const noexcept override { return "search engine error"; }

    int m_nErrorCode;
    std::string m_strMessage;
};
