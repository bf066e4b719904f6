// Settings of the file cross-references (10230030, 10630030): copy, comparison and archive layout.
#include "request/CQVXOOpOutDocInfFileCross.h"

#include "request/QVXRequestArchive.h"

// Compares, copies and archives the settings of one document type; CopyItem and CompareItem pass
// the object in its concrete type to shared helpers, and equality needs the base part to match as
// well as both fields.
bool CQVXOOpOutDocInfFileCross::operator==(const CQVXOOpOutDocInfFileCross& o) const {
    return CQVXOOpOutDocInf::operator==(o) && m_byMergeType == o.m_byMergeType &&
           m_bOutputAllFiles == o.m_bOutputAllFiles;
}

void CQVXOOpOutDocInfFileCross::CopyItem(const CQVXOOpOutDocInf* source) {
    CopyItemOf(*this, source);
}

bool CQVXOOpOutDocInfFileCross::CompareItem(const CQVXOOpOutDocInf& other) const {
    return CompareItemOf(*this, other);
}

void CQVXOOpOutDocInfFileCross::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{1};
        ar << m_byMergeType;
        ar << m_bOutputAllFiles;
    } else {
        QVXReadSchema(ar, {1});
        // Same order as in the storing branch, since the archive carries no field names.
        ar >> m_byMergeType;
        ar >> m_bOutputAllFiles;
    }
    SerializeBase(ar);
}
