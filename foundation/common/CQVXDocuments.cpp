// The document record of a delivered set and its print control file.
#include "foundation/common/CQVXDocuments.h"

#include "foundation/common/QVXPathFunc.h"
#include "platform/archive/byte_stream.h"
#include "platform/archive/collections.h"
#include "platform/fs/file.h"

using platform::archive::Archive;

namespace {

// The one category kept in m_progDocuments, grouped by main program, instead of in m_lists.
// Document 220010 belongs here, as 220010 / 100000 is 2.
constexpr uint32_t kProgCategory = 2;

}  // namespace

// The numbers are matched one by one, not by a pattern: 920020 is a list document, but 820020 is
// not.
bool CQVXDocuments::IsListDocument(uint32_t number) {
    switch (number) {
        case 220010:
        case 320010:
        case 420010:
        case 520010:
        case 620010:
        case 720010:
        case 820010:
        case 920010:
        case 920020:
        case 1020010: return true;
        default: return false;
    }
}

// Returns the first list of that category, or null when there is none. The pointer is borrowed:
// m_lists keeps ownership, and RemoveAll or a successful load ends its life.
const CQVXDocumentList* CQVXDocuments::FindList(uint32_t category) const {
    for (const auto& p : m_lists)
        if (p && p->GetCategory() == category) return p.get();
    return nullptr;
}

// Picks the holder by category, then the part of it by kind of document. For example, 320010 gives
// category 3 and is a list document, so only its file name goes into the list files of category 3;
// 320020 would be recorded under its target there.
int CQVXDocuments::AddDocumentName(uint32_t number, const std::string& mainProgram, const std::string& target,
                                   const std::string& fileName) {
    uint32_t category = GetCategory(number);
    CQVXDocumentList* list = nullptr;
    // For category 2 the list pointer stays null, and the code below takes that null as the sign
    // to use m_progDocuments.
    if (category != kProgCategory) {
        // The cast only removes the const that FindList adds; the list belongs to this object,
        // which is not const here.
        list = const_cast<CQVXDocumentList*>(FindList(category));
        if (!list) {
            // The list is created before the kind of document is known, so a category that has
            // only list files gets its entry as well.
            m_lists.push_back(std::make_unique<CQVXDocumentList>(category));
            list = m_lists.back().get();
        }
    }
    // Main program and target play no part for a list document, and a repeated file name is not
    // added again.
    if (IsListDocument(number)) {
        if (list)
            list->SetListFilename(fileName);
        else
            m_progDocuments.SetListFilename(fileName);
        return 0;
    }
    if (!list) return m_progDocuments.AddDocumentName(number, mainProgram, target, fileName);
    return list->AddDocumentName(number, target, fileName);
}

// A category without a list gives 0, but for category 2 a main index out of range gives -1, so
// callers must not take every result as a count of zero or more.
int CQVXDocuments::GetItemCount(uint32_t category, int mainIndex) const {
    if (category == kProgCategory) return m_progDocuments.GetItemCount(mainIndex);
    const CQVXDocumentList* list = FindList(category);
    return list ? list->GetItemCount() : 0;
}

std::string CQVXDocuments::GetItemname(uint32_t category, int targetIndex, int mainIndex) const {
    // The main index comes first in the called methods but last in this class. Both are int, so
    // swapped arguments would still compile.
    if (category == kProgCategory) return m_progDocuments.GetItemname(mainIndex, targetIndex);
    const CQVXDocumentList* list = FindList(category);
    return list ? list->GetItemname(targetIndex) : std::string();
}

int CQVXDocuments::GetDocumentCount(uint32_t category, int targetIndex, int mainIndex) const {
    if (category == kProgCategory) return m_progDocuments.GetDocumentCount(mainIndex, targetIndex);
    const CQVXDocumentList* list = FindList(category);
    return list ? list->GetDocumentCount(targetIndex) : 0;
}

int CQVXDocuments::GetFileCount(uint32_t category, int targetIndex, uint32_t number, int mainIndex) const {
    if (category == kProgCategory) return m_progDocuments.GetFileCount(mainIndex, targetIndex, number);
    const CQVXDocumentList* list = FindList(category);
    return list ? list->GetFileCount(targetIndex, number) : 0;
}

std::string CQVXDocuments::GetDocumentName(uint32_t category, int targetIndex, uint32_t number, int fileIndex,
                                           int mainIndex) const {
    if (category == kProgCategory)
        return m_progDocuments.GetDocumentName(mainIndex, targetIndex, number, fileIndex);
    const CQVXDocumentList* list = FindList(category);
    return list ? list->GetDocumentName(targetIndex, number, fileIndex) : std::string();
}

int CQVXDocuments::GetListFilenameCount(uint32_t number) const {
    uint32_t category = GetCategory(number);
    if (category == kProgCategory) return m_progDocuments.GetListFilenameCount();
    const CQVXDocumentList* list = FindList(category);
    return list ? list->GetListFilenameCount() : 0;
}

// When the category has a holder, an index out of range raises the invalid-argument exception;
// when it has none, the result is an empty string for any index. Checking against
// GetListFilenameCount first avoids both cases.
std::string CQVXDocuments::GetListFilename(uint32_t number, int index) const {
    uint32_t category = GetCategory(number);
    if (category == kProgCategory) return m_progDocuments.GetListFilename(index);
    const CQVXDocumentList* list = FindList(category);
    return list ? list->GetListFilename(index) : std::string();
}

void CQVXDocuments::RemoveAll() {
    m_progDocuments.RemoveAll();
    m_lists.clear();
}

void CQVXDocuments::Serialize(Archive& ar) {
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXReadVersion(ar);
    // The order is part of the file format: the category 2 part always comes first, even when it
    // is empty, because nothing in the file marks it as absent.
    m_progDocuments.Serialize(ar);
    platform::archive::SerializeObjectArray(ar, m_lists);
}

bool CQVXDocuments::ReadWriteData(const std::string& path, bool store) {
    if (path.empty()) return false;
    if (store) {
        // The new file replaces the old one only once it is complete.
        std::unique_ptr<platform::fs::AtomicFile> file;
        // Only a failure to open the new file becomes false. Exceptions from Serialize, Close or
        // Commit reach the caller.
        try {
            file = std::make_unique<platform::fs::AtomicFile>(path);
        } catch (const platform::FileException&) {
            return false;
        }
        platform::archive::FileAdapter<platform::fs::File> stream(file->GetFile());
        Archive ar(stream, Archive::store);
        try {
            Serialize(ar);
            // Commit is reached only after Serialize and Close have both returned, so an exception
            // in either leaves the old file in place.
            ar.Close();
        } catch (...) {
            ar.Abort();
            throw;
        }
        file->Commit();
        return true;
    }
    if (!IsFileExist(path)) return false;
    platform::fs::File file;
    // Other writers are shut out while the file is read, so its content cannot change halfway
    // through the load.
    if (!file.Open(path, platform::fs::File::modeRead | platform::fs::File::shareDenyWrite)) return false;
    platform::archive::FileAdapter<platform::fs::File> stream(file);
    // Loaded aside, so that a damaged file leaves this record as it was.
    CQVXDocuments loaded;
    Archive ar(stream, Archive::load);
    try {
        loaded.Serialize(ar);
        ar.Close();
    } catch (...) {
        ar.Abort();
        file.Abort();
        throw;
    }
    file.Close();
    // Reached only when the whole file has been read and closed. Both parts are replaced, not
    // merged, so documents recorded before the load are gone afterwards.
    m_progDocuments = std::move(loaded.m_progDocuments);
    m_lists = std::move(loaded.m_lists);
    return true;
}
