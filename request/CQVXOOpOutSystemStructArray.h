// Owning list of system structure nodes, each a deep copy.
#pragma once

#include <string>

#include "request/CQVXOOpOutSystemStruct.h"
#include "request/QVXOwnedArray.h"

class CQVXOOpOutSystemStructArray : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXOOpOutSystemStructArray, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutSystemStructArray() = default;
    CQVXOOpOutSystemStructArray(const CQVXOOpOutSystemStructArray&) = default;
    CQVXOOpOutSystemStructArray& operator=(const CQVXOOpOutSystemStructArray&) = default;

    int GetSize() const { return m_items.GetSize(); }
    int Add(const CQVXOOpOutSystemStruct& node) { return m_items.Add(node); }
    // The size before appending.
    int Append(const CQVXOOpOutSystemStructArray& other);
    void SetAt(int i, const CQVXOOpOutSystemStruct& node) { m_items.SetAt(i, node); }
    const CQVXOOpOutSystemStruct& GetAt(int i) const { return m_items.At(i); }
    CQVXOOpOutSystemStruct* GetAtObject(int i) const { return &m_items.At(i); }
    void RemoveAt(int i) { m_items.RemoveAt(i); }
    void RemoveAll() { m_items.RemoveAll(); }
    // Index of the first node of that name (case ignored), else -1.
    int Find(const std::string& name) const;

    bool operator==(const CQVXOOpOutSystemStructArray& other) const;

    // The nodes as object references, then the number 1 (ignored when reading).
    void Serialize(platform::archive::Archive& ar) override;

private:
    QVXOwnedArray<CQVXOOpOutSystemStruct> m_items;
};
