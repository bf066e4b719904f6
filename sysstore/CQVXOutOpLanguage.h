// Source languages and target machine of a system's documents.
#pragma once

#include "sysstore/CQVXSmfObject.h"

class CQVXOutOpLanguage : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXOutOpLanguage, CQVXSmfObject, 4020 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_SMF_FIELD(uint8_t, CobolFlag)
    QVX_SMF_FIELD(uint8_t, OcobolFlag)
    QVX_SMF_FIELD(uint8_t, TargetFlag)

public:
    CQVXOutOpLanguage() = default;
    void Serialize(platform::archive::Archive& ar) override;
};
