// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXProgUseLine.h"

CQVXProgUseLine::CQVXProgUseLine() = default;
CQVXProgUseLine::~CQVXProgUseLine() = default;

void CQVXProgUseLine::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    SerializeUser(ar, &m_DefLine);
}
