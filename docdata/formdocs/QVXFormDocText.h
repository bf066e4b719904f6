// Cell texts and table rows shared by the screen and form documents: coded
// values, numbers with their unset values, colours, lengths in the form's
// unit, and rows gathered for one table of a writer.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/archive/archive.h"
#include "writers/CQVXStringDataArray.h"

class CQVXOutputProc;

namespace qvformdoc {

// A code and its text (UTF-8, given out in CP932).
using CodeText = std::pair<int, const char*>;

// The text listed for the code; empty for a code not listed.
std::string Code(int value, std::initializer_list<CodeText> texts);
// "%d", empty when the value is the unset one.
std::string Number(long value, long unset);
// The byte as one character, empty when 255.
std::string Char(uint8_t value);
// The screen colour code table; extra names further codes (0, 160).
std::string Color(uint8_t code, std::initializer_list<CodeText> extra = {});
// A length in the unit (0 inch, 16 mm, 48 dots); empty for another unit.
std::string Length(double value, uint8_t unit);
// A real in the archive: its 8 bytes in both directions.
void SerializeReal(platform::archive::Archive& ar, double& value);
// Joined with the separator.
std::string Join(const std::vector<std::string>& texts, const std::string& separator);

// Rows of one table: Row starts a row with its first cell, Cell appends a
// cell to the row begun last. A cell that cannot be added fails the table.
class TableRows {
public:
    TableRows& Row(const std::string& text);
    TableRows& Cell(const std::string& text);
    bool Empty() const { return m_rows.GetSize() == 0; }
    // WriteTable with the layout; false when a cell failed or the writer did.
    bool Write(CQVXOutputProc* writer, int layout);

private:
    CQVXStringDataArray m_rows;
    int m_row = -1;
    bool m_ok = true;
};

}  // namespace qvformdoc
