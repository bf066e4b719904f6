// Owning list of per-document settings; each element is a copy of its
// source's own class.
#pragma once

#include <memory>
#include <vector>

#include "request/CQVXOOpOutDocInf.h"

class CQVXOOpOutDocInfArray : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXOOpOutDocInfArray, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutDocInfArray() = default;
    CQVXOOpOutDocInfArray(const CQVXOOpOutDocInfArray& other);
    CQVXOOpOutDocInfArray& operator=(const CQVXOOpOutDocInfArray& other);

    // A new object of the source's exact class filled by CopyItem; the
    // memory exception when the class cannot create one.
    static std::unique_ptr<CQVXOOpOutDocInf> CopyOf(const CQVXOOpOutDocInf& source);

    int GetSize() const { return static_cast<int>(m_items.size()); }
    int Add(const CQVXOOpOutDocInf* source);
    // The size before appending.
    int Append(const CQVXOOpOutDocInfArray* other);
    void SetAt(int i, const CQVXOOpOutDocInf* source);
    // Grows with empty slots up to i first. Empty slots are copied, compared
    // and archived as null; GetAt and GetAtObject refuse them.
    void SetAtGrow(int i, const CQVXOOpOutDocInf* source);
    const CQVXOOpOutDocInf& GetAt(int i) const;
    CQVXOOpOutDocInf* GetAtObject(int i) const;
    void RemoveAt(int i);
    void RemoveAll() { m_items.clear(); }

    bool operator==(const CQVXOOpOutDocInfArray& other) const;

    // The elements as object references of their own classes, then the
    // number 1 (ignored when reading).
    void Serialize(platform::archive::Archive& ar) override;

private:
    std::vector<std::unique_ptr<CQVXOOpOutDocInf>> m_items;
};
