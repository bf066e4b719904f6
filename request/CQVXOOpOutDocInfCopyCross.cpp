// Settings of the copy cross-references (10230020, 10630020): copy, comparison and archive layout.
#include "request/CQVXOOpOutDocInfCopyCross.h"

#include "request/QVXRequestArchive.h"

// Extends the base document settings by the copy kind, which takes part in comparison, copying and
// archiving next to the base fields.
bool CQVXOOpOutDocInfCopyCross::operator==(const CQVXOOpOutDocInfCopyCross& o) const {
    return CQVXOOpOutDocInf::operator==(o) && m_byCopyKind == o.m_byCopyKind;
}

void CQVXOOpOutDocInfCopyCross::CopyItem(const CQVXOOpOutDocInf* source) {
    CopyItemOf(*this, source);
}

// An object of another kind is unequal even if its base fields match.
bool CQVXOOpOutDocInfCopyCross::CompareItem(const CQVXOOpOutDocInf& other) const {
    return CompareItemOf(*this, other);
}

void CQVXOOpOutDocInfCopyCross::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{1};
        ar << m_byCopyKind;
    } else {
        QVXReadSchema(ar, {1});
        ar >> m_byCopyKind;
    }
    // The base part follows m_byCopyKind in both directions, so one call serves storing and
    // reading.
    SerializeBase(ar);
}
