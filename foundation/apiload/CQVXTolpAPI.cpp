// Form print binding: the five print entries, behind the print runtime's
// installed level.
#include "foundation/apiload/CQVXTolpAPI.h"

#include <new>
#include <string>

#include "foundation/common/QVXRegFunc.h"

namespace {

using PFN_PsOpen = uint32_t (*)(char*, int);
using PFN_PsSetFormatsize = int (*)(uint32_t, char*, int);
using PFN_PsWrite = int (*)(uint32_t, char*, void*, uint16_t*);
using PFN_PsWrite_Part = int (*)(uint32_t, tagITEMGRPNM*, void*, uint16_t*);
using PFN_PsClose = int (*)(uint32_t);

// "V" and a level of at least 1: the second character from "1" up to the end
// of ASCII, the third a digit.
bool IsUsableLevel(const std::string& level) {
    // The length is tested before the characters are indexed. "V10" passes, "V1" is too short, and
    // "V01" fails because its second character is below "1".
    if (level.size() < 3 || level[0] != 'V') return false;
    // Where char is signed, a byte of 0x80 or above would be negative; as unsigned values such
    // bytes are compared properly and fail the < 0x80 test.
    const auto second = static_cast<unsigned char>(level[1]);
    const auto third = static_cast<unsigned char>(level[2]);
    return second >= '1' && second < 0x80 && third >= '0' && third <= '9';
}

}  // namespace

// Filled by name through the table in Load, so the order of the members does not matter.
struct CQVXTolpAPI::Entries {
    void* PsOpen = nullptr;
    void* PsSetFormatsize = nullptr;
    void* PsWrite = nullptr;
    void* PsWrite_Part = nullptr;
    void* PsClose = nullptr;
};

CQVXTolpAPI::CQVXTolpAPI() = default;

CQVXTolpAPI::~CQVXTolpAPI() {
    UnLoad();
}

int CQVXTolpAPI::Load() {
    // Checked before the loaded test, so a repeated Load answers 0 once the registry has no usable
    // level, although the library stays loaded and the wrappers go on working.
    if (!IsUsableLevel(GetRegStrData(REGKEY_TOLP, "VersionLevel", std::string(), 127))) return 0;
    if (m_pEntries) return 1;
    m_pEntries.reset(new (std::nothrow) Entries);
    if (!m_pEntries) return 0;
    tagPROCSTRUCT table[] = {
        {"PsOpen", &m_pEntries->PsOpen},   {"PsSetFormatsize", &m_pEntries->PsSetFormatsize},
        {"PsWrite", &m_pEntries->PsWrite}, {"PsWrite_Part", &m_pEntries->PsWrite_Part},
        {"PsClose", &m_pEntries->PsClose}, {nullptr, nullptr},
    };
    if (!LoadProductDLL(QVX_PRODUCT_KEY, "Product_Directory", "QVFORMPRINT.DLL") ||
        GetProcAddresses(table, nullptr) != QVX_LOADDLL_SUCCESS) {
        // Undoes either failure: no library loaded, or a library that lacks one of the five
        // entries.
        UnLoad();
        return 0;
    }
    return 1;
}

// Open print handles are not tracked or closed here. They have to go through PsClose first,
// because without the table PsClose returns without reaching the library.
void CQVXTolpAPI::UnLoad() {
    UnLoadDLL();
    m_pEntries.reset();
}

// 0 comes back without a library call when nothing is loaded, so Load has to succeed before a
// print is opened.
uint32_t CQVXTolpAPI::PsOpen(char* pszPath, int nFlag) const {
    if (!m_pEntries) return 0;
    return reinterpret_cast<PFN_PsOpen>(m_pEntries->PsOpen)(pszPath, nFlag);
}

int CQVXTolpAPI::PsSetFormatsize(uint32_t hPrint, char* pszName, int nValue) const {
    if (!m_pEntries) return 0;
    return reinterpret_cast<PFN_PsSetFormatsize>(m_pEntries->PsSetFormatsize)(hPrint, pszName, nValue);
}

int CQVXTolpAPI::PsWrite(uint32_t hPrint, char* pszText, void* pData, uint16_t* pCode) const {
    if (!m_pEntries) return 0;
    return reinterpret_cast<PFN_PsWrite>(m_pEntries->PsWrite)(hPrint, pszText, pData, pCode);
}

int CQVXTolpAPI::PsWrite_Part(uint32_t hPrint, tagITEMGRPNM* pGroup, void* pData, uint16_t* pCode) const {
    if (!m_pEntries) return 0;
    return reinterpret_cast<PFN_PsWrite_Part>(m_pEntries->PsWrite_Part)(hPrint, pGroup, pData, pCode);
}

// The entry returns an int, but it is dropped, so a caller cannot learn from here whether the
// close succeeded.
void CQVXTolpAPI::PsClose(uint32_t hPrint) const {
    if (!m_pEntries) return;
    reinterpret_cast<PFN_PsClose>(m_pEntries->PsClose)(hPrint);
}
