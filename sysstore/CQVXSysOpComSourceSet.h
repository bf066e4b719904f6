// One set of common resources (modules or areas): where and how they are found.
#pragma once

#include "sysstore/CQVXSmfObject.h"

class CQVXSysOpComSourceSet : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXSysOpComSourceSet, CQVXSmfObject, 4020 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_SMF_FIELD(uint8_t, SetFlag)
    QVX_SMF_FIELD(uint8_t, HowtoFlag)
    QVX_SMF_STRING(Folder)
    QVX_SMF_STRING(WildCard)

public:
    CQVXSysOpComSourceSet() = default;

    uint8_t GetExtractFlag() const {
        Ok();
        return m_ExtractFlag;
    }
    void SetExtractFlag(uint8_t value) {
        m_ExtractFlag = value;
        Ok();
    }

    void Serialize(platform::archive::Archive& ar) override;

private:
    uint8_t m_ExtractFlag = 1;
};
