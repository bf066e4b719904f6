// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXClassCopyLine.h"

CQVXClassCopyLine::CQVXClassCopyLine() = default;
CQVXClassCopyLine::~CQVXClassCopyLine() = default;

void CQVXClassCopyLine::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    SerializeUser(ar);
}
