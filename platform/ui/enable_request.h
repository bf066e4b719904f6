// Enabling and disabling a window named by its handle, also from another
// program of the suite: the window's owner keeps a named event open (set
// means "disable", reset "enable") and applies its state when it polls.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

#include "platform/sync/named_event.h"
#include "platform/ui/window_handle.h"

namespace platform::ui {

// The event through which the owner of a window handle is asked.
std::string EnableEventName(WindowHandle handle);

// Asks the window of the handle to take the state: a window of this process
// directly, one of another process through its owner's event. False for 0
// and for a handle whose owner does not hold the event open.
bool RequestEnableWindow(WindowHandle handle, bool enable);

// Held by a main window for its life: keeps the window's event open, so
// that requests reach it, and applies the event's state to the window at
// each Poll (the owner's wait loop polls while a child program runs).
class EnableRequestOwner {
public:
    explicit EnableRequestOwner(QWidget* window);
    EnableRequestOwner(const EnableRequestOwner&) = delete;
    EnableRequestOwner& operator=(const EnableRequestOwner&) = delete;

    WindowHandle GetHandle() const { return m_handle; }
    // False when the event could not be made; requests then answer false.
    bool IsOpen() const { return m_event.IsOpen(); }
    // Disables the window while the event is set, enables it while reset;
    // true when this changed the window.
    bool Poll();

private:
    QPointer<QWidget> m_window;
    WindowHandle m_handle = 0;
    platform::sync::NamedEvent m_event;
};

}  // namespace platform::ui
