// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXFileToClass.h"

CQVXFileToClass::CQVXFileToClass() = default;
CQVXFileToClass::~CQVXFileToClass() = default;

void CQVXFileToClass::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    SerializeSubject(ar);
}
