// Settings of the form documents (1010010, 1020010): copy, comparison and archive layout.
#include "request/CQVXOOpOutDocInfForm.h"

#include "request/QVXRequestArchive.h"

// Compares, copies and archives three flags on top of the base settings; equality takes the flags
// as stored numbers, so 1 and 2 differ although both count as set.
bool CQVXOOpOutDocInfForm::operator==(const CQVXOOpOutDocInfForm& o) const {
    return CQVXOOpOutDocInf::operator==(o) && m_bOutComProcedure == o.m_bOutComProcedure &&
           m_bOutHvnOrZent == o.m_bOutHvnOrZent && m_bOutAllControl == o.m_bOutAllControl;
}

void CQVXOOpOutDocInfForm::CopyItem(const CQVXOOpOutDocInf* source) {
    CopyItemOf(*this, source);
}

bool CQVXOOpOutDocInfForm::CompareItem(const CQVXOOpOutDocInf& other) const {
    return CompareItemOf(*this, other);
}

void CQVXOOpOutDocInfForm::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{1};
        ar << m_bOutComProcedure;
        ar << m_bOutHvnOrZent;
        ar << m_bOutAllControl;
    } else {
        // The schema comes first in the stream, so it must be read before the flags, which follow
        // in the order they were stored.
        QVXReadSchema(ar, {1});
        ar >> m_bOutComProcedure;
        ar >> m_bOutHvnOrZent;
        ar >> m_bOutAllControl;
    }
    SerializeBase(ar);
}
