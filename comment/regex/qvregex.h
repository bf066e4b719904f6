// Search engine of the comment grammar engine: plain and regular-expression
// search over CP932 text through six C functions and one nine-integer record.
#pragma once

#include <cstdint>

extern "C" {

struct tagZELFINDINFO {
    int32_t nHandle;       // index of the handle, set by zelFindInit
    int32_t nStartPos;     // character position where zelFindExec starts
    int32_t nDirection;    // 0 forward, anything else backward
    int32_t nMatchCase;    // plain text: non-zero exact, 0 ignores ASCII case
    int32_t nReserved;     // never read
    int32_t nFoundPos;     // character position of the match, -1 when none
    int32_t nFoundLen;     // length of the match in characters
    int32_t nErrorCode;    // 0 or the code (1 to 28) of the last call
    int32_t nShowMessage;  // 1: every error is also shown in a message box
};

int zelFindInit(tagZELFINDINFO* info);
// mode 0: plain text; 1: regular expression.
int zelFindSetStr(tagZELFINDINFO* info, const char* search, int mode);
int zelFindExec(tagZELFINDINFO* info, const char* text);
// Replaces the last match in text, whose buffer holds textSize bytes; a result
// that does not fit (with its terminator) fails with code 8 and leaves text as
// it was.
int zelFindRep(tagZELFINDINFO* info, char* text, int textSize, const char* replacement);
const char* zelFindGetMsg(tagZELFINDINFO* info);
void zelFindClose(tagZELFINDINFO* info);
}
