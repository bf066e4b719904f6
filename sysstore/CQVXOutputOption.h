// Root of a system's output options: common, design, list and investigation parts.
#pragma once

#include <memory>

#include "sysstore/CQVXOutOpCommon.h"
#include "sysstore/CQVXOutOpDesign.h"
#include "sysstore/CQVXOutOpList.h"
#include "sysstore/CQVXOutOpResearch.h"

class CQVXOutputOption : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXOutputOption, CQVXSmfObject, 4020 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOutputOption();
    CQVXOutputOption(const CQVXOutputOption& other);
    // Copies the common, design and list parts.
    CQVXOutputOption& operator=(const CQVXOutputOption& other);

    CQVXOutOpCommon* GetOutOpCommon() {
        Ok();
        return m_pCommon.get();
    }
    CQVXOutOpDesign* GetOutOpDesign() {
        Ok();
        return m_pDesign.get();
    }
    CQVXOutOpList* GetOutOpList() {
        Ok();
        return m_pList.get();
    }
    CQVXOutOpResearch* GetOutOpResearch() {
        Ok();
        return m_pResearch.get();
    }
    // Points both map references of the common part at the given map.
    void SetDocumentMap(CQVXDataMap* map);

    void Serialize(platform::archive::Archive& ar) override;

private:
    std::unique_ptr<CQVXOutOpCommon> m_pCommon;
    std::unique_ptr<CQVXOutOpDesign> m_pDesign;
    std::unique_ptr<CQVXOutOpList> m_pList;
    std::unique_ptr<CQVXOutOpResearch> m_pResearch;
};
