// Output common settings: sub-program lookup, comparison and archive layout.
#include "request/CQVXOOpOutCommonInf.h"

#include "platform/text/sjis.h"
#include "request/QVXRequestArchive.h"

// Looks up sub-programs in the identifier list of the output settings, compares two such settings
// and archives them. The lookup scans m_identifers from the front and returns at the first match,
// so a later entry with the same program and identifier has no effect.
std::string CQVXOOpOutCommonInf::GetSubPrgName(const std::string& program, const std::string& ident) const {
    if (program.empty() || ident.empty()) return {};
    for (int i = 0; i < m_identifers.GetSize(); ++i) {
        const CQVXOOpIdentifer& e = m_identifers.GetAt(i);
        if (e.GetProgramName() == program && e.GetIdentName() == ident) return e.GetSubPrgName();
    }
    return {};
}

// Storage and image folder compare without regard to case, unlike the names in GetSubPrgName.
bool CQVXOOpOutCommonInf::operator==(const CQVXOOpOutCommonInf& o) const {
    return m_byTargetResource == o.m_byTargetResource && m_byStorageStyle == o.m_byStorageStyle &&
           platform::text::EqualsNoCase(m_strStorage, o.m_strStorage) &&
           platform::text::EqualsNoCase(m_strImageFolder, o.m_strImageFolder) &&
           m_keywords.Compare(o.m_keywords) && m_identifers == o.m_identifers;
}

void CQVXOOpOutCommonInf::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{5010} << m_byTargetResource << m_byStorageStyle << m_strStorage << m_strImageFolder;
        m_keywords.Serialize(ar);
        m_identifers.Serialize(ar);
        return;
    }
    uint32_t schema = QVXReadSchema(ar, {1, 5010});
    ar >> m_byTargetResource >> m_byStorageStyle >> m_strStorage >> m_strImageFolder;
    m_keywords.Serialize(ar);
    // Schema 1 has no list here; reading one would consume the bytes of whatever follows this
    // object.
    if (schema == 5010) m_identifers.Serialize(ar);
}
