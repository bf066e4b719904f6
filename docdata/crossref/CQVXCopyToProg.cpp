// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXCopyToProg.h"

CQVXCopyToProg::CQVXCopyToProg() = default;
CQVXCopyToProg::~CQVXCopyToProg() = default;

void CQVXCopyToProg::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    SerializeSubject(ar);
}
