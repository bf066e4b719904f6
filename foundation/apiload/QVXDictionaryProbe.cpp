// The item-dictionary probe: only the library file and its two start and
// end entries decide, not the rest of the binding.
#include "foundation/apiload/QVXDictionaryProbe.h"

#include "foundation/apiload/CQVXLoadDLL.h"

namespace {

// The library loaded from a folder, freed when the probe ends.
class ProbeLibrary : public CQVXLoadDLL {
public:
    ~ProbeLibrary() override { UnLoadDLL(); }
    bool Load(const std::string& folder) { return LoadFolderDLL(folder, "QVDICTLIB.DLL") != 0; }
    void* Entry(const char* name) const {
        return GetInstance() ? GetInstance()->GetProcAddress(name) : nullptr;
    }
};

}  // namespace

QVXDictionaryProbe QVXProbeDictionary(const std::string& folder) {
    ProbeLibrary library;
    if (!library.Load(folder)) return QVXDictionaryProbe::unavailable;
    auto* initialize = reinterpret_cast<int (*)(void**)>(library.Entry("InitializeORL"));
    if (!initialize) return QVXDictionaryProbe::unavailable;
    void* handle = nullptr;
    const int answer = initialize(&handle);
    // The end entry gets the handle whatever the start answered: the
    // library made it, and only the library releases it.
    if (auto* quit = reinterpret_cast<int (*)(void*)>(library.Entry("QuitORL"))) quit(handle);
    return answer == 0 ? QVXDictionaryProbe::usable : QVXDictionaryProbe::notUsable;
}
