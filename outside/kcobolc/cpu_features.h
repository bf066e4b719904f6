// What the processor can do, as the C library found it when the program
// started: the compiler's own check asks the processor again for all its
// features at start-up, which costs tens of microseconds a run where each
// question traps to a virtual machine's host.
#pragma once

#if defined(__x86_64__)
#if __has_include(<sys/platform/x86.h>)
// The header spells C's _Bool, which clang does not take in C++.
#if defined(__clang__)
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#else
#include <sys/platform/x86.h>
#endif
#define KCOBOLC_LIBC_CPU_FEATURES 1
#endif

namespace outside::kcobolc {

inline bool CpuHasAvx2() {
#if defined(KCOBOLC_LIBC_CPU_FEATURES)
    return CPU_FEATURE_ACTIVE(AVX2);
#else
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
#endif
}

// Carry-less multiplication and SSE4.1.
inline bool CpuHasClmul() {
#if defined(KCOBOLC_LIBC_CPU_FEATURES)
    return CPU_FEATURE_ACTIVE(PCLMULQDQ) && CPU_FEATURE_ACTIVE(SSE4_1);
#else
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
#endif
}

}  // namespace outside::kcobolc
#endif
