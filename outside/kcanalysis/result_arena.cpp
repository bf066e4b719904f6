// Memory of result lists and the registry of the lists handed out.
#include "outside/kcanalysis/result_arena.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

namespace outside::kcanalysis {

namespace {

// Process-wide: results outlive the call that made them and may be given
// back from any thread; one lock guards the table.
struct Registry {
    std::mutex lock;
    std::unordered_map<void*, std::unique_ptr<ResultArena>> lists;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

constexpr size_t kBlock = 16 * 1024;

}  // namespace

void* ResultArena::Allocate(size_t size, size_t align) {
    size_t start = (m_used + align - 1) & ~(align - 1);
    if (m_blocks.empty() || start + size > m_capacity) {
        // Most results are a record or two: start small, grow to kBlock.
        size_t cap = m_blocks.empty() ? 512 : m_capacity * 2;
        if (cap > kBlock) cap = kBlock;
        if (cap < size) cap = size;
        m_blocks.push_back(std::unique_ptr<std::byte[]>(new std::byte[cap]));
        m_capacity = cap;
        start = 0;
    }
    m_used = start + size;
    return m_blocks.back().get() + start;
}

char* ResultArena::Str(const std::string& s, bool emptyIsNull) {
    if (s.empty() && emptyIsNull) return nullptr;
    char* p = static_cast<char*>(Allocate(s.size() + 1, 1));
    std::memcpy(p, s.data(), s.size());
    p[s.size()] = '\0';
    return p;
}

void* ResultArena::Publish(std::unique_ptr<ResultArena> arena, void* head) {
    if (!head) return nullptr;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.lists[head] = std::move(arena);
    return head;
}

int ResultArena::Release(int kind, void* head) {
    if (!head) return 1;
    std::unique_ptr<ResultArena> gone;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.lists.find(head);
    if (it == r.lists.end() || it->second->Kind() != kind) return 0;
    gone = std::move(it->second);
    r.lists.erase(it);
    return 1;
}

}  // namespace outside::kcanalysis
