// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXClassFileLine.h"

CQVXClassFileLine::CQVXClassFileLine() = default;
CQVXClassFileLine::~CQVXClassFileLine() = default;

void CQVXClassFileLine::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    SerializeUser(ar, &m_DefLine);
}
