// Fuzzes the .sai reader: the input is the file's bytes, with the total size
// and the check of each section set right first, so that mutations reach the
// section readers instead of stopping at a check. What is read must be dumped
// without a fault, and written again it must read back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "outside/kcobolc/sai_file.h"

namespace {

uint32_t Crc32(const unsigned char* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (; n; --n, ++p) {
        c ^= *p;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

uint32_t Get32(const std::string& s, size_t at) {
    const auto* u = reinterpret_cast<const unsigned char*>(s.data() + at);
    return u[0] | u[1] << 8 | u[2] << 16 | static_cast<uint32_t>(u[3]) << 24;
}

void Put32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// Header: magic, version, flags, section count, total size; then per section
// a tag, its length, its check and its bytes.
void FixChecks(std::string& s) {
    if (s.size() < 16 || s.compare(0, 4, "KSAI") != 0) return;
    Put32(s, 12, static_cast<uint32_t>(s.size()));
    const uint32_t count = Get32(s, 8);
    size_t pos = 16;
    for (uint32_t i = 0; i < count && pos + 12 <= s.size(); ++i) {
        const uint32_t len = Get32(s, pos + 4);
        if (len > s.size() - pos - 12) return;
        Put32(s, pos + 8, Crc32(reinterpret_cast<const unsigned char*>(s.data() + pos + 12), len));
        pos += 12 + len;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace outside::kcobolc;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    FixChecks(bytes);
    SaiData sai;
    std::string error;
    if (!SaiFileIO::Decode(bytes, sai, error)) return 0;
    SaiFileIO::Dump(sai);
    SaiData back;
    if (!SaiFileIO::Decode(SaiFileIO::Encode(sai), back, error)) abort();
    return 0;
}
