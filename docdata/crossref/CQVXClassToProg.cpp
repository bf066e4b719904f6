// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXClassToProg.h"

CQVXClassToProg::CQVXClassToProg() = default;
CQVXClassToProg::~CQVXClassToProg() = default;

void CQVXClassToProg::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    QVXSerializeField(ar, m_strClassName);
    QVXSerializeField(ar, m_strSourceName);
    m_UserList.Serialize(ar);
}
