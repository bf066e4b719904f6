// The five entries of the form print forwarding library: each forwards to the
// form print runtime and reduces its answer to a success flag. Nothing is
// kept between calls; the job lives in the runtime.
#include <cstddef>
#include <cstring>

#include "formdef/formprint/qvformprint.h"
#include "kcprint.h"

// The runtime reads the group's two texts from the front of the record.
static_assert(offsetof(tagITEMGRPNM, groupName) == 0 &&
              sizeof(tagITEMGRPNM::groupName) == KCPRINT_GROUP_NAME_SIZE);
static_assert(offsetof(tagITEMGRPNM, groupComment) == KCPRINT_GROUP_NAME_SIZE &&
              sizeof(tagITEMGRPNM::groupComment) == KCPRINT_GROUP_COMMENT_SIZE);
// ...and the line mode that says how the line it is given counts.
static_assert(offsetof(tagITEMGRPNM, lineMode) == KCPRINT_GROUP_LINE_MODE_OFFSET);

namespace {

// Fetches the job's code into the caller's word; true for "00".
int StoreReturnCode(uint32_t hPrint, uint16_t* pCode) {
    const uint16_t code = ps_get_return_code(hPrint);
    if (pCode != nullptr) *pCode = code;
    char chars[2];
    std::memcpy(chars, &code, sizeof chars);
    return chars[0] == '0' && chars[1] == '0' ? 1 : 0;
}

// Flag 0 places the band at a line, flag 1 skips that many lines before it.
struct PartitionLine {
    int flag = 0;
    uint16_t line = 0;
};

PartitionLine At(uint16_t line) {
    return PartitionLine{0, line};
}
PartitionLine After(uint16_t lines) {
    return PartitionLine{1, lines};
}

// The runtime's flag and line for the group's kind; false for a kind that
// has no partition.
bool ChoosePartitionLine(const tagITEMGRPNM& group, PartitionLine* choice) {
    switch (group.groupKind) {
        case 0:
            *choice =
                group.lineFlag == 1 && group.lineNumber != 0 ? At(group.lineNumber) : After(group.stepLines);
            return true;
        case 1:
        case 5: *choice = At(0); return true;
        case 2: *choice = group.groupLine != 0 ? At(group.groupLine) : After(group.groupStep); return true;
        case 3: *choice = At(group.groupLine); return true;
        case 4: *choice = group.lineNumber != 0 ? At(group.lineNumber) : After(group.stepLines); return true;
        default: return false;
    }
}

}  // namespace

extern "C" uint32_t PsOpen(char* pszPath, int nFlag) {
    // The runtime may use the word as its own; it is not read back.
    int word = nFlag;
    return ps_open(pszPath, nFlag != 0 ? KCPRINT_MODE_PRINT : KCPRINT_MODE_DISPLAY, &word, 0);
}

extern "C" int PsSetFormatsize(uint32_t hPrint, char* pszName, int nSize) {
    return ps_set_formatsize(hPrint, pszName, nSize) == 0 ? 1 : 0;
}

extern "C" int PsWrite(uint32_t hPrint, char* pszName, void* pData, uint16_t* pCode) {
    ps_write(hPrint, 0, pszName, pData, 0);
    return StoreReturnCode(hPrint, pCode);
}

extern "C" int PsWrite_Part(uint32_t hPrint, tagITEMGRPNM* pGroup, void* pData, uint16_t* pCode) {
    PartitionLine choice;
    if (pGroup != nullptr && ChoosePartitionLine(*pGroup, &choice))
        ps_write_partition(hPrint, pGroup, choice.flag, choice.line, pData);
    // An unknown kind writes nothing; the answer is the job's current code.
    return StoreReturnCode(hPrint, pCode);
}

extern "C" int PsClose(uint32_t hPrint) {
    // Filled by the runtime and not wanted here.
    uint16_t code = 0;
    return ps_close(hPrint, &code);
}
