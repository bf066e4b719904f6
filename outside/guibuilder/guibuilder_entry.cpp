// Entry points of the builder's server library.
#include "builder_classes.h"
#include "builder_objects.h"
#include "guibuilder/guibuilder.h"

using namespace platform::com;

// Gives COM a class factory for the one class served here; each creation makes a new ProjectObject
// unless a fault was injected for it.
extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!(clsid == guibuilder::CLSID_HvnProject)) return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new SimpleClassFactory([]() -> IDispatch* {
        if (FaultInjection::TakeCreation("Halvern.Project")) return nullptr;
        return new guibuilder::ProjectObject;
    });
    HRESULT hr = factory->QueryInterface(riid, ppv);
    // Drops the creator's reference, leaving the factory to the caller's reference from
    // QueryInterface.
    factory->Release();
    return hr;
}

extern "C" long GuiBuilderLiveObjects() {
    return guibuilder::LiveObjects();
}
