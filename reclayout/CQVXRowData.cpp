// The notes texts of the row being drawn.
#include "reclayout/CQVXRowData.h"

#include "platform/except/exceptions.h"

// Four separate append-only text lists serve one row. The index a setter returns stays good for
// the matching getter until this call empties all four lists together, after which numbering
// starts again at 0.
void CQVXRowData::InitRowData() {
    m_rows.clear();
    m_prefixes.clear();
    m_rowsJpn.clear();
    m_prefixesJpn.clear();
}

int CQVXRowData::Append(std::vector<std::string>& list, const char* text) {
    list.emplace_back(text ? text : "");
    return static_cast<int>(list.size()) - 1;
}

std::string CQVXRowData::At(const std::vector<std::string>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) throw platform::InvalidArgException();
    return list[i];
}

int CQVXRowData::IsAddString(unsigned short kind, const char* text) const {
    const std::vector<std::string>* list = nullptr;
    switch (kind) {
        case 1: list = &m_rows; break;
        case 2: list = &m_prefixes; break;
        case 3: list = &m_rowsJpn; break;
        case 4: list = &m_prefixesJpn; break;
        default: return -1;
    }
    std::string wanted = text ? text : "";
    for (size_t i = 0; i < list->size(); ++i) {
        // The comparison is byte for byte and the first duplicate wins: with "a", "a", "b" stored,
        // "a" gives 0.
        if ((*list)[i] == wanted) return static_cast<int>(i);
    }
    return -1;
}
