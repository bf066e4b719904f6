// The common modules and common areas of a system.
#pragma once

#include <memory>

#include "sysstore/CQVXSysOpComSourceSet.h"

// Owns one set for modules and one for areas and hands out plain pointers to them for reading or
// editing in place. Assignment and loading refill the same two sets, so such a pointer holds as
// long as this object lives.
class CQVXSysOpCommonSource : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXSysOpCommonSource, CQVXSmfObject, 4020 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_SMF_FIELD(uint8_t, ComType)

public:
    CQVXSysOpCommonSource();
    CQVXSysOpCommonSource(const CQVXSysOpCommonSource& other);
    CQVXSysOpCommonSource& operator=(const CQVXSysOpCommonSource& other);

    CQVXSysOpComSourceSet* GetComModuleSource() {
        Ok();
        return m_pModule.get();
    }
    CQVXSysOpComSourceSet* GetComAreaSource() {
        Ok();
        return m_pArea.get();
    }

    void Serialize(platform::archive::Archive& ar) override;

private:
    std::unique_ptr<CQVXSysOpComSourceSet> m_pModule;
    std::unique_ptr<CQVXSysOpComSourceSet> m_pArea;
};
