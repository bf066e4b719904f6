// One Japanese-name conversion rule of a target kind.
#pragma once

#include <cstdint>

#include "platform/archive/archive.h"

// Holds one conversion rule as six plain values, with getters and setters that take and give the
// stored value without a range check. A default rule has separate flag 1 and keep flag 1, the rest
// zero. A field added here also needs a place in operator== and in both branches of Serialize.
class CQVXOOpConvertJPRule : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXOOpConvertJPRule, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpConvertJPRule() = default;
    CQVXOOpConvertJPRule(const CQVXOOpConvertJPRule&) = default;
    CQVXOOpConvertJPRule& operator=(const CQVXOOpConvertJPRule&) = default;

    uint32_t GetTargetKind() const { return m_dwTargetKind; }
    void SetTargetKind(uint32_t v) { m_dwTargetKind = v; }
    uint8_t GetSeparateFlag() const { return m_bySeparateFlag; }
    void SetSeparateFlag(uint8_t v) { m_bySeparateFlag = v; }
    uint8_t GetCommonLen() const { return m_byCommonLen; }
    void SetCommonLen(uint8_t v) { m_byCommonLen = v; }
    uint8_t GetSepLen() const { return m_bySepLen; }
    void SetSepLen(uint8_t v) { m_bySepLen = v; }
    char GetSepChar() const { return m_cSepChar; }
    void SetSepChar(char v) { m_cSepChar = v; }
    // Gives the stored 32-bit number, not reduced to 0 or 1, so operator== treats rules holding 1
    // and 2 here as different.
    int32_t IsKeepSepChar() const { return m_bKeepSepChar; }
    void SetKeepSepChar(int32_t v) { m_bKeepSepChar = v; }

    bool operator==(const CQVXOOpConvertJPRule& other) const;

    void Serialize(platform::archive::Archive& ar) override;

private:
    uint32_t m_dwTargetKind = 0;
    uint8_t m_bySeparateFlag = 1;
    uint8_t m_byCommonLen = 0;
    uint8_t m_bySepLen = 0;
    char m_cSepChar = 0;
    int32_t m_bKeepSepChar = 1;
};
