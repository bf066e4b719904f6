// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXClassCopyLine.h"

CQVXClassCopyLine::CQVXClassCopyLine() = default;
CQVXClassCopyLine::~CQVXClassCopyLine() = default;

void CQVXClassCopyLine::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    QVXSerializeField(ar, m_strClassName);
    QVXSerializeField(ar, m_byMethodType);
    QVXSerializeField(ar, m_strMethodName);
    m_PlaceList.Serialize(ar);
}
