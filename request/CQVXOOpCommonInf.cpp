// Common settings: comparison and archive layout.
#include "request/CQVXOOpCommonInf.h"

#include "platform/text/sjis.h"
#include "request/QVXRequestArchive.h"

using platform::text::EqualsNoCase;

// Compares two sets of common settings and moves them through an archive. Text is matched ignoring
// case, numbers exactly. Serialize writes the schema number first, and the reader uses it to
// decide how far the field list goes.
bool CQVXOOpCommonInf::operator==(const CQVXOOpCommonInf& o) const {
    return EqualsNoCase(m_strWorkFolder, o.m_strWorkFolder) &&
           EqualsNoCase(m_strUTF32PrintDefExt, o.m_strUTF32PrintDefExt) &&
           EqualsNoCase(m_strToolName, o.m_strToolName) && EqualsNoCase(m_strVersion, o.m_strVersion) &&
           m_nProcType == o.m_nProcType && EqualsNoCase(m_strVkadFolder, o.m_strVkadFolder) &&
           m_byPlatForm == o.m_byPlatForm && m_byDBType == o.m_byDBType;
}

void CQVXOOpCommonInf::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        // This order is the stored format; moving a field here without the same move below would
        // misread existing archives.
        ar << uint32_t{5010} << m_strWorkFolder << m_strUTF32PrintDefExt << m_strToolName << m_strVersion
           << m_nProcType << m_strVkadFolder << m_byPlatForm << m_byDBType;
        return;
    }
    uint32_t schema = QVXReadSchema(ar, {1, 5010});
    ar >> m_strWorkFolder >> m_strUTF32PrintDefExt >> m_strToolName >> m_strVersion >> m_nProcType;
    // Schema 1 data ends after the process type, so reading on would consume bytes belonging to
    // whatever follows.
    if (schema == 5010) ar >> m_strVkadFolder >> m_byPlatForm >> m_byDBType;
}
