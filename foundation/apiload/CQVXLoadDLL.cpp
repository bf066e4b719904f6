// Run-time library binding: registry folder lookup, loading by absolute path,
// entry tables and version texts.
#include "foundation/apiload/CQVXLoadDLL.h"

#include <dlfcn.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "foundation/common/QVXPathFunc.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis.h"

namespace reg = platform::registry;
namespace mod = platform::module;

namespace {

// Size in bytes of the buffer GetProductDirectory reads the registry value into.
constexpr int kFolderBufferSize = 520;

// "70.1" -> 70 and 1; a part without "." gives its number and 0.
void SplitNumbers(const std::string& part, int& first, int& second) {
    // Without a "." the search gives npos and substr keeps the whole part. atoi gives 0 for empty
    // or non-numeric text, so "" becomes 0 and 0, and "10.2" becomes 10 and 2.
    size_t dot = part.find('.');
    first = std::atoi(part.substr(0, dot).c_str());
    second = dot == std::string::npos ? 0 : std::atoi(part.substr(dot + 1).c_str());
}

}  // namespace

// strFolder is cleared first and filled only at the end, so it is empty after each failure.
// *pBufferSize is only read; the size found is not handed back.
int CQVXLoadDLL::GetProductDirectory(const std::string& strRegKey, const std::string& strValueName,
                                     std::string& strFolder, int* pBufferSize) {
    strFolder.clear();
    if (strRegKey.empty() || strValueName.empty() || !pBufferSize || *pBufferSize <= 0) return 0;
    reg::HKEY key = nullptr;
    if (reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, strRegKey.c_str(), 0, reg::KEY_READ, &key) !=
        reg::ERROR_SUCCESS)
        return 0;
    std::vector<char> buffer(static_cast<size_t>(*pBufferSize), '\0');
    reg::DWORD size = static_cast<reg::DWORD>(buffer.size());
    reg::DWORD type = 0;
    const reg::LONG rc = reg::RegQueryValueEx(key, strValueName.c_str(), nullptr, &type,
                                              reinterpret_cast<reg::BYTE*>(buffer.data()), &size);
    // Closed before rc is looked at, so that a failed query does not leave the key open.
    reg::RegCloseKey(key);
    if (rc != reg::ERROR_SUCCESS) return 0;
    // The type is not looked at: the text ends at the first NUL or the data.
    std::string folder(buffer.data(), std::min<size_t>(size, buffer.size()));
    folder = folder.substr(0, folder.find('\0'));
    if (folder.empty()) return 0;
    AddLastSeparator(folder, strFolder, true);
    return 1;
}

// The returned object belongs to the caller, who releases it through UnLoadDLL; after a failed
// load it is deleted here. Callers rule out an empty folder beforehand, because it would be taken
// as the root below.
HINSTANCE CQVXLoadDLL::LoadFromFolder(const std::string& strFolder, const std::string& strFileName,
                                      uint32_t* pStatus) {
    // Loading by absolute path: the current folder is never changed.
    auto* library = new (std::nothrow) mod::Library;
    if (!library) {
        if (pStatus) *pStatus = 14;  // ERROR_OUTOFMEMORY
        return nullptr;
    }
    std::string folder;
    TrimLastSeparator(strFolder, folder);
    // When trimming leaves nothing, the folder was just the root; putting the slash back keeps the
    // path absolute.
    if (folder.empty()) folder.push_back('/');
    if (!library->Load(folder, strFileName)) {
        // The error code has to be fetched before the delete, since the library object holds it.
        if (pStatus) *pStatus = library->LastErrorCode();
        delete library;
        return nullptr;
    }
    if (pStatus) *pStatus = QVX_LOADDLL_SUCCESS;
    return library;
}

HINSTANCE CQVXLoadDLL::LoadDLL(const std::string& strRegKey, const std::string& strValueName,
                               const std::string& strFileName, uint32_t* pStatus) {
    if (strFileName.empty()) {
        if (pStatus) *pStatus = QVX_LOADDLL_BAD_TABLE;
        return nullptr;
    }
    if (pStatus) *pStatus = QVX_LOADDLL_SUCCESS;
    std::string folder;
    int size = kFolderBufferSize;
    if (!GetProductDirectory(strRegKey, strValueName, folder, &size)) {
        if (pStatus) *pStatus = QVX_LOADDLL_NO_FOLDER;
        return nullptr;
    }
    return LoadFromFolder(folder, strFileName, pStatus);
}

int CQVXLoadDLL::LoadDLL(const std::string& strRegKey, const std::string& strValueName,
                         const std::string& strFileName) {
    m_hModule = LoadDLL(strRegKey, strValueName, strFileName, nullptr);
    return m_hModule ? 1 : 0;
}

// The handle is overwritten without being freed, so a binding must not hold a library when it
// calls this. The derived Load methods ensure that by returning early while their table exists.
int CQVXLoadDLL::LoadProductDLL(const std::string& strRegKey, const std::string& strValueName,
                                const std::string& strFileName) {
    uint32_t status = 0;
    m_hModule = LoadDLL(strRegKey, strValueName, strFileName, &status);
    // Only "module not found" leads to the second folder. A missing registry value, or a library
    // that is there but fails to load for another reason, ends with 0.
    if (!m_hModule && status == mod::kErrorModNotFound) {
        const std::string libraryFolder = GetLibraryDirectory();
        if (!libraryFolder.empty()) m_hModule = LoadFromFolder(libraryFolder, strFileName, &status);
    }
    return m_hModule ? 1 : 0;
}

int CQVXLoadDLL::LoadFolderDLL(const std::string& strFolder, const std::string& strFileName) {
    uint32_t status = 0;
    m_hModule = strFolder.empty() ? nullptr : LoadFromFolder(strFolder, strFileName, &status);
    // An empty folder skips the first attempt and leaves status at 0, so it needs its own test to
    // reach the library folder.
    if (!m_hModule && (strFolder.empty() || status == mod::kErrorModNotFound)) {
        const std::string libraryFolder = GetLibraryDirectory();
        if (!libraryFolder.empty()) m_hModule = LoadFromFolder(libraryFolder, strFileName, &status);
    }
    return m_hModule ? 1 : 0;
}

std::string CQVXLoadDLL::GetLibraryDirectory() {
    // dladdr names the shared object that contains the given address; passing this function's own
    // address yields the file this code was loaded from.
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&CQVXLoadDLL::GetLibraryDirectory), &info) || !info.dli_fname)
        return {};
    std::string path(info.dli_fname);
    size_t slash = path.rfind('/');
    // The name may be relative, for instance when the code is linked into the main program, and
    // would not do for loading by absolute path. "/opt/app/lib/libx.so" gives "/opt/app/lib/".
    if (path.empty() || path.front() != '/' || slash == std::string::npos) return {};
    return path.substr(0, slash + 1);
}

// Stops at the first name that cannot be resolved. Earlier slots stay filled, so the caller has to
// discard the table on failure; *pCount is then also the index of the failing row.
uint32_t CQVXLoadDLL::GetProcAddresses(HINSTANCE hModule, tagPROCSTRUCT* pTable, int* pCount) {
    if (pCount) *pCount = 0;
    if (!hModule || !pTable) return QVX_LOADDLL_BAD_ARGUMENT;
    for (tagPROCSTRUCT* row = pTable;; ++row) {
        // The end row is tested first; after that, a row with only one field null can be reported
        // as a bad table.
        if (!row->name && !row->slot) return QVX_LOADDLL_SUCCESS;
        if (!row->name || !row->slot) return QVX_LOADDLL_BAD_TABLE;
        *row->slot = hModule->GetProcAddress(row->name);
        if (!*row->slot) return hModule->LastErrorCode();
        if (pCount) ++*pCount;
    }
}

uint32_t CQVXLoadDLL::GetProcAddresses(tagPROCSTRUCT* pTable, int* pCount) {
    return GetProcAddresses(m_hModule, pTable, pCount);
}

// Compares major, minor, level and sublevel in that order, and the first difference decides.
// Against 70, 0, 10, 0 the text "V70L10" is equal throughout and gives 1, "V70L9" gives 0, and
// "V70.1L05" gives 1 on its minor number without its level being read.
int CQVXLoadDLL::CheckVersion(const std::string& strVersion, int nMajor, int nMinor, int nLevel,
                              int nSubLevel) const {
    const size_t v = strVersion.find('V');
    if (v == std::string::npos) return 0;
    const std::string rest = strVersion.substr(v + 1);
    const size_t l = rest.find('L');
    if (l == std::string::npos) return 0;
    const std::string major = platform::text::Trim(rest.substr(0, l));
    // An empty level part ("V70L") counts as level 0.
    const std::string level = platform::text::Trim(rest.substr(l + 1));
    if (major.empty()) return 0;

    int majorNo = 0, minorNo = 0;
    SplitNumbers(major, majorNo, minorNo);
    if (majorNo != nMajor) return majorNo > nMajor ? 1 : 0;
    if (minorNo != nMinor) return minorNo > nMinor ? 1 : 0;
    int levelNo = 0, subLevelNo = 0;
    SplitNumbers(level, levelNo, subLevelNo);
    if (levelNo != nLevel) return levelNo > nLevel ? 1 : 0;
    // The last number uses >= because an equal version is sufficient.
    return subLevelNo >= nSubLevel ? 1 : 0;
}

void CQVXLoadDLL::UnLoadDLL(HINSTANCE hModule) {
    delete hModule;
}

void CQVXLoadDLL::UnLoadDLL() {
    UnLoadDLL(m_hModule);
    // Nulling the handle makes a second call harmless, such as the destructor's after an explicit
    // UnLoad: deleting null does nothing.
    m_hModule = nullptr;
}
