// One keyword value of a system structure node.
#pragma once

#include "sysstore/CQVXSmfObject.h"

class CQVXSysUserInfo : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXSysUserInfo, CQVXSmfObject, 4020 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_SMF_STRING(DocKeyword)
    QVX_SMF_STRING(Value)
    QVX_SMF_FIELD(uint8_t, User)

public:
    CQVXSysUserInfo() = default;
    void Serialize(platform::archive::Archive& ar) override;
};
