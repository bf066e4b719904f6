// Conversion rule: comparison and archive layout (schema 1).
#include "request/CQVXOOpConvertJPRule.h"

#include "request/QVXRequestArchive.h"

// Compares two rules field by field and moves the same six fields to and from an archive, behind a
// leading schema number.
bool CQVXOOpConvertJPRule::operator==(const CQVXOOpConvertJPRule& o) const {
    return m_dwTargetKind == o.m_dwTargetKind && m_bySeparateFlag == o.m_bySeparateFlag &&
           m_byCommonLen == o.m_byCommonLen && m_bySepLen == o.m_bySepLen && m_cSepChar == o.m_cSepChar &&
           m_bKeepSepChar == o.m_bKeepSepChar;
}

void CQVXOOpConvertJPRule::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{1} << m_dwTargetKind << m_bySeparateFlag << m_byCommonLen << m_bySepLen << m_cSepChar
           << m_bKeepSepChar;
        return;
    }
    QVXReadSchema(ar, {1});
    // The read order must match the write order above, because the values are told apart only by
    // their position.
    ar >> m_dwTargetKind >> m_bySeparateFlag >> m_byCommonLen >> m_bySepLen >> m_cSepChar >> m_bKeepSepChar;
}
