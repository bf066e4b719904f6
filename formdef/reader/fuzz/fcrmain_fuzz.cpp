// Fuzzes fcrmain over memory images: the first byte picks the target code,
// keep byte order and the expected Unicode marker; the rest is the file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formdef/reader/qvscreenread.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Keep the registry (and with it the conversion runtime) out of the run.
    setenv("QVX_REGISTRY_DIR", "/nonexistent/qv-fuzz-registry", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const uint8_t kTargets[] = {0, 1, 2, 3, 4, 5, 6, 7, 128};
    uint8_t sel = data[0];
    std::string image(reinterpret_cast<const char*>(data + 1), size - 1);
    tagMEDSECT sects[FCR_SECT_ENTRIES] = {};
    tagMEDBLOCK blocks[FCR_BLOCK_ENTRIES] = {};
    tagMEMORYPB mem = {};
    mem.sections = sects;
    mem.blocks = blocks;
    mem.buildTables = 1;
    mem.addressMode = (sel & 0x80) ? 0 : 1;
    mem.releaseMode = 2;
    tagMSGPB msg = {};
    msg.quiet = 1;
    tagINMEDPB in = {};
    in.name = image.data();
    in.readMode = 2;
    in.handle = uint32_t(image.size());
    in.halfSubst = "?";
    in.fullSubst = "\x81\x48";
    in.targetCode = kTargets[sel % sizeof kTargets];
    in.keepByteOrder = (sel >> 4) & 1;
    in.flags = uint8_t(((sel >> 5) & 1) ? 0x08 : 0) | uint8_t((sel >> 6) & 1 ? 0x02 : 0);
    in.runtimeUse = 2;
    in.omitNameTable = (sel >> 3) & 1;
    fcrmain(&in, &mem, &msg, 1);
    fcmfree(&mem, &msg, 2);
    return 0;
}
