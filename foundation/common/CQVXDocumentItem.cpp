// A target's documents and their files, and its part of the print control file.
#include "foundation/common/CQVXDocumentItem.h"

#include "platform/archive/collections.h"
#include "platform/text/sjis.h"

using platform::archive::Archive;

// Keeps, for each target, numbered documents with their file names, and stores them in an archive.
// CQVXDocumentItems finds or creates the target by name and hands the file to that item, which
// finds or creates the number. Index-based queries go through At, so a bad index or a null item
// gives a default result. Storing and loading must follow the same field order.
void CQVXDocumentItem::QVXWriteVersion(Archive& ar) {
    ar << QVXGetVersion();
}

void CQVXDocumentItem::QVXReadVersion(Archive& ar) {
    // The version must match exactly; an older or newer file is refused before any other field is
    // read.
    if (ar.ReadDWord() != QVXGetVersion())
        throw platform::ArchiveException(platform::ArchiveException::badSchema, ar.GetFileName());
}

int CQVXDocumentItem::Find(uint32_t number) const {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].first == number) return static_cast<int>(i);
    return -1;
}

// Returns the index of the entry for the number, whether it is new or not. A file name that
// differs only in case is not added again.
int CQVXDocumentItem::AddDocumentName(uint32_t number, const std::string& fileName) {
    int i = Find(number);
    if (i < 0) {
        m_entries.emplace_back(number, CQVXStringArray{fileName});
        return static_cast<int>(m_entries.size()) - 1;
    }
    CQVXStringArray& files = m_entries[i].second;
    if (files.FindNoCase(fileName) < 0) files.Add(fileName);
    return i;
}

int CQVXDocumentItem::GetFileCount(uint32_t number) const {
    int i = Find(number);
    return i < 0 ? 0 : m_entries[i].second.GetSize();
}

std::string CQVXDocumentItem::GetDocumentName(uint32_t number, int fileIndex) const {
    int i = Find(number);
    if (i < 0) return {};
    // Checked after the number, so an unknown number gives an empty text even with a negative
    // index.
    if (fileIndex < 0) throw platform::InvalidArgException();
    const CQVXStringArray& files = m_entries[i].second;
    return fileIndex < files.GetSize() ? files[fileIndex] : std::string();
}

void CQVXDocumentItem::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
        ar << m_strItemname;
        ar << static_cast<uint32_t>(m_entries.size());
        for (auto& [number, files] : m_entries) {
            ar << number;
            files.Serialize(ar);
        }
        return;
    }
    QVXReadVersion(ar);
    ar >> m_strItemname;
    // The entry count is a plain DWORD: grow only as entries arrive, so that
    // a damaged count ends in the end-of-file error.
    uint32_t n = ar.ReadDWord();
    // Loading replaces the old entries.
    m_entries.clear();
    for (uint32_t k = 0; k < n; ++k) {
        uint32_t number = ar.ReadDWord();
        CQVXStringArray files;
        files.Serialize(ar);
        m_entries.emplace_back(number, std::move(files));
    }
}

// Target names are compared without regard to case, and the first match wins.
int CQVXDocumentItems::Find(const std::string& name) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i] && platform::text::EqualsNoCase(m_items[i]->GetItemname(), name))
            return static_cast<int>(i);
    return -1;
}

int CQVXDocumentItems::AddDocumentName(uint32_t number, const std::string& target,
                                       const std::string& fileName) {
    int i = Find(target);
    if (i < 0) {
        m_items.push_back(std::make_unique<CQVXDocumentItem>(target));
        i = static_cast<int>(m_items.size()) - 1;
    }
    // The item is never null here: Find skips null ones, and a new one was just created.
    return m_items[i]->AddDocumentName(number, fileName);
}

const CQVXDocumentItem* CQVXDocumentItems::At(int targetIndex) const {
    if (targetIndex < 0 || targetIndex >= GetItemCount()) return nullptr;
    return m_items[targetIndex].get();
}

std::string CQVXDocumentItems::GetItemname(int targetIndex) const {
    const CQVXDocumentItem* item = At(targetIndex);
    return item ? item->GetItemname() : std::string();
}

int CQVXDocumentItems::GetDocumentCount(int targetIndex) const {
    const CQVXDocumentItem* item = At(targetIndex);
    return item ? item->GetDocumentCount() : -1;
}

// An unknown target gives -1, while a known target without this number gives 0.
int CQVXDocumentItems::GetFileCount(int targetIndex, uint32_t number) const {
    const CQVXDocumentItem* item = At(targetIndex);
    return item ? item->GetFileCount(number) : -1;
}

std::string CQVXDocumentItems::GetDocumentName(int targetIndex, uint32_t number, int fileIndex) const {
    const CQVXDocumentItem* item = At(targetIndex);
    return item ? item->GetDocumentName(number, fileIndex) : std::string();
}

void CQVXDocumentItems::Serialize(Archive& ar) {
    // A null element (a damaged file) is kept; the lookups skip it.
    platform::archive::SerializeObjectArray(ar, m_items);
}
