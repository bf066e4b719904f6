// The engine's copy of one data item.
#include "reclayout/CQVXLayoutItemData.h"

#include <algorithm>

#include "platform/except/exceptions.h"

// Holds the clause list operations that need more than one line: a range-checked read returning a
// copy, and a removal by equal text.
std::string CQVXLayoutItemData::GetClauseString(int index) const {
    if (index < 0 || index >= static_cast<int>(m_clauses.size())) throw platform::InvalidArgException();
    return m_clauses[index];
}

void CQVXLayoutItemData::RemoveClauseString(const std::string& text) {
    m_clauses.erase(std::remove(m_clauses.begin(), m_clauses.end(), text), m_clauses.end());
}
