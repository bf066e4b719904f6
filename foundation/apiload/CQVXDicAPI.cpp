// Item dictionary binding: the twelve entries of the dictionary library.
#include "foundation/apiload/CQVXDicAPI.h"

#include <functional>
#include <new>

#include "foundation/common/QVXRegFunc.h"

namespace {

// The enumerators index two parallel arrays, kNames and Entries::slot, so a new entry goes in
// before kSlotCount and its name takes the same position in kNames. kSlotCount comes to 12 and
// sizes both arrays.
enum Slot {
    kInitializeORL,
    kQuitORL,
    kCreateEmptyDictionary,
    kDeleteDictionary,
    kGetDictionaryInfo,
    kExportDictionary,
    kLoadDictionary,
    kUnloadDictionary,
    kFindStart,
    kFindEnd,
    kFindInfo,
    kGetORLInstFolder,
    kSlotCount
};

// Must keep the order of Slot. The compiler does not check the pairing: two swapped names would
// still resolve, and each address would then be called with the other's signature. A name left out
// at the end would be a null name beside a real slot, which GetProcAddresses rejects as a bad
// table.
const char* const kNames[kSlotCount] = {
    "InitializeORL",    "QuitORL",          "CreateEmptyDictionary", "DeleteDictionary", "GetDictionaryInfo",
    "ExportDictionary", "LoadDictionary",   "UnloadDictionary",      "FindStart",        "FindEnd",
    "FindInfo",         "GetORLInstFolder",
};

}  // namespace

struct CQVXDicAPI::Entries {
    void* slot[kSlotCount] = {};

    // F has to be the entry's exact function pointer type, since the address is stored as a plain
    // void* and the cast accepts any signature. The slot is not tested for null here; Bind keeps
    // an Entries only when each of its slots was resolved.
    template <class F, class... A>
    int Call(int index, A... args) const {
        return reinterpret_cast<F>(slot[index])(args...);
    }
};

CQVXDicAPI::CQVXDicAPI() = default;

CQVXDicAPI::~CQVXDicAPI() {
    // Also right for an object that never loaded anything: the handle and the table are both null
    // then, and releasing them does nothing.
    UnLoad();
}

int CQVXDicAPI::Load() {
    // The lambda puts off the registry lookup until Bind has found that nothing is loaded yet and
    // has its table, so a repeated Load does not reach the registry.
    return Bind([this] { return LoadProductDLL(QVX_PRODUCT_KEY, "Product_Directory", "QVDICTLIB.DLL"); });
}

int CQVXDicAPI::LoadFrom(const std::string& folder) {
    // Capturing folder by reference is enough because Bind runs the lambda before it returns. Once
    // the library is loaded, by either route, another folder is ignored and the answer is 1.
    return Bind([this, &folder] { return LoadFolderDLL(folder, "QVDICTLIB.DLL"); });
}

// A non-null m_pEntries doubles as the loaded flag the wrappers test. It is set before the load
// because the rows need the slot addresses, and is taken back on failure.
int CQVXDicAPI::Bind(const std::function<int()>& load) {
    if (m_pEntries) return 1;
    m_pEntries.reset(new (std::nothrow) Entries);
    if (!m_pEntries) return 0;
    // The extra row stays zeroed and ends the table: rows 0 to 11 are filled below, and
    // GetProcAddresses stops at row 12.
    tagPROCSTRUCT table[kSlotCount + 1] = {};
    for (int i = 0; i < kSlotCount; ++i) table[i] = {kNames[i], &m_pEntries->slot[i]};
    // The load has to come first, as the lookup works on the handle it stores. If only the lookup
    // fails, UnLoad frees the library again.
    if (!load() || GetProcAddresses(table, nullptr) != QVX_LOADDLL_SUCCESS) {
        UnLoad();
        return 0;
    }
    return 1;
}

// Library and table go together, because the addresses in the table point into the library.
// Afterwards the wrappers answer kNotLoaded until the next successful load.
void CQVXDicAPI::UnLoad() {
    UnLoadDLL();
    m_pEntries.reset();
}

// While the library is not loaded, *ppLibrary is left unwritten, so the result has to be checked
// before the pointer is used.
int CQVXDicAPI::InitializeORL(void** ppLibrary) {
    if (!m_pEntries) return kNotLoaded;
    return m_pEntries->Call<int (*)(void**)>(kInitializeORL, ppLibrary);
}

int CQVXDicAPI::QuitORL(void* pLibrary) {
    if (!m_pEntries) return kNotLoaded;
    return m_pEntries->Call<int (*)(void*)>(kQuitORL, pLibrary);
}

int CQVXDicAPI::CreateEmptyDictionary(void* pLibrary, const char* pszDictionary, tagQVXDicInfo* pInfo) {
    if (!m_pEntries) return kNotLoaded;
    return m_pEntries->Call<int (*)(void*, const char*, tagQVXDicInfo*)>(kCreateEmptyDictionary, pLibrary,
                                                                         pszDictionary, pInfo);
}

int CQVXDicAPI::DeleteDictionary(void* pLibrary, const char* pszDictionary) {
    if (!m_pEntries) return kNotLoaded;
    return m_pEntries->Call<int (*)(void*, const char*)>(kDeleteDictionary, pLibrary, pszDictionary);
}

int CQVXDicAPI::GetDictionaryInfo(void* pLibrary, const char* pszDictionary, tagQVXDicInfo* pInfo) {
    if (!m_pEntries) return kNotLoaded;
    return m_pEntries->Call<int (*)(void*, const char*, tagQVXDicInfo*)>(kGetDictionaryInfo, pLibrary,
                                                                         pszDictionary, pInfo);
}

int CQVXDicAPI::ExportDictionary(void* pLibrary, const char* pszDictionary, const char* pszOutput) {
    if (!m_pEntries) return kNotLoaded;
    return m_pEntries->Call<int (*)(void*, const char*, const char*)>(kExportDictionary, pLibrary,
                                                                      pszDictionary, pszOutput);
}

int CQVXDicAPI::LoadDictionary(void* pLibrary, const char* pszDictionary, void** ppDictionary) {
    if (!m_pEntries) return kNotLoaded;
    return m_pEntries->Call<int (*)(void*, const char*, void**)>(kLoadDictionary, pLibrary, pszDictionary,
                                                                 ppDictionary);
}

int CQVXDicAPI::UnloadDictionary(void* pLibrary, void* pDictionary) {
    if (!m_pEntries) return kNotLoaded;
    return m_pEntries->Call<int (*)(void*, void*)>(kUnloadDictionary, pLibrary, pDictionary);
}

int CQVXDicAPI::FindStart(void* pLibrary, void* pDictionary, int nMode, void** ppSearch) {
    if (!m_pEntries) return kNotLoaded;
    return m_pEntries->Call<int (*)(void*, void*, int, void**)>(kFindStart, pLibrary, pDictionary, nMode,
                                                                ppSearch);
}

int CQVXDicAPI::FindEnd(void* pLibrary, void* pSearch) {
    if (!m_pEntries) return kNotLoaded;
    return m_pEntries->Call<int (*)(void*, void*)>(kFindEnd, pLibrary, pSearch);
}

// pszResult is not touched when kNotLoaded comes back, not even to make it an empty text.
int CQVXDicAPI::FindInfo(void* pLibrary, void* pSearch, tagQVXJpnConvRule* pRule, const char* pszName,
                         char* pszResult, int nResultSize) {
    if (!m_pEntries) return kNotLoaded;
    return m_pEntries->Call<int (*)(void*, void*, tagQVXJpnConvRule*, const char*, char*, int)>(
        kFindInfo, pLibrary, pSearch, pRule, pszName, pszResult, nResultSize);
}

int CQVXDicAPI::GetORLInstFolder(char* pszBuffer, int nSize) {
    if (!m_pEntries) return kNotLoaded;
    return m_pEntries->Call<int (*)(char*, int)>(kGetORLInstFolder, pszBuffer, nSize);
}
