// One category offered by the selection page, with its offered documents.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apps/common/CQVXSetDocumentDoc.h"

class CQVXSetDocumentCat {
public:
    CQVXSetDocumentCat() = default;
    virtual ~CQVXSetDocumentCat() = default;

    int m_bChecked = 0;
    std::string m_strName;
    uint32_t m_nNumber = 0;
    std::vector<std::unique_ptr<CQVXSetDocumentDoc>> m_Documents;
};

using CQVXSetDocumentCatArray = std::vector<std::unique_ptr<CQVXSetDocumentCat>>;
