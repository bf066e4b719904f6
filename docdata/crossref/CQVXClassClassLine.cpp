// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXClassClassLine.h"

CQVXClassClassLine::CQVXClassClassLine() = default;
CQVXClassClassLine::~CQVXClassClassLine() = default;

void CQVXClassClassLine::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    QVXSerializeField(ar, m_strClassName);
    QVXSerializeField(ar, m_nType);
    m_PlaceList.Serialize(ar);
}
