// Enable requests through the named event of the window's owner.
#include "platform/ui/enable_request.h"

namespace platform::ui {

std::string EnableEventName(WindowHandle handle) {
    return "QV-MIRVEL_DISABLE_WINDOW_" + std::to_string(handle);
}

bool RequestEnableWindow(WindowHandle handle, bool enable) {
    if (handle == 0) return false;
    if (FromWindowHandle(handle)) {
        EnableWindow(handle, enable);
        return true;
    }
    // Only an owner that is alive holds the event open.
    platform::sync::NamedEvent request;
    if (!request.Open(EnableEventName(handle))) return false;
    return enable ? request.Reset() : request.Set();
}

EnableRequestOwner::EnableRequestOwner(QWidget* window)
    : m_window(window), m_handle(GetWindowHandle(window)) {
    if (m_handle != 0) m_event.Create(EnableEventName(m_handle), false);
}

bool EnableRequestOwner::Poll() {
    if (!m_window || !m_event.IsOpen()) return false;
    const bool enable = !m_event.IsSet();
    if (m_window->isEnabled() == enable) return false;
    m_window->setEnabled(enable);
    return true;
}

}  // namespace platform::ui
