// Binding to the form print library (QVFORMPRINT.DLL), loaded by name from the
// product folder when the form print runtime is installed at a usable level.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/apiload/CQVXLoadDLL.h"

// An item group of a form, passed through without being read here.
struct tagITEMGRPNM;

class CQVXTolpAPI : public CQVXLoadDLL {
public:
    CQVXTolpAPI();
    ~CQVXTolpAPI() override;

    // 1 when the print runtime's level is usable and the library is loaded
    // with its five entries.
    int Load();
    void UnLoad();

    // The library's results; 0 while it is not loaded.
    uint32_t PsOpen(char* pszPath, int nFlag) const;
    int PsSetFormatsize(uint32_t hPrint, char* pszName, int nValue) const;
    int PsWrite(uint32_t hPrint, char* pszText, void* pData, uint16_t* pCode) const;
    int PsWrite_Part(uint32_t hPrint, tagITEMGRPNM* pGroup, void* pData, uint16_t* pCode) const;
    void PsClose(uint32_t hPrint) const;

private:
    struct Entries;
    std::unique_ptr<Entries> m_pEntries;
};
