// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXProgCopyLine.h"

CQVXProgCopyLine::CQVXProgCopyLine() = default;
CQVXProgCopyLine::~CQVXProgCopyLine() = default;

void CQVXProgCopyLine::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    SerializeUser(ar);
}
