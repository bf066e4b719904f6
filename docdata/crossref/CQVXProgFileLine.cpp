// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXProgFileLine.h"

CQVXProgFileLine::CQVXProgFileLine() = default;
CQVXProgFileLine::~CQVXProgFileLine() = default;

void CQVXProgFileLine::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    QVXSerializeField(ar, m_strProgName);
    m_DefLine.Serialize(ar);
    m_PlaceList.Serialize(ar);
}
