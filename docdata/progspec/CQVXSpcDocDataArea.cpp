// The base of the data area documents.
#include "docdata/progspec/CQVXSpcDocDataArea.h"

CQVXSpcDocDataArea::CQVXSpcDocDataArea() = default;
CQVXSpcDocDataArea::~CQVXSpcDocDataArea() = default;

void CQVXSpcDocDataArea::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeList(ar, AreaList);
    QVXSerializeBaseLevel<CQVXSpcDocData>(ar, *this);
}
