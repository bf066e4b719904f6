// Identifier entry: comparison and its archive layout (schema 5010).
#include "request/CQVXOOpIdentifer.h"

#include "platform/text/sjis.h"
#include "request/QVXRequestArchive.h"

using platform::text::EqualsNoCase;

// Fills, compares and archives an entry of three names. The constructor starts from empty strings
// and hands its pointers to SetIdentifer, which skips null ones. Both comparisons need all three
// names to match and differ only in their treatment of case.
CQVXOOpIdentifer::CQVXOOpIdentifer(const char* program, const char* ident, const char* subprogram) {
    SetIdentifer(program, ident, subprogram);
}

void CQVXOOpIdentifer::SetIdentifer(const char* program, const char* ident, const char* subprogram) {
    // Null and "" differ: null keeps the current name, "" clears it.
    if (program) m_strProgram = program;
    if (ident) m_strIdent = ident;
    if (subprogram) m_strSubPrg = subprogram;
}

bool CQVXOOpIdentifer::Compare(const CQVXOOpIdentifer& o) const {
    return m_strProgram == o.m_strProgram && m_strIdent == o.m_strIdent && m_strSubPrg == o.m_strSubPrg;
}

bool CQVXOOpIdentifer::CompareNoCase(const CQVXOOpIdentifer& o) const {
    return EqualsNoCase(m_strProgram, o.m_strProgram) && EqualsNoCase(m_strIdent, o.m_strIdent) &&
           EqualsNoCase(m_strSubPrg, o.m_strSubPrg);
}

void CQVXOOpIdentifer::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{5010} << m_strProgram << m_strIdent << m_strSubPrg;
        return;
    }
    // The leading number has to be read off before the three names.
    QVXReadSchema(ar, {5010});
    ar >> m_strProgram >> m_strIdent >> m_strSubPrg;
}
