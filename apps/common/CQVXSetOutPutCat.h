// One category chosen for output, with the documents chosen in it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apps/common/CQVXSetOutPutDoc.h"

class CQVXSetOutPutCat {
public:
    CQVXSetOutPutCat() = default;
    CQVXSetOutPutCat(const std::string& name, uint32_t number) : m_strName(name), m_nNumber(number) {}
    virtual ~CQVXSetOutPutCat() = default;

    std::string m_strName;
    uint32_t m_nNumber = 0;
    std::vector<std::unique_ptr<CQVXSetOutPutDoc>> m_Documents;
};

using CQVXSetOutPutCatArray = std::vector<std::unique_ptr<CQVXSetOutPutCat>>;
