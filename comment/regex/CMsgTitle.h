// Title of the engine's message boxes, chosen by the handle's edition.
#pragma once

#include <string>

class CMsgTitle {
public:
    explicit CMsgTitle(int edition = 1) : m_nEdition(edition) {}
    // Product key below HKEY_LOCAL_MACHINE\Software for the edition; empty for
    // edition 3.
    std::string GetProductPath() const;
    std::string GetTitle() const;

private:
    int m_nEdition;
};
