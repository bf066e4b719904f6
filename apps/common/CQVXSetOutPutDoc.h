// One document chosen for output: its name and document number.
#pragma once

#include <cstdint>
#include <string>

class CQVXSetOutPutDoc {
public:
    CQVXSetOutPutDoc() = default;
    CQVXSetOutPutDoc(const std::string& name, uint32_t number) : m_strName(name), m_nNumber(number) {}
    virtual ~CQVXSetOutPutDoc() = default;

    std::string m_strName;
    uint32_t m_nNumber = 0;
};
