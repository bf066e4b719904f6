// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXProgCopyLine.h"

CQVXProgCopyLine::CQVXProgCopyLine() = default;
CQVXProgCopyLine::~CQVXProgCopyLine() = default;

void CQVXProgCopyLine::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    QVXSerializeField(ar, m_strProgName);
    m_PlaceList.Serialize(ar);
}
