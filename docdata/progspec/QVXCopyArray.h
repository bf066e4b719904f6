// The owning arrays of a program definition: they keep copies of what they
// are given, in order, and store themselves as object lists.
#pragma once

#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/archive/collections.h"
#include "platform/except/exceptions.h"

template <class E>
class QVXCopyArray {
public:
    QVXCopyArray() = default;
    QVXCopyArray(const QVXCopyArray& other) { CopyFrom(other); }
    QVXCopyArray& operator=(const QVXCopyArray& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }
    ~QVXCopyArray() { RemoveAll(); }

    int GetSize() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    // Appends a copy; its index.
    int Add(const E& item) {
        m_items.push_back(NewCopy(item));
        return GetSize() - 1;
    }
    // Replaces the element at the index with a copy.
    void SetAt(int index, const E& item) {
        Check(index);
        m_items[index] = NewCopy(item);
    }
    const E* GetAt(int index) const {
        Check(index);
        return m_items[index].get();
    }
    void RemoveAt(int index) {
        Check(index);
        m_items.erase(m_items.begin() + index);
    }
    void RemoveAll() { m_items.clear(); }
    // Exchanges two elements.
    void Swap(int i, int j) {
        Check(i);
        Check(j);
        std::swap(m_items[i], m_items[j]);
    }
    int operator==(const QVXCopyArray& other) const {
        if (m_items.size() != other.m_items.size()) return 0;
        for (size_t i = 0; i < m_items.size(); ++i)
            if (!(*m_items[i] == *other.m_items[i])) return 0;
        return 1;
    }

    void SerializeElements(platform::archive::Archive& ar) {
        platform::archive::SerializeObjectArray(ar, m_items);
    }

private:
    void Check(int index) const {
        if (index < 0 || index >= GetSize()) throw platform::InvalidArgException();
    }
    static std::unique_ptr<E> NewCopy(const E& item) {
        try {
            return std::make_unique<E>(item);
        } catch (const std::bad_alloc&) {
            throw platform::MemoryException();
        }
    }
    void CopyFrom(const QVXCopyArray& other) {
        std::vector<std::unique_ptr<E>> copies;
        copies.reserve(other.m_items.size());
        for (const auto& p : other.m_items) copies.push_back(NewCopy(*p));
        m_items = std::move(copies);
    }

    std::vector<std::unique_ptr<E>> m_items;
};

// Sorts lo..hi ascending on the key texts by byte value: the middle element
// becomes the pivot, smaller elements are gathered behind it, and both
// sides are sorted the same way. The smaller side is sorted first by
// recursion and the larger one in the loop, so that the depth stays
// logarithmic however the names fall; the result is that of sorting the
// left side first.
template <class E, class Key>
void QVXQuickSort(QVXCopyArray<E>& array, int lo, int hi, Key key) {
    while (lo < hi) {
        array.Swap(lo, lo + (hi - lo) / 2);
        const auto pivot = key(*array.GetAt(lo));
        int last = lo;
        for (int i = lo + 1; i <= hi; ++i)
            if (key(*array.GetAt(i)) < pivot) array.Swap(++last, i);
        array.Swap(lo, last);
        if (last - lo < hi - last) {
            QVXQuickSort(array, lo, last - 1, key);
            lo = last + 1;
        } else {
            QVXQuickSort(array, last + 1, hi, key);
            hi = last - 1;
        }
    }
}
