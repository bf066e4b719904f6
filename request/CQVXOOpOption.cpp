// Output request root: comparison and archive layout.
#include "request/CQVXOOpOption.h"

#include "request/QVXRequestArchive.h"

// Compares two requests and moves them through an archive as one schema number followed by the
// parts in fixed order. The error record and the log lists of a run are neither compared nor
// archived.
bool CQVXOOpOption::operator==(const CQVXOOpOption& o) const {
    return m_commonInf == o.m_commonInf && m_docTableMap == o.m_docTableMap &&
           m_extractInf == o.m_extractInf && m_outputInf == o.m_outputInf && m_commentInf == o.m_commentInf &&
           m_convertJPInf == o.m_convertJPInf;
}

void CQVXOOpOption::Serialize(platform::archive::Archive& ar) {
    uint32_t schema = 3;
    if (ar.IsStoring())
        ar << schema;
    else
        schema = QVXReadSchema(ar, {1, 2, 3});
    m_commonInf.Serialize(ar);
    m_docTableMap.Serialize(ar);
    m_extractInf.Serialize(ar);
    m_outputInf.Serialize(ar);
    // Reading schema 1 stops before this part, so m_commentInf and m_convertJPInf keep what they
    // held; when storing, schema stays 3 and both are written.
    if (schema >= 2) m_commentInf.Serialize(ar);
    if (schema >= 3) m_convertJPInf.Serialize(ar);
}
