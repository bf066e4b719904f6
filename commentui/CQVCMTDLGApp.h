// The library's application object: the host callbacks of the last entry,
// the string table, ShowMessage and the help topics.
#pragma once

#include <cstdint>
#include <string>

#include "commentui/qvcmtdlg.h"

// Message-box styles the dialogs pass.
enum : unsigned {
    QVX_STYLE_OK = 48,
    QVX_STYLE_YESNO_NO = 308,
    QVX_STYLE_OK_DEF2 = 304,
    QVX_STYLE_YESNO = 52,
    QVX_STYLE_OK_QUESTION = 32,
    QVX_STYLE_OKCANCEL_QUESTION = 33,
};

class CQVCMTDLGApp {
public:
    CQVCMTDLGApp() = default;

    QVXHelpProc m_pfnHelp = nullptr;
    QVXMessageProc m_pfnMessage = nullptr;

    // Code of the message table -> the button pressed; 0 for an unknown code
    // or an empty text.
    int ShowMessage(int code, unsigned style, const char* argument = nullptr);
    void WinHelp(uint32_t data, int command);

    // String resource of the library (CP932), empty when there is none.
    static std::string LoadString(int id);
    // The message code whose string resource is the number, -1 when none.
    static int CodeOfString(int stringId);
};

// The library's one application object, alive while the library is loaded.
CQVCMTDLGApp& theApp();

// Shows the message whose string resource is the number.
int QVXShowString(int stringId, unsigned style, const char* argument = nullptr);
