// Owning list of document keywords.
#pragma once

#include <string>

#include "request/CQVXOOpKeyword.h"
#include "request/QVXOwnedArray.h"

class CQVXOOpKeywordArray : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXOOpKeywordArray, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    // Field selectors of Find and FindNoCase.
    enum { fieldID = 1, fieldName = 2, fieldAlias = 3, fieldValue = 4 };

    CQVXOOpKeywordArray() = default;
    CQVXOOpKeywordArray(const CQVXOOpKeywordArray&) = default;
    CQVXOOpKeywordArray& operator=(const CQVXOOpKeywordArray&) = default;

    int GetSize() const { return m_items.GetSize(); }
    void RemoveAll() { m_items.RemoveAll(); }
    void RemoveAt(int i) { m_items.RemoveAt(i); }
    const CQVXOOpKeyword& GetAt(int i) const { return m_items.At(i); }
    CQVXOOpKeyword* GetAtObject(int i) const { return &m_items.At(i); }
    void SetAt(int i, const CQVXOOpKeyword& keyword) { m_items.SetAt(i, keyword); }
    // With replace, a keyword of the same identifier (case ignored) is
    // overwritten; otherwise a copy is appended. The index of the element.
    int Add(const CQVXOOpKeyword& keyword, bool replace);
    // Add with replace for each element; the last index, or the size when
    // other is empty.
    int Append(const CQVXOOpKeywordArray& other);

    // Index of the first element from start whose field equals text, else
    // -1; a negative start raises the invalid-argument exception.
    virtual int Find(const std::string& text, int start, int field) const;
    virtual int FindNoCase(const std::string& text, int start, int field) const;
    virtual bool Compare(const CQVXOOpKeywordArray& other) const;
    virtual bool CompareNoCase(const CQVXOOpKeywordArray& other) const;
    bool operator==(const CQVXOOpKeywordArray& other) const { return Compare(other); }

    // The elements, then the list's number 1 (ignored when reading).
    void Serialize(platform::archive::Archive& ar) override;

private:
    int FindField(const std::string& text, int start, int field, bool noCase) const;

    QVXOwnedArray<CQVXOOpKeyword> m_items;
};
