// The main program's window handle in its profile value "hTopDlg": written
// while a child program runs, read by the children to own or disable it.
#pragma once

#include <cstdint>

// The handle (a platform::ui::WindowHandle) in "hTopDlg": a DWORD, or its
// decimal text for handles wider than 32 bits; 0 when the key or value is
// missing or unreadable.
uint64_t QVXReadTopDlg();
// Writes the handle as decimal text; 0 clears it (the value then reads 0).
// False when the key cannot be opened or written.
bool QVXWriteTopDlg(uint64_t handle);
