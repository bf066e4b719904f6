// Settings of the file cross-references (10230030, 10630030).
#pragma once

#include <cstdint>

#include "request/CQVXOOpOutDocInf.h"

class CQVXOOpOutDocInfFileCross : public CQVXOOpOutDocInf {
    QVX_DECLARE_SERIAL(CQVXOOpOutDocInfFileCross, CQVXOOpOutDocInf, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutDocInfFileCross() = default;
    CQVXOOpOutDocInfFileCross(const CQVXOOpOutDocInfFileCross&) = default;
    CQVXOOpOutDocInfFileCross& operator=(const CQVXOOpOutDocInfFileCross&) = default;

    // How files are gathered (the collect type).
    uint8_t GetMergeType() const { return m_byMergeType; }
    void SetMergeType(uint8_t v) { m_byMergeType = v; }
    // Include display, print and report files.
    int32_t IsOutputAllFiles() const { return m_bOutputAllFiles; }
    void SetOutputAllFiles(int32_t v) { m_bOutputAllFiles = v; }

    bool operator==(const CQVXOOpOutDocInfFileCross& other) const;
    void CopyItem(const CQVXOOpOutDocInf* source) override;
    bool CompareItem(const CQVXOOpOutDocInf& other) const override;

    // Own schema and fields, then the class tag and the base part.
    void Serialize(platform::archive::Archive& ar) override;

private:
    uint8_t m_byMergeType = 0;
    int32_t m_bOutputAllFiles = 0;
};
