// The replaced allocation functions behind g_allocationsLeft. They live in a
// file of their own, as a replacement is linked in, so that no caller sees
// their bodies: inlined next to a new-expression, free() on memory from
// operator new looks mismatched to the compiler.
#include "docdata/tests/formdocs_failing_new.h"

#include <cstdlib>
#include <new>

std::atomic<long> formdocstest::g_allocationsLeft{-1};

void* operator new(std::size_t size) {
    if (formdocstest::g_allocationsLeft.load() >= 0 && formdocstest::g_allocationsLeft.fetch_sub(1) == 0) {
        formdocstest::g_allocationsLeft = -1;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

// The other forms as the standard library has them (each calls the one
// above), so that no allocation reaches free() from another allocator.
void* operator new[](std::size_t size) {
    return ::operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return ::operator new(size, std::nothrow);
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
