// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXDataToProg.h"

CQVXDataToProg::CQVXDataToProg() = default;
CQVXDataToProg::~CQVXDataToProg() = default;

void CQVXDataToProg::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    QVXSerializeField(ar, m_byUseType);
    QVXSerializeField(ar, m_strDataName);
    QVXSerializeField(ar, m_strRecName);
    m_UserList.Serialize(ar);
}
