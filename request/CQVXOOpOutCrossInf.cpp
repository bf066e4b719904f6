// Cross-reference settings: comparison and archive layout (schema 1).
#include "request/CQVXOOpOutCrossInf.h"

#include "request/QVXRequestArchive.h"

// Compares and archives the cross-reference settings, of which the name, line number and condition
// settings exist in two variants. Both functions address slots 0 and 1 directly, without the index
// mapping of the accessors, so both variants take part.
bool CQVXOOpOutCrossInf::operator==(const CQVXOOpOutCrossInf& o) const {
    for (int v = 0; v < 2; ++v)
        if (m_byFileNameOp[v] != o.m_byFileNameOp[v] || m_byCopyNameOp[v] != o.m_byCopyNameOp[v] ||
            m_byLineNumOp[v] != o.m_byLineNumOp[v] || !(m_condition[v] == o.m_condition[v]))
            return false;
    return m_byOutputType == o.m_byOutputType && m_byOutputStyle == o.m_byOutputStyle &&
           m_nMaxLine == o.m_nMaxLine && m_nMaxColumn == o.m_nMaxColumn && m_bPrtHeader == o.m_bPrtHeader;
}

void CQVXOOpOutCrossInf::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        // The two slots of an option stand side by side; the reading branch must keep this exact
        // order.
        ar << uint32_t{1} << m_byOutputType << m_byFileNameOp[0] << m_byFileNameOp[1] << m_byCopyNameOp[0]
           << m_byCopyNameOp[1] << m_byLineNumOp[0] << m_byLineNumOp[1] << m_byOutputStyle << m_nMaxLine
           << m_nMaxColumn << m_bPrtHeader;
    } else {
        QVXReadSchema(ar, {1});
        ar >> m_byOutputType >> m_byFileNameOp[0] >> m_byFileNameOp[1] >> m_byCopyNameOp[0] >>
            m_byCopyNameOp[1] >> m_byLineNumOp[0] >> m_byLineNumOp[1] >> m_byOutputStyle >> m_nMaxLine >>
            m_nMaxColumn >> m_bPrtHeader;
    }
    // Storing and reading both end with the condition lists, so these calls stay outside the
    // branch.
    m_condition[0].Serialize(ar);
    m_condition[1].Serialize(ar);
}
