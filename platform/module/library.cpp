// Libraries loaded by name over dlopen, with Win32-style error codes.
#include "platform/module/library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <utility>

#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

namespace platform::module {

namespace {

// The size test must come first: without it the subtraction would wrap around for a string shorter
// than the tail.
bool EndsWithNoCase(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && text::EqualsNoCase(s.substr(s.size() - tail.size()), tail);
}

}  // namespace

std::string MapLibraryName(std::string_view windowsName) {
    // This test is case-sensitive and needs at least one character before the ending. A match
    // returns the name untouched, with no "lib" added and no letters lowered.
    if (windowsName.size() > 3 && windowsName.substr(windowsName.size() - 3) == ".so")
        return std::string(windowsName);
    std::string_view stem = windowsName;
    if (EndsWithNoCase(stem, ".dll"))
        stem.remove_suffix(4);
    else if (!stem.empty() && stem.back() == '.')
        stem.remove_suffix(1);  // LoadLibrary's "no extension" mark
    return "lib" + text::ToLowerAscii(stem) + ".so";
}

Library::~Library() {
    Free();
}

// The member initializers have already set a null handle here, so the Free inside the assignment
// has nothing to close.
Library::Library(Library&& other) noexcept {
    *this = std::move(other);
}

Library& Library::operator=(Library&& other) noexcept {
    if (this != &other) {
        Free();
        // Clearing the source's handle leaves one owner, so the library is closed once.
        m_handle = std::exchange(other.m_handle, nullptr);
        m_path = std::move(other.m_path);
        m_error = std::exchange(other.m_error, 0);
        m_errorText = std::move(other.m_errorText);
        // A moved-from string has an unspecified value, so the source's texts are emptied
        // explicitly.
        other.m_path.clear();
        other.m_errorText.clear();
    }
    return *this;
}

void Library::SetError(uint32_t code, std::string text) {
    m_error = code;
    m_errorText = std::move(text);
}

bool Library::Load(std::string_view folder, std::string_view windowsName) {
    // Freeing comes before the checks, so even a call with refused arguments leaves this object
    // without a library.
    Free();
    if (folder.empty() || folder.front() != '/') {
        SetError(kErrorInvalidParameter, "library folder is not an absolute path: " + std::string(folder));
        return false;
    }
    // Both kinds of slash are refused because names come in Windows form; "..\X.DLL" must not lead
    // out of the folder.
    if (windowsName.empty() || windowsName.find_first_of("/\\") != std::string_view::npos) {
        SetError(kErrorInvalidParameter, "not a plain library file name: " + std::string(windowsName));
        return false;
    }
    std::string path(folder);
    if (path.back() != '/') path += '/';
    path += MapLibraryName(windowsName);
    return LoadPath(path);
}

bool Library::LoadPath(const std::string& path) {
    Free();
    if (path.empty() || path.front() != '/') {
        SetError(kErrorInvalidParameter, "library path is not absolute: " + path);
        return false;
    }
    struct stat st;
    // Looking at the file first separates a missing library (126) from one that exists but will
    // not load (193). A folder of that name also counts as missing.
    if (::stat(platform::fs::NativePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        SetError(kErrorModNotFound, path + ": no such library");
        return false;
    }
    ::dlerror();
    // Functions are bound at their first call: a library of the suite calls
    // few of the many it imports in one run, and binding them all at the
    // load costs every run the look-ups of all of them.
    void* handle = ::dlopen(platform::fs::NativePath(path).c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        // dlerror hands out its message once and may return null, so it is called a single time
        // and has a fallback text.
        const char* why = ::dlerror();
        SetError(kErrorBadExeFormat, why ? why : path + ": cannot be loaded");
        return false;
    }
    m_handle = handle;
    m_path = path;
    SetError(0, {});
    return true;
}

void* Library::GetProcAddress(const char* name) {
    if (!m_handle) {
        SetError(kErrorModNotFound, "no library loaded");
        return nullptr;
    }
    if (!name || !*name) {
        SetError(kErrorProcNotFound, "no entry name");
        return nullptr;
    }
    ::dlerror();
    void* addr = ::dlsym(m_handle, name);
    // A failed lookup changes only the error fields; the library stays loaded and further lookups
    // work.
    if (!addr) {
        const char* why = ::dlerror();
        SetError(kErrorProcNotFound, why ? why : std::string(name) + ": no such entry");
        return nullptr;
    }
    SetError(0, {});
    return addr;
}

// Repeated calls are harmless because the handle is reset. The last error is kept, and addresses
// obtained from the library must not be used afterwards.
void Library::Free() {
    if (m_handle) ::dlclose(m_handle);
    m_handle = nullptr;
    m_path.clear();
}

}  // namespace platform::module
