// CRC-32 (the zlib polynomial): 64 bytes a step by carry-less multiplication
// where the processor has it, else eight bytes a step from tables.
#include "outside/kcobolc/crc32.h"

#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace outside::kcobolc {

namespace {

// Built by the compiler.
constexpr std::array<std::array<uint32_t, 256>, 8> CrcTables() {
    std::array<std::array<uint32_t, 256>, 8> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i)
        for (size_t k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}

constexpr auto kCrcTables = CrcTables();

#if defined(__x86_64__)

[[gnu::target("pclmul,sse4.1"), gnu::always_inline]] inline __m128i Load(const unsigned char* q) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
}

// x multiplied by x^d mod P for the distance that k holds, added to next.
[[gnu::target("pclmul,sse4.1"), gnu::always_inline]] inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x11), _mm_clmulepi64_si128(x, k, 0x00)),
                         next);
}

// Folds four 128-bit lanes over the data, then into one and down to the 32
// bits of the register by Barrett reduction, with the constants of the
// bit-reflected polynomial (x^n mod P for the fold distances, and P and
// floor(x^64 / P) for the reduction). n: at least 64, a multiple of 16.
[[gnu::target("pclmul,sse4.1")]] uint32_t FoldedUpdate(uint32_t reg, const unsigned char* p, size_t n) {
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    __m128i x1 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(reg)));
    __m128i x2 = Load(p + 16), x3 = Load(p + 32), x4 = Load(p + 48);
    p += 64;
    n -= 64;
    for (; n >= 64; p += 64, n -= 64) {
        x1 = Fold(x1, k1k2, Load(p));
        x2 = Fold(x2, k1k2, Load(p + 16));
        x3 = Fold(x3, k1k2, Load(p + 32));
        x4 = Fold(x4, k1k2, Load(p + 48));
    }
    x1 = Fold(x1, k3k4, x2);
    x1 = Fold(x1, k3k4, x3);
    x1 = Fold(x1, k3k4, x4);
    for (; n >= 16; p += 16, n -= 16) x1 = Fold(x1, k3k4, Load(p));
    // 128 bits to 64, then to 32.
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k5, 0x00), _mm_srli_si128(x1, 4));
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), poly, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), poly, 0x00);
    return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(x1, t), 1));
}

bool CanFold() {
    static const bool can = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    }();
    return can;
}

#endif

}  // namespace

uint32_t Crc32UpdateByTables(uint32_t c, const char* p, size_t n) {
    const auto& tables = kCrcTables;
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    for (; n >= 8; n -= 8, u += 8) {
        uint32_t a = c ^ (u[0] | u[1] << 8 | u[2] << 16 | static_cast<uint32_t>(u[3]) << 24);
        c = tables[7][a & 0xFF] ^ tables[6][(a >> 8) & 0xFF] ^ tables[5][(a >> 16) & 0xFF] ^
            tables[4][a >> 24] ^ tables[3][u[4]] ^ tables[2][u[5]] ^ tables[1][u[6]] ^ tables[0][u[7]];
    }
    for (; n; --n, ++u) c = tables[0][(c ^ *u) & 0xFF] ^ (c >> 8);
    return c;
}

uint32_t Crc32Update(uint32_t reg, const char* p, size_t n) {
#if defined(__x86_64__)
    if (n >= 64 && CanFold()) {
        const size_t folded = n & ~size_t{15};
        reg = FoldedUpdate(reg, reinterpret_cast<const unsigned char*>(p), folded);
        p += folded;
        n -= folded;
    }
#endif
    return Crc32UpdateByTables(reg, p, n);
}

uint32_t Crc32(const char* p, size_t n) {
    return Crc32Update(0xFFFFFFFFu, p, n) ^ 0xFFFFFFFFu;
}

}  // namespace outside::kcobolc
