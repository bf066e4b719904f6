// Settings of the program list (220010): copy, comparison and archive layout.
#include "request/CQVXOOpOutDocInfPrgList.h"

#include "request/QVXRequestArchive.h"

bool CQVXOOpOutDocInfPrgList::operator==(const CQVXOOpOutDocInfPrgList& o) const {
    return CQVXOOpOutDocInf::operator==(o) && m_bOutputMainProg == o.m_bOutputMainProg;
}

void CQVXOOpOutDocInfPrgList::CopyItem(const CQVXOOpOutDocInf* source) {
    const auto* s = dynamic_cast<const CQVXOOpOutDocInfPrgList*>(source);
    // Only settings of the same class are paired; another one gives its base part.
    if (!s) {
        CQVXOOpOutDocInf::CopyItem(source);
        return;
    }
    if (s != this) *this = *s;
}

bool CQVXOOpOutDocInfPrgList::CompareItem(const CQVXOOpOutDocInf& other) const {
    const auto* o = dynamic_cast<const CQVXOOpOutDocInfPrgList*>(&other);
    return o && *this == *o;
}

void CQVXOOpOutDocInfPrgList::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{1};
        ar << m_bOutputMainProg;
    } else {
        QVXReadSchema(ar, {1});
        ar >> m_bOutputMainProg;
    }
    SerializeBase(ar);
}
