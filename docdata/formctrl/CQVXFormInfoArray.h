// Owning arrays of the form control's records: every element is a copy that
// the array allocated and frees; the documents read them by index.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/except/exceptions.h"

// Keeps records as separately allocated copies, so callers may reuse or destroy what they passed
// in. X must be default constructible, assignable and comparable with ==. Memory failures come out
// as platform::MemoryException and bad indexes as platform::InvalidArgException.
template <class X>
class CQVXFormInfoArray {
public:
    CQVXFormInfoArray() = default;
    CQVXFormInfoArray(const CQVXFormInfoArray& other) { CopyFrom(other); }
    CQVXFormInfoArray& operator=(const CQVXFormInfoArray& other) {
        // The self test saves a needless copy of every record.
        if (this != &other) CopyFrom(other);
        return *this;
    }
    virtual ~CQVXFormInfoArray() = default;

    int GetSize() const { return static_cast<int>(m_items.size()); }

    // A copy of the record is appended; the new element's index.
    int Add(const X& record) {
        // The copy is owned by the local pointer until it is in the vector, so it is freed if the
        // vector cannot grow.
        std::unique_ptr<X> copy = NewCopy(record);
        try {
            m_items.push_back(std::move(copy));
        } catch (const std::bad_alloc&) {
            throw platform::MemoryException();
        }
        return GetSize() - 1;
    }

    void SetAt(int index, const X& record) {
        CheckIndex(index);
        // Copied before the old element is replaced, so a failed copy leaves the array as it was,
        // and record may even be the element at this index.
        std::unique_ptr<X> copy = NewCopy(record);
        m_items[size_t(index)] = std::move(copy);
    }

    // Valid until the element is removed or the array changes.
    const X* GetAt(int index) const {
        CheckIndex(index);
        return m_items[size_t(index)].get();
    }

    void RemoveAt(int index) {
        CheckIndex(index);
        // Later elements move down by one, so a loop that removes while counting upwards skips an
        // element.
        m_items.erase(m_items.begin() + index);
    }

    void RemoveAll() { m_items.clear(); }

    int operator==(const CQVXFormInfoArray& other) const {
        // Equal sizes are settled first, because the loop uses the same index in both arrays.
        if (m_items.size() != other.m_items.size()) return 0;
        // Compares the records, not their addresses, and in order: the same records in another
        // order are not equal.
        for (size_t i = 0; i < m_items.size(); ++i)
            if (!(*m_items[i] == *other.m_items[i])) return 0;
        return 1;
    }

private:
    void CheckIndex(int index) const {
        // An empty array refuses index 0 too, since GetSize() is 0.
        if (index < 0 || index >= GetSize()) throw platform::InvalidArgException();
    }

    std::unique_ptr<X> NewCopy(const X& source) const {
        try {
            // A record is made with its defaults and then assigned, and it is freed if the
            // assignment throws.
            auto target = std::make_unique<X>();
            CopyItem(target.get(), source);
            return target;
        } catch (const std::bad_alloc&) {
            throw platform::MemoryException();
        }
    }

    void CopyItem(X* target, const X& source) const { *target = source; }

    void CopyFrom(const CQVXFormInfoArray& other) {
        // The new elements are built aside and moved in at the end, so a failure on the way keeps
        // the old contents.
        std::vector<std::unique_ptr<X>> copies;
        try {
            copies.reserve(other.m_items.size());
        } catch (const std::bad_alloc&) {
            throw platform::MemoryException();
        }
        for (const auto& item : other.m_items) copies.push_back(NewCopy(*item));
        m_items = std::move(copies);
    }

    std::vector<std::unique_ptr<X>> m_items;
};
