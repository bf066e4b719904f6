// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXProgCallLine.h"

CQVXProgCallLine::CQVXProgCallLine() = default;
CQVXProgCallLine::~CQVXProgCallLine() = default;

void CQVXProgCallLine::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    SerializeUser(ar);
}
