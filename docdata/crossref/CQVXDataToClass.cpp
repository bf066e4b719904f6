// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXDataToClass.h"

CQVXDataToClass::CQVXDataToClass() = default;
CQVXDataToClass::~CQVXDataToClass() = default;

void CQVXDataToClass::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    SerializeSubject(ar);
}
