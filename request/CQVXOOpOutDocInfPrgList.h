// Settings of the program list (220010).
#pragma once

#include <cstdint>

#include "request/CQVXOOpOutDocInf.h"

class CQVXOOpOutDocInfPrgList : public CQVXOOpOutDocInf {
    QVX_DECLARE_SERIAL(CQVXOOpOutDocInfPrgList, CQVXOOpOutDocInf, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutDocInfPrgList() = default;
    CQVXOOpOutDocInfPrgList(const CQVXOOpOutDocInfPrgList&) = default;
    CQVXOOpOutDocInfPrgList& operator=(const CQVXOOpOutDocInfPrgList&) = default;

    // List only the main programs.
    int32_t IsOutputMainProg() const { return m_bOutputMainProg; }
    void SetOutputProg(int32_t v) { m_bOutputMainProg = v; }

    bool operator==(const CQVXOOpOutDocInfPrgList& other) const;
    void CopyItem(const CQVXOOpOutDocInf* source) override;
    bool CompareItem(const CQVXOOpOutDocInf& other) const override;

    // Own schema and fields, then the class tag and the base part.
    void Serialize(platform::archive::Archive& ar) override;

private:
    int32_t m_bOutputMainProg = 0;
};
