// One category's part of the print control file.
#include "foundation/common/CQVXDocumentList.h"

std::string QVXGetListFilename(const CQVXStringArray& files, int index) {
    if (index < 0 || index >= files.GetSize()) throw platform::InvalidArgException();
    return files[index];
}

void QVXSetListFilename(CQVXStringArray& files, const std::string& name) {
    // The test ignores case, so a name that differs from a stored one only in case is dropped and
    // the first spelling stays.
    if (files.FindNoCase(name) < 0) files.Add(name);
}

std::string CQVXDocumentList::GetListFilename(int index) const {
    return QVXGetListFilename(m_listFiles, index);
}

void CQVXDocumentList::SetListFilename(const std::string& name) {
    QVXSetListFilename(m_listFiles, name);
}

void CQVXDocumentList::RemoveAll() {
    m_listFiles.clear();
    m_items.RemoveAll();
}

void CQVXDocumentList::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
        ar << m_dwCategory;
    } else {
        QVXReadVersion(ar);
        ar >> m_dwCategory;
    }
    // Both directions share these two calls because the archive itself says whether it stores or
    // loads. Swapping them would change the file layout.
    m_listFiles.Serialize(ar);
    m_items.Serialize(ar);
}
