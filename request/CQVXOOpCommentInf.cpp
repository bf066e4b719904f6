// Comment settings: keyword selection, comparison and archive layout.
#include "request/CQVXOOpCommentInf.h"

#include "platform/text/sjis.h"
#include "request/QVXRequestArchive.h"

// Holds two rule strings, two flags, a folder and a keyword list, and moves them to and from an
// archive. Selecting keywords by origin builds a new array, so callers get copies and the stored
// list stays as it is. Reading and writing share one field order, and the two halves of Serialize
// must change together.
std::string CQVXOOpCommentInf::GetHFCommentRule(int index) const {
    return index == 0 || index == 1 ? m_strRule[index] : std::string();
}

void CQVXOOpCommentInf::SetHFCommentRule(const std::string& path, int index) {
    if (index == 0 || index == 1) m_strRule[index] = path;
}

CQVXOOpKeywordArray CQVXOOpCommentInf::GetCommentKeyword(int origin) const {
    CQVXOOpKeywordArray out;
    for (int i = 0; i < m_keywords.GetSize(); ++i)
        if (m_keywords.GetAt(i).GetKeywordFrom() == origin) out.Add(m_keywords.GetAt(i), true);
    return out;
}

bool CQVXOOpCommentInf::operator==(const CQVXOOpCommentInf& o) const {
    // Rule strings must match exactly, case included, while the folder and keywords ignore case.
    return m_strRule[0] == o.m_strRule[0] && m_strRule[1] == o.m_strRule[1] &&
           platform::text::EqualsNoCase(m_strCommentFolder, o.m_strCommentFolder) &&
           m_byCommentFlag == o.m_byCommentFlag && m_byLineCommentFlag == o.m_byLineCommentFlag &&
           m_keywords.CompareNoCase(o.m_keywords);
}

void CQVXOOpCommentInf::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{2} << m_strRule[0] << m_strRule[1] << m_byCommentFlag << m_byLineCommentFlag;
        m_keywords.Serialize(ar);
        // The folder goes last, so schema 1 is the same layout cut short and one read sequence
        // serves both.
        ar << m_strCommentFolder;
        return;
    }
    // Emptied before the schema is known, because a schema 1 archive never assigns it and an
    // earlier value would otherwise survive.
    m_strCommentFolder.clear();
    uint32_t schema = QVXReadSchema(ar, {1, 2});
    ar >> m_strRule[0] >> m_strRule[1] >> m_byCommentFlag >> m_byLineCommentFlag;
    m_keywords.Serialize(ar);
    if (schema == 2) ar >> m_strCommentFolder;
}
