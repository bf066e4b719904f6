// Form definition reader binding: fcrmain and fcmfree.
#include "foundation/apiload/CQVXFormAPI.h"

#include <new>

#include "foundation/common/QVXRegFunc.h"

namespace {
using PFN_fcrmain = int (*)(tagINMEDPB*, tagMEMORYPB*, tagMSGPB*, uint8_t);
using PFN_fcmfree = int (*)(tagMEMORYPB*, tagMSGPB*, uint8_t);
}  // namespace

// The slots are void* because GetProcAddresses writes through void**; the wrappers cast them back
// to the PFN types.
struct CQVXFormAPI::Entries {
    void* fcrmain = nullptr;
    void* fcmfree = nullptr;
};

CQVXFormAPI::CQVXFormAPI() = default;

CQVXFormAPI::~CQVXFormAPI() {
    UnLoad();
}

int CQVXFormAPI::Load() {
    // The table exists only while the reader is loaded with both entries, so a repeated Load ends
    // here and does not replace the handle.
    if (m_pEntries) return 1;
    m_pEntries.reset(new (std::nothrow) Entries);
    if (!m_pEntries) return 0;
    tagPROCSTRUCT table[] = {
        {"fcrmain", &m_pEntries->fcrmain},
        {"fcmfree", &m_pEntries->fcmfree},
        {nullptr, nullptr},
    };
    if (!LoadProductDLL(QVX_PRODUCT_KEY, "Product_Directory", "QVSCREENREAD.DLL") ||
        GetProcAddresses(table, nullptr) != QVX_LOADDLL_SUCCESS) {
        // Reached with or without a library in hand: UnLoad frees whatever was loaded and drops
        // the half-filled table, so the wrappers see the unloaded state.
        UnLoad();
        return 0;
    }
    return 1;
}

void CQVXFormAPI::UnLoad() {
    UnLoadDLL();
    m_pEntries.reset();
}

// When it returns 0 for an unloaded reader, none of the blocks has been touched.
int CQVXFormAPI::fcrmain(tagINMEDPB* pInput, tagMEMORYPB* pMemory, tagMSGPB* pMessage, uint8_t mode) {
    if (!m_pEntries) return 0;
    return reinterpret_cast<PFN_fcrmain>(m_pEntries->fcrmain)(pInput, pMemory, pMessage, mode);
}

int CQVXFormAPI::fcmfree(tagMEMORYPB* pMemory, tagMSGPB* pMessage, uint8_t mode) {
    if (!m_pEntries) return 0;
    return reinterpret_cast<PFN_fcmfree>(m_pEntries->fcmfree)(pMemory, pMessage, mode);
}
