// The item-dictionary probe.
#include "foundation/apiload/QVXDictionaryProbe.h"

#include "foundation/apiload/CQVXDicAPI.h"

QVXDictionaryProbe QVXProbeDictionary(const std::string& folder) {
    CQVXDicAPI api;
    if (!api.LoadFrom(folder)) return QVXDictionaryProbe::unavailable;
    void* handle = nullptr;
    const int answer = api.InitializeORL(&handle);
    // The library made the handle; only the library releases it.
    if (handle) api.QuitORL(handle);
    api.UnLoad();
    return answer == 0 ? QVXDictionaryProbe::usable : QVXDictionaryProbe::notUsable;
}
