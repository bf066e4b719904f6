// Settings of the form documents (1010010, 1020010): copy, comparison and archive layout.
#include "request/CQVXOOpOutDocInfForm.h"

#include "request/QVXRequestArchive.h"

bool CQVXOOpOutDocInfForm::operator==(const CQVXOOpOutDocInfForm& o) const {
    return CQVXOOpOutDocInf::operator==(o) && m_bOutComProcedure == o.m_bOutComProcedure &&
           m_bOutHvnOrZent == o.m_bOutHvnOrZent && m_bOutAllControl == o.m_bOutAllControl;
}

void CQVXOOpOutDocInfForm::CopyItem(const CQVXOOpOutDocInf* source) {
    const auto* s = dynamic_cast<const CQVXOOpOutDocInfForm*>(source);
    // Only settings of the same class are paired; another one gives its base part.
    if (!s) {
        CQVXOOpOutDocInf::CopyItem(source);
        return;
    }
    if (s != this) *this = *s;
}

bool CQVXOOpOutDocInfForm::CompareItem(const CQVXOOpOutDocInf& other) const {
    const auto* o = dynamic_cast<const CQVXOOpOutDocInfForm*>(&other);
    return o && *this == *o;
}

void CQVXOOpOutDocInfForm::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{1};
        ar << m_bOutComProcedure;
        ar << m_bOutHvnOrZent;
        ar << m_bOutAllControl;
    } else {
        QVXReadSchema(ar, {1});
        ar >> m_bOutComProcedure;
        ar >> m_bOutHvnOrZent;
        ar >> m_bOutAllControl;
    }
    SerializeBase(ar);
}
