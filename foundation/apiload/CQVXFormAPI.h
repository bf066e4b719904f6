// Binding to the screen and form definition reader (QVSCREENREAD.DLL), loaded
// by name from the product folder for the form control.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/apiload/CQVXLoadDLL.h"

// Blocks of the definition reader, passed through without being read here.
struct tagINMEDPB;
struct tagMEMORYPB;
struct tagMSGPB;

class CQVXFormAPI : public CQVXLoadDLL {
public:
    CQVXFormAPI();
    ~CQVXFormAPI() override;

    // 1 when the reader is loaded and both entries resolved.
    int Load();
    void UnLoad();

    // The reader's results; 0 while it is not loaded.
    int fcrmain(tagINMEDPB* pInput, tagMEMORYPB* pMemory, tagMSGPB* pMessage, uint8_t mode);
    int fcmfree(tagMEMORYPB* pMemory, tagMSGPB* pMessage, uint8_t mode);

private:
    struct Entries;
    std::unique_ptr<Entries> m_pEntries;
};
