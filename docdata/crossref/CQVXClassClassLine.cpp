// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXClassClassLine.h"

CQVXClassClassLine::CQVXClassClassLine() = default;
CQVXClassClassLine::~CQVXClassClassLine() = default;

void CQVXClassClassLine::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeField(ar, m_strClassName);
    QVXSerializeField(ar, m_nType);
    m_PlaceList.Serialize(ar);
}
