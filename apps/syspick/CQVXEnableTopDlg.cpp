// The main program's window, found through its registry value.
#include "apps/syspick/CQVXEnableTopDlg.h"

#include <cstdlib>
#include <cstring>

#include "foundation/common/QVXHomeKey.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/registry/registry.h"
#include "platform/sync/named_event.h"

namespace reg = platform::registry;

// Returns 0 when the key or the value cannot be read or the value has another type, so callers
// need only one test for "no window".
platform::ui::WindowHandle CQVXEnableTopDlg::ReadTopWindowHandle() {
    reg::HKEY h = nullptr;
    if (reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, QVX_HOME_PROFILE_KEY, 0, reg::KEY_ALL_ACCESS, &h) !=
        reg::ERROR_SUCCESS)
        return 0;
    reg::DWORD type = 0;
    reg::BYTE data[64] = {};
    // One byte is held back from the query: at most 63 bytes arrive in the zeroed buffer, so a
    // string stored without its terminator still ends for strtoull below.
    reg::DWORD size = sizeof data - 1;
    const reg::LONG rc = reg::RegQueryValueEx(h, "hTopDlg", nullptr, &type, data, &size);
    reg::RegCloseKey(h);
    if (rc != reg::ERROR_SUCCESS) return 0;
    if (type == reg::REG_DWORD && size == 4) {
        reg::DWORD value = 0;
        std::memcpy(&value, data, sizeof value);
        return value;
    }
    if (type != reg::REG_SZ) return 0;
    // The text form is decimal; text that does not start with a number gives 0, which again means
    // no window.
    return std::strtoull(reinterpret_cast<const char*>(data), nullptr, 10);
}

// Handle 1234 gives "QV-MIRVEL_DISABLE_WINDOW_1234". The owner of the window has to use the very
// same name, or the request never reaches it.
std::string CQVXEnableTopDlg::EnableEventName(platform::ui::WindowHandle handle) {
    return "QV-MIRVEL_DISABLE_WINDOW_" + std::to_string(handle);
}

int CQVXEnableTopDlg::EnableTopWindow(int bEnable) {
    const platform::ui::WindowHandle handle = ReadTopWindowHandle();
    if (handle == 0) return 0;
    // A handle that resolves in this process is switched directly; the event is used only for a
    // window that does not.
    if (platform::ui::FromWindowHandle(handle)) {
        platform::ui::EnableWindow(handle, bEnable != 0);
        return 1;
    }
    // Only an owner that is alive holds the event open.
    platform::sync::NamedEvent request;
    if (!request.Open(EnableEventName(handle))) return 0;
    const bool done = bEnable ? request.Reset() : request.Set();
    return done ? 1 : 0;
}
