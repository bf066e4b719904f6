// Settings of the record layout documents (510020, 810020, 910020): copy, comparison and archive layout.
#include "request/CQVXOOpOutDocInfRecLay.h"

#include "request/QVXRequestArchive.h"

// Compares, copies and archives the drawing and gathering settings on top of the base part.
// Storing writes schema 2, while reading also takes schema 1, which lacks the last field.
bool CQVXOOpOutDocInfRecLay::operator==(const CQVXOOpOutDocInfRecLay& o) const {
    return CQVXOOpOutDocInf::operator==(o) && m_wPageStep == o.m_wPageStep && m_wStepLen == o.m_wStepLen &&
           m_bOmitSameStep == o.m_bOmitSameStep && m_bOmitSameStepOccurs == o.m_bOmitSameStepOccurs &&
           m_dwDoubleLayoutType == o.m_dwDoubleLayoutType && m_bOutputAllFiles == o.m_bOutputAllFiles &&
           m_dwOutputIntensive == o.m_dwOutputIntensive;
}

void CQVXOOpOutDocInfRecLay::CopyItem(const CQVXOOpOutDocInf* source) {
    CopyItemOf(*this, source);
}

bool CQVXOOpOutDocInfRecLay::CompareItem(const CQVXOOpOutDocInf& other) const {
    return CompareItemOf(*this, other);
}

void CQVXOOpOutDocInfRecLay::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{2};
        ar << m_wPageStep;
        ar << m_wStepLen;
        ar << m_bOmitSameStep;
        ar << m_bOmitSameStepOccurs;
        ar << m_dwDoubleLayoutType;
        ar << m_bOutputAllFiles;
        ar << m_dwOutputIntensive;
    } else {
        uint32_t schema = QVXReadSchema(ar, {1, 2});
        ar >> m_wPageStep;
        ar >> m_wStepLen;
        ar >> m_bOmitSameStep;
        ar >> m_bOmitSameStepOccurs;
        ar >> m_dwDoubleLayoutType;
        ar >> m_bOutputAllFiles;
        // In a schema 1 stream the base part follows m_bOutputAllFiles directly, so reading a
        // further field would consume its bytes. The field is set to 0 instead, so that an object
        // used before does not keep its old value, for example 2.
        if (schema == 2)
            ar >> m_dwOutputIntensive;
        else
            m_dwOutputIntensive = 0;
    }
    SerializeBase(ar);
}
