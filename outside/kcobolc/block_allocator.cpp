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
constexpr size_t kMaxSpare = size_t{256} << 20;  // all the blocks kept, in bytes
constexpr size_t kSpares = 6;

size_t MappedLength(size_t bytes) {
    return (bytes + kLargeBlock - 1) & ~(kLargeBlock - 1);
}

// The allocator's own bookkeeping, for the whole process: the length of each
// block handed out, and a few freed blocks whose pages are kept for the next
// lists (fresh pages cost a fault each, and sources are analysed one after
// another).
struct Blocks {
    std::mutex lock;
    std::map<void*, size_t> live;
    std::vector<std::pair<void*, size_t>> spares;
    size_t spareBytes = 0;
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
        const size_t have = b.spares[i].second;
        if (have >= len && have / 4 <= len && (best == b.spares.size() || have < b.spares[best].second))
            best = i;
    }
    void* p = nullptr;
    if (best < b.spares.size()) {
        p = b.spares[best].first;
        len = b.spares[best].second;
        b.spareBytes -= len;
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
    if (len > kMaxSpare) {
        munmap(p, len);
        return;
    }
    // Keep it; give back the oldest kept blocks beyond the limits.
    b.spares.emplace_back(p, len);
    b.spareBytes += len;
    while (b.spares.size() > kSpares || b.spareBytes > kMaxSpare) {
        munmap(b.spares.front().first, b.spares.front().second);
        b.spareBytes -= b.spares.front().second;
        b.spares.erase(b.spares.begin());
    }
}

void ReleaseKeptBlocks() {
    Blocks& b = TheBlocks();
    std::lock_guard<std::mutex> guard(b.lock);
    for (const auto& [p, len] : b.spares) munmap(p, len);
    b.spares.clear();
    b.spareBytes = 0;
}

}  // namespace outside::kcobolc
