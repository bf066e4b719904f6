// Title common options: flags, font, then the name options with their class entry.
#include "sysstore/CQVXOutOpTitleCommon.h"

// Holds two flags, a font string and an owned name options object, copied deeply and streamed in
// one fixed order for loading and storing.
CQVXOutOpTitleCommon::CQVXOutOpTitleCommon() : m_pOutOpName(std::make_unique<CQVXOutOpName>()) {}

CQVXOutOpTitleCommon::CQVXOutOpTitleCommon(const CQVXOutOpTitleCommon& other)
    : CQVXSmfObject(other),
      m_TitleFlag(other.m_TitleFlag),
      m_DecorateFlag(other.m_DecorateFlag),
      m_DocFont(other.m_DocFont),
      m_pOutOpName(std::make_unique<CQVXOutOpName>(*other.m_pOutOpName)) {}

CQVXOutOpTitleCommon& CQVXOutOpTitleCommon::operator=(const CQVXOutOpTitleCommon& other) {
    if (this == &other) return *this;
    m_TitleFlag = other.m_TitleFlag;
    m_DecorateFlag = other.m_DecorateFlag;
    m_DocFont = other.m_DocFont;
    *m_pOutOpName = *other.m_pOutOpName;
    Ok();
    return *this;
}

void CQVXOutOpTitleCommon::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_TitleFlag << m_DecorateFlag << m_DocFont;
    } else {
        // Must come before the fields are read. Schemas 4020 and 1 share one layout; a value such
        // as 2 goes to ThrowBadSchema.
        int schema = TakeSchema(ar);
        if (schema != 4020 && schema != 1) ThrowBadSchema(ar);
        ar >> m_TitleFlag >> m_DecorateFlag >> m_DocFont;
    }
    // Shared by both directions, so the name options follow the font on loading as on storing.
    QVXSerializeChild(ar, *m_pOutOpName);
}
