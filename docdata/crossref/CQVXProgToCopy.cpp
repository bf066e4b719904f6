// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXProgToCopy.h"

CQVXProgToCopy::CQVXProgToCopy() = default;
CQVXProgToCopy::~CQVXProgToCopy() = default;

void CQVXProgToCopy::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeField(ar, m_strProgName);
    QVXSerializeField(ar, m_strSourceName);
    QVXSerializeCopyList(ar, m_CopyList);
}
