// Base of every binding to a library loaded by name at run time: finds the
// library's folder in an HKLM registry value, loads it by absolute path and
// resolves a table of its entries.
#pragma once

#include <cstdint>
#include <string>

#include "platform/module/library.h"

// The module handle of a loaded library: the platform's library object,
// created by LoadDLL and destroyed by UnLoadDLL.
using HINSTANCE = platform::module::Library*;

// One row of an entry table; a table ends with a row whose fields are both
// null.
struct tagPROCSTRUCT {
    const char* name;  // exported name, case-sensitive
    void** slot;       // receives the entry's address
};

// Status codes of LoadDLL and GetProcAddresses; any other value is the
// system error code of the failed load or lookup.
enum : uint32_t {
    QVX_LOADDLL_SUCCESS = 0x20000000,
    QVX_LOADDLL_NO_FOLDER = 0x20000003,
    QVX_LOADDLL_BAD_ARGUMENT = 0x20000004,
    QVX_LOADDLL_BAD_TABLE = 0x20000006,
};

class CQVXLoadDLL {
public:
    CQVXLoadDLL() = default;
    // The derived bindings free the library through their UnLoad; the base
    // frees nothing.
    virtual ~CQVXLoadDLL() = default;
    // One binding owns a loaded library, so bindings are not copied.
    CQVXLoadDLL(const CQVXLoadDLL&) = delete;
    CQVXLoadDLL& operator=(const CQVXLoadDLL&) = delete;

    HINSTANCE GetInstance() const { return m_hModule; }
    // Replaces the handle without freeing the old one.
    void SetInstance(HINSTANCE hModule) { m_hModule = hModule; }

    // Loads the library from the folder named by the value under the
    // HKEY_LOCAL_MACHINE key; null on failure. status may be null.
    static HINSTANCE LoadDLL(const std::string& strRegKey, const std::string& strValueName,
                             const std::string& strFileName, uint32_t* pStatus);
    // Fills the slots of the table; *pCount (when given) receives the number
    // of rows resolved.
    static uint32_t GetProcAddresses(HINSTANCE hModule, tagPROCSTRUCT* pTable, int* pCount);
    static void UnLoadDLL(HINSTANCE hModule);

    // The folder of the library that holds this binding (the installation's
    // library folder), with a trailing separator; empty when unknown.
    static std::string GetLibraryDirectory();

protected:
    // The static LoadDLL keeping the handle here; 1 when loaded, else 0.
    int LoadDLL(const std::string& strRegKey, const std::string& strValueName,
                const std::string& strFileName);
    // As LoadDLL, but a library that is not in the registry's folder is then
    // looked for in the installation's library folder: the product's own
    // libraries are installed there rather than in the product folder.
    int LoadProductDLL(const std::string& strRegKey, const std::string& strValueName,
                       const std::string& strFileName);
    uint32_t GetProcAddresses(tagPROCSTRUCT* pTable, int* pCount);
    // As LoadProductDLL, from the given folder in place of the registry's.
    int LoadFolderDLL(const std::string& strFolder, const std::string& strFileName);
    // 1 when the version text ("V70L10" form) is at or above the numbers.
    int CheckVersion(const std::string& strVersion, int nMajor, int nMinor, int nLevel, int nSubLevel) const;
    void UnLoadDLL();

private:
    static int GetProductDirectory(const std::string& strRegKey, const std::string& strValueName,
                                   std::string& strFolder, int* pBufferSize);
    static HINSTANCE LoadFromFolder(const std::string& strFolder, const std::string& strFileName,
                                    uint32_t* pStatus);

    HINSTANCE m_hModule = nullptr;
};
