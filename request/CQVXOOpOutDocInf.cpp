// Per-document setting base: copy, comparison and archive layout.
#include "request/CQVXOOpOutDocInf.h"

#include "platform/text/sjis.h"
#include "request/QVXRequestArchive.h"

// Compares, copies and archives the settings that the derived document kinds share; they call
// these functions for their base part. The custom flag is compared raw, so 0 and 2 differ although
// IsCustom gives 0 for both.
bool CQVXOOpOutDocInf::operator==(const CQVXOOpOutDocInf& o) const {
    return m_titleKeyword == o.m_titleKeyword && m_keywords == o.m_keywords &&
           platform::text::EqualsNoCase(m_strTemplate, o.m_strTemplate) && m_nCustom == o.m_nCustom &&
           m_nTemplateType == o.m_nTemplateType;
}

// Null or the object itself changes nothing; a derived source gives only its base fields.
void CQVXOOpOutDocInf::CopyItem(const CQVXOOpOutDocInf* source) {
    if (source && source != this) CQVXOOpOutDocInf::operator=(*source);
}

bool CQVXOOpOutDocInf::CompareItem(const CQVXOOpOutDocInf& other) const {
    return *this == other;
}

void CQVXOOpOutDocInf::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{2};
        m_titleKeyword.Serialize(ar);
        m_keywords.Serialize(ar);
        ar << m_strTemplate << m_nCustom << m_nTemplateType;
        return;
    }
    uint32_t schema = QVXReadSchema(ar, {1, 2});
    m_titleKeyword.Serialize(ar);
    m_keywords.Serialize(ar);
    ar >> m_strTemplate;
    // Reading schema 1 leaves both fields as they were, which is 0 and 1 in a new object.
    if (schema == 2) ar >> m_nCustom >> m_nTemplateType;
}

void CQVXOOpOutDocInf::SerializeBase(platform::archive::Archive& ar) {
    ar.SerializeClass(&CQVXOOpOutDocInf::GetThisClass());
    // The qualified name bypasses virtual dispatch; a plain Serialize would run the derived
    // version, which calls SerializeBase again without end.
    CQVXOOpOutDocInf::Serialize(ar);
}
