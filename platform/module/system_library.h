// A library of the system bound by its file name (a soname found on the
// loader's search path), for stand-ins that need one only now and then.
#pragma once

#include <dlfcn.h>

namespace platform::module {

// The library loaded with every entry bound now, or null; kept for the
// process (callers keep the handle in a static).
inline void* OpenSystemLibrary(const char* soname) {
    return ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

// entry = the library's entry of that name; false when it has none.
template <class F>
bool BindEntry(void* library, const char* name, F& entry) {
    entry = reinterpret_cast<F>(::dlsym(library, name));
    return entry != nullptr;
}

}  // namespace platform::module
