// Test helper: string values under HKEY_LOCAL_MACHINE of the test's registry.
#pragma once

#include <string>

#include "platform/registry/registry.h"

namespace qvapitest {

// Writes one string value for a test by opening or creating the machine key, setting the value and
// closing the key; false means that a step failed. ModFolder separately builds a path below
// QV_APILOAD_TEST_MODS.
inline bool SetMachineString(const std::string& key, const std::string& name, const std::string& value) {
    namespace reg = platform::registry;
    reg::HKEY hKey = nullptr;
    if (reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, reg::REG_OPTION_NON_VOLATILE,
                            reg::KEY_WRITE, nullptr, &hKey, nullptr) != reg::ERROR_SUCCESS)
        return false;
    // The size counts the terminating NUL that REG_SZ data carries, so "abc" is written as 4
    // bytes.
    const bool ok = reg::RegSetValueEx(hKey, name.c_str(), 0, reg::REG_SZ,
                                       reinterpret_cast<const reg::BYTE*>(value.c_str()),
                                       static_cast<reg::DWORD>(value.size() + 1)) == reg::ERROR_SUCCESS;
    reg::RegCloseKey(hKey);
    return ok;
}

inline std::string ModFolder(const char* folder) {
    return std::string(QV_APILOAD_TEST_MODS) + "/" + folder;
}

}  // namespace qvapitest
