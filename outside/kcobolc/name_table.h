// Names (views of token texts) to small values in one open-addressed array,
// for the look-ups the parser makes on every reference to a data name.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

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
// bytes, and no entry is an allocation of its own: at a few hundred
// thousand names, a node-based table spends most of its time waiting for
// memory. The names must outlive the table.
template <class V>
class NameTable {
public:
    V* find(std::string_view key) {
        if (m_slots.empty()) return nullptr;
        const uint32_t h = Hash(key);
        for (size_t k = h & Mask();; k = (k + 1) & Mask()) {
            Slot& s = m_slots[k];
            if (s.hash == 0) return nullptr;
            if (s.hash == h && s.size == key.size() && std::memcmp(s.name, key.data(), key.size()) == 0)
                return &s.value;
        }
    }
    const V* find(std::string_view key) const { return const_cast<NameTable*>(this)->find(key); }
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    // The value of key, made from value where key is new; second: whether it was.
    std::pair<V*, bool> try_emplace(std::string_view key, V value) {
        if ((m_count + 1) * 2 > m_slots.size()) Grow();
        const uint32_t h = Hash(key);
        for (size_t k = h & Mask();; k = (k + 1) & Mask()) {
            Slot& s = m_slots[k];
            if (s.hash == 0) {
                s = Slot{key.data(), static_cast<uint32_t>(key.size()), h, std::move(value)};
                ++m_count;
                return {&s.value, true};
            }
            if (s.hash == h && s.size == key.size() && std::memcmp(s.name, key.data(), key.size()) == 0)
                return {&s.value, false};
        }
    }

    size_t size() const { return m_count; }
    void clear() {
        m_slots.clear();
        m_count = 0;
    }

private:
    struct Slot {
        const char* name = nullptr;
        uint32_t size = 0;
        uint32_t hash = 0;  // 0: the slot is free
        V value{};
    };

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
    void Grow() {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        for (Slot& s : old) {
            if (s.hash == 0) continue;
            size_t k = s.hash & Mask();
            while (m_slots[k].hash != 0) k = (k + 1) & Mask();
            m_slots[k] = std::move(s);
        }
    }

    std::vector<Slot> m_slots;  // a power of two, at most half full
    size_t m_count = 0;
};

}  // namespace outside::kcobolc
