// The rows of a list document, each mapping document keywords to cell texts,
// with the stable row sort the lists use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/archive/archive.h"
#include "writers/CQVXFmtStringMap.h"
#include "writers/QVXRowArray.h"

class CQVXFmtStringDataArray : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXFmtStringDataArray, platform::archive::Object, 1)

public:
    CQVXFmtStringDataArray() = default;
    CQVXFmtStringDataArray(const CQVXFmtStringDataArray&) = default;
    CQVXFmtStringDataArray& operator=(const CQVXFmtStringDataArray&) = default;

    int GetSize() const { return m_rows.GetSize(); }
    // Row -1 appends a row of this one cell; an existing row gets the cell.
    // The row's index, or -1 past the end.
    int AddString(int row, int keyword, const std::string& text);
    // Appends a copy; its index.
    int AddString(const CQVXFmtStringMap& row) { return Add(row); }
    int InsertString(int row, const CQVXFmtStringMap& cells);
    int RemoveString(int row);
    // Removes the keyword's cell; 0 only when the row does not exist.
    int RemoveString(int row, int keyword);

    const CQVXFmtStringMap& GetAt(int row) const { return m_rows.GetAt(row); }
    void RemoveAll() { m_rows.RemoveAll(); }
    bool operator==(const CQVXFmtStringDataArray& other) const { return m_rows == other.m_rows; }

    // Ascending by the text of the first key's cell, letter case ignored;
    // equal texts keep their order and a missing cell sorts as empty text.
    // An empty key list raises the invalid-argument exception when there are
    // two or more rows.
    void ListDataSort(const std::vector<uint32_t>& keys);
    void ListQuickSort(const std::vector<uint32_t>& keys, int first, int last);
    void ListSwapData(int i, int j) { m_rows.Swap(i, j); }

    void Serialize(platform::archive::Archive& ar) override;

protected:
    int Add(const CQVXFmtStringMap& row) { return m_rows.Add(row); }
    int Append(const CQVXFmtStringDataArray& other) { return m_rows.Append(other.m_rows); }
    void SetAt(int row, const CQVXFmtStringMap& cells) { m_rows.SetAt(row, cells); }
    void RemoveAt(int row) { m_rows.RemoveAt(row); }

private:
    QVXRowArray<CQVXFmtStringMap> m_rows;
};
