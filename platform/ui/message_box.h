// The system's plain message box (text, caption, buttons, icon), answerable
// by script in tests.
#pragma once

#include <QWidget>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/ui/dialog.h"

namespace platform::ui {

// Button and icon flags with the Win32 values.
enum MessageBoxFlags : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONHAND = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONASTERISK = 0x40,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
};

struct MessageBoxRequest {
    std::string text;     // CP932
    std::string caption;  // CP932
    unsigned flags = 0;
};

// A script returns the result of the button its "user" pressed.
using MessageBoxScript = std::function<int(const MessageBoxRequest&)>;
void PushMessageBoxScript(MessageBoxScript script);
void ClearMessageBoxScripts();
size_t PendingMessageBoxScripts();

// Shows the box modally and returns the standard result of the button
// pressed (IDCANCEL, or IDOK for a box with only OK, when it is closed).
// Unattended and unscripted: the box is not shown and that close result is
// returned.
int MessageBox(QWidget* parent, const std::string& text, const std::string& caption, unsigned flags = MB_OK);

}  // namespace platform::ui
