// Settings of the copy library list (920010): copy, comparison and archive layout.
#include "request/CQVXOOpOutDocInfCpyList.h"

#include "request/QVXRequestArchive.h"

bool CQVXOOpOutDocInfCpyList::operator==(const CQVXOOpOutDocInfCpyList& o) const {
    return CQVXOOpOutDocInf::operator==(o) && m_bOutputCommonArea == o.m_bOutputCommonArea;
}

void CQVXOOpOutDocInfCpyList::CopyItem(const CQVXOOpOutDocInf* source) {
    const auto* s = dynamic_cast<const CQVXOOpOutDocInfCpyList*>(source);
    // Only settings of the same class are paired; another one gives its base part.
    if (!s) {
        CQVXOOpOutDocInf::CopyItem(source);
        return;
    }
    if (s != this) *this = *s;
}

bool CQVXOOpOutDocInfCpyList::CompareItem(const CQVXOOpOutDocInf& other) const {
    const auto* o = dynamic_cast<const CQVXOOpOutDocInfCpyList*>(&other);
    return o && *this == *o;
}

void CQVXOOpOutDocInfCpyList::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{1};
        ar << m_bOutputCommonArea;
    } else {
        QVXReadSchema(ar, {1});
        ar >> m_bOutputCommonArea;
    }
    SerializeBase(ar);
}
