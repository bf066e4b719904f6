// The owning row store of the table containers: every stored row is a copy,
// removing or replacing a row destroys it, copies are deep; the archive form
// is the framework's object array.
#pragma once

#include <memory>
#include <vector>

#include "platform/archive/collections.h"
#include "platform/except/exceptions.h"

template <class T>
class QVXRowArray {
public:
    QVXRowArray() = default;
    QVXRowArray(const QVXRowArray& other) { CopyFrom(other); }
    QVXRowArray& operator=(const QVXRowArray& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }

    int GetSize() const { return static_cast<int>(m_rows.size()); }
    // Row i; invalid-argument exception outside 0..size-1.
    T& GetAt(int i) const {
        CheckIndex(i);
        return *m_rows[i];
    }
    int Add(const T& row) {
        m_rows.push_back(std::make_unique<T>(row));
        return GetSize() - 1;
    }
    // The index of the last row appended; the old size when other is empty.
    int Append(const QVXRowArray& other) {
        int last = GetSize();
        QVXRowArray copy(other);
        for (auto& p : copy.m_rows) m_rows.push_back(std::move(p));
        return copy.m_rows.empty() ? last : GetSize() - 1;
    }
    void SetAt(int i, const T& row) {
        CheckIndex(i);
        m_rows[i] = std::make_unique<T>(row);
    }
    // Inserts a copy before row i (0..size).
    void InsertAt(int i, const T& row) {
        if (i < 0 || i > GetSize()) throw platform::InvalidArgException();
        m_rows.insert(m_rows.begin() + i, std::make_unique<T>(row));
    }
    void RemoveAt(int i) {
        CheckIndex(i);
        m_rows.erase(m_rows.begin() + i);
    }
    void RemoveAll() { m_rows.clear(); }
    void Swap(int i, int j) {
        CheckIndex(i);
        CheckIndex(j);
        std::swap(m_rows[i], m_rows[j]);
    }

    // Same count and every pair of rows equal under the row's operator==.
    bool operator==(const QVXRowArray& other) const {
        if (m_rows.size() != other.m_rows.size()) return false;
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (!(*m_rows[i] == *other.m_rows[i])) return false;
        return true;
    }

    // COUNT, then every row as an object reference; loading replaces the
    // rows and refuses a null row (bad class).
    void Serialize(platform::archive::Archive& ar) {
        platform::archive::SerializeObjectArray(ar, m_rows);
        if (ar.IsLoading())
            for (const auto& p : m_rows)
                if (!p)
                    throw platform::ArchiveException(platform::ArchiveException::badClass, ar.GetFileName());
    }

    std::vector<std::unique_ptr<T>>& Rows() { return m_rows; }
    const std::vector<std::unique_ptr<T>>& Rows() const { return m_rows; }

private:
    void CheckIndex(int i) const {
        if (i < 0 || i >= GetSize()) throw platform::InvalidArgException();
    }
    void CopyFrom(const QVXRowArray& other) {
        // Copies are made before anything is destroyed, so a failure leaves the rows as they were.
        std::vector<std::unique_ptr<T>> copy;
        copy.reserve(other.m_rows.size());
        for (const auto& p : other.m_rows) copy.push_back(std::make_unique<T>(*p));
        m_rows = std::move(copy);
    }

    std::vector<std::unique_ptr<T>> m_rows;
};
