// Category 2 of the print control file: list files and main programs.
#include "foundation/common/CQVXProgDocuments.h"

#include "foundation/common/CQVXDocumentList.h"
#include "platform/archive/collections.h"
#include "platform/text/sjis.h"

// Gives the first match, with case ignored, and skips null entries, so the result can be used as
// an index without a further null test.
int CQVXProgDocuments::Find(const std::string& name) const {
    for (size_t i = 0; i < m_mainPrograms.size(); ++i)
        if (m_mainPrograms[i] && platform::text::EqualsNoCase(m_mainPrograms[i]->GetMainProgram(), name))
            return static_cast<int>(i);
    return -1;
}

// Null stands for an index out of range and for an empty entry alike, so the getters below need
// only one test before they forward the call. The pointer is borrowed from m_mainPrograms.
const CQVXProgDocumentList* CQVXProgDocuments::At(int mainIndex) const {
    if (mainIndex < 0 || mainIndex >= GetMainProgCount()) return nullptr;
    return m_mainPrograms[mainIndex].get();
}

// Names that differ only in case share one entry under the first spelling: after "MAIN", a file
// for "main" is added to the entry of "MAIN".
int CQVXProgDocuments::AddDocumentName(uint32_t number, const std::string& mainProgram,
                                       const std::string& target, const std::string& fileName) {
    int i = Find(mainProgram);
    if (i < 0) {
        m_mainPrograms.push_back(std::make_unique<CQVXProgDocumentList>(mainProgram));
        // The new entry is the last one: with two main programs already present, the third gets
        // index 2. Appending leaves the indexes handed out earlier valid.
        i = GetMainProgCount() - 1;
    }
    return m_mainPrograms[i]->AddDocumentName(number, target, fileName);
}

std::string CQVXProgDocuments::GetMainProgram(int mainIndex) const {
    const CQVXProgDocumentList* p = At(mainIndex);
    return p ? p->GetMainProgram() : std::string();
}

int CQVXProgDocuments::GetItemCount(int mainIndex) const {
    const CQVXProgDocumentList* p = At(mainIndex);
    // -1 tells an unknown main program from a known one without targets, which gives 0.
    return p ? p->GetItemCount() : -1;
}

std::string CQVXProgDocuments::GetItemname(int mainIndex, int targetIndex) const {
    const CQVXProgDocumentList* p = At(mainIndex);
    return p ? p->GetItemname(targetIndex) : std::string();
}

int CQVXProgDocuments::GetDocumentCount(int mainIndex, int targetIndex) const {
    const CQVXProgDocumentList* p = At(mainIndex);
    return p ? p->GetDocumentCount(targetIndex) : -1;
}

int CQVXProgDocuments::GetFileCount(int mainIndex, int targetIndex, uint32_t number) const {
    const CQVXProgDocumentList* p = At(mainIndex);
    return p ? p->GetFileCount(targetIndex, number) : -1;
}

std::string CQVXProgDocuments::GetDocumentName(int mainIndex, int targetIndex, uint32_t number,
                                               int fileIndex) const {
    const CQVXProgDocumentList* p = At(mainIndex);
    // For an unknown main program the file index is not looked at, so even a negative one gives an
    // empty string here.
    return p ? p->GetDocumentName(targetIndex, number, fileIndex) : std::string();
}

std::string CQVXProgDocuments::GetListFilename(int index) const {
    return QVXGetListFilename(m_listFiles, index);
}

void CQVXProgDocuments::SetListFilename(const std::string& name) {
    // Uses the same helper as CQVXDocumentList, so both holders treat duplicates alike.
    QVXSetListFilename(m_listFiles, name);
}

void CQVXProgDocuments::RemoveAll() {
    m_listFiles.clear();
    m_mainPrograms.clear();
}

void CQVXProgDocuments::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXReadVersion(ar);
    // The list files must stay ahead of the main programs in both directions, as the loader tells
    // the parts apart only by their order.
    m_listFiles.Serialize(ar);
    platform::archive::SerializeObjectArray(ar, m_mainPrograms);
}
