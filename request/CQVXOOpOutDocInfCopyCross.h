// Settings of the copy cross-references (10230020, 10630020).
#pragma once

#include <cstdint>

#include "request/CQVXOOpOutDocInf.h"

class CQVXOOpOutDocInfCopyCross : public CQVXOOpOutDocInf {
    QVX_DECLARE_SERIAL(CQVXOOpOutDocInfCopyCross, CQVXOOpOutDocInf, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutDocInfCopyCross() = default;
    CQVXOOpOutDocInfCopyCross(const CQVXOOpOutDocInfCopyCross&) = default;
    CQVXOOpOutDocInfCopyCross& operator=(const CQVXOOpOutDocInfCopyCross&) = default;

    // Copy libraries or file definitions.
    uint8_t GetCopyKind() const { return m_byCopyKind; }
    void SetCopyKind(uint8_t v) { m_byCopyKind = v; }

    bool operator==(const CQVXOOpOutDocInfCopyCross& other) const;
    void CopyItem(const CQVXOOpOutDocInf* source) override;
    bool CompareItem(const CQVXOOpOutDocInf& other) const override;

    // Own schema and fields, then the class tag and the base part.
    void Serialize(platform::archive::Archive& ar) override;

private:
    uint8_t m_byCopyKind = 0;
};
