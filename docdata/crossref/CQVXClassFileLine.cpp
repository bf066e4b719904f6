// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXClassFileLine.h"

CQVXClassFileLine::CQVXClassFileLine() = default;
CQVXClassFileLine::~CQVXClassFileLine() = default;

void CQVXClassFileLine::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    QVXSerializeField(ar, m_strClassName);
    QVXSerializeField(ar, m_byMethodType);
    QVXSerializeField(ar, m_strMethodName);
    m_DefLine.Serialize(ar);
    m_PlaceList.Serialize(ar);
}
