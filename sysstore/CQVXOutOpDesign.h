// Design document options of a system: holds the design common options.
#pragma once

#include <memory>

#include "sysstore/CQVXOutOpDesignCommon.h"

class CQVXOutOpDesign : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXOutOpDesign, CQVXSmfObject, 4020 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOutOpDesign();
    CQVXOutOpDesign(const CQVXOutOpDesign& other);
    CQVXOutOpDesign& operator=(const CQVXOutOpDesign& other);

    CQVXOutOpDesignCommon* GetOutOpDesignCommon() {
        Ok();
        return m_pCommon.get();
    }
    // Takes no schema: one layout only.
    void Serialize(platform::archive::Archive& ar) override;

private:
    std::unique_ptr<CQVXOutOpDesignCommon> m_pCommon;
};
