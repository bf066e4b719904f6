// Settings of the copy cross-references (10230020, 10630020): copy, comparison and archive layout.
#include "request/CQVXOOpOutDocInfCopyCross.h"

#include "request/QVXRequestArchive.h"

bool CQVXOOpOutDocInfCopyCross::operator==(const CQVXOOpOutDocInfCopyCross& o) const {
    return CQVXOOpOutDocInf::operator==(o) && m_byCopyKind == o.m_byCopyKind;
}

void CQVXOOpOutDocInfCopyCross::CopyItem(const CQVXOOpOutDocInf* source) {
    const auto* s = dynamic_cast<const CQVXOOpOutDocInfCopyCross*>(source);
    // Only settings of the same class are paired; another one gives its base part.
    if (!s) {
        CQVXOOpOutDocInf::CopyItem(source);
        return;
    }
    if (s != this) *this = *s;
}

bool CQVXOOpOutDocInfCopyCross::CompareItem(const CQVXOOpOutDocInf& other) const {
    const auto* o = dynamic_cast<const CQVXOOpOutDocInfCopyCross*>(&other);
    return o && *this == *o;
}

void CQVXOOpOutDocInfCopyCross::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{1};
        ar << m_byCopyKind;
    } else {
        QVXReadSchema(ar, {1});
        ar >> m_byCopyKind;
    }
    SerializeBase(ar);
}
