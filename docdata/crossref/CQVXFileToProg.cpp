// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXFileToProg.h"

CQVXFileToProg::CQVXFileToProg() = default;
CQVXFileToProg::~CQVXFileToProg() = default;

void CQVXFileToProg::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    QVXSerializeField(ar, m_strFileName);
    QVXSerializeField(ar, m_nFileType);
    QVXSerializeField(ar, m_dwFileOrg);
    m_UserList.Serialize(ar);
}
