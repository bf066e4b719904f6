// Word and Excel file format of a system's documents.
#pragma once

#include "sysstore/CQVXSmfObject.h"

class CQVXOutOpOfficeType : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXOutOpOfficeType, CQVXSmfObject, 5080 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_SMF_FIELD(uint8_t, OfficeType)

public:
    CQVXOutOpOfficeType() = default;
    void Serialize(platform::archive::Archive& ar) override;
};
