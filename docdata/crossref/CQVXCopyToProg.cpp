// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXCopyToProg.h"

CQVXCopyToProg::CQVXCopyToProg() = default;
CQVXCopyToProg::~CQVXCopyToProg() = default;

void CQVXCopyToProg::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    QVXSerializeField(ar, m_strCopyName);
    QVXSerializeField(ar, m_strCopyFileName);
    QVXSerializeField(ar, m_byCopyType);
    m_UserList.Serialize(ar);
}
