// The ordered record lists of the cross-reference documents: a list kept in
// key order that finds an element by key or inserts a new one in its place.
// Large lists get an index, so that collecting many references costs a
// logarithmic search per reference instead of a walk over the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <utility>

#include "platform/archive/archive.h"
#include "platform/except/exceptions.h"

// T names its ordering key through a static CrossKey(const T&) that returns a
// tuple of its key fields (string views and numbers) in the order of comparison.
template <class T>
class QVXCrossList {
public:
    using Key = decltype(T::CrossKey(std::declval<const T&>()));
    using Items = std::list<std::unique_ptr<T>>;

    // Walks the elements as read-only records: an element's key never
    // changes once it is in the list, since the order and the index rest on it.
    class const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = const T*;
        using difference_type = std::ptrdiff_t;
        using pointer = const T* const*;
        using reference = const T*;

        const_iterator() = default;
        explicit const_iterator(typename Items::const_iterator it) : m_it(it) {}
        const T* operator*() const { return m_it->get(); }
        const_iterator& operator++() {
            ++m_it;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(m_it++); }
        const_iterator& operator--() {
            --m_it;
            return *this;
        }
        const_iterator operator--(int) { return const_iterator(m_it--); }
        bool operator==(const const_iterator& other) const { return m_it == other.m_it; }
        bool operator!=(const const_iterator& other) const { return m_it != other.m_it; }

    private:
        typename Items::const_iterator m_it;
    };

    QVXCrossList() = default;
    QVXCrossList(const QVXCrossList&) = delete;
    QVXCrossList& operator=(const QVXCrossList&) = delete;

    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }

    // The first element whose key equals key; otherwise the element that make()
    // returns, inserted before the first element with a greater key.
    template <class Make>
    T& FindOrInsert(const Key& key, Make&& make, bool* created = nullptr) {
        auto [where, found] = Locate(key, true);
        if (created) *created = !found;
        if (found) return **where;
        return Insert(where, make());
    }

    // The element inserted before the first element with a greater key, so
    // that equal keys keep their order of arrival.
    T& InsertAfterEqual(std::unique_ptr<T> item) {
        auto where = Locate(T::CrossKey(*item), false).first;
        return Insert(where, std::move(item));
    }

    // Appends without regard to order (a list being loaded).
    void AddTail(std::unique_ptr<T> item) {
        m_items.push_back(std::move(item));
        ForgetIndex();
    }

    // The framework's list form: the count, then every element as an object
    // reference. Loading appends the elements in their stored order; a null
    // element is refused (bad class), since every record has content.
    void Serialize(platform::archive::Archive& ar) {
        if (ar.IsStoring()) {
            ar.WriteCount(m_items.size());
            for (const auto& item : m_items) ar.WriteObject(item.get());
            return;
        }
        for (uint32_t n = ar.ReadCount(); n > 0; --n) {
            std::unique_ptr<T> item = ar.ReadObject<T>();
            if (!item)
                throw platform::ArchiveException(platform::ArchiveException::badClass, ar.GetFileName());
            AddTail(std::move(item));
        }
    }

private:
    // Lists shorter than this are walked; an index pays from here on.
    static constexpr size_t kIndexFrom = 8;

    enum class IndexState { none, built, unusable };

    // Where an element of the key belongs, and whether an equal element was
    // found there (unique lists only). A list out of key order (loaded from
    // a file not written by this code) is walked as it stands.
    std::pair<typename Items::iterator, bool> Locate(const Key& key, bool unique) {
        if (m_state == IndexState::none && m_items.size() >= kIndexFrom) BuildIndex();
        if (m_state == IndexState::built) {
            if (unique) {
                auto it = m_index.lower_bound(key);
                if (it == m_index.end()) return {m_items.end(), false};
                return {it->second, !(key < it->first)};
            }
            auto it = m_index.upper_bound(key);
            return {it == m_index.end() ? m_items.end() : it->second, false};
        }
        for (auto it = m_items.begin(); it != m_items.end(); ++it) {
            const Key k = T::CrossKey(**it);
            if (unique && k == key) return {it, true};
            if (key < k) return {it, false};
        }
        return {m_items.end(), false};
    }

    T& Insert(typename Items::iterator where, std::unique_ptr<T> item) {
        auto it = m_items.insert(where, std::move(item));
        // The index names the first element of each key: an existing entry stays.
        if (m_state == IndexState::built) m_index.emplace(T::CrossKey(**it), it);
        return **it;
    }

    void BuildIndex() {
        m_index.clear();
        auto previous = m_index.end();
        for (auto it = m_items.begin(); it != m_items.end(); ++it) {
            const Key k = T::CrossKey(**it);
            if (previous != m_index.end() && k < previous->first) {
                m_index.clear();
                m_state = IndexState::unusable;
                return;
            }
            auto [entry, added] = m_index.emplace(k, it);
            previous = entry;
        }
        m_state = IndexState::built;
    }

    void ForgetIndex() {
        m_index.clear();
        m_state = IndexState::none;
    }

    Items m_items;
    // The first element of every key; its views point into that element.
    std::map<Key, typename Items::iterator> m_index;
    IndexState m_state = IndexState::none;
};
