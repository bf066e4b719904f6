// Settings of the item description documents (310020, 410020).
#pragma once

#include <cstdint>

#include "request/CQVXOOpOutDocInf.h"

class CQVXOOpOutDocInfItemExp : public CQVXOOpOutDocInf {
    QVX_DECLARE_SERIAL(CQVXOOpOutDocInfItemExp, CQVXOOpOutDocInf, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutDocInfItemExp() = default;
    CQVXOOpOutDocInfItemExp(const CQVXOOpOutDocInfItemExp&) = default;
    CQVXOOpOutDocInfItemExp& operator=(const CQVXOOpOutDocInfItemExp&) = default;

    // Output fixed literal items.
    int32_t IsOutputFixedLiteral() const { return m_bFixedLiteral; }
    void SetFixedLiteral(int32_t v) { m_bFixedLiteral = v; }

    bool operator==(const CQVXOOpOutDocInfItemExp& other) const;
    void CopyItem(const CQVXOOpOutDocInf* source) override;
    bool CompareItem(const CQVXOOpOutDocInf& other) const override;

    // Own schema and fields, then the class tag and the base part.
    void Serialize(platform::archive::Archive& ar) override;

private:
    int32_t m_bFixedLiteral = 0;
};
