// The base of the GUI-COBOL documents.
#include "docdata/hvndocs/CQVXSpcHvnDocData.h"

// Gives the GUI-COBOL documents an archive level of their own, which adds only a version to what
// the document base stores.
CQVXSpcHvnDocData::CQVXSpcHvnDocData() = default;
CQVXSpcHvnDocData::CQVXSpcHvnDocData(const CQVXSpcHvnDocData& other) = default;
CQVXSpcHvnDocData& CQVXSpcHvnDocData::operator=(const CQVXSpcHvnDocData& other) = default;
CQVXSpcHvnDocData::~CQVXSpcHvnDocData() = default;

void CQVXSpcHvnDocData::Serialize(platform::archive::Archive& ar) {
    // The version comes before the base part here, while CQVXListDocData::Serialize puts its base
    // first. Swapping the two calls would misread stored documents.
    QVXSerializeVersion(ar, *this, {1, 4020});
    QVXSerializeBaseLevel<CQVXDocData>(ar, *this);
}
