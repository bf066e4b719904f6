// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXClassCallLine.h"

CQVXClassCallLine::CQVXClassCallLine() = default;
CQVXClassCallLine::~CQVXClassCallLine() = default;

void CQVXClassCallLine::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    SerializeUser(ar);
}
