// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXClassToClass.h"

CQVXClassToClass::CQVXClassToClass() = default;
CQVXClassToClass::~CQVXClassToClass() = default;

void CQVXClassToClass::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    QVXSerializeField(ar, m_strClassName);
    QVXSerializeField(ar, m_strSourceName);
    m_UserList.Serialize(ar);
}
