// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXProgClassLine.h"

CQVXProgClassLine::CQVXProgClassLine() = default;
CQVXProgClassLine::~CQVXProgClassLine() = default;

void CQVXProgClassLine::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    SerializeUser(ar);
}
