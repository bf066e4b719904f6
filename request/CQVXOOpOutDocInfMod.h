// Settings of the module documents (210040, 220020).
#pragma once

#include <cstdint>

#include "request/CQVXOOpOutDocInf.h"

class CQVXOOpOutDocInfMod : public CQVXOOpOutDocInf {
    QVX_DECLARE_SERIAL(CQVXOOpOutDocInfMod, CQVXOOpOutDocInf, 5010 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutDocInfMod() = default;
    CQVXOOpOutDocInfMod(const CQVXOOpOutDocInfMod&) = default;
    CQVXOOpOutDocInfMod& operator=(const CQVXOOpOutDocInfMod&) = default;

    // Include common modules.
    int32_t IsOutputCommon() const { return m_bOutputCommon; }
    void SetCommonFlag(int32_t v) { m_bOutputCommon = v; }

    bool operator==(const CQVXOOpOutDocInfMod& other) const;
    void CopyItem(const CQVXOOpOutDocInf* source) override;
    bool CompareItem(const CQVXOOpOutDocInf& other) const override;

    // Own schema and fields, then the class tag and the base part.
    void Serialize(platform::archive::Archive& ar) override;

private:
    int32_t m_bOutputCommon = 0;
};
