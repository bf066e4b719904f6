// Item-dictionary options. The body ends with a class entry of the class
// itself, which older files hold alone.
#include "sysstore/CQVXSysOpItemDicOpt.h"

// Copies, edits and stores the item-dictionary settings and an owned list of conversion rules.
// Rules are searched by object type and the first match counts. Copies of the options get their
// own rules.
CQVXSysOpItemDicOpt::CQVXSysOpItemDicOpt(const CQVXSysOpItemDicOpt& other) : CQVXSmfObject(other) {
    *this = other;
}

CQVXSysOpItemDicOpt& CQVXSysOpItemDicOpt::operator=(const CQVXSysOpItemDicOpt& other) {
    if (this == &other) return *this;
    m_Errflg = other.m_Errflg;
    m_ErrFile = other.m_ErrFile;
    m_ItemConv = other.m_ItemConv;
    m_ComType = other.m_ComType;
    m_SameRule = other.m_SameRule;
    QVXCopyList(m_arrRule, other.m_arrRule);
    Ok();
    return *this;
}

void CQVXSysOpItemDicOpt::AddOpConvertRule(const CQVXOpConvertRule* rule) {
    if (rule) m_arrRule.push_back(std::make_unique<CQVXOpConvertRule>(*rule));
    Ok();
}

CQVXOpConvertRule* CQVXSysOpItemDicOpt::GetOpConvertRule(uint32_t objType) {
    auto it = QVXFindIn(m_arrRule, [&](const CQVXOpConvertRule& r) { return r.GetObjType() == objType; });
    return it == m_arrRule.end() ? nullptr : it->get();
}

void CQVXSysOpItemDicOpt::SetOpConvertRule(CQVXOpConvertRule* rule, uint32_t objType) {
    // Set before the tests, so the code is 0 even when no rule is replaced.
    Ok();
    if (!rule) return;
    auto it = QVXFindIn(m_arrRule, [&](const CQVXOpConvertRule& r) { return r.GetObjType() == objType; });
    // Putting a rule in its own place must stop here, since reset would delete the very object it
    // is given.
    if (it == m_arrRule.end() || it->get() == rule) return;
    it->reset(rule);
}

void CQVXSysOpItemDicOpt::RemoveAllConverRule() {
    m_arrRule.clear();
    Ok();
}

void CQVXSysOpItemDicOpt::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_Errflg << m_ErrFile << m_ItemConv << m_ComType << m_SameRule;
        platform::archive::SerializeObjectArray(ar, m_arrRule);
        // Comes after the body because reading ends with the same entry in every accepted schema.
        ar.WriteClass(&GetThisClass());
        return;
    }
    // Remembers the schema before the closing class entry changes the one in hand. For schema 1 or
    // none, the fields keep their values.
    int schema = TakeSchema(ar);
    if (schema == 4040) {
        ar >> m_Errflg >> m_ErrFile >> m_ItemConv >> m_ComType >> m_SameRule;
        platform::archive::SerializeObjectArray(ar, m_arrRule);
    } else if (schema != 1 && schema != platform::archive::Archive::kNoSchema) {
        ThrowBadSchema(ar);
    }
    // Leaves this class's stored schema in hand for the next reader.
    ar.ReadClass(&GetThisClass());
}
