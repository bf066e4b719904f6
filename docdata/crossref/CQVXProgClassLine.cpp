// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXProgClassLine.h"

CQVXProgClassLine::CQVXProgClassLine() = default;
CQVXProgClassLine::~CQVXProgClassLine() = default;

void CQVXProgClassLine::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    QVXSerializeField(ar, m_strProgName);
    m_PlaceList.Serialize(ar);
}
