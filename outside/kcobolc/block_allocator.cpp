// Large blocks of the lists of an analysis: mapped pages; the last ones freed
// are kept for the next lists.
#include "outside/kcobolc/block_allocator.h"

#include <sys/mman.h>

#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace outside::kcobolc {

namespace {

constexpr size_t kLargeBlock = size_t{2} << 20;  // smaller blocks come from the heap
constexpr size_t kMaxSpare = size_t{256} << 20;  // the blocks kept with their pages, in bytes
constexpr size_t kSpares = 16;

size_t MappedLength(size_t bytes) {
    return (bytes + kLargeBlock - 1) & ~(kLargeBlock - 1);
}

// The allocator's own bookkeeping, for the whole process: the length of each
// block handed out, and a few freed blocks whose pages are kept for the next
// lists (fresh pages cost a fault each, and sources are analysed one after
// another).
struct Spare {
    void* p;
    size_t len;
    bool lazy;  // its pages are the system's to take back (MADV_FREE)
};
struct Blocks {
    std::mutex lock;
    std::map<void*, size_t> live;
    std::vector<Spare> spares;
    size_t spareBytes = 0;  // of the spares that are not lazy
};

Blocks& TheBlocks() {
    static Blocks blocks;
    return blocks;
}

// Plain pages, not huge ones: a huge page is found by compacting memory when
// the system has few free ones, at a cost that grows with the number a run
// asks for, so that a large source took more than twice the time of half
// its size.
void* MapBlock(size_t len) {
    void* p = mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return p;
}

}  // namespace

void* AllocateBlock(size_t bytes) {
    if (bytes < kLargeBlock) return ::operator new(bytes);
    size_t len = MappedLength(bytes);
    Blocks& b = TheBlocks();
    std::lock_guard<std::mutex> guard(b.lock);
    // The smallest kept block that fits and is not much larger.
    size_t best = b.spares.size();
    for (size_t i = 0; i < b.spares.size(); ++i) {
        const size_t have = b.spares[i].len;
        if (have >= len && have / 4 <= len && (best == b.spares.size() || have < b.spares[best].len))
            best = i;
    }
    void* p = nullptr;
    if (best < b.spares.size()) {
        p = b.spares[best].p;
        len = b.spares[best].len;
        if (!b.spares[best].lazy) b.spareBytes -= len;
        b.spares.erase(b.spares.begin() + static_cast<std::ptrdiff_t>(best));
    } else {
        p = MapBlock(len);
    }
    b.live[p] = len;
    return p;
}

void FreeBlock(void* p, size_t bytes) {
    if (bytes < kLargeBlock) {
        ::operator delete(p);
        return;
    }
    Blocks& b = TheBlocks();
    std::lock_guard<std::mutex> guard(b.lock);
    auto it = b.live.find(p);
    const size_t len = it == b.live.end() ? MappedLength(bytes) : it->second;
    if (it != b.live.end()) b.live.erase(it);
    // Keep it, with its pages while the kept ones stay within kMaxSpare;
    // beyond, the system may take its pages back when it needs them, and
    // until it does a list that reuses the block finds them without a fault
    // (which costs as much as the analysis of a few lines). Where pages
    // cannot be lent so, the oldest blocks beyond the limit are unmapped.
    bool lazy = false;
    if (b.spareBytes + len > kMaxSpare) {
        if (madvise(p, len, MADV_FREE) != 0) {
            munmap(p, len);
            return;
        }
        lazy = true;
    }
    b.spares.push_back({p, len, lazy});
    if (!lazy) b.spareBytes += len;
    while (b.spares.size() > kSpares) {
        const Spare& old = b.spares.front();
        munmap(old.p, old.len);
        if (!old.lazy) b.spareBytes -= old.len;
        b.spares.erase(b.spares.begin());
    }
}

void ReleaseKeptBlocks() {
    Blocks& b = TheBlocks();
    std::lock_guard<std::mutex> guard(b.lock);
    for (const Spare& s : b.spares) munmap(s.p, s.len);
    b.spares.clear();
    b.spareBytes = 0;
}

}  // namespace outside::kcobolc
