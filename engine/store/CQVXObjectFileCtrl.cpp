// The intermediate object-file store of one job.
#include "engine/store/CQVXObjectFileCtrl.h"

#include <atomic>
#include <cerrno>
#include <new>

#include "docdata/base/CQVXDocData.h"
#include "engine/control/QVXEngineStrings.h"
#include "foundation/common/CQVXInternalException.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/archive/byte_stream.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/text/sjis.h"
#include "request/CQVXOOpDocArray.h"

using platform::ArchiveException;
using platform::FileException;
using platform::archive::Archive;
using platform::fs::File;

namespace {

// Keeps each document object of a job in a file of its own and finds it again by document number.
// Adding an object chooses a free file name, serializes the object into it and then lists the name
// in one of three maps, picked by a digit of the number; reading takes the name from the same map
// and loads the file. The work folder must be set before the first object is added, since the
// store's own folder is made below it at that moment. Deleting files relies on the maps, so
// RemoveAllObjectFiles has to run before ClearData forgets the names.
constexpr int kMaxFolderNumber = 10000;
constexpr int kMaxFileNumber = 2147483647;
constexpr size_t kArchiveBuffer = 4096;

// The number the next object file name is tried with. Process-wide, shared by
// every store, so that consecutive jobs go on where the previous one stopped.
std::atomic<int> g_nNextFileNumber{0};

// The four causes listed point to the content of the archive and give errOther in both directions;
// the direction decides the code only for the remaining causes.
int InternalCodeOfArchive(int cause, bool storing) {
    switch (cause) {
        case ArchiveException::endOfFile:
        case ArchiveException::badIndex:
        case ArchiveException::badClass:
        case ArchiveException::badSchema: return CQVXObjectFileCtrl::errOther;
        default: return storing ? CQVXObjectFileCtrl::errStore : CQVXObjectFileCtrl::errLoad;
    }
}

// Covers errors raised after the file was opened. A file missing beforehand or failing to open is
// reported by ReadWriteData as errNoFile or errOpen.
int InternalCodeOfFile(int cause) {
    switch (cause) {
        case FileException::fileNotFound:
        case FileException::badPath:
        case FileException::tooManyOpenFiles:
        case FileException::accessDenied: return CQVXObjectFileCtrl::errAccess;
        case FileException::directoryFull:
        case FileException::diskFull: return CQVXObjectFileCtrl::errFull;
        default: return CQVXObjectFileCtrl::errOther;
    }
}

void Increment(int* counter) {
    // The caller of the engine reads the counter while the job runs.
    if (counter) std::atomic_ref<int>(*counter).fetch_add(1);
}

}  // namespace

CQVXObjectFileCtrl::CQVXObjectFileCtrl() = default;

// The copy lists the same files in the same folder, not duplicates of them, so deleting files
// through one store takes them from the other too.
CQVXObjectFileCtrl::CQVXObjectFileCtrl(const CQVXObjectFileCtrl& other)
    : platform::archive::Object(other),
      m_SpcMap(other.m_SpcMap),
      m_LstMap(other.m_LstMap),
      m_CrsMap(other.m_CrsMap),
      m_strBaseFolder(other.m_strBaseFolder),
      m_strWorkFolder(other.m_strWorkFolder) {}

CQVXObjectFileCtrl& CQVXObjectFileCtrl::operator=(const CQVXObjectFileCtrl& other) {
    if (this != &other) {
        m_SpcMap = other.m_SpcMap;
        m_LstMap = other.m_LstMap;
        m_CrsMap = other.m_CrsMap;
        m_strBaseFolder = other.m_strBaseFolder;
        m_strWorkFolder = other.m_strWorkFolder;
    }
    return *this;
}

CQVXObjectFileCtrl::~CQVXObjectFileCtrl() = default;

// The counters are left out, as they belong to the caller and say nothing about the content.
int CQVXObjectFileCtrl::operator==(const CQVXObjectFileCtrl& other) const {
    return (m_SpcMap == other.m_SpcMap) && (m_LstMap == other.m_LstMap) && (m_CrsMap == other.m_CrsMap) &&
                   platform::text::EqualsNoCase(m_strBaseFolder, other.m_strBaseFolder) &&
                   platform::text::EqualsNoCase(m_strWorkFolder, other.m_strWorkFolder)
               ? 1
               : 0;
}

int CQVXObjectFileCtrl::GetCategoryNum(uint32_t documentNum) const {
    // The ten-thousands digit is the category: 20015 / 10000 = 2 gives 2, 1234567 / 10000 = 123
    // gives 3, and 50001 gives 5, which is outside 1 to 3 and becomes 0.
    const int category = static_cast<int>((documentNum / 10000) % 10);
    return category >= 1 && category <= 3 ? category : 0;
}

CQVXObjectFileMap* CQVXObjectFileCtrl::GetMap(int category) {
    switch (category) {
        case 1: return &m_SpcMap;
        case 2: return &m_LstMap;
        case 3: return &m_CrsMap;
        default: return nullptr;
    }
}

const CQVXObjectFileMap* CQVXObjectFileCtrl::GetMap(int category) const {
    // Shares the switch of the other overload; the result is const again, so a const method cannot
    // alter a map through it.
    return const_cast<CQVXObjectFileCtrl*>(this)->GetMap(category);
}

std::string CQVXObjectFileCtrl::CreateBaseFolder(const std::string& workFolder) {
    // An empty work folder is answered with an empty name, which AddObjectData turns into 0;
    // failures to make a folder throw instead.
    if (workFolder.empty()) return {};
    std::string work;
    AddLastSeparator(workFolder, work, true);
    // The work folder itself may still be missing; its store folders are
    // then made below it.
    CreateFolder(workFolder);
    // The string must take the work folder first and the number second, in the order of the
    // arguments to Format.
    const std::string& format = QVXEngineString(IDS_QVX_OBJECT_FOLDER);
    for (int n = 0; n < kMaxFolderNumber; ++n) {
        std::string name = platform::text::Format(format.c_str(), work.c_str(), n);
        if (platform::fs::Exists(name)) continue;
        // Made exclusively: another job that chose the same name at the same
        // moment makes this one go on to the next number.
        int err = 0;
        if (platform::fs::MakeFolder(name, &err)) return name;
        if (err == EEXIST) continue;
        // Errors other than an existing name, such as denied access, would meet the following
        // numbers as well, so the search ends at once.
        ThrowQVXInternalException(errFolder);
    }
    // Every name is taken: a folder of another store is never shared.
    ThrowQVXInternalException(errFolder);
}

int CQVXObjectFileCtrl::CreateObjectFilename(std::string& out) {
    out.clear();
    // The folder is made on first use, so a job that stores nothing leaves none behind. The name
    // is kept only after success, and later calls reuse it.
    if (m_strBaseFolder.empty()) {
        std::string folder = CreateBaseFolder(m_strWorkFolder);
        if (folder.empty()) return 0;
        m_strBaseFolder = folder;
    }
    std::string base;
    AddLastSeparator(m_strBaseFolder, base, true);
    const std::string& format = QVXEngineString(IDS_QVX_OBJECT_FILE);
    auto tryRange = [&](int from, int to) {
        for (int n = from; n < to; ++n) {
            std::string name = platform::text::Format(format.c_str(), base.c_str(), n);
            if (platform::fs::Exists(name)) continue;
            out = name;
            // The largest n tried is 2147483646, whose successor equals kMaxFileNumber and wraps
            // to 0, so n + 1 cannot overflow.
            g_nNextFileNumber = n + 1 >= kMaxFileNumber ? 0 : n + 1;
            return true;
        }
        return false;
    };
    const int next = g_nNextFileNumber.load();
    // Searches from the shared number to the end, then from 0 up to it, so each number is tried
    // once. With next = 5 the second range is 0 to 4; with next = 0 it is empty.
    if (tryRange(next, kMaxFileNumber) || tryRange(0, next)) return 1;
    return 0;
}

// Returns 0 for an empty name or null object before touching the disk; later failures throw.
int CQVXObjectFileCtrl::ReadWriteData(const std::string& fileName, CQVXDocData* object, int store) {
    if (fileName.empty() || !object) return 0;
    // GetObjectData checks for the file itself, so by that path errNoFile arises only if the file
    // vanishes between the two checks.
    if (!store && !IsFileExist(fileName)) ThrowQVXInternalException(errNoFile);
    File file;
    const unsigned flags = store ? File::modeCreate | File::modeWrite | File::shareDenyWrite
                                 : File::modeRead | File::shareDenyWrite;
    if (!file.Open(fileName, flags)) ThrowQVXInternalException(errOpen);

    int code = 0;
    {
        platform::archive::FileAdapter<File> stream(file);
        Archive ar(stream, store ? Archive::store : Archive::load, kArchiveBuffer);
        try {
            object->Serialize(ar);
            // The archive is closed before the file because it still holds buffered data to write.
            // Both closes stand inside the try, so an error in this last write is also turned into
            // a code.
            ar.Close();
            file.Close();
            return 1;
        } catch (const ArchiveException& e) {
            ar.Abort();
            file.Abort();
            if (e.m_cause == ArchiveException::none) return 1;
            code = InternalCodeOfArchive(e.m_cause, store != 0);
        } catch (const FileException& e) {
            ar.Abort();
            file.Abort();
            if (e.m_cause == FileException::none) return 1;
            code = InternalCodeOfFile(e.m_cause);
        } catch (...) {
            ar.Abort();
            file.Abort();
            // A file that was not written whole would stay behind unlisted.
            if (store) platform::fs::RemoveFile(fileName);
            // Exceptions other than the two kinds above reach the caller unchanged, without an
            // internal code.
            throw;
        }
    }
    // By now the archive and its adapter are destroyed and the file is aborted. Only a failed
    // write deletes the file; after a failed read it stays.
    if (store) platform::fs::RemoveFile(fileName);
    ThrowQVXInternalException(code);
}

int CQVXObjectFileCtrl::AddObjectFilename(uint32_t documentNum, const std::string& fileName) {
    CQVXObjectFileMap* map = GetMap(GetCategoryNum(documentNum));
    return map ? map->AddFilename(documentNum, fileName) : 0;
}

// The index counts the files of one number in the order they were added. A negative index throws
// from the map, while an unknown category or an index past the end gives an empty string.
std::string CQVXObjectFileCtrl::GetObjectFilename(uint32_t documentNum, int index) const {
    const CQVXObjectFileMap* map = GetMap(GetCategoryNum(documentNum));
    return map ? map->GetFilename(documentNum, index) : std::string();
}

int CQVXObjectFileCtrl::AddObjectData(uint32_t documentNum, CQVXDocData* object) {
    std::string name;
    if (!CreateObjectFilename(name)) return 0;
    if (!ReadWriteData(name, object, 1)) return 0;
    // The name is listed only after the file is complete, so the map does not lead to a
    // half-written one. A number outside the three categories is noticed only here, and its file
    // is deleted again.
    if (!AddObjectFilename(documentNum, name)) {
        if (IsFileExist(name)) platform::fs::RemoveFile(name);
        return 0;
    }
    Increment(m_pnWriteCount);
    return 1;
}

int CQVXObjectFileCtrl::GetObjectData(uint32_t documentNum, int index, CQVXDocData* object) {
    std::string name = GetObjectFilename(documentNum, index);
    if (name.empty() || !IsFileExist(name)) return 0;
    if (!ReadWriteData(name, object, 0)) return 0;
    // Counted only after a full load, so a missing or failing file does not move the progress.
    Increment(m_pnReadCount);
    return 1;
}

int CQVXObjectFileCtrl::GetObjectDataCount(uint32_t documentNum) const {
    const CQVXObjectFileMap* map = GetMap(GetCategoryNum(documentNum));
    return map ? map->GetFileCount(documentNum) : 0;
}

int CQVXObjectFileCtrl::GetObjectKinds(uint16_t category, CQVXOOpDocArray& out) const {
    // The argument is the category itself, not a document number: 2 is valid here, 20015 is not.
    const CQVXObjectFileMap* map = GetMap(category);
    if (!map) return 0;
    map->GetDocumentNumArray(out);
    return 1;
}

int CQVXObjectFileCtrl::IsRegistCategory(uint16_t category) const {
    const CQVXObjectFileMap* map = GetMap(category);
    return map && map->GetDataCount() > 0 ? 1 : 0;
}

void CQVXObjectFileCtrl::RemoveObjectFiles(const CQVXStringArray& files) {
    for (const std::string& name : files) {
        // Files already gone are skipped, so a repeated call does no harm. The first file that
        // cannot be deleted throws and leaves the rest of the list in place.
        if (!IsFileExist(name)) continue;
        int err = 0;
        if (!platform::fs::RemoveFile(name, &err)) FileException::ThrowErrno(err, name);
    }
}

// Since the entries stay in the map, GetObjectDataCount still counts the deleted files, while
// GetObjectData returns 0 for them.
void CQVXObjectFileCtrl::RemoveObjectFiles(uint32_t documentNum) {
    const CQVXObjectFileMap* map = GetMap(GetCategoryNum(documentNum));
    if (!map) return;
    CQVXStringArray files;
    map->GetFilenameList(documentNum, files);
    RemoveObjectFiles(files);
}

void CQVXObjectFileCtrl::RemoveBaseFolder(const std::string& folder) {
    if (!folder.empty()) RemoveFolder(folder);
}

void CQVXObjectFileCtrl::RemoveAllObjectFiles() {
    for (const CQVXObjectFileMap* map : {&m_SpcMap, &m_LstMap, &m_CrsMap}) {
        CQVXStringArray files;
        map->GetAllFilenameList(files);
        RemoveObjectFiles(files);
    }
    // The folder comes last, after its files are gone. Its name is empty if nothing was ever
    // stored, and RemoveBaseFolder then does nothing.
    RemoveBaseFolder(m_strBaseFolder);
}

// To use the store again, call SetWorkFolder afterwards; the empty base folder makes the next
// AddObjectData create a new one.
void CQVXObjectFileCtrl::ClearData() {
    m_SpcMap.RemoveAll();
    m_LstMap.RemoveAll();
    m_CrsMap.RemoveAll();
    m_strBaseFolder.clear();
    m_strWorkFolder.clear();
}

uint32_t CQVXObjectFileCtrl::QVXReadVersion(Archive& ar) {
    if (ar.IsStoring()) throw ArchiveException(ArchiveException::writeOnly, ar.GetFileName());
    return ar.ReadDWord();
}

void CQVXObjectFileCtrl::QVXWriteVersion(Archive& ar) {
    if (ar.IsLoading()) throw ArchiveException(ArchiveException::readOnly, ar.GetFileName());
    ar << QVXGetVersion();
}

// The version leads, so a file of another version is refused before a map is changed. Maps and
// folder names must keep the same order in both directions, as nothing in the archive marks them.
void CQVXObjectFileCtrl::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
    } else if (QVXReadVersion(ar) != QVXGetVersion()) {
        throw ArchiveException(ArchiveException::badSchema, ar.GetFileName());
    }
    m_SpcMap.Serialize(ar);
    m_LstMap.Serialize(ar);
    m_CrsMap.Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strBaseFolder << m_strWorkFolder;
    } else {
        ar >> m_strBaseFolder >> m_strWorkFolder;
    }
}
