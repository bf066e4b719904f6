// A scripted form print runtime for the forwarding library's tests: answers
// come from environment variables, nothing is recorded.
#include <cstdlib>
#include <cstring>

#include "kcprint.h"

namespace {
// An unset variable gives the fallback, so a test that scripts nothing gets a successful runtime:
// "00" as the code, 0 as the result.
const char* Env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : fallback;
}
}  // namespace

extern "C" uint32_t ps_open(const char*, int, int*, int) {
    return 42;
}
extern "C" int ps_set_formatsize(uint32_t, const char*, int) {
    return std::atoi(Env("FAKE_KCPRINT_RESULT", "0"));
}
extern "C" void ps_write(uint32_t, int, const char*, const void*, int) {}
extern "C" void ps_write_partition(uint32_t, const void*, int, uint16_t, const void*) {}
extern "C" uint16_t ps_get_return_code(uint32_t) {
    const char* code = Env("FAKE_KCPRINT_RC", "00");
    uint16_t word = 0;
    // A script shorter than two characters copies nothing and leaves the word zero. Otherwise its
    // first two characters land in memory order, the order the library compares them in.
    std::memcpy(&word, code, std::strlen(code) >= 2 ? 2 : 0);
    return word;
}
extern "C" int ps_close(uint32_t, uint16_t* returnCode) {
    // Differs from the scripted code.
    if (returnCode != nullptr) *returnCode = KCPRINT_RC('9', '9');
    return std::atoi(Env("FAKE_KCPRINT_RESULT", "0"));
}
