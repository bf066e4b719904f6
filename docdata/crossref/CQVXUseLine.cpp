// Construction and archive form of a place of the cross-reference tree.
#include "docdata/crossref/CQVXUseLine.h"

// Gives a place its copy and construction members and its archive form, one field sequence that
// serves both storing and loading.
CQVXUseLine::CQVXUseLine() = default;
CQVXUseLine::CQVXUseLine(const CQVXUseLine& other) = default;
CQVXUseLine& CQVXUseLine::operator=(const CQVXUseLine& other) = default;
CQVXUseLine::~CQVXUseLine() = default;

void CQVXUseLine::Serialize(platform::archive::Archive& ar) {
    // The version precedes the fields, and their order is the stored layout, so reordering them
    // breaks existing documents.
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeField(ar, m_byUseType);
    QVXSerializeField(ar, m_strSrcFileName);
    QVXSerializeField(ar, m_dwSrcNum);
    QVXSerializeField(ar, m_strCopyFileName);
    QVXSerializeField(ar, m_strCopyName);
    QVXSerializeField(ar, m_dwCopyNum);
}
