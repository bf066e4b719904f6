// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXClassToCopy.h"

CQVXClassToCopy::CQVXClassToCopy() = default;
CQVXClassToCopy::~CQVXClassToCopy() = default;

void CQVXClassToCopy::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeField(ar, m_nType);
    QVXSerializeField(ar, m_strClassName);
    QVXSerializeField(ar, m_strSourceName);
    QVXSerializeCopyList(ar, m_CopyList);
}
