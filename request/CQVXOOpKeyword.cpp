// Document keyword: comparison and its archive layout (schema 2).
#include "request/CQVXOOpKeyword.h"

#include "platform/text/sjis.h"
#include "request/QVXRequestArchive.h"

using platform::text::EqualsNoCase;

// Fills, compares and archives a document keyword of four strings and two byte values. The
// constructor delegates to SetKeyword, which assigns just the non-null arguments; the two bytes
// are no part of either and start at 0.
CQVXOOpKeyword::CQVXOOpKeyword(const char* id, const char* name, const char* alias, const char* value) {
    SetKeyword(id, name, alias, value);
}

void CQVXOOpKeyword::SetKeyword(const char* id, const char* name, const char* alias, const char* value) {
    // An empty string is not null, so passing "" clears the field.
    if (id) m_strID = id;
    if (name) m_strName = name;
    if (alias) m_strAlias = alias;
    if (value) m_strValue = value;
}

bool CQVXOOpKeyword::Compare(const CQVXOOpKeyword& o) const {
    return m_strID == o.m_strID && m_strName == o.m_strName && m_strAlias == o.m_strAlias &&
           m_strValue == o.m_strValue;
}

bool CQVXOOpKeyword::CompareNoCase(const CQVXOOpKeyword& o) const {
    return EqualsNoCase(m_strID, o.m_strID) && EqualsNoCase(m_strName, o.m_strName) &&
           EqualsNoCase(m_strAlias, o.m_strAlias) && EqualsNoCase(m_strValue, o.m_strValue);
}

void CQVXOOpKeyword::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        // Storing uses schema 2 whichever schema was read, so loading and saving schema 1 data
        // upgrades it.
        ar << uint32_t{2} << m_strID << m_strName << m_strAlias << m_strValue << m_byFrom << m_byStatus;
        return;
    }
    uint32_t schema = QVXReadSchema(ar, {1, 2});
    ar >> m_strID >> m_strName >> m_strAlias >> m_strValue;
    if (schema == 2) {
        ar >> m_byFrom >> m_byStatus;
    } else {
        // Schema 1 ends after the strings; the bytes are zeroed so that a reused object keeps no
        // old values.
        m_byFrom = 0;
        m_byStatus = 0;
    }
}
