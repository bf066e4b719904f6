// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXClassToProg.h"

CQVXClassToProg::CQVXClassToProg() = default;
CQVXClassToProg::~CQVXClassToProg() = default;

void CQVXClassToProg::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    SerializeSubject(ar);
}
