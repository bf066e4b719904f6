// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXCopyToClass.h"

CQVXCopyToClass::CQVXCopyToClass() = default;
CQVXCopyToClass::~CQVXCopyToClass() = default;

void CQVXCopyToClass::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    QVXSerializeField(ar, m_strCopyName);
    QVXSerializeField(ar, m_strCopyFileName);
    QVXSerializeField(ar, m_byCopyType);
    m_UserList.Serialize(ar);
}
