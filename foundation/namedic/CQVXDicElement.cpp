// Dictionary entry and its archive form.
#include "foundation/namedic/CQVXDicElement.h"

// Gives a new entry its version text and moves its five fields through an archive in the same
// order both ways, the two ints as 32-bit values.
CQVXDicElement::CQVXDicElement() : m_strVersion("D50E90 (50.90.0.0)") {}

void CQVXDicElement::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_strVersion << static_cast<int32_t>(m_nNameType) << static_cast<int32_t>(m_nKind)
           << m_strAlphName << m_strJpnName;
    } else {
        int32_t type = 0, kind = 0;
        ar >> m_strVersion >> type >> kind >> m_strAlphName >> m_strJpnName;
        m_nNameType = type;
        m_nKind = kind;
    }
}
