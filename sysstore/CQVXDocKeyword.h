// One document keyword whose value fills document headers.
#pragma once

#include "sysstore/CQVXSmfObject.h"

// Carries one keyword as plain generated fields without rules between them; Serialize must list
// each field in the same order for storing and loading.
class CQVXDocKeyword : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXDocKeyword, CQVXSmfObject, 4020 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_SMF_FIELD(uint32_t, KeywordNo)
    QVX_SMF_STRING(KeywordId)
    QVX_SMF_STRING(Keyword)
    QVX_SMF_STRING(Alias)
    QVX_SMF_FIELD(uint8_t, GetType)
    QVX_SMF_FIELD(uint8_t, User)

public:
    CQVXDocKeyword() = default;
    void Serialize(platform::archive::Archive& ar) override;
};
