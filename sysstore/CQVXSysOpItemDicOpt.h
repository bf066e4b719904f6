// Item-dictionary settings of a system with their conversion rules.
#pragma once

#include "sysstore/CQVXOpConvertRule.h"

class CQVXSysOpItemDicOpt : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXSysOpItemDicOpt, CQVXSmfObject, 4040 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_SMF_FIELD(uint8_t, Errflg)
    QVX_SMF_FIELD(uint32_t, ItemConv)
    QVX_SMF_FIELD(uint8_t, ComType)

public:
    CQVXSysOpItemDicOpt() { m_ComType = 1; }
    CQVXSysOpItemDicOpt(const CQVXSysOpItemDicOpt& other);
    CQVXSysOpItemDicOpt& operator=(const CQVXSysOpItemDicOpt& other);

    // These two leave the code unchanged.
    std::string GetErrFile() const { return m_ErrFile; }
    uint32_t GetSameRule() const { return m_SameRule; }
    // Null keeps the name.
    void SetErrFile(const char* file) {
        if (file) m_ErrFile = file;
        Ok();
    }
    void SetSameRule(uint32_t rule) {
        m_SameRule = rule;
        Ok();
    }

    const QVXObList<CQVXOpConvertRule>& GetAllOpConvertRule() const { return m_arrRule; }
    // Appends a copy; null is ignored.
    void AddOpConvertRule(const CQVXOpConvertRule* rule);
    // The first rule of that object type, else null; the code is unchanged.
    CQVXOpConvertRule* GetOpConvertRule(uint32_t objType);
    // Puts the rule in place of the first rule of that type; the options own
    // it from then on. Without such a rule nothing happens and the caller
    // keeps its object.
    void SetOpConvertRule(CQVXOpConvertRule* rule, uint32_t objType);
    void RemoveAllConverRule();

    void Serialize(platform::archive::Archive& ar) override;

private:
    std::string m_ErrFile;
    uint32_t m_SameRule = 0;
    QVXObList<CQVXOpConvertRule> m_arrRule;
};
