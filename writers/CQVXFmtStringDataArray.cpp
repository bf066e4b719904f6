// List rows: cell operations and the stable sort on one keyword.
#include "writers/CQVXFmtStringDataArray.h"

#include <algorithm>

#include "platform/except/exceptions.h"
#include "platform/text/sjis.h"

// Edits and sorts the rows of a list, reaching the cells through CQVXFmtStringMap. When adding or
// inserting, row -1 means append; a row past the end shows in the return value, and a lower index
// throws the invalid-argument exception. ListDataSort passes the whole range to ListQuickSort,
// which checks it and sorts in place.
int CQVXFmtStringDataArray::AddString(int row, int keyword, const std::string& text) {
    if (row < -1) throw platform::InvalidArgException();
    if (row == -1) {
        CQVXFmtStringMap cells;
        cells.AddString(keyword, text);
        return m_rows.Add(cells);
    }
    if (row >= GetSize()) return -1;
    m_rows.GetAt(row).AddString(keyword, text);
    return row;
}

int CQVXFmtStringDataArray::InsertString(int row, const CQVXFmtStringMap& cells) {
    if (row < -1) throw platform::InvalidArgException();
    if (row == -1) return m_rows.Add(cells);
    // An index equal to the size is past the end too: with 3 rows, row 3 gives -1, and appending
    // takes row -1.
    if (row >= GetSize()) return -1;
    m_rows.InsertAt(row, cells);
    return row;
}

int CQVXFmtStringDataArray::RemoveString(int row) {
    if (row < 0) throw platform::InvalidArgException();
    if (row >= GetSize()) return 0;
    m_rows.RemoveAt(row);
    return 1;
}

int CQVXFmtStringDataArray::RemoveString(int row, int keyword) {
    if (row < 0) throw platform::InvalidArgException();
    if (row >= GetSize()) return 0;
    m_rows.GetAt(row).RemoveAt(keyword);
    return 1;
}

void CQVXFmtStringDataArray::ListDataSort(const std::vector<uint32_t>& keys) {
    ListQuickSort(keys, 0, GetSize() - 1);
}

void CQVXFmtStringDataArray::ListQuickSort(const std::vector<uint32_t>& keys, int first, int last) {
    // Tested before the keys, which is why an empty key list passes for fewer than two rows; an
    // empty list arrives here as 0 to -1.
    if (first >= last) return;
    if (keys.empty() || first < 0 || last >= GetSize()) throw platform::InvalidArgException();
    // A stable sort of the range: the order of a selection that moves each
    // new minimum to the front, without its quadratic time or its recursion.
    int key = static_cast<int>(keys.front());
    auto& rows = m_rows.Rows();
    // last is inclusive, hence the + 1: first 0 and last 4 sort five rows.
    std::stable_sort(rows.begin() + first, rows.begin() + last + 1, [key](const auto& a, const auto& b) {
        return platform::text::CompareNoCase(a->GetString(key), b->GetString(key)) < 0;
    });
}

void CQVXFmtStringDataArray::Serialize(platform::archive::Archive& ar) {
    m_rows.Serialize(ar);
}
