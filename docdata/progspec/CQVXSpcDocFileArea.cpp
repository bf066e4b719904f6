// The base of the file area documents.
#include "docdata/progspec/CQVXSpcDocFileArea.h"

// Keeps the record list common to the file area documents, stored between the version and the base
// class part.
CQVXSpcDocFileArea::CQVXSpcDocFileArea() = default;
CQVXSpcDocFileArea::~CQVXSpcDocFileArea() = default;

void CQVXSpcDocFileArea::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeList(ar, RecordList);
    QVXSerializeBaseLevel<CQVXSpcDocData>(ar, *this);
}
