// Output settings of the design documents.
#pragma once

#include <cstdint>
#include <string>

#include "platform/archive/archive.h"

// Holds the output choices of design documents as plain values and a font name, all copied member
// by member. The setters do no range check, and Serialize carries the values to and from an
// archive. A new field must be added to operator== and to both directions of Serialize.
class CQVXOOpOutSpcInf : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXOOpOutSpcInf, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutSpcInf() = default;
    CQVXOOpOutSpcInf(const CQVXOOpOutSpcInf&) = default;
    CQVXOOpOutSpcInf& operator=(const CQVXOOpOutSpcInf&) = default;

    uint8_t GetOutputType() const { return m_byOutputType; }
    void SetOutputType(uint8_t v) { m_byOutputType = v; }
    uint8_t GetOutFileNameOp() const { return m_byFileNameOp; }
    void SetOutFileNameOp(uint8_t v) { m_byFileNameOp = v; }
    uint8_t GetOutCopyNameOp() const { return m_byCopyNameOp; }
    void SetOutCopyNameOp(uint8_t v) { m_byCopyNameOp = v; }
    uint8_t GetDataItemStyle() const { return m_byDataItemStyle; }
    void SetDataItemStyle(uint8_t v) { m_byDataItemStyle = v; }
    // Returns a copy, so a caller's string is unaffected by later changes.
    std::string GetImageFontname() const { return m_strImageFontname; }
    void SetImageFontname(const std::string& s) { m_strImageFontname = s; }
    int32_t IsTitleTexture() const { return m_bTitleTexture; }
    void SetTitleTexture(int32_t v) { m_bTitleTexture = v; }

    bool operator==(const CQVXOOpOutSpcInf& other) const;

    void Serialize(platform::archive::Archive& ar) override;

private:
    uint8_t m_byOutputType = 0;
    uint8_t m_byFileNameOp = 0;
    uint8_t m_byCopyNameOp = 0;
    uint8_t m_byDataItemStyle = 0;
    std::string m_strImageFontname;
    // Starts switched on; the byte options start at 0 and the font name empty.
    int32_t m_bTitleTexture = 1;
};
