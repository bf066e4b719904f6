// Cell operations of the two-dimensional text table.
#include "writers/CQVXStringDataArray.h"

#include "platform/except/exceptions.h"

namespace {

// Edits a table of texts whose rows may differ in length. Where a method accepts row -1, it
// appends a new row; other negative positions throw InvalidArgException. A row past the end is no
// exception: adding, setting and inserting then return -1, removing returns 0, and the table stays
// unchanged.
void CheckRow(int row) {
    if (row < -1) throw platform::InvalidArgException();
}

void CheckColumn(int column) {
    if (column < 0) throw platform::InvalidArgException();
}

}  // namespace

int CQVXStringDataArray::AddString(int row, const std::string& text) {
    CheckRow(row);
    if (row == -1) return m_rows.Add(CQVXStringArray{text});
    if (row >= GetSize()) return -1;
    m_rows.GetAt(row).Add(text);
    return row;
}

// Pads with empty cells up to the column: setting column 3 in a row of 2 cells makes it 4 long,
// with cell 2 empty. Row -1 builds a new row the same way.
int CQVXStringDataArray::SetString(int row, int column, const std::string& text) {
    CheckRow(row);
    CheckColumn(column);
    if (row >= GetSize()) return -1;
    if (row == -1) {
        CQVXStringArray cells;
        cells.resize(column + 1);
        cells[column] = text;
        return m_rows.Add(cells);
    }
    CQVXStringArray& cells = m_rows.GetAt(row);
    if (static_cast<size_t>(column) >= cells.size()) cells.resize(column + 1);
    cells[column] = text;
    return row;
}

// Later cells move right by one. Beyond the row's end the gap is padded first, so the text still
// lands at the given column. Row -1 throws here.
int CQVXStringDataArray::InsertString(int row, int column, const std::string& text) {
    if (row < 0) throw platform::InvalidArgException();
    CheckColumn(column);
    if (row >= GetSize()) return -1;
    CQVXStringArray& cells = m_rows.GetAt(row);
    if (static_cast<size_t>(column) >= cells.size()) {
        cells.resize(column);
        cells.push_back(text);
    } else {
        cells.insert(cells.begin() + column, text);
    }
    return row;
}

// Inserting at the row count returns -1; only row -1 appends.
int CQVXStringDataArray::InsertString(int row, const CQVXStringArray& cells) {
    CheckRow(row);
    if (row == -1) return m_rows.Add(cells);
    if (row >= GetSize()) return -1;
    m_rows.InsertAt(row, cells);
    return row;
}

int CQVXStringDataArray::RemoveString(int row) {
    if (row < 0) throw platform::InvalidArgException();
    if (row >= GetSize()) return 0;
    m_rows.RemoveAt(row);
    return 1;
}

// Later cells move left; a row that loses its last cell stays in the table, empty.
int CQVXStringDataArray::RemoveString(int row, int column) {
    if (row < 0 || column < 0) throw platform::InvalidArgException();
    if (row >= GetSize()) return 0;
    CQVXStringArray& cells = m_rows.GetAt(row);
    if (column >= cells.GetSize()) return 0;
    cells.erase(cells.begin() + column);
    return 1;
}

// Returns 1 for equal and 0 for different, not an ordering; row order counts.
int CQVXStringDataArray::Compare(const CQVXStringDataArray& other) const {
    if (GetSize() != other.GetSize()) return 0;
    for (int i = 0; i < GetSize(); ++i)
        if (!GetAt(i).Compare(other.GetAt(i))) return 0;
    return 1;
}

int CQVXStringDataArray::CompareNoCase(const CQVXStringDataArray& other) const {
    if (GetSize() != other.GetSize()) return 0;
    for (int i = 0; i < GetSize(); ++i)
        if (!GetAt(i).CompareNoCase(other.GetAt(i))) return 0;
    return 1;
}

void CQVXStringDataArray::Serialize(platform::archive::Archive& ar) {
    m_rows.Serialize(ar);
}
