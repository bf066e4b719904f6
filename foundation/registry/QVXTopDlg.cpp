// "hTopDlg" below the main program's profile key of the current user.
#include "foundation/registry/QVXTopDlg.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/common/QVXHomeKey.h"
#include "platform/registry/registry.h"

namespace reg = platform::registry;

namespace {

constexpr char kValueName[] = "hTopDlg";

std::string ProfileKey() {
    return QVX_HOME_PROFILE_KEY;
}

}  // namespace

uint64_t QVXReadTopDlg() {
    reg::HKEY h = nullptr;
    if (reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, ProfileKey().c_str(), 0, reg::KEY_READ, &h) !=
        reg::ERROR_SUCCESS)
        return 0;
    reg::DWORD type = 0;
    reg::BYTE data[64] = {};
    // One byte less than the zeroed buffer, so text stored without its NUL still ends inside it.
    reg::DWORD size = sizeof data - 1;
    const reg::LONG rc = reg::RegQueryValueEx(h, kValueName, nullptr, &type, data, &size);
    reg::RegCloseKey(h);
    // A value over 63 bytes fails the query and also reads as 0.
    if (rc != reg::ERROR_SUCCESS) return 0;
    if (type == reg::REG_DWORD && size == sizeof(reg::DWORD)) {
        reg::DWORD value = 0;
        // Copied out because the byte buffer need not be aligned for a DWORD.
        std::memcpy(&value, data, sizeof value);
        return value;
    }
    if (type != reg::REG_SZ) return 0;
    // Parsing stops at the first character that is no digit; text without a leading number gives
    // 0.
    return std::strtoull(reinterpret_cast<const char*>(data), nullptr, 10);
}

bool QVXWriteTopDlg(uint64_t handle) {
    reg::HKEY h = nullptr;
    // Creates the key when it is missing, so the first write needs no preparation.
    if (reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, ProfileKey().c_str(), 0, nullptr, 0, reg::KEY_WRITE,
                            nullptr, &h, nullptr) != reg::ERROR_SUCCESS)
        return false;
    const std::string text = std::to_string(handle);
    const reg::LONG rc =
        reg::RegSetValueEx(h, kValueName, 0, reg::REG_SZ, reinterpret_cast<const reg::BYTE*>(text.c_str()),
                           static_cast<reg::DWORD>(text.size() + 1));
    // Closed before the result is looked at, so a failed write leaks no key handle.
    reg::RegCloseKey(h);
    return rc == reg::ERROR_SUCCESS;
}
