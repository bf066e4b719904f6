// How names appear in design documents and lists (full paths, copy names).
#pragma once

#include "sysstore/CQVXSmfObject.h"

class CQVXOutOpName : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXOutOpName, CQVXSmfObject, 4020 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_SMF_FIELD(uint8_t, FullPathFlag)
    QVX_SMF_FIELD(uint8_t, CopyNameFlag)

public:
    CQVXOutOpName() = default;
    void Serialize(platform::archive::Archive& ar) override;
};
