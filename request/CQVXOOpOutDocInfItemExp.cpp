// Settings of the item description documents (310020, 410020): copy, comparison and archive layout.
#include "request/CQVXOOpOutDocInfItemExp.h"

#include "request/QVXRequestArchive.h"

// Compares, copies and archives a single flag on top of the base settings, with the base
// operator== called by name so that its fields count too.
bool CQVXOOpOutDocInfItemExp::operator==(const CQVXOOpOutDocInfItemExp& o) const {
    return CQVXOOpOutDocInf::operator==(o) && m_bFixedLiteral == o.m_bFixedLiteral;
}

void CQVXOOpOutDocInfItemExp::CopyItem(const CQVXOOpOutDocInf* source) {
    CopyItemOf(*this, source);
}

bool CQVXOOpOutDocInfItemExp::CompareItem(const CQVXOOpOutDocInf& other) const {
    return CompareItemOf(*this, other);
}

void CQVXOOpOutDocInfItemExp::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{1};
        ar << m_bFixedLiteral;
    } else {
        QVXReadSchema(ar, {1});
        ar >> m_bFixedLiteral;
    }
    // Shared by both directions: the base part follows the own field when storing and reading.
    SerializeBase(ar);
}
