// Two-dimensional table of texts (rows of cells) that documents hand to
// WriteTable with a fixed table layout.
#pragma once

#include <string>

#include "foundation/common/CQVXStringArray.h"
#include "platform/archive/archive.h"
#include "writers/QVXRowArray.h"

class CQVXStringDataArray : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXStringDataArray, platform::archive::Object, 1)

public:
    CQVXStringDataArray() = default;
    CQVXStringDataArray(const CQVXStringDataArray&) = default;
    CQVXStringDataArray& operator=(const CQVXStringDataArray&) = default;

    int GetSize() const { return m_rows.GetSize(); }
    // Row -1 appends a row holding the text; an existing row gets the text
    // as its new last cell. The row's index, or -1 past the end.
    int AddString(int row, const std::string& text);
    // Row -1 appends a row with the text at the column (cells before it
    // empty); an existing row grows as needed. The row, or -1 past the end.
    int SetString(int row, int column, const std::string& text);
    // Inserts the text before the column of an existing row (appending when
    // the column is past its end). The row, or -1 when it does not exist.
    int InsertString(int row, int column, const std::string& text);
    // Row -1 appends a copy; an existing row gets the copy inserted before it.
    int InsertString(int row, const CQVXStringArray& cells);
    int RemoveString(int row);
    int RemoveString(int row, int column);

    const CQVXStringArray& GetAt(int row) const { return m_rows.GetAt(row); }
    void RemoveAll() { m_rows.RemoveAll(); }

    // Same row count and each row equal to the row at the same index under
    // CQVXStringArray::Compare (CompareNoCase).
    int Compare(const CQVXStringDataArray& other) const;
    int CompareNoCase(const CQVXStringDataArray& other) const;
    bool operator==(const CQVXStringDataArray& other) const { return Compare(other) != 0; }

    void Serialize(platform::archive::Archive& ar) override;

protected:
    int Add(const CQVXStringArray& row) { return m_rows.Add(row); }
    int Append(const CQVXStringDataArray& other) { return m_rows.Append(other.m_rows); }
    void SetAt(int row, const CQVXStringArray& cells) { m_rows.SetAt(row, cells); }
    void RemoveAt(int row) { m_rows.RemoveAt(row); }

private:
    QVXRowArray<CQVXStringArray> m_rows;
};
