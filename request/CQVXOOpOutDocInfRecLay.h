// Settings of the record layout documents (510020, 810020, 910020).
#pragma once

#include <cstdint>

#include "request/CQVXOOpOutDocInf.h"

class CQVXOOpOutDocInfRecLay : public CQVXOOpOutDocInf {
    QVX_DECLARE_SERIAL(CQVXOOpOutDocInfRecLay, CQVXOOpOutDocInf, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutDocInfRecLay() = default;
    CQVXOOpOutDocInfRecLay(const CQVXOOpOutDocInfRecLay&) = default;
    CQVXOOpOutDocInfRecLay& operator=(const CQVXOOpOutDocInfRecLay&) = default;

    // Steps per page of the layout drawing.
    uint16_t GetPageStep() const { return m_wPageStep; }
    void SetPageStep(uint16_t v) { m_wPageStep = v; }
    // Bytes per step.
    uint16_t GetStepLen() const { return m_wStepLen; }
    void SetStepLen(uint16_t v) { m_wStepLen = v; }
    int32_t IsOmitSameStep() const { return m_bOmitSameStep; }
    void SetOmitSameStep(int32_t v) { m_bOmitSameStep = v; }
    // The same in repeated (OCCURS) items.
    int32_t IsOmitSameStepOccurs() const { return m_bOmitSameStepOccurs; }
    void SetOmitSameStepOccurs(int32_t v) { m_bOmitSameStepOccurs = v; }
    // Two byte options in the low bytes; the third byte is carried.
    uint32_t GetDoubleLayoutType() const { return m_dwDoubleLayoutType; }
    void SetDoubleLayoutType(uint32_t v) { m_dwDoubleLayoutType = v; }
    int32_t IsOutputAllFiles() const { return m_bOutputAllFiles; }
    void SetOutputAllFiles(int32_t v) { m_bOutputAllFiles = v; }
    // Gathering mode, as for file documents.
    uint32_t GetOutputIntensive() const { return m_dwOutputIntensive; }
    void SetOutputIntensive(uint32_t v) { m_dwOutputIntensive = v; }

    bool operator==(const CQVXOOpOutDocInfRecLay& other) const;
    void CopyItem(const CQVXOOpOutDocInf* source) override;
    bool CompareItem(const CQVXOOpOutDocInf& other) const override;

    // Own schema and fields, then the class tag and the base part.
    void Serialize(platform::archive::Archive& ar) override;

private:
    uint16_t m_wPageStep = 0;
    uint16_t m_wStepLen = 0;
    int32_t m_bOmitSameStep = 0;
    int32_t m_bOmitSameStepOccurs = 0;
    uint32_t m_dwDoubleLayoutType = 0x20202;
    int32_t m_bOutputAllFiles = 0;
    uint32_t m_dwOutputIntensive = 0;
};
