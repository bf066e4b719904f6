// Owning list of identifier entries (program + identifier -> sub-program).
#pragma once

#include <string>

#include "request/CQVXOOpIdentifer.h"
#include "request/QVXOwnedArray.h"

class CQVXOOpIdentiferArray : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXOOpIdentiferArray, platform::archive::Object,
                       5010 | platform::archive::VERSIONABLE_SCHEMA)

public:
    // Field selectors of Find and FindNoCase.
    enum { fieldProgram = 1, fieldIdent = 2, fieldSubPrg = 3 };

    CQVXOOpIdentiferArray() = default;
    CQVXOOpIdentiferArray(const CQVXOOpIdentiferArray&) = default;
    CQVXOOpIdentiferArray& operator=(const CQVXOOpIdentiferArray&) = default;

    int GetSize() const { return m_items.GetSize(); }
    void RemoveAll() { m_items.RemoveAll(); }
    void RemoveAt(int i) { m_items.RemoveAt(i); }
    const CQVXOOpIdentifer& GetAt(int i) const { return m_items.At(i); }
    CQVXOOpIdentifer* GetAtObject(int i) const { return &m_items.At(i); }
    void SetAt(int i, const CQVXOOpIdentifer& item) { m_items.SetAt(i, item); }
    // With replace, an entry found by program, identifier and sub-program
    // name is overwritten; otherwise a copy is appended.
    int Add(const CQVXOOpIdentifer& item, bool replace);
    int Append(const CQVXOOpIdentiferArray& other);

    virtual int Find(const std::string& text, int start, int field) const;
    virtual int FindNoCase(const std::string& text, int start, int field) const;
    virtual bool Compare(const CQVXOOpIdentiferArray& other) const;
    virtual bool CompareNoCase(const CQVXOOpIdentiferArray& other) const;
    bool operator==(const CQVXOOpIdentiferArray& other) const { return Compare(other); }

    // The elements, then the list's number 5010 (ignored when reading).
    void Serialize(platform::archive::Archive& ar) override;

private:
    int FindField(const std::string& text, int start, int field, bool noCase) const;

    QVXOwnedArray<CQVXOOpIdentifer> m_items;
};
