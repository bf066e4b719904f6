// Construction and archive form of one record of the cross-reference tree.
#include "docdata/crossref/CQVXFileToProg.h"

CQVXFileToProg::CQVXFileToProg() = default;
CQVXFileToProg::~CQVXFileToProg() = default;

void CQVXFileToProg::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    SerializeSubject(ar);
}
