// Window handles as numbers: a window that a program names to another part
// of the suite (the main window's "hTopDlg" in the registry) and the
// EnableWindow of such a handle.
#pragma once

#include <QWidget>
#include <cstdint>

namespace platform::ui {

using WindowHandle = uint64_t;

// The window's handle, made on first use: the process id in the high half,
// so that handles of two programs never meet. GUI thread only.
WindowHandle GetWindowHandle(QWidget* window);
// The window of a handle of this process, null for 0, a closed window or a
// handle of another program.
QWidget* FromWindowHandle(WindowHandle handle);

// EnableWindow: enables or disables the window of the handle; true when it
// was disabled before (Win32's answer). A handle that names no window of
// this process changes nothing and answers false.
bool EnableWindow(WindowHandle handle, bool enable);
// False also for a handle that names no window of this process.
bool IsWindowEnabled(WindowHandle handle);

}  // namespace platform::ui
