// Settings of the data item cross-references (10230010, 10630010).
#pragma once

#include <cstdint>

#include "request/CQVXOOpOutDocInf.h"

class CQVXOOpOutDocInfDataItemCross : public CQVXOOpOutDocInf {
    QVX_DECLARE_SERIAL(CQVXOOpOutDocInfDataItemCross, CQVXOOpOutDocInf,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutDocInfDataItemCross() = default;
    CQVXOOpOutDocInfDataItemCross(const CQVXOOpOutDocInfDataItemCross&) = default;
    CQVXOOpOutDocInfDataItemCross& operator=(const CQVXOOpOutDocInfDataItemCross&) = default;

    // How data items are gathered (the collect type).
    uint8_t GetMergeType() const { return m_byMergeType; }
    void SetMergeType(uint8_t v) { m_byMergeType = v; }
    // Which referencing and setting items are output.
    uint8_t GetExtractItemType() const { return m_byExtractItemType; }
    void SetExtractItemType(uint8_t v) { m_byExtractItemType = v; }

    bool operator==(const CQVXOOpOutDocInfDataItemCross& other) const;
    void CopyItem(const CQVXOOpOutDocInf* source) override;
    bool CompareItem(const CQVXOOpOutDocInf& other) const override;

    // Own schema and fields, then the class tag and the base part.
    void Serialize(platform::archive::Archive& ar) override;

private:
    uint8_t m_byMergeType = 0;
    uint8_t m_byExtractItemType = 0;
};
