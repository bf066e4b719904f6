// The intermediate base of the program design documents.
#include "docdata/base/CQVXSpcDocData.h"

// Adds no fields to the document base; its archive form is its own version first, then the base
// part, and loading follows the same order.
CQVXSpcDocData::CQVXSpcDocData() = default;
CQVXSpcDocData::CQVXSpcDocData(const CQVXSpcDocData& other) = default;
CQVXSpcDocData& CQVXSpcDocData::operator=(const CQVXSpcDocData& other) = default;
CQVXSpcDocData::~CQVXSpcDocData() = default;

void CQVXSpcDocData::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeBaseLevel<CQVXDocData>(ar, *this);
}
