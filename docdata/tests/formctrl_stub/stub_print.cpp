// Stand-in form print library for the form control tests, chosen by
// FORMCTRL_PRINT_STUB: "99" forwards every call to the print runtime but
// answers each write with the runtime failure "99"; "silent" answers every
// call with success and leaves no picture.
#include <cstdlib>
#include <cstring>
#include <string>

#include "formdef/formprint/qvformprint.h"
#include "kcprint.h"

namespace {

std::string Mode() {
    const char* v = std::getenv("FORMCTRL_PRINT_STUB");
    return v ? v : "";
}

int Fail(uint16_t* pCode) {
    if (pCode) *pCode = KCPRINT_RC('9', '9');
    return 0;
}

constexpr uint32_t kSilentJob = 0x5157;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) uint32_t PsOpen(char* pszPath, int nFlag) {
    if (Mode() == "silent") return kSilentJob;
    int word = nFlag;
    return ps_open(pszPath, nFlag ? KCPRINT_MODE_PRINT : KCPRINT_MODE_DISPLAY, &word, 0);
}

__attribute__((visibility("default"))) int PsSetFormatsize(uint32_t hPrint, char* pszName, int nSize) {
    if (Mode() == "silent") return 1;
    return ps_set_formatsize(hPrint, pszName, nSize) == 0 ? 1 : 0;
}

__attribute__((visibility("default"))) int PsWrite(uint32_t hPrint, char* pszName, void* pData, uint16_t* pCode) {
    if (Mode() == "silent") {
        if (pCode) *pCode = KCPRINT_RC_OK;
        return 1;
    }
    ps_write(hPrint, 0, pszName, pData, 0);
    return Fail(pCode);
}

__attribute__((visibility("default"))) int PsWrite_Part(uint32_t hPrint, tagITEMGRPNM* pGroup, void* pData,
                                                        uint16_t* pCode) {
    if (Mode() == "silent") {
        if (pCode) *pCode = KCPRINT_RC_OK;
        return 1;
    }
    ps_write_partition(hPrint, pGroup, 0, 0, pData);
    return Fail(pCode);
}

__attribute__((visibility("default"))) int PsClose(uint32_t hPrint) {
    if (Mode() == "silent") return 0;
    uint16_t code = 0;
    return ps_close(hPrint, &code);
}
}
