// Disabling and enabling the main program's window while the picker's
// wizard runs. The main program names its window by the handle it writes to
// "hTopDlg"; a window of another process is asked through a named event that
// its owner keeps open and watches: set means "disable", reset "enable".
#pragma once

#include <string>

#include "foundation/registry/QVXTopDlg.h"
#include "platform/ui/enable_request.h"
#include "platform/ui/window_handle.h"

class CQVXEnableTopDlg {
public:
    CQVXEnableTopDlg() = default;
    virtual ~CQVXEnableTopDlg() = default;

    // 1 when the window named by "hTopDlg" was found (a window of this
    // process, or an owner that has the event open) and asked to take the
    // state; 0 when the key or value is missing, the value is 0, or no live
    // owner answers.
    int EnableTopWindow(int bEnable);

    static std::string EnableEventName(platform::ui::WindowHandle h) {
        return platform::ui::EnableEventName(h);
    }
    static platform::ui::WindowHandle ReadTopWindowHandle() { return QVXReadTopDlg(); }
};
