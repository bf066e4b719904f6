// Title, decoration and font settings shared by the list documents of a system.
#pragma once

#include <memory>

#include "sysstore/CQVXOutOpName.h"

class CQVXOutOpListCommon : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXOutOpListCommon, CQVXSmfObject, 4020 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_SMF_FIELD(uint8_t, TitleFlag)
    QVX_SMF_FIELD(uint8_t, DecorateFlag)
    QVX_SMF_STRING(DocFont)

public:
    CQVXOutOpListCommon();
    CQVXOutOpListCommon(const CQVXOutOpListCommon& other);
    CQVXOutOpListCommon& operator=(const CQVXOutOpListCommon& other);

    CQVXOutOpName* GetOutOpName() {
        Ok();
        return m_pOutOpName.get();
    }
    void Serialize(platform::archive::Archive& ar) override;

private:
    std::unique_ptr<CQVXOutOpName> m_pOutOpName;
};
