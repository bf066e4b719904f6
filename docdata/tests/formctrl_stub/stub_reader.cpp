// Stand-in definition reader for the form control tests: answers the result
// and header the test put into its state and records the call.
#include "docdata/tests/formctrl_stub/stub_reader.h"

#include <cstdio>
#include <cstring>

#include "formdef/reader/qvscreenread.h"

extern "C" {

// The exported symbol lets a test find this object by name with dlsym and so work on the same
// state as the control. It starts all zero, which means result 0 and the default header length.
__attribute__((visibility("default"))) FormCtrlStubState g_formCtrlStub = {};

// Records the call before it looks at the result, so a failing call can be checked too. A negative
// result returns with the caller's blocks unchanged.
__attribute__((visibility("default"))) int fcrmain(tagINMEDPB* in, tagMEMORYPB* mem, tagMSGPB*,
                                                   uint8_t closeFlag) {
    FormCtrlStubState& s = g_formCtrlStub;
    ++s.calls;
    s.rawSection25 = in->rawSection25;
    s.rawSection26 = in->rawSection26;
    s.searchFlags = in->searchFlags;
    s.targetCode = in->targetCode;
    s.readMode = in->readMode;
    s.openMode = in->openMode;
    s.targetFamily = in->targetFamily;
    s.flags = in->flags;
    s.handle = in->handle;
    std::snprintf(s.name, sizeof s.name, "%s", in->name ? in->name : "");
    std::snprintf(s.halfSubst, sizeof s.halfSubst, "%s", in->halfSubst ? in->halfSubst : "");
    std::snprintf(s.fullSubst, sizeof s.fullSubst, "%s", in->fullSubst ? in->fullSubst : "");
    s.buildTables = mem->buildTables;
    s.addressMode = mem->addressMode;
    s.releaseMode = mem->releaseMode;
    s.areasGiven = mem->sections != nullptr && mem->blocks != nullptr;
    s.closeFlag = closeFlag;
    if (s.result < 0) return s.result;
    in->level = s.level;
    in->sourceCode = s.sourceCode;
    tagMEDSECT& h = mem->sections[FCR_READ_SECTS];
    // Points into the shared state, so the caller must not free it, and a later change to header
    // shows through.
    h.address = s.header;
    // A length of 0 selects 384 bytes.
    h.length = uint16_t(s.headerLength ? s.headerLength : 384);
    return s.result;
}

__attribute__((visibility("default"))) int fcmfree(tagMEMORYPB* mem, tagMSGPB*, uint8_t mode) {
    ++g_formCtrlStub.freeCalls;
    g_formCtrlStub.freeMode = mode;
    // Drops the pointer that fcrmain put there; the other sections stay as they are.
    if (mem && mem->sections) mem->sections[FCR_READ_SECTS] = tagMEDSECT{};
    return g_formCtrlStub.freeResult;
}

}  // extern "C"
