// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXProgUseLine.h"

CQVXProgUseLine::CQVXProgUseLine() = default;
CQVXProgUseLine::~CQVXProgUseLine() = default;

void CQVXProgUseLine::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    QVXSerializeField(ar, m_strProgName);
    m_DefLine.Serialize(ar);
    m_PlaceList.Serialize(ar);
}
