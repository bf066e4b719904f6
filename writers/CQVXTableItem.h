// The fixed table layouts of the design documents, handed out by number:
// caption, columns, blocks of heading and width entries, merged cells.
#pragma once

#include <cstdint>

// One block (heading row, or label-and-value row) of a layout.
struct QVXTableBlock {
    // > 0 string id of the cell's text; 0 a value cell (style 1) or no cell
    // (style 2); -1 an empty cell or no cell of its own.
    int32_t nHeading[15];
    // > 0 per cent of the table width; -1 the rest of the row (last cell);
    // -2 covered by the cell of the block above.
    int32_t nWidth[15];
};

struct QVXTableLayout {
    int32_t nCaption;   // string id of the caption, 0 for none
    int32_t nColumns;   // 1 to 15
    int32_t nBlocks;    // 1 to 8
    int32_t nStyle;     // 1 label-and-value, 2 heading rows then data rows
    int32_t nSpanFlag;  // 1 when the layout has a merged cell
    int32_t nSpanInfo;  // merged-cell record 1 to 5 when the flag is 1
    QVXTableBlock blocks[8];
};

// A cell merged across columns of one block.
struct QVXTableSpan {
    int32_t nRow;          // block, from 1
    int32_t nFirstColumn;  // from 1
    int32_t nLastColumn;   // inclusive
    int32_t nAlign;        // 0 right, 1 left, 2 centred
};

class CQVXTableItem {
public:
    static constexpr int kLayoutCount = 86;
    static constexpr int kSpanCount = 6;

    CQVXTableItem();
    virtual ~CQVXTableItem() = default;
    CQVXTableItem(const CQVXTableItem&) = delete;
    CQVXTableItem& operator=(const CQVXTableItem&) = delete;

    // Layout 0 to 85; null outside.
    const QVXTableLayout* GetTableLayout(int n) const;
    // Merged-cell record 1 to 5; null outside.
    const QVXTableSpan* GetSpanInfo(int n) const;

private:
    const QVXTableLayout* m_pLayout[kLayoutCount];
    const QVXTableSpan* m_pSpan[kSpanCount];
};
