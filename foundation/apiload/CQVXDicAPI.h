// Binding to the item dictionary library (QVDICTLIB.DLL), loaded by name from
// the product folder; the engine looks Japanese item names up through it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/apiload/CQVXLoadDLL.h"

// Records of the dictionary library, passed through without being read here.
struct tagQVXDicInfo;
struct tagQVXJpnConvRule;

class CQVXDicAPI : public CQVXLoadDLL {
public:
    // What every wrapper answers while the library is not loaded.
    static constexpr int kNotLoaded = -3;

    CQVXDicAPI();
    ~CQVXDicAPI() override;

    // 1 when the library is loaded and its twelve entries resolved.
    int Load();
    // The same from the folder (else the installation's library folder).
    int LoadFrom(const std::string& folder);
    void UnLoad();

    int InitializeORL(void** ppLibrary);
    int QuitORL(void* pLibrary);
    int CreateEmptyDictionary(void* pLibrary, const char* pszDictionary, tagQVXDicInfo* pInfo);
    int DeleteDictionary(void* pLibrary, const char* pszDictionary);
    int GetDictionaryInfo(void* pLibrary, const char* pszDictionary, tagQVXDicInfo* pInfo);
    int ExportDictionary(void* pLibrary, const char* pszDictionary, const char* pszOutput);
    int LoadDictionary(void* pLibrary, const char* pszDictionary, void** ppDictionary);
    int UnloadDictionary(void* pLibrary, void* pDictionary);
    int FindStart(void* pLibrary, void* pDictionary, int nMode, void** ppSearch);
    int FindEnd(void* pLibrary, void* pSearch);
    int FindInfo(void* pLibrary, void* pSearch, tagQVXJpnConvRule* pRule, const char* pszName,
                 char* pszResult, int nResultSize);
    int GetORLInstFolder(char* pszBuffer, int nSize);

private:
    // Loads through load, then resolves the twelve entries.
    int Bind(const std::function<int()>& load);

    struct Entries;
    std::unique_ptr<Entries> m_pEntries;
};
