// Output settings of the list documents.
#pragma once

#include <cstdint>

#include "platform/archive/archive.h"

// Holds the output choices of list documents as plain values that copy member by member. The
// setters store what they are given without a range check, and Serialize carries the values to and
// from an archive. A new field must be added to operator== and to both directions of Serialize.
class CQVXOOpOutListInf : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXOOpOutListInf, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutListInf() = default;
    CQVXOOpOutListInf(const CQVXOOpOutListInf&) = default;
    CQVXOOpOutListInf& operator=(const CQVXOOpOutListInf&) = default;

    uint8_t GetOutputType() const { return m_byOutputType; }
    void SetOutputType(uint8_t v) { m_byOutputType = v; }
    uint8_t GetOutFileNameOp() const { return m_byFileNameOp; }
    void SetOutFileNameOp(uint8_t v) { m_byFileNameOp = v; }
    uint8_t GetOutCopyNameOp() const { return m_byCopyNameOp; }
    void SetOutCopyNameOp(uint8_t v) { m_byCopyNameOp = v; }
    int32_t IsTitleTexture() const { return m_bTitleTexture; }
    void SetTitleTexture(int32_t v) { m_bTitleTexture = v; }
    int32_t IsLineTexture() const { return m_bLineTexture; }
    void SetLineTexture(int32_t v) { m_bLineTexture = v; }
    int32_t IsBorder() const { return m_bBorder; }
    void SetBorder(int32_t v) { m_bBorder = v; }

    bool operator==(const CQVXOOpOutListInf& other) const;

    void Serialize(platform::archive::Archive& ar) override;

private:
    // The field types select the archive operators, so changing one changes the stored layout.
    uint8_t m_byOutputType = 0;
    uint8_t m_byFileNameOp = 0;
    uint8_t m_byCopyNameOp = 0;
    // Title texture and border start switched on, unlike the line texture.
    int32_t m_bTitleTexture = 1;
    int32_t m_bLineTexture = 0;
    int32_t m_bBorder = 1;
};
