// Settings of the data item cross-references (10230010, 10630010): copy, comparison and archive layout.
#include "request/CQVXOOpOutDocInfDataItemCross.h"

#include "request/QVXRequestArchive.h"

// Extends the base document settings by the merge type and the extract item type, and compares,
// copies and archives both together with the base part.
bool CQVXOOpOutDocInfDataItemCross::operator==(const CQVXOOpOutDocInfDataItemCross& o) const {
    return CQVXOOpOutDocInf::operator==(o) && m_byMergeType == o.m_byMergeType &&
           m_byExtractItemType == o.m_byExtractItemType;
}

void CQVXOOpOutDocInfDataItemCross::CopyItem(const CQVXOOpOutDocInf* source) {
    CopyItemOf(*this, source);
}

bool CQVXOOpOutDocInfDataItemCross::CompareItem(const CQVXOOpOutDocInf& other) const {
    return CompareItemOf(*this, other);
}

void CQVXOOpOutDocInfDataItemCross::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{1};
        ar << m_byMergeType;
        // Both fields are single bytes, so a different order in the reading branch would exchange
        // their values without an error.
        ar << m_byExtractItemType;
    } else {
        QVXReadSchema(ar, {1});
        ar >> m_byMergeType;
        ar >> m_byExtractItemType;
    }
    SerializeBase(ar);
}
