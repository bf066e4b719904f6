// The base of the data area documents.
#include "docdata/progspec/CQVXSpcDocDataArea.h"

CQVXSpcDocDataArea::CQVXSpcDocDataArea() = default;
CQVXSpcDocDataArea::~CQVXSpcDocDataArea() = default;

void CQVXSpcDocDataArea::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    QVXSerializeList(ar, AreaList);
    QVXSerializeClassRef(ar, &CQVXSpcDocData::GetThisClass());
    CQVXSpcDocData::Serialize(ar);
}
