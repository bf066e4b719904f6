// Design common options: flags, font, then the name options with their class entry.
#include "sysstore/CQVXOutOpDesignCommon.h"

CQVXOutOpDesignCommon::CQVXOutOpDesignCommon() : m_pOutOpName(std::make_unique<CQVXOutOpName>()) {}

CQVXOutOpDesignCommon::CQVXOutOpDesignCommon(const CQVXOutOpDesignCommon& other)
    : CQVXSmfObject(other),
      m_TitleFlag(other.m_TitleFlag),
      m_DecorateFlag(other.m_DecorateFlag),
      m_DocFont(other.m_DocFont),
      m_pOutOpName(std::make_unique<CQVXOutOpName>(*other.m_pOutOpName)) {}

CQVXOutOpDesignCommon& CQVXOutOpDesignCommon::operator=(const CQVXOutOpDesignCommon& other) {
    if (this == &other) return *this;
    m_TitleFlag = other.m_TitleFlag;
    m_DecorateFlag = other.m_DecorateFlag;
    m_DocFont = other.m_DocFont;
    *m_pOutOpName = *other.m_pOutOpName;
    Ok();
    return *this;
}

void CQVXOutOpDesignCommon::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_TitleFlag << m_DecorateFlag << m_DocFont;
    } else {
        int schema = TakeSchema(ar);
        if (schema != 4020 && schema != 1) ThrowBadSchema(ar);
        ar >> m_TitleFlag >> m_DecorateFlag >> m_DocFont;
    }
    QVXSerializeChild(ar, *m_pOutOpName);
}
