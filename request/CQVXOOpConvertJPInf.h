// Japanese-name conversion settings: output types, dictionaries, target mask
// and the conversion rules of each target kind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/common/CQVXStringArray.h"
#include "request/CQVXOOpConvertJPRule.h"
#include "request/QVXOwnedArray.h"

class CQVXOOpConvertJPInf : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXOOpConvertJPInf, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpConvertJPInf() = default;
    CQVXOOpConvertJPInf(const CQVXOOpConvertJPInf&) = default;
    CQVXOOpConvertJPInf& operator=(const CQVXOOpConvertJPInf&) = default;

    uint8_t GetOutputType() const { return m_byOutputType; }
    void SetOutputType(uint8_t v) { m_byOutputType = v; }
    // Output type 1 means no conversion.
    bool IsOutput() const { return m_byOutputType != 1; }
    uint8_t GetRecLayOutputType() const { return m_byRecLayOutputType; }
    void SetRecLayOutputType(uint8_t v) { m_byRecLayOutputType = v; }
    uint8_t GetSearchType() const { return m_bySearchType; }
    void SetSearchType(uint8_t v) { m_bySearchType = v; }
    uint32_t GetConvTarget() const { return m_dwConvTarget; }
    void SetConvTarget(uint32_t v) { m_dwConvTarget = v; }
    void AddConvTarget(uint32_t bits) { m_dwConvTarget |= bits; }
    int32_t IsUseSameRule() const { return m_bUseSameRule; }
    void SetUseSameRule(int32_t v) { m_bUseSameRule = v; }

    void AddDicName(const char* name) { m_dicNames.Add(name ? name : ""); }
    // Empty when there are no names; otherwise an index outside raises the
    // invalid-argument exception.
    std::string GetDicName(int i) const;
    int GetDicNameNum() const { return m_dicNames.GetSize(); }
    void RemoveDicName(int i);
    void RemoveAllDicName() { m_dicNames.clear(); }
    void AddDicType(int type) { m_dicTypes.push_back(type); }
    // 0 when there are no types; otherwise as GetDicName.
    int GetDicType(int i) const;

    // The rule list may hold empty slots (SetAtRule beyond the end); every
    // operation here skips them, copies them and archives them as null.
    void AddRule(const CQVXOOpConvertJPRule* rule);
    CQVXOOpConvertJPRule* GetRule(uint32_t kind) const;
    // Null at or beyond the count (or for an empty slot); a negative index
    // raises the invalid-argument exception.
    CQVXOOpConvertJPRule* GetAtRule(int i) const;
    void SetAtRule(int i, const CQVXOOpConvertJPRule* rule);
    void RemoveRule(uint32_t kind);
    void RemoveAtRule(int i);
    void RemoveAllRule() { m_rules.RemoveAll(); }
    int GetRuleSize() const { return m_rules.GetSize(); }

    bool operator==(const CQVXOOpConvertJPInf& other) const;

    void Serialize(platform::archive::Archive& ar) override;

private:
    uint8_t m_byOutputType = 1;
    uint8_t m_byRecLayOutputType = 1;
    uint8_t m_bySearchType = 1;
    uint32_t m_dwConvTarget = 0;
    int32_t m_bUseSameRule = 0;
    CQVXStringArray m_dicNames;
    QVXOwnedArray<CQVXOOpConvertJPRule> m_rules;
    std::vector<int32_t> m_dicTypes;
};
