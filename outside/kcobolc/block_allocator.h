// An allocator for the long lists of one analysis (tokens, data items, uses):
// large blocks as whole mapped pages, kept for the next analysis.
#pragma once

#include <cstddef>
#include <vector>

namespace outside::kcobolc {

void* AllocateBlock(size_t bytes);
void FreeBlock(void* p, size_t bytes);
// Gives the kept blocks back to the system: for a process that reads its
// analyses once and then goes on to other work.
void ReleaseKeptBlocks();

// Large blocks are whole mapped pages, given back to the system when they go
// (those freed last are kept for the next lists). Small blocks come from the
// ordinary heap.
template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(AllocateBlock(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { FreeBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const {
        return true;
    }
};

// A vector in such blocks.
template <class T>
using BlockVector = std::vector<T, BlockAllocator<T>>;

}  // namespace outside::kcobolc
