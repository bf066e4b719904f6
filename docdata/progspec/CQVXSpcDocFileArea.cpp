// The base of the file area documents.
#include "docdata/progspec/CQVXSpcDocFileArea.h"

CQVXSpcDocFileArea::CQVXSpcDocFileArea() = default;
CQVXSpcDocFileArea::~CQVXSpcDocFileArea() = default;

void CQVXSpcDocFileArea::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    QVXSerializeList(ar, RecordList);
    QVXSerializeClassRef(ar, &CQVXSpcDocData::GetThisClass());
    CQVXSpcDocData::Serialize(ar);
}
