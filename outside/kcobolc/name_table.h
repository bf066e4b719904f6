// Names to small values in one open-addressed array, for the look-ups the
// parser makes on every reference to a data name or procedure name.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "outside/kcobolc/block_allocator.h"

namespace outside::kcobolc {

// The n bytes at p (n at most 8) as the low bytes of a number, read without
// a call and without touching a byte past them.
[[gnu::always_inline]] inline uint64_t LoadUpTo8(const char* p, size_t n) {
    const auto b = [p](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(p[i])); };
    if (n >= 4) {
        uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + n - 4, 4);
        return lo | static_cast<uint64_t>(hi) << (8 * (n - 4));
    }
    if (n == 0) return 0;
    return b(0) | b(n / 2) << (8 * (n / 2)) | b(n - 1) << (8 * (n - 1));
}

// A look-up compares the stored hash and length before it reads a name's
// bytes. Each name is copied next to its value, in blocks filled one after
// another: at a few hundred thousand names, names read where the source
// holds them (or in entries of their own) cost a wait for memory each.
template <class V>
class NameTable {
    static_assert(std::is_trivially_destructible_v<V>);

public:
    NameTable() = default;
    NameTable(const NameTable&) = delete;
    NameTable& operator=(const NameTable&) = delete;
    NameTable(NameTable&& o) noexcept
        : m_slots(std::move(o.m_slots)),
          m_count(std::exchange(o.m_count, 0)),
          m_blocks(std::move(o.m_blocks)),
          m_next(std::exchange(o.m_next, nullptr)),
          m_end(std::exchange(o.m_end, nullptr)) {}
    NameTable& operator=(NameTable&&) = delete;
    ~NameTable() { clear(); }

    V* find(std::string_view key) {
        if (m_slots.empty()) return nullptr;
        const uint32_t h = Hash(key);
        for (size_t k = Home(h);; k = (k + 1) & Mask()) {
            const Slot& s = m_slots[k];
            if (s.hash == 0) return nullptr;
            if (s.hash == h && s.size == key.size() &&
                std::memcmp(NameOf(s.entry), key.data(), key.size()) == 0)
                return ValueOf(s.entry);
        }
    }
    const V* find(std::string_view key) const { return const_cast<NameTable*>(this)->find(key); }
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    // The value of key, made from value where key is new; second: whether it was.
    std::pair<V*, bool> try_emplace(std::string_view key, V value) {
        if ((m_count + 1) * 2 > m_slots.size()) Grow(m_slots.empty() ? 16 : m_slots.size() * 2);
        const uint32_t h = Hash(key);
        for (size_t k = Home(h);; k = (k + 1) & Mask()) {
            Slot& s = m_slots[k];
            if (s.hash == 0) {
                char* e = Keep(key, value);
                s = Slot{h, static_cast<uint32_t>(key.size()), e};
                ++m_count;
                return {ValueOf(e), true};
            }
            if (s.hash == h && s.size == key.size() &&
                std::memcmp(NameOf(s.entry), key.data(), key.size()) == 0)
                return {ValueOf(s.entry), false};
        }
    }

    // A look-up's waits for memory, begun ahead of it: the slot where the
    // search for a name of hash h begins, then (once that slot is at hand)
    // the entry it holds.
    static uint32_t HashOf(std::string_view key) { return Hash(key); }
    void prefetch(uint32_t h) const {
        if (!m_slots.empty()) __builtin_prefetch(&m_slots[Home(h)]);
    }
    void prefetchEntry(uint32_t h) const {
        if (m_slots.empty()) return;
        const Slot& s = m_slots[Home(h)];
        if (s.hash == h) __builtin_prefetch(s.entry);
    }

    // Whether the slots are more than the processor's nearer caches hold.
    bool large() const { return m_slots.size() * sizeof(Slot) > (size_t{1} << 20); }

    // Room for n names without growing.
    void reserve(size_t n) {
        size_t want = 16;
        while (want < 2 * n) want *= 2;
        if (want > m_slots.size()) Grow(want);
    }
    size_t size() const { return m_count; }
    void clear() {
        m_slots.clear();
        m_count = 0;
        for (const Block& b : m_blocks) FreeBlock(b.p, b.size);
        m_blocks.clear();
        m_next = m_end = nullptr;
    }

private:
    struct Slot {
        uint32_t hash = 0;  // 0: the slot is free
        uint32_t size = 0;
        char* entry = nullptr;  // the value, then the name's bytes
    };
    static constexpr size_t kAlign = alignof(V) < alignof(uint32_t) ? alignof(uint32_t) : alignof(V);
    static constexpr size_t kValueBytes = (sizeof(V) + kAlign - 1) / kAlign * kAlign;
    // Blocks of entries grow to the size whose memory is kept for the next table.
    static constexpr size_t kFirstBlock = 16 * 1024, kLastBlock = size_t{4} << 20;
    struct Block {
        char* p;
        size_t size;
    };

    static V* ValueOf(char* e) { return std::launder(reinterpret_cast<V*>(e)); }
    static const char* NameOf(const char* e) { return e + kValueBytes; }

    char* Keep(std::string_view key, const V& value) {
        const size_t need = (kValueBytes + key.size() + kAlign - 1) / kAlign * kAlign;
        if (need > static_cast<size_t>(m_end - m_next)) {
            size_t n = m_blocks.empty() ? kFirstBlock : std::min(2 * m_blocks.back().size, kLastBlock);
            if (n < need) n = need;
            m_blocks.push_back({static_cast<char*>(AllocateBlock(n)), n});
            m_next = m_blocks.back().p;
            m_end = m_next + n;
        }
        char* e = m_next;
        m_next += need;
        new (e) V(value);
        if (!key.empty()) std::memcpy(e + kValueBytes, key.data(), key.size());
        return e;
    }

    // Eight bytes at a time, mixed by multiplication; never 0.
    static uint32_t Hash(std::string_view s) {
        uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
        size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            uint64_t w;
            std::memcpy(&w, s.data() + i, 8);
            h = (h ^ w) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        const uint64_t w = LoadUpTo8(s.data() + i, s.size() - i);
        h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 29;
        return static_cast<uint32_t>(h) | 1u;
    }
    size_t Mask() const { return m_slots.size() - 1; }
    // The low bit of a hash is always set.
    size_t Home(uint32_t h) const { return (h >> 1) & Mask(); }
    void Grow(size_t slots) {
        BlockVector<Slot> old = std::move(m_slots);
        m_slots.assign(slots, Slot{});
        for (const Slot& s : old) {
            if (s.hash == 0) continue;
            size_t k = Home(s.hash);
            while (m_slots[k].hash != 0) k = (k + 1) & Mask();
            m_slots[k] = s;
        }
    }

    BlockVector<Slot> m_slots;  // a power of two, at most half full
    size_t m_count = 0;
    std::vector<Block> m_blocks;  // the entries, never moved
    char* m_next = nullptr;
    char* m_end = nullptr;
};

}  // namespace outside::kcobolc
