// Settings of the section documents (210020, 710020): copy, comparison and archive layout.
#include "request/CQVXOOpOutDocInfSec.h"

#include "request/QVXRequestArchive.h"

// Compares, copies and archives two flags on top of the base settings; equality requires the base
// part and both flags to match.
bool CQVXOOpOutDocInfSec::operator==(const CQVXOOpOutDocInfSec& o) const {
    return CQVXOOpOutDocInf::operator==(o) && m_bCallCondition == o.m_bCallCondition &&
           m_bSectionMerge == o.m_bSectionMerge;
}

void CQVXOOpOutDocInfSec::CopyItem(const CQVXOOpOutDocInf* source) {
    CopyItemOf(*this, source);
}

bool CQVXOOpOutDocInfSec::CompareItem(const CQVXOOpOutDocInf& other) const {
    return CompareItemOf(*this, other);
}

void CQVXOOpOutDocInfSec::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{1};
        ar << m_bCallCondition;
        ar << m_bSectionMerge;
    } else {
        QVXReadSchema(ar, {1});
        ar >> m_bCallCondition;
        ar >> m_bSectionMerge;
    }
    // Must come after the own fields in both directions, or the base part would be read from the
    // wrong place.
    SerializeBase(ar);
}
