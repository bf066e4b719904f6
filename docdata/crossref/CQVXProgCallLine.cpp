// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXProgCallLine.h"

CQVXProgCallLine::CQVXProgCallLine() = default;
CQVXProgCallLine::~CQVXProgCallLine() = default;

void CQVXProgCallLine::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    QVXSerializeField(ar, m_strProgName);
    m_PlaceList.Serialize(ar);
}
