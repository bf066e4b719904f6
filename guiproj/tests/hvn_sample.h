// Test support: the sample project written in Shift-JIS into a folder, and
// the builder's installation keys in a test registry.
#pragma once

#include <filesystem>
#include <string>

#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace hvntest {

// Copies guiproj/tests/sample into folder, every file converted from UTF-8
// to CP932; answers the project file's path.
inline std::string WriteSample(const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path source = fs::path(qvtest::SourceDir()) / "guiproj" / "tests" / "sample";
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        fs::path target = fs::path(folder) / fs::relative(entry.path(), source);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else {
            fs::create_directories(target.parent_path());
            qvtest::WriteFile(target.string(),
                              platform::text::FromUtf8(qvtest::ReadFile(entry.path().string())));
        }
    }
    return (fs::path(folder) / "SAMPLE.hlv").string();
}

// A key with a string value (none when name is null).
inline void SetKey(const std::string& path, const char* name = nullptr, const std::string& value = {}) {
    using namespace platform::registry;
    HKEY key = nullptr;
    RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (name)
        RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                      static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

// The builder installed at V5.0L10 in folder (which must exist).
inline void InstallBuilder(const std::string& folder) {
    SetKey("SOFTWARE\\Korvane\\Halvern", "Product_Directory", folder + "/");
    SetKey("SOFTWARE\\Korvane\\Halvern\\V5.0L10");
}

}  // namespace hvntest
