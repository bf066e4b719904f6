// One entry of the Japanese-name dictionary: the Japanese name of one
// alphanumeric COBOL name of one kind.
#pragma once

#include <string>

#include "platform/archive/archive.h"

// Created and stored only by its dictionary, so it has no run-time class of
// its own.
class CQVXDicElement : public platform::archive::Object {
public:
    CQVXDicElement();
    ~CQVXDicElement() override = default;

    // The five fields in their archive order.
    void Serialize(platform::archive::Archive& ar) override;

    std::string m_strVersion;  // "D50E90 (50.90.0.0)" for every new entry
    int m_nNameType = 0;       // 1 "P", 2 "S"
    int m_nKind = 0;           // 1 "IT" ... 8 "CO"
    std::string m_strAlphName;
    std::string m_strJpnName;
};
