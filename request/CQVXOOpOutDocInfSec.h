// Settings of the section documents (210020, 710020).
#pragma once

#include <cstdint>

#include "request/CQVXOOpOutDocInf.h"

class CQVXOOpOutDocInfSec : public CQVXOOpOutDocInf {
    QVX_DECLARE_SERIAL(CQVXOOpOutDocInfSec, CQVXOOpOutDocInf, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutDocInfSec() = default;
    CQVXOOpOutDocInfSec(const CQVXOOpOutDocInfSec&) = default;
    CQVXOOpOutDocInfSec& operator=(const CQVXOOpOutDocInfSec&) = default;

    // Output the conditions under which sections are called.
    int32_t GetCallCondition() const { return m_bCallCondition; }
    void SetCallCondition(int32_t v) { m_bCallCondition = v; }
    // Gather calls of one section made inside one section.
    int32_t GetSectionMerge() const { return m_bSectionMerge; }
    void SetSectionMerge(int32_t v) { m_bSectionMerge = v; }

    bool operator==(const CQVXOOpOutDocInfSec& other) const;
    void CopyItem(const CQVXOOpOutDocInf* source) override;
    bool CompareItem(const CQVXOOpOutDocInf& other) const override;

    // Own schema and fields, then the class tag and the base part.
    void Serialize(platform::archive::Archive& ar) override;

private:
    int32_t m_bCallCondition = 0;
    int32_t m_bSectionMerge = 0;
};
