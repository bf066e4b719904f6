// Extraction settings: comparison and archive layout.
#include "request/CQVXOOpExtractInf.h"

#include "request/QVXRequestArchive.h"

// Compares two sets of extraction settings and moves them to and from an archive. The scalar
// fields and the database file name must match exactly, while the five string lists are compared
// without regard to case. Serialize interleaves scalars and lists, so it switches between
// operators chosen by direction and list calls made the same way for both.
bool CQVXOOpExtractInf::operator==(const CQVXOOpExtractInf& o) const {
    return m_strDBFileName == o.m_strDBFileName && m_bNohinAllOut == o.m_bNohinAllOut &&
           m_bModCommonOutputAll == o.m_bModCommonOutputAll && m_bySupportLang == o.m_bySupportLang &&
           m_byOutputStyle == o.m_byOutputStyle && m_byMainType == o.m_byMainType &&
           m_byFileType == o.m_byFileType && m_byModCommonKind == o.m_byModCommonKind &&
           m_byCpyCommonKind == o.m_byCpyCommonKind && m_nohinMainList.CompareNoCase(o.m_nohinMainList) &&
           m_mainPrograms.CompareNoCase(o.m_mainPrograms) && m_resources.CompareNoCase(o.m_resources) &&
           m_modCommon.CompareNoCase(o.m_modCommon) && m_cpyCommon.CompareNoCase(o.m_cpyCommon);
}

void CQVXOOpExtractInf::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{2} << m_strDBFileName << m_bNohinAllOut;
        m_nohinMainList.Serialize(ar);
    } else {
        // Schema 1 data goes straight from the file name to the main programs, so the number
        // decides whether the delivery fields are read.
        uint32_t schema = QVXReadSchema(ar, {1, 2});
        ar >> m_strDBFileName;
        if (schema == 2) {
            ar >> m_bNohinAllOut;
            m_nohinMainList.Serialize(ar);
        } else {
            // Resets to the member defaults, so that reading schema 1 into a used object leaves no
            // earlier delivery settings behind.
            m_bNohinAllOut = 1;
            m_nohinMainList.clear();
        }
    }
    m_mainPrograms.Serialize(ar);
    if (ar.IsStoring())
        ar << m_bySupportLang << m_byOutputStyle << m_byMainType << m_byFileType;
    else
        ar >> m_bySupportLang >> m_byOutputStyle >> m_byMainType >> m_byFileType;
    m_resources.Serialize(ar);
    if (ar.IsStoring())
        ar << m_byModCommonKind << m_bModCommonOutputAll;
    else
        ar >> m_byModCommonKind >> m_bModCommonOutputAll;
    m_modCommon.Serialize(ar);
    if (ar.IsStoring())
        ar << m_byCpyCommonKind;
    else
        ar >> m_byCpyCommonKind;
    m_cpyCommon.Serialize(ar);
}
