// One data area of a copy library: a 01 or 77 item with everything under
// it, or items that the copy library places below a group of its includer.
#pragma once

#include <cstdint>

#include "docdata/progspec/CQVXDataItem.h"
#include "docdata/progspec/QVXProgList.h"

class CQVXDataAreaDef : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXDataAreaDef, platform::archive::Object, 2 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    enum : uint8_t { areaGlobal = KTA_ATTR_GLOBAL, areaExternal = KTA_ATTR_EXTERNAL };

    CQVXDataAreaDef();
    ~CQVXDataAreaDef() override;

    void Serialize(platform::archive::Archive& ar) override;

    uint8_t GetAreaType() const { return m_byAreaType; }
    void SetAreaType(uint8_t v) { m_byAreaType = v; }
    uint32_t GetParentLength() const { return m_dwParentLength; }
    void SetParentLength(uint32_t v) { m_dwParentLength = v; }

    QVXObjectList<CQVXDataItem> ItemList;

private:
    uint8_t m_byAreaType = 0;
    uint32_t m_dwParentLength = 0;
};
