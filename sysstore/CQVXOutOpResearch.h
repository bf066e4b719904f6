// Investigation document options of a system; nothing is stored yet.
#pragma once

#include "sysstore/CQVXSmfObject.h"

class CQVXOutOpResearch : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXOutOpResearch, CQVXSmfObject, 4020 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOutOpResearch() = default;
    // Writes and reads nothing and takes no schema.
    void Serialize(platform::archive::Archive&) override {}
};
