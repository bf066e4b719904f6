// One file of a relation figure and its archive form.
#include "docdata/progspec/CQVXFileData.h"

// Archives one file entry, with the fields read back in the order they were written.
CQVXFileData::CQVXFileData() = default;
CQVXFileData::~CQVXFileData() = default;

void CQVXFileData::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
        ar << m_strFileName << m_strAssignName << m_wOpenMode << static_cast<uint16_t>(m_nUnit)
           << static_cast<uint16_t>(m_nFileType);
        return;
    }
    QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    ar >> m_strFileName >> m_strAssignName >> m_wOpenMode;
    // Unit and file type were written as 16 bits each, so they are read as words.
    m_nUnit = ar.ReadWord();
    m_nFileType = ar.ReadWord();
}
