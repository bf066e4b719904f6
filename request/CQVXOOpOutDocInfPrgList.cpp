// Settings of the program list (220010): copy, comparison and archive layout.
#include "request/CQVXOOpOutDocInfPrgList.h"

#include "request/QVXRequestArchive.h"

// Compares, copies and archives a single flag on top of the base settings; equality compares the
// flag as a number, not as true or false.
bool CQVXOOpOutDocInfPrgList::operator==(const CQVXOOpOutDocInfPrgList& o) const {
    return CQVXOOpOutDocInf::operator==(o) && m_bOutputMainProg == o.m_bOutputMainProg;
}

void CQVXOOpOutDocInfPrgList::CopyItem(const CQVXOOpOutDocInf* source) {
    CopyItemOf(*this, source);
}

bool CQVXOOpOutDocInfPrgList::CompareItem(const CQVXOOpOutDocInf& other) const {
    return CompareItemOf(*this, other);
}

void CQVXOOpOutDocInfPrgList::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{1};
        ar << m_bOutputMainProg;
    } else {
        // Only schema 1 is listed here; a new layout needs its number added and its own reading
        // path.
        QVXReadSchema(ar, {1});
        ar >> m_bOutputMainProg;
    }
    SerializeBase(ar);
}
