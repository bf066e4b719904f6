// Settings of the class documents (610010, 620010): copy, comparison and archive layout.
#include "request/CQVXOOpOutDocInfClass.h"

#include "request/QVXRequestArchive.h"

// Adds one flag, m_bOutputKRBASE, to the base document settings and carries it through comparison,
// copying and archiving; the base class does the rest.
bool CQVXOOpOutDocInfClass::operator==(const CQVXOOpOutDocInfClass& o) const {
    return CQVXOOpOutDocInf::operator==(o) && m_bOutputKRBASE == o.m_bOutputKRBASE;
}

// A source of another kind fills only the base part and leaves m_bOutputKRBASE unchanged.
void CQVXOOpOutDocInfClass::CopyItem(const CQVXOOpOutDocInf* source) {
    CopyItemOf(*this, source);
}

bool CQVXOOpOutDocInfClass::CompareItem(const CQVXOOpOutDocInf& other) const {
    return CompareItemOf(*this, other);
}

void CQVXOOpOutDocInfClass::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{1};
        ar << m_bOutputKRBASE;
    } else {
        QVXReadSchema(ar, {1});
        ar >> m_bOutputKRBASE;
    }
    SerializeBase(ar);
}
