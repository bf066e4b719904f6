// Settings of the module documents (210040, 220020): copy, comparison and archive layout.
#include "request/CQVXOOpOutDocInfMod.h"

#include "request/QVXRequestArchive.h"

// Compares, copies and archives a single flag on top of the base settings, which take part in
// equality too.
bool CQVXOOpOutDocInfMod::operator==(const CQVXOOpOutDocInfMod& o) const {
    return CQVXOOpOutDocInf::operator==(o) && m_bOutputCommon == o.m_bOutputCommon;
}

void CQVXOOpOutDocInfMod::CopyItem(const CQVXOOpOutDocInf* source) {
    CopyItemOf(*this, source);
}

bool CQVXOOpOutDocInfMod::CompareItem(const CQVXOOpOutDocInf& other) const {
    return CompareItemOf(*this, other);
}

void CQVXOOpOutDocInfMod::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{5010};
        ar << m_bOutputCommon;
    } else {
        // Schemas 1 and 5010 share one layout, so the number returned is not needed; storing
        // writes 5010.
        QVXReadSchema(ar, {1, 5010});
        ar >> m_bOutputCommon;
    }
    SerializeBase(ar);
}
