// Settings of the file documents (510010, 520010).
#pragma once

#include <cstdint>

#include "request/CQVXOOpOutDocInf.h"

class CQVXOOpOutDocInfFile : public CQVXOOpOutDocInf {
    QVX_DECLARE_SERIAL(CQVXOOpOutDocInfFile, CQVXOOpOutDocInf, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutDocInfFile() = default;
    CQVXOOpOutDocInfFile(const CQVXOOpOutDocInfFile&) = default;
    CQVXOOpOutDocInfFile& operator=(const CQVXOOpOutDocInfFile&) = default;

    // Include display, print and report files.
    int32_t IsOutputAllFiles() const { return m_bOutputAllFiles; }
    void SetOutputAllFiles(int32_t v) { m_bOutputAllFiles = v; }
    // Gathering: 0 by file name, 1 by external name, 2 none.
    uint32_t GetOutputIntensive() const { return m_dwOutputIntensive; }
    void SetOutputIntensive(uint32_t v) { m_dwOutputIntensive = v; }

    bool operator==(const CQVXOOpOutDocInfFile& other) const;
    void CopyItem(const CQVXOOpOutDocInf* source) override;
    bool CompareItem(const CQVXOOpOutDocInf& other) const override;

    // Own schema and fields, then the class tag and the base part.
    void Serialize(platform::archive::Archive& ar) override;

private:
    int32_t m_bOutputAllFiles = 0;
    uint32_t m_dwOutputIntensive = 0;
};
