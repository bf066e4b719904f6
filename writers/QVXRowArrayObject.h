// The array classes of the cross-reference rows: a framework object array of
// one row class, owning deep copies of its rows.
#pragma once

#include "platform/archive/archive.h"
#include "writers/QVXRowArray.h"

template <class Row>
class QVXRowArrayObject : public platform::archive::Object {
public:
    int GetSize() const { return m_rows.GetSize(); }
    // Index of the stored copy.
    int Add(const Row& row) { return m_rows.Add(row); }
    // Index of the last row appended; the old size when other is empty.
    int Append(const QVXRowArrayObject& other) { return m_rows.Append(other.m_rows); }
    Row& GetAt(int i) const { return m_rows.GetAt(i); }
    void SetAt(int i, const Row& row) { m_rows.SetAt(i, row); }
    void RemoveAt(int i) { m_rows.RemoveAt(i); }
    void RemoveAll() { m_rows.RemoveAll(); }
    bool operator==(const QVXRowArrayObject& other) const { return m_rows == other.m_rows; }

    void Serialize(platform::archive::Archive& ar) override { m_rows.Serialize(ar); }

private:
    QVXRowArray<Row> m_rows;
};
