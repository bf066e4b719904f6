// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXClassUseLine.h"

CQVXClassUseLine::CQVXClassUseLine() = default;
CQVXClassUseLine::~CQVXClassUseLine() = default;

void CQVXClassUseLine::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeField(ar, m_strClassName);
    QVXSerializeField(ar, m_byMethodType);
    QVXSerializeField(ar, m_byPropertyType);
    QVXSerializeField(ar, m_strMethodName);
    m_DefLine.Serialize(ar);
    m_PlaceList.Serialize(ar);
}
