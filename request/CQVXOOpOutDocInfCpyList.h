// Settings of the copy library list (920010).
#pragma once

#include <cstdint>

#include "request/CQVXOOpOutDocInf.h"

class CQVXOOpOutDocInfCpyList : public CQVXOOpOutDocInf {
    QVX_DECLARE_SERIAL(CQVXOOpOutDocInfCpyList, CQVXOOpOutDocInf, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutDocInfCpyList() = default;
    CQVXOOpOutDocInfCpyList(const CQVXOOpOutDocInfCpyList&) = default;
    CQVXOOpOutDocInfCpyList& operator=(const CQVXOOpOutDocInfCpyList&) = default;

    // Output common areas.
    int32_t IsOutputCommonArea() const { return m_bOutputCommonArea; }
    void SetOutputCommonAreaFlag(int32_t v) { m_bOutputCommonArea = v; }

    bool operator==(const CQVXOOpOutDocInfCpyList& other) const;
    void CopyItem(const CQVXOOpOutDocInf* source) override;
    bool CompareItem(const CQVXOOpOutDocInf& other) const override;

    // Own schema and fields, then the class tag and the base part.
    void Serialize(platform::archive::Archive& ar) override;

private:
    int32_t m_bOutputCommonArea = 0;
};
