// Settings of the class documents (610010, 620010).
#pragma once

#include <cstdint>

#include "request/CQVXOOpOutDocInf.h"

class CQVXOOpOutDocInfClass : public CQVXOOpOutDocInf {
    QVX_DECLARE_SERIAL(CQVXOOpOutDocInfClass, CQVXOOpOutDocInf, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutDocInfClass() = default;
    CQVXOOpOutDocInfClass(const CQVXOOpOutDocInfClass&) = default;
    CQVXOOpOutDocInfClass& operator=(const CQVXOOpOutDocInfClass&) = default;

    // Show the runtime root class in inheritance relations.
    int32_t IsOutputKRBASE() const { return m_bOutputKRBASE; }
    void SetOutputKRBASE(int32_t v) { m_bOutputKRBASE = v; }

    bool operator==(const CQVXOOpOutDocInfClass& other) const;
    void CopyItem(const CQVXOOpOutDocInf* source) override;
    bool CompareItem(const CQVXOOpOutDocInf& other) const override;

    // Own schema and fields, then the class tag and the base part.
    void Serialize(platform::archive::Archive& ar) override;

private:
    int32_t m_bOutputKRBASE = 0;
};
