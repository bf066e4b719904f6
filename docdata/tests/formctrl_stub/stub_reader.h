// State of the stand-in definition reader that the form control tests load
// in place of the real one: the result and header it answers, and the blocks
// it was called with.
#pragma once

#include <cstdint>

struct FormCtrlStubState {
    int result;            // what fcrmain answers
    int freeResult;        // what fcmfree answers
    uint8_t level;         // input byte 18 on return
    uint8_t sourceCode;    // input byte 20 on return
    uint8_t header[1024];  // the converted header handed back on success
    uint32_t headerLength;
    // What the last fcrmain call was given.
    int calls;
    uint8_t rawSection25, rawSection26, searchFlags, targetCode, readMode, openMode, targetFamily, flags;
    uint32_t handle;
    char name[512];
    char halfSubst[8], fullSubst[8];
    uint8_t buildTables, addressMode, releaseMode;
    int areasGiven;
    uint8_t closeFlag;
    int freeCalls;
    uint8_t freeMode;
};

extern "C" FormCtrlStubState g_formCtrlStub;
