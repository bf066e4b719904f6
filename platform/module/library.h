// Libraries loaded by name (LoadLibrary/GetProcAddress/FreeLibrary) over
// dlopen. A Windows file name maps to lib<lower-case stem>.so.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::module {

// System error codes a failed load or lookup reports, with the Win32 values
// the callers pass on.
constexpr uint32_t kErrorInvalidParameter = 87;  // relative folder, name with a folder in it
constexpr uint32_t kErrorModNotFound = 126;      // no such file
constexpr uint32_t kErrorProcNotFound = 127;     // no such entry
constexpr uint32_t kErrorBadExeFormat = 193;     // a file that does not load

// "KCANALYSIS.DLL" -> "libkcanalysis.so", "qvcmtscan" -> "libqvcmtscan.so"
// (LoadLibrary adds ".dll" to a name without extension). A name that
// already ends in ".so" is kept. Only ASCII letters are lowered.
std::string MapLibraryName(std::string_view windowsName);

// One loaded library; unloaded when the object goes (FreeLibrary).
class Library {
public:
    Library() = default;
    ~Library();
    Library(Library&& other) noexcept;
    Library& operator=(Library&& other) noexcept;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Loads MapLibraryName(windowsName) from folder, an absolute path; the
    // current folder plays no part. Frees what this object held before.
    bool Load(std::string_view folder, std::string_view windowsName);
    // Loads an absolute path to a .so as it is.
    bool LoadPath(const std::string& path);

    // Address of an exported entry (plain C name, case-sensitive); null, with
    // kErrorProcNotFound, when absent or when nothing is loaded.
    void* GetProcAddress(const char* name);
    template <class F>
    F GetProc(const char* name) {
        return reinterpret_cast<F>(GetProcAddress(name));
    }

    void Free();
    bool IsLoaded() const { return m_handle != nullptr; }
    void* Handle() const { return m_handle; }
    // The full path that was loaded.
    const std::string& GetPath() const { return m_path; }

    // Outcome of the last Load, LoadPath or GetProcAddress: 0 on success.
    uint32_t LastErrorCode() const { return m_error; }
    const std::string& LastErrorText() const { return m_errorText; }

private:
    void SetError(uint32_t code, std::string text);

    void* m_handle = nullptr;
    std::string m_path;
    uint32_t m_error = 0;
    std::string m_errorText;
};

}  // namespace platform::module
