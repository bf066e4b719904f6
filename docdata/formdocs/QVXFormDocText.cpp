// Cell texts and table rows of the screen and form documents.
#include "docdata/formdocs/QVXFormDocText.h"

#include <new>

#include "platform/except/exceptions.h"
#include "platform/text/sjis.h"
#include "writers/CQVXOutputProc.h"

namespace qvformdoc {

using platform::text::sjis;

// Turns codes, numbers and lengths into cell texts and gathers the cells of one table for a
// writer. Code takes the first match in its list and converts the text with sjis; Color builds on
// it. Unset values and unlisted codes give empty strings. TableRows keeps the current row and a
// failure flag between calls, so Row has to come before Cell, and Write refuses the table once a
// cell has failed.
std::string Code(int value, std::initializer_list<CodeText> texts) {
    for (const CodeText& t : texts)
        if (t.first == value) return sjis(t.second);
    return {};
}

std::string Number(long value, long unset) {
    return value == unset ? std::string() : std::to_string(value);
}

std::string Char(uint8_t value) {
    return value == 0xFF ? std::string() : std::string(1, char(value));
}

std::string Color(uint8_t code, std::initializer_list<CodeText> extra) {
    // The extra list is asked first, so it can also replace a text of the standard table.
    std::string text = Code(code, extra);
    if (!text.empty()) return text;
    return Code(code, {{1, "標準"},
                       {3, "水"},
                       {4, "白"},
                       {7, "黄"},
                       {8, "赤"},
                       {11, "桃"},
                       {15, "青"},
                       {16, "緑"},
                       {17, "黒"},
                       {23, "灰"},
                       {35, "暗い水"},
                       {39, "暗い黄"},
                       {40, "暗い赤"},
                       {43, "暗い桃"},
                       {47, "暗い青"},
                       {48, "暗い緑"},
                       {55, "暗い灰"}});
}

std::string Length(double value, uint8_t unit) {
    // The value is formatted, not converted: 25.4 gives "25.4mm" for unit 16 and "25dt" for unit
    // 48.
    switch (unit) {
        case 0: return platform::text::Format("%.2f", value) + "inch";
        case 16: return platform::text::Format("%.1f", value) + "mm";
        case 48: return platform::text::Format("%.0f", value) + "dt";
        default: return {};
    }
}

void SerializeReal(platform::archive::Archive& ar, double& value) {
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

std::string Join(const std::vector<std::string>& texts, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i) out += separator;
        out += texts[i];
    }
    return out;
}

TableRows& TableRows::Row(const std::string& text) {
    try {
        m_row = m_rows.AddString(-1, text);
    } catch (const std::bad_alloc&) {
        m_row = -1;
    } catch (const platform::MemoryException&) {
        m_row = -1;
    }
    // The failure sticks: a later good row does not reset m_ok, so a table with a lost row is not
    // written.
    if (m_row < 0) m_ok = false;
    return *this;
}

TableRows& TableRows::Cell(const std::string& text) {
    if (m_row < 0) {
        m_ok = false;
        return *this;
    }
    try {
        if (m_rows.AddString(m_row, text) < 0) m_ok = false;
    } catch (const std::bad_alloc&) {
        m_ok = false;
    } catch (const platform::MemoryException&) {
        m_ok = false;
    }
    return *this;
}

bool TableRows::Write(CQVXOutputProc* writer, int layout) {
    if (!m_ok || !writer) return false;
    if (!writer->WriteTable(layout, m_rows)) return false;
    // Rows are dropped after a successful write only; the object can then gather another table,
    // starting with Row.
    m_rows = CQVXStringDataArray();
    m_row = -1;
    return true;
}

}  // namespace qvformdoc
