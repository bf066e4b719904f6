// Settings of the copy library list (920010): copy, comparison and archive layout.
#include "request/CQVXOOpOutDocInfCpyList.h"

#include "request/QVXRequestArchive.h"

// Extends the base document settings by the common area flag and includes it when comparing,
// copying and archiving.
bool CQVXOOpOutDocInfCpyList::operator==(const CQVXOOpOutDocInfCpyList& o) const {
    // The flag is compared as a raw number, so 1 and 2 differ.
    return CQVXOOpOutDocInf::operator==(o) && m_bOutputCommonArea == o.m_bOutputCommonArea;
}

void CQVXOOpOutDocInfCpyList::CopyItem(const CQVXOOpOutDocInf* source) {
    CopyItemOf(*this, source);
}

bool CQVXOOpOutDocInfCpyList::CompareItem(const CQVXOOpOutDocInf& other) const {
    return CompareItemOf(*this, other);
}

void CQVXOOpOutDocInfCpyList::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{1};
        ar << m_bOutputCommonArea;
    } else {
        QVXReadSchema(ar, {1});
        ar >> m_bOutputCommonArea;
    }
    // The base part has its own schema number, so it can change without touching the number
    // written above.
    SerializeBase(ar);
}
