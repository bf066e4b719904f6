// COM-lite OLE document support: interface identifiers, storage media and
// the table of registered clipboard formats.
#include "platform/com/ole_interfaces.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/text/sjis.h"

namespace platform::com {

namespace {

// The system's own COM interfaces share this GUID tail and differ in the first field: 0x0000010C
// gives 0000010C-0000-0000-C000-000000000046.
constexpr IID SystemIid(uint32_t data1) {
    return {data1, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
}

}  // namespace

const IID IID_IPersist = SystemIid(0x0000010C);
const IID IID_IPersistFile = SystemIid(0x0000010B);
const IID IID_IOleObject = SystemIid(0x00000112);
const IID IID_IOleClientSite = SystemIid(0x00000118);
const IID IID_IOleContainer = SystemIid(0x0000011B);
const IID IID_IEnumUnknown = SystemIid(0x00000100);
const IID IID_IDataObject = SystemIid(0x0000010E);
const IID IID_IPerPropertyBrowsing = {
    0x376BD3AA, 0x3845, 0x101B, {0x84, 0xED, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13}};

void ReleaseStgMedium(STGMEDIUM* pmedium) {
    if (!pmedium) return;
    if (pmedium->pUnkForRelease) {
        pmedium->pUnkForRelease->Release();
    } else {
        switch (pmedium->tymed) {
            case TYMED_ENHMF: platform::gdi::DeleteEnhMetaFile(pmedium->hEnhMetaFile); break;
            case TYMED_FILE: CoTaskMemFree(pmedium->lpszFileName); break;
            case TYMED_HGLOBAL: CoTaskMemFree(pmedium->hGlobal); break;
            default: break;
        }
    }
    pmedium->tymed = TYMED_NULL;
    // hGlobal shares its storage with the other handles, so this clears whichever was set. A
    // second release then finds TYMED_NULL and no object, and does nothing.
    pmedium->hGlobal = nullptr;
    pmedium->pUnkForRelease = nullptr;
}

unsigned RegisterClipboardFormat(std::string_view name) {
    if (name.empty()) return 0;
    // The one format table of the process, as the system keeps one per session.
    static std::mutex mutex;
    static std::map<std::string, unsigned> formats;
    // Held over both lookup and insertion, so two threads registering the same new name cannot get
    // different numbers.
    std::lock_guard lock(mutex);
    std::string key = text::ToUpperAscii(name);
    auto it = formats.find(key);
    if (it != formats.end()) return it->second;
    // Entries are not removed, so the count gives the next free number: the first name gets
    // 0xC000, the third 0xC002.
    unsigned id = 0xC000 + static_cast<unsigned>(formats.size());
    // 0xFFFF is the largest number a CLIPFORMAT holds. After 0x4000 names a new one gets 0, while
    // names already in the table are still found above.
    if (id > 0xFFFF) return 0;
    formats.emplace(key, id);
    return id;
}

}  // namespace platform::com
