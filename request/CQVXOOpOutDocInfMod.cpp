// Settings of the module documents (210040, 220020): copy, comparison and archive layout.
#include "request/CQVXOOpOutDocInfMod.h"

#include "request/QVXRequestArchive.h"

bool CQVXOOpOutDocInfMod::operator==(const CQVXOOpOutDocInfMod& o) const {
    return CQVXOOpOutDocInf::operator==(o) && m_bOutputCommon == o.m_bOutputCommon;
}

void CQVXOOpOutDocInfMod::CopyItem(const CQVXOOpOutDocInf* source) {
    const auto* s = dynamic_cast<const CQVXOOpOutDocInfMod*>(source);
    // Only settings of the same class are paired; another one gives its base part.
    if (!s) {
        CQVXOOpOutDocInf::CopyItem(source);
        return;
    }
    if (s != this) *this = *s;
}

bool CQVXOOpOutDocInfMod::CompareItem(const CQVXOOpOutDocInf& other) const {
    const auto* o = dynamic_cast<const CQVXOOpOutDocInfMod*>(&other);
    return o && *this == *o;
}

void CQVXOOpOutDocInfMod::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{5010};
        ar << m_bOutputCommon;
    } else {
        QVXReadSchema(ar, {1, 5010});
        ar >> m_bOutputCommon;
    }
    SerializeBase(ar);
}
