// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXCopyToClass.h"

CQVXCopyToClass::CQVXCopyToClass() = default;
CQVXCopyToClass::~CQVXCopyToClass() = default;

void CQVXCopyToClass::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    SerializeSubject(ar);
}
