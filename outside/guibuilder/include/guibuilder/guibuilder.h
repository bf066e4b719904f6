// The GUI COBOL builder's server (libguibuilder.so): the class object of
// its project server, and the count of its live objects for tests that
// check that a client gave back every reference it took.
#pragma once

#include "platform/com/com.h"

extern "C" {
platform::com::HRESULT DllGetClassObject(platform::com::REFCLSID clsid, platform::com::REFIID riid,
                                         void** ppv);
long GuiBuilderLiveObjects();
}
