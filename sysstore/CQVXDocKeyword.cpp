// Document keywords: one layout since the first schema.
#include "sysstore/CQVXDocKeyword.h"

// Stores and loads the six keyword fields in one fixed order, taking schemas 1 and 4020 alike and
// rejecting others before reading a field.
void CQVXDocKeyword::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_KeywordNo << m_KeywordId << m_Keyword << m_Alias << m_GetType << m_User;
        return;
    }
    int schema = TakeSchema(ar);
    if (schema != 4020 && schema != 1) ThrowBadSchema(ar);
    ar >> m_KeywordNo >> m_KeywordId >> m_Keyword >> m_Alias >> m_GetType >> m_User;
}
