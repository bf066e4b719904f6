// Large blocks of token lists: mapped pages, aligned so that the system can
// back them with huge pages.
#include "outside/kcobolc/token.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace outside::kcobolc {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

size_t MappedLength(size_t bytes) {
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}

}  // namespace

void* AllocateBlock(size_t bytes) {
    if (bytes < kHugePage) return ::operator new(bytes);
    const size_t len = MappedLength(bytes);
    // Map a huge page more than needed and keep the aligned part.
    void* raw = mmap(nullptr, len + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const uintptr_t end = start + len + kHugePage;
    if (end > aligned + len) munmap(reinterpret_cast<void*>(aligned + len), end - (aligned + len));
    madvise(reinterpret_cast<void*>(aligned), len, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void FreeBlock(void* p, size_t bytes) {
    if (bytes < kHugePage) {
        ::operator delete(p);
        return;
    }
    munmap(p, MappedLength(bytes));
}

}  // namespace outside::kcobolc
