// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXProgFileLine.h"

CQVXProgFileLine::CQVXProgFileLine() = default;
CQVXProgFileLine::~CQVXProgFileLine() = default;

void CQVXProgFileLine::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    SerializeUser(ar, &m_DefLine);
}
