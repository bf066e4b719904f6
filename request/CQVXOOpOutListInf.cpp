// List settings: comparison and archive layout (schema 1).
#include "request/CQVXOOpOutListInf.h"

#include "request/QVXRequestArchive.h"

// Compares and archives the list settings, which have no base part: the stream is schema 1
// followed by six fields, and equality covers the same six.
bool CQVXOOpOutListInf::operator==(const CQVXOOpOutListInf& o) const {
    return m_byOutputType == o.m_byOutputType && m_byFileNameOp == o.m_byFileNameOp &&
           m_byCopyNameOp == o.m_byCopyNameOp && m_bTitleTexture == o.m_bTitleTexture &&
           m_bLineTexture == o.m_bLineTexture && m_bBorder == o.m_bBorder;
}

void CQVXOOpOutListInf::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{1} << m_byOutputType << m_byFileNameOp << m_byCopyNameOp << m_bTitleTexture
           << m_bLineTexture << m_bBorder;
        return;
    }
    // The schema is consumed first; the fields then follow in exactly the stored order.
    QVXReadSchema(ar, {1});
    ar >> m_byOutputType >> m_byFileNameOp >> m_byCopyNameOp >> m_bTitleTexture >> m_bLineTexture >>
        m_bBorder;
}
