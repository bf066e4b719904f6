// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXClassToClass.h"

CQVXClassToClass::CQVXClassToClass() = default;
CQVXClassToClass::~CQVXClassToClass() = default;

void CQVXClassToClass::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    SerializeSubject(ar);
}
