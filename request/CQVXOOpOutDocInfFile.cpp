// Settings of the file documents (510010, 520010): copy, comparison and archive layout.
#include "request/CQVXOOpOutDocInfFile.h"

#include "request/QVXRequestArchive.h"

// Extends the base document settings by two output options and compares, copies and archives them
// with the base part. Storing writes schema 2; reading also takes schema 1, which lacks
// m_dwOutputIntensive.
bool CQVXOOpOutDocInfFile::operator==(const CQVXOOpOutDocInfFile& o) const {
    return CQVXOOpOutDocInf::operator==(o) && m_bOutputAllFiles == o.m_bOutputAllFiles &&
           m_dwOutputIntensive == o.m_dwOutputIntensive;
}

void CQVXOOpOutDocInfFile::CopyItem(const CQVXOOpOutDocInf* source) {
    CopyItemOf(*this, source);
}

bool CQVXOOpOutDocInfFile::CompareItem(const CQVXOOpOutDocInf& other) const {
    return CompareItemOf(*this, other);
}

void CQVXOOpOutDocInfFile::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{2};
        ar << m_bOutputAllFiles;
        ar << m_dwOutputIntensive;
    } else {
        uint32_t schema = QVXReadSchema(ar, {1, 2});
        ar >> m_bOutputAllFiles;
        if (schema == 2)
            ar >> m_dwOutputIntensive;
        else
            m_dwOutputIntensive = 0;
    }
    SerializeBase(ar);
}
