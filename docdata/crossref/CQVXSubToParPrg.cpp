// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXSubToParPrg.h"

CQVXSubToParPrg::CQVXSubToParPrg() = default;
CQVXSubToParPrg::~CQVXSubToParPrg() = default;

void CQVXSubToParPrg::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeField(ar, m_strSubProgName);
    QVXSerializeField(ar, m_strSrcName);
    QVXSerializeField(ar, m_byKindProg);
    m_UserList.Serialize(ar);
}
