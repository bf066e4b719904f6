// List document options of a system: holds the list common options.
#pragma once

#include <memory>

#include "sysstore/CQVXOutOpListCommon.h"

class CQVXOutOpList : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXOutOpList, CQVXSmfObject, 4020 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOutOpList();
    CQVXOutOpList(const CQVXOutOpList& other);
    CQVXOutOpList& operator=(const CQVXOutOpList& other);

    CQVXOutOpListCommon* GetOutOpListCommon() {
        Ok();
        return m_pCommon.get();
    }
    // Takes no schema: one layout only.
    void Serialize(platform::archive::Archive& ar) override;

private:
    std::unique_ptr<CQVXOutOpListCommon> m_pCommon;
};
