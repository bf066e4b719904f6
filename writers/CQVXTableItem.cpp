// The constant table layout and merged-cell records and their numbering.
#include "writers/CQVXTableItem.h"

CQVXTableItem::CQVXTableItem() {
    for (auto& p : m_pLayout) p = nullptr;
    for (auto& p : m_pSpan) p = nullptr;
}

const QVXTableLayout* CQVXTableItem::GetTableLayout(int n) const {
    return n < 0 || n >= kLayoutCount ? nullptr : m_pLayout[n];
}

const QVXTableSpan* CQVXTableItem::GetSpanInfo(int n) const {
    return n < 1 || n >= kSpanCount ? nullptr : m_pSpan[n];
}
