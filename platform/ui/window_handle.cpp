// Window handles kept in a table of this process's windows.
#include "platform/ui/window_handle.h"

#include <unistd.h>

#include <QPointer>
#include <map>

namespace platform::ui {

namespace {
// Hands out numeric handles for widgets and turns them back into widgets. The handle is stored
// both in a table and as a property on the widget, so a second request returns the same number.
// EnableWindow and IsWindowEnabled both resolve their handle through FromWindowHandle, which also
// drops entries of destroyed widgets.
struct HandleTable {
    std::map<WindowHandle, QPointer<QWidget>> windows;
    uint32_t next = 1;
};
// The process's window table, used from the GUI thread only.
HandleTable& Table() {
    static HandleTable table;
    return table;
}
constexpr char kHandleProperty[] = "qvWindowHandle";
}  // namespace

WindowHandle GetWindowHandle(QWidget* window) {
    if (!window) return 0;
    QVariant known = window->property(kHandleProperty);
    if (known.isValid()) return known.toULongLong();
    HandleTable& table = Table();
    // Process 2's first window gets 0x0000000200000001. The counter starts at 1, and 0 stays
    // reserved for no window.
    const WindowHandle handle = (static_cast<WindowHandle>(::getpid()) << 32) | table.next++;
    table.windows[handle] = window;
    window->setProperty(kHandleProperty, QVariant::fromValue<qulonglong>(handle));
    return handle;
}

QWidget* FromWindowHandle(WindowHandle handle) {
    if (handle == 0) return nullptr;
    HandleTable& table = Table();
    auto it = table.windows.find(handle);
    if (it == table.windows.end()) return nullptr;
    // QPointer turns null when its widget is destroyed, so the stale entry is removed at the first
    // lookup afterwards.
    if (!it->second) {
        table.windows.erase(it);
        return nullptr;
    }
    return it->second.data();
}

bool EnableWindow(WindowHandle handle, bool enable) {
    QWidget* window = FromWindowHandle(handle);
    if (!window) return false;
    // Read before setEnabled, which would overwrite the answer.
    const bool wasDisabled = !window->isEnabled();
    window->setEnabled(enable);
    return wasDisabled;
}

bool IsWindowEnabled(WindowHandle handle) {
    QWidget* window = FromWindowHandle(handle);
    return window && window->isEnabled();
}

}  // namespace platform::ui
