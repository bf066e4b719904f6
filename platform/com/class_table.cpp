// The class table: CLSID and ProgID lookup and creation of in-process
// servers, loaded by name from the folder of the suite's libraries.
#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

#include "platform/com/com.h"
#include "platform/text/sjis.h"

namespace platform::com {

namespace {

// Maps CLSIDs to ProgIDs, factories and server libraries, and creates objects from that table. A
// thread first calls OleInitialize or CoInitialize; CoCreateInstance then gets a factory through
// CoGetClassObject, either from the entry or from DllGetClassObject in the entry's library. The
// table is shared by all threads under one mutex, while the initialization count and the wait pump
// belong to each thread.
thread_local int t_oleInitCount = 0;
// The thread's pump while a call waits, and whether it is having its turn.
thread_local CallWaitPump t_callWaitPump;
// Set during a turn, so a pump that waits on a call itself does not start a second turn inside the
// first.
thread_local bool t_pumping = false;

// An entry may have a library, a factory or both; CoGetClassObject prefers the factory. The entry
// holds one reference on it until it is replaced or revoked.
struct ClassEntry {
    std::string progId;
    std::string library;               // in-process server library, or empty
    IClassFactory* factory = nullptr;  // registered in this process
};

using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);

// The one class table of the process, standing in for the system's class
// registration; guarded because any thread may create objects.
struct ClassTable {
    // Guards both maps. It is not recursive, so a thread that holds it must not enter a function
    // here that locks it again.
    std::mutex mutex;
    std::map<CLSID, ClassEntry> classes;
    std::map<std::string, void*> libraries;  // loaded server libraries stay loaded

    ClassTable() {
        // The product's automation servers.
        Add({0x5F1C0A01, 0x7A3E, 0x4C11, {0x9B, 0x20, 0x51, 0x57, 0x4F, 0x52, 0x44, 0x01}},
            "Word.Application", "liboffice.so");
        Add({0x5F1C0A02, 0x7A3E, 0x4C11, {0x9B, 0x20, 0x45, 0x58, 0x43, 0x45, 0x4C, 0x01}},
            "Excel.Application", "liboffice.so");
        // The GUI COBOL builder's project server.
        Add({0xBDB09DFF, 0x65A2, 0x40B4, {0xB1, 0xFB, 0xE5, 0xC7, 0xF9, 0x4A, 0x7B, 0xA8}}, "Halvern.Project",
            "libguibuilder.so");
    }
    // Takes no lock itself, so callers outside the constructor must hold the mutex. Adding a known
    // CLSID replaces its names but keeps a registered factory.
    void Add(const CLSID& clsid, const std::string& progId, const std::string& library) {
        ClassEntry& e = classes[clsid];
        e.progId = progId;
        e.library = library;
    }
};

ClassTable& Table() {
    static ClassTable table;
    return table;
}

// The folder this library was loaded from: the suite's libraries live together.
std::string OwnFolder() {
    Dl_info info{};
    // This function lies in the library itself, so dladdr reports that library's path. If the
    // lookup fails, the empty result makes the loader skip this folder.
    if (dladdr(reinterpret_cast<void*>(&OwnFolder), &info) && info.dli_fname)
        return std::filesystem::path(info.dli_fname).parent_path().string();
    return {};
}

// The caller holds the mutex. A failed load is not remembered, so the next request tries again.
void* LoadLibraryLocked(ClassTable& t, const std::string& library) {
    auto it = t.libraries.find(library);
    if (it != t.libraries.end()) return it->second;
    void* handle = nullptr;
    // A bare name is tried in the suite's folder first and then by the system's search; a name
    // with a slash goes to dlopen as it stands.
    if (library.find('/') == std::string::npos) {
        std::string folder = OwnFolder();
        if (!folder.empty()) handle = dlopen((folder + "/" + library).c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (!handle) handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle) t.libraries[library] = handle;
    return handle;
}

}  // namespace

HRESULT OleInitialize(void*) {
    ++t_oleInitCount;
    // S_FALSE is a success code too, so each call needs its own OleUninitialize.
    return t_oleInitCount == 1 ? S_OK : S_FALSE;
}

void OleUninitialize() {
    if (t_oleInitCount > 0) --t_oleInitCount;
}

HRESULT CoInitialize(void* reserved) {
    return OleInitialize(reserved);
}
void CoUninitialize() {
    OleUninitialize();
}
bool IsOleInitialized() {
    return t_oleInitCount > 0;
}

CallWaitPump SetCallWaitPump(CallWaitPump pump) {
    // After the swap the parameter holds the former pump, which the caller can later put back.
    std::swap(pump, t_callWaitPump);
    return pump;
}

void PumpWhileWaiting() {
    if (!t_callWaitPump || t_pumping) return;
    t_pumping = true;
    // The destructor clears the flag even when the pump throws.
    struct Done {
        ~Done() { t_pumping = false; }
    } done;
    // A copy: the turn may set another pump.
    const CallWaitPump pump = t_callWaitPump;
    pump();
}

HRESULT CLSIDFromProgID(std::string_view progId, CLSID* clsid) {
    if (!clsid) return E_INVALIDARG;
    // Text in braces is parsed as a CLSID without a table lookup, so the class need not be
    // registered.
    if (!progId.empty() && progId.front() == '{')
        return GuidFromString(progId, *clsid) ? S_OK : CO_E_CLASSSTRING;
    ClassTable& t = Table();
    std::lock_guard lock(t.mutex);
    for (const auto& [id, entry] : t.classes) {
        // The scan runs in CLSID order, so the lowest CLSID wins if two entries share a ProgID.
        if (text::EqualsNoCase(entry.progId, progId)) {
            *clsid = id;
            return S_OK;
        }
    }
    return CO_E_CLASSSTRING;
}

HRESULT CLSIDFromProgID(const OLECHAR* progId, CLSID* clsid) {
    if (!progId) return E_INVALIDARG;
    return CLSIDFromProgID(text::Utf16ToUtf8(progId), clsid);
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, std::string* progId) {
    ClassTable& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.classes.find(clsid);
    if (it == t.classes.end()) return REGDB_E_CLASSNOTREG;
    // A null progId turns the call into a plain test for registration.
    if (progId) *progId = it->second.progId;
    return S_OK;
}

void RegisterInprocServer(const CLSID& clsid, const std::string& progId, const std::string& library) {
    ClassTable& t = Table();
    std::lock_guard lock(t.mutex);
    t.Add(clsid, progId, library);
}

HRESULT RegisterClassObject(const CLSID& clsid, const std::string& progId, IClassFactory* factory) {
    if (!factory) return E_INVALIDARG;
    ClassTable& t = Table();
    std::lock_guard lock(t.mutex);
    ClassEntry& e = t.classes[clsid];
    if (e.factory) e.factory->Release();
    factory->AddRef();
    e.factory = factory;
    if (!progId.empty()) e.progId = progId;
    return S_OK;
}

HRESULT RevokeClassObject(const CLSID& clsid) {
    ClassTable& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.classes.find(clsid);
    if (it == t.classes.end() || !it->second.factory) return E_INVALIDARG;
    it->second.factory->Release();
    it->second.factory = nullptr;
    // An entry with a library stays, and later requests load that server. Without one, nothing is
    // left that could create the class.
    if (it->second.library.empty()) t.classes.erase(it);
    return S_OK;
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsOleInitialized()) return CO_E_NOTINITIALIZED;
    ClassTable& t = Table();
    GetClassObjectFn entry = nullptr;
    {
        std::lock_guard lock(t.mutex);
        auto it = t.classes.find(clsid);
        if (it == t.classes.end()) return REGDB_E_CLASSNOTREG;
        if (it->second.factory) return it->second.factory->QueryInterface(riid, ppv);
        void* handle = LoadLibraryLocked(t, it->second.library);
        if (!handle) return CO_E_DLLNOTFOUND;
        entry = reinterpret_cast<GetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
        if (!entry) return CO_E_ERRORINDLL;
    }
    // Called after the lock is released, so the server may use the class table from its entry
    // point. The pointer stays valid because loaded libraries are not closed.
    return entry(clsid, riid, ppv);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD clsContext, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(clsid, clsContext, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    hr = factory->CreateInstance(outer, riid, ppv);
    // Drops the reference from CoGetClassObject whether or not the creation succeeded.
    factory->Release();
    return hr;
}

}  // namespace platform::com
