// The owning element store of the request's object lists: every element is a
// copy the list made, and removing or replacing one destroys it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/archive/collections.h"
#include "request/QVXRequestArchive.h"

template <class T>
class QVXOwnedArray {
public:
    QVXOwnedArray() = default;
    QVXOwnedArray(const QVXOwnedArray& other) { CopyFrom(other); }
    QVXOwnedArray& operator=(const QVXOwnedArray& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }

    int GetSize() const { return static_cast<int>(m_items.size()); }
    // Element i; invalid-argument exception outside 0..size-1.
    T& At(int i) const {
        QVXCheckIndex(i, GetSize());
        return *m_items[i];
    }
    int Add(const T& item) {
        m_items.push_back(std::make_unique<T>(item));
        return GetSize() - 1;
    }
    void SetAt(int i, const T& item) {
        QVXCheckIndex(i, GetSize());
        m_items[i] = std::make_unique<T>(item);
    }
    void RemoveAt(int i) {
        QVXCheckIndex(i, GetSize());
        m_items.erase(m_items.begin() + i);
    }
    void RemoveAll() { m_items.clear(); }

    // The framework's object-list content: a COUNT and the elements as object
    // references. Loading appends to the list. The lists that never hold a
    // null element refuse one in a file (bad class) rather than keep it.
    void Serialize(platform::archive::Archive& ar, bool allowNull = false) {
        size_t before = m_items.size();
        platform::archive::SerializeObjectList(ar, m_items);
        if (ar.IsLoading() && !allowNull)
            for (size_t i = before; i < m_items.size(); ++i)
                if (!m_items[i])
                    throw platform::ArchiveException(platform::ArchiveException::badClass, ar.GetFileName());
    }

    // The layout of the request's keyed lists: the content (a load replaces
    // what the list held), then a schema DWORD, written as given and passed
    // over on loading.
    void SerializeWithSchema(platform::archive::Archive& ar, uint32_t schema) {
        if (ar.IsStoring()) {
            Serialize(ar);
            ar << schema;
            return;
        }
        RemoveAll();
        Serialize(ar);
        ar.ReadDWord();
    }

    std::vector<std::unique_ptr<T>>& Items() { return m_items; }
    const std::vector<std::unique_ptr<T>>& Items() const { return m_items; }

private:
    void CopyFrom(const QVXOwnedArray& other) {
        // Copies are made before anything is destroyed, so a failure leaves the list as it was.
        std::vector<std::unique_ptr<T>> copy;
        copy.reserve(other.m_items.size());
        for (const auto& p : other.m_items) copy.push_back(p ? std::make_unique<T>(*p) : nullptr);
        m_items = std::move(copy);
    }

    std::vector<std::unique_ptr<T>> m_items;
};
