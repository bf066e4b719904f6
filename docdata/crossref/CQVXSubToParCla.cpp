// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXSubToParCla.h"

CQVXSubToParCla::CQVXSubToParCla() = default;
CQVXSubToParCla::~CQVXSubToParCla() = default;

void CQVXSubToParCla::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeField(ar, m_strSubProgName);
    QVXSerializeField(ar, m_strSourceName);
    QVXSerializeField(ar, m_byKindProg);
    m_UserList.Serialize(ar);
}
