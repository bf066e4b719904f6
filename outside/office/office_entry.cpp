// Entry of the office server library: the class objects of
// "Word.Application" and "Excel.Application" for the class table.
#include "outside/office/excel_server.h"
#include "outside/office/word_server.h"
#include "platform/com/dispatch_object.h"

using namespace platform::com;

namespace {

// Hands out the class objects through which COM creates the Word and Excel applications:
// DllGetClassObject matches the requested CLSID against the two constants and wraps the matching
// CreateApplication in a factory.
const CLSID kWordClsid = {0x5F1C0A01, 0x7A3E, 0x4C11, {0x9B, 0x20, 0x51, 0x57, 0x4F, 0x52, 0x44, 0x01}};
const CLSID kExcelClsid = {0x5F1C0A02, 0x7A3E, 0x4C11, {0x9B, 0x20, 0x45, 0x58, 0x43, 0x45, 0x4C, 0x01}};

}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid,
                                                                            void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    SimpleClassFactory* factory = nullptr;
    if (clsid == kWordClsid)
        factory = new SimpleClassFactory([] { return office::word::CreateApplication(); });
    else if (clsid == kExcelClsid)
        factory = new SimpleClassFactory([] { return office::excel::CreateApplication(); });
    else
        return CLASS_E_CLASSNOTAVAILABLE;
    // QueryInterface takes the caller's own reference, so the Release below drops just the one
    // held here; if riid is refused, its error code is returned.
    HRESULT hr = factory->QueryInterface(riid, ppv);
    factory->Release();
    return hr;
}
