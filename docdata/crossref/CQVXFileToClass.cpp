// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXFileToClass.h"

CQVXFileToClass::CQVXFileToClass() = default;
CQVXFileToClass::~CQVXFileToClass() = default;

void CQVXFileToClass::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    QVXSerializeField(ar, m_strFileName);
    QVXSerializeField(ar, m_nFileType);
    QVXSerializeField(ar, m_dwFileOrg);
    m_UserList.Serialize(ar);
}
