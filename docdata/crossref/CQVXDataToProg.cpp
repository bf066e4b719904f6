// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXDataToProg.h"

CQVXDataToProg::CQVXDataToProg() = default;
CQVXDataToProg::~CQVXDataToProg() = default;

void CQVXDataToProg::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    SerializeSubject(ar);
}
