// Memory of one result list: every record and text of it lives in one arena
// that KTADeleteInterface frees as a whole.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace outside::kcanalysis {

class ResultArena {
public:
    explicit ResultArena(int kind) : m_kind(kind) {}

    // A zeroed record.
    template <class T>
    T* New() {
        void* p = Allocate(sizeof(T), alignof(T));
        return new (p) T{};
    }
    // A copy of the text, zero-terminated; null for an empty text when
    // emptyIsNull is set (second names, qualifiers).
    char* Str(const std::string& s, bool emptyIsNull = false);
    int Kind() const { return m_kind; }

    // Hands the arena over to the registry under its head record and returns
    // that record; an empty result (null head) frees the arena at once.
    static void* Publish(std::unique_ptr<ResultArena> arena, void* head);
    // Frees the arena registered under head: 1 done (null accepted), 0 when
    // head was not handed out by this library, was given back already, or
    // kind is not the kind of its records (the list is then kept).
    static int Release(int kind, void* head);

private:
    void* Allocate(size_t size, size_t align);

    int m_kind;
    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    size_t m_used = 0, m_capacity = 0;
};

}  // namespace outside::kcanalysis
