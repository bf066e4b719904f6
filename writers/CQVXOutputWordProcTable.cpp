// The Word writer's tables: fixed layouts with widths, merged and deleted
// cells and a caption, and the tables of analysed comments.
#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "comment/flexcomment/CQVXFlexComment.h"
#include "writers/CQVXOutputWordProc.h"
#include "writers/CQVXStringDataArray.h"
#include "writers/CQVXTableItem.h"
#include "writers/QVXWriterStrings.h"

namespace {

// Adds tables at the end of the active Word document, either from a numbered layout record or from
// the lines of an analysed comment. For a layout, the lookup comes first, then the builder fills
// cells and sets widths while rows and columns are still regular; merging comes last because it
// changes how cells can be addressed. Shading and border values come from the writer's members, so
// they must be set before a table is written. The writers return 1 on success or when there is
// nothing to write, and 0 with errWrite set on failure.
constexpr int16_t wdCellShiftLeft = 0;
constexpr int32_t wdAlignParagraphLeft = 0;
constexpr int32_t wdAlignParagraphCenter = 1;
constexpr int32_t wdAlignParagraphRight = 2;

// A layout that does not fit the table the writer builds.
struct LayoutError {};

}  // namespace

// Applies the three title members without testing m_nTitleShading; callers test that switch first.
void CQVXOutputWordProc::TitleShading(CQVXWord_Shading shading) {
    shading.SetTexture(m_nTitleTexture);
    shading.SetForegroundPatternColorIndex(m_nTitleFgColorIndex);
    shading.SetBackgroundPatternColorIndex(m_nTitleBgColorIndex);
}

// Aligns the paragraphs of the range, centred by default; the span step of WriteLayoutTable also
// passes left or right here.
void CQVXOutputWordProc::Centre(CQVXWord_Range range, int32_t alignment) {
    CQVXWord_ParagraphFormat format(range.GetParagraphFormat());
    format.SetAlignment(alignment);
}

// Resolves the numbers into records before anything is written, so an unknown layout, or a flagged
// span without a record, fails with the document unchanged. Empty data counts as success and skips
// even the lookup.
int CQVXOutputWordProc::WriteTable(int layoutNo, const CQVXStringDataArray& rows) {
    if (rows.GetSize() == 0) return 1;
    CQVXTableItem* store = GetTableItem();
    const QVXTableLayout* layout = store->GetTableLayout(layoutNo);
    const QVXTableSpan* span = nullptr;
    if (layout && layout->nSpanFlag) span = store->GetSpanInfo(layout->nSpanInfo);
    if (!layout || (layout->nSpanFlag && !span)) {
        SetErrorCode(errWrite);
        return 0;
    }
    return WriteLayoutTable(*layout, span, rows);
}

// Builds one of two shapes. Style 1 is a form: one table row per block, filled from the first data
// row alone. Other styles are lists: the blocks are header rows and every data row gets a table
// row below them. In a block, width -1 means the rest of the line and -2 means joined to the cell
// above; other widths are percentages. Heading numbers above 0 are writer strings.
int CQVXOutputWordProc::WriteLayoutTable(const QVXTableLayout& layout, const QVXTableSpan* span,
                                         const CQVXStringDataArray& rows) {
    if (rows.GetSize() == 0) return 1;
    const int columns = layout.nColumns, blocks = layout.nBlocks;
    // Checked before the document is touched, because both counts index the block, width and
    // heading arrays below.
    if (columns < 1 || columns > 15 || blocks < 1 || blocks > 8) {
        SetErrorCode(errWrite);
        return 0;
    }
    try {
        CQVXWord_Document doc(m_WordApp.GetActiveDocument());
        CQVXWord_Range end = DocumentEnd(doc);
        if (layout.nCaption != 0) {
            const std::string& caption = QVXWriterString(layout.nCaption);
            if (!caption.empty()) {
                end.InsertAfter(caption);
                // The end has moved past the caption, so it is fetched again; the table must start
                // after that text.
                end = DocumentEnd(doc);
            }
        }
        const bool labels = layout.nStyle == 1;
        CQVXWord_Tables tables(doc.GetTables());
        CQVXWord_Table table(tables.Add(end, labels ? blocks : blocks + rows.GetSize(), columns));
        // Rows and columns count from 1. Each call asks the table again, since deletions and
        // merges change which cell a number refers to.
        auto cell = [&](int r, int c) { return CQVXWord_Cell(table.Cell(r, c)); };
        // Measured before any width changes, because every percentage refers to this sum: with a
        // total of 450, a width of 20 gives 90.
        float total = 0;
        for (int c = 1; c <= columns; ++c) total += cell(1, c).GetWidth();

        // Cells covered by the cell above, merged once the texts are in.
        std::vector<std::pair<int, int>> joins;
        if (labels) {
            const CQVXStringArray& values = rows.GetAt(0);
            // Runs across all blocks, so the values of the first data row fill the open cells from
            // left to right and top to bottom.
            size_t next = 0;
            for (int b = 1; b <= blocks; ++b) {
                const QVXTableBlock& block = layout.blocks[b - 1];
                float used = 0;
                bool closed = false;
                for (int c = 1; c <= columns && !closed; ++c) {
                    CQVXWord_Cell here = cell(b, c);
                    int32_t w = block.nWidth[c - 1];
                    if (w == -1) {
                        here.SetWidth(total - used);
                        closed = true;
                        // The cells to the right are no longer needed. Deleting from the last one
                        // down keeps the remaining numbers valid as cells shift left: with 4
                        // columns closed at column 2, cell 4 goes first, then cell 3.
                        for (int d = columns; d > c; --d) {
                            COleVariant shift(wdCellShiftLeft);
                            cell(b, d).Delete(&shift);
                        }
                    } else if (w == -2) {
                        // The first block has no row above it to join.
                        if (b == 1) throw LayoutError{};
                        float above = cell(b - 1, c).GetWidth();
                        here.SetWidth(above);
                        used += above;
                        joins.emplace_back(b, c);
                        // A joined cell takes neither heading nor value, so the next value stays
                        // available for the following open cell.
                        continue;
                    } else {
                        float width = static_cast<float>(w * total / 100.0);
                        here.SetWidth(width);
                        used += width;
                    }
                    int32_t h = block.nHeading[c - 1];
                    if (h > 0) {
                        CQVXWord_Range range(here.GetRange());
                        range.InsertAfter(QVXWriterString(h));
                        if (m_nTitleShading) TitleShading(CQVXWord_Shading(here.GetShading()));
                        Centre(range);
                    } else if (h == 0) {
                        // Fewer values than open cells fails the whole table; surplus values are
                        // ignored.
                        if (next >= values.size()) throw LayoutError{};
                        CQVXWord_Range(here.GetRange()).InsertAfter(values[next++]);
                    }
                }
            }
        } else {
            CQVXWord_Columns cols(table.GetColumns());
            float given = 0;
            for (int c = 1; c <= columns; ++c) {
                int32_t w = layout.blocks[0].nWidth[c - 1];
                // Only the first block sets column widths here. With a total of 400 and widths 25,
                // 25, -1, the columns get 100, 100 and 200.
                float width = w == -1 ? total - given : static_cast<float>(w * total / 100.0);
                CQVXWord_Column(cols.Item(c)).SetWidth(width);
                given += width;
            }
            // Rows are shaded through the row collection before any join, because Word refuses
            // access to single rows once a table has vertically merged cells.
            CQVXWord_Rows tableRows(table.GetRows());
            for (int b = 1; b <= blocks; ++b) {
                const QVXTableBlock& block = layout.blocks[b - 1];
                if (m_nTitleShading)
                    TitleShading(CQVXWord_Shading(CQVXWord_Row(tableRows.Item(b)).GetShading()));
                for (int c = 1; c <= columns; ++c) {
                    int32_t w = block.nWidth[c - 1], h = block.nHeading[c - 1];
                    if (w == -2) joins.emplace_back(b, c);
                    if (h > 0) {
                        CQVXWord_Range range(cell(b, c).GetRange());
                        range.InsertAfter(QVXWriterString(h));
                        Centre(range);
                    }
                    if (w == -1) break;
                }
            }
            for (int r = 0; r < rows.GetSize(); ++r) {
                const CQVXStringArray& row = rows.GetAt(r);
                // Texts beyond the last column are dropped and a short row leaves its remaining
                // cells blank. With 2 blocks, data row 0 lands in table row 3.
                int n = std::min(columns, row.GetSize());
                for (int c = 1; c <= n; ++c)
                    CQVXWord_Range(cell(blocks + r + 1, c).GetRange())
                        .InsertAfter(row[static_cast<size_t>(c - 1)]);
            }
        }

        // Joins block by block, each block's from the last column down.
        std::stable_sort(joins.begin(), joins.end(), [](const auto& a, const auto& b) {
            // Joins recorded as (2,1), (2,2), (3,1) run as (2,2), (2,1), (3,1).
            return a.first != b.first ? a.first < b.first : a.second > b.second;
        });
        for (auto [b, c] : joins) {
            // The list shape records its joins unchecked, so a join in the first block is caught
            // here.
            if (b == 1) throw LayoutError{};
            CQVXWord_Cell below = cell(b, c);
            cell(b - 1, c).Merge(below);
        }

        if (layout.nSpanFlag && span) {
            // Each merge makes the following cell the new right-hand neighbour, so the same pair
            // of numbers is used every time. Columns 2 to 4 take two passes: the old cell 3, then
            // the old cell 4.
            for (int k = span->nFirstColumn; k < span->nLastColumn; ++k) {
                CQVXWord_Cell next = cell(span->nRow, span->nFirstColumn + 1);
                cell(span->nRow, span->nFirstColumn).Merge(next);
            }
            int32_t alignment = span->nAlign == 0   ? wdAlignParagraphRight
                                : span->nAlign == 1 ? wdAlignParagraphLeft
                                                    : wdAlignParagraphCenter;
            Centre(CQVXWord_Range(cell(span->nRow, span->nFirstColumn).GetRange()), alignment);
        }

        CQVXWord_Borders borders(table.GetBorders());
        borders.SetOutsideLineStyle(m_nOutsideLineStyle);
        borders.SetOutsideLineWidth(m_nOutsideLineWidth);
        borders.SetInsideLineStyle(m_nInsideLineStyle);
        borders.SetInsideLineWidth(m_nInsideLineWidth);
        // The paragraph after the table keeps a table added next from joining this one.
        AppendText(doc, "\n");
        return 1;
    } catch (const LayoutError&) {
    } catch (const std::exception&) {
    }
    SetErrorCode(errWrite);
    return 0;
}

// Gives each line of the comment one table row with as many cells as the line has texts. Rows are
// all created first, then sized and filled in a second pass.
int CQVXOutputWordProc::WriteFlexCommentTable(const CQVXFlexComment* comment) {
    if (!comment || comment->GetLineList().empty()) return 1;
    const auto& lines = comment->GetLineList();
    try {
        CQVXWord_Document doc(m_WordApp.GetActiveDocument());
        CQVXWord_Tables tables(doc.GetTables());
        // One-row tables added directly after each other join into one
        // table, whose row r is then line r.
        CQVXWord_Table table;
        for (const auto& line : lines) {
            CQVXWord_Range end = DocumentEnd(doc);
            // A line without texts still gets a one-cell row, which keeps row numbers in step with
            // line numbers.
            int32_t n = std::max<int32_t>(1, static_cast<int32_t>(line->GetColumnList().size()));
            table.AttachDispatch(tables.Add(end, 1, n));
        }
        auto cell = [&](int r, int c) { return CQVXWord_Cell(table.Cell(r, c)); };
        float total = 0;
        int firstColumns = std::max<int>(1, static_cast<int>(lines.front()->GetColumnList().size()));
        // The first row is measured before any resizing and its width serves as the full width for
        // all lines.
        for (int c = 1; c <= firstColumns; ++c) total += cell(1, c).GetWidth();
        const float label = static_cast<float>(total * 33.0 / 100.0), value = total - label;
        const float number = static_cast<float>(total * 5.0 / 100.0);

        int r = 0;
        for (const auto& line : lines) {
            ++r;
            const int kind = line->GetKind();
            const auto& texts = line->GetColumnList();
            const int n = static_cast<int>(texts.size());
            for (int c = 1; c <= n; ++c) {
                CQVXWord_Cell here = cell(r, c);
                if (kind == CQVXFlexCommentLine::SIMPLE) {
                    here.SetWidth(c == 1 ? label : value);
                } else if (kind == CQVXFlexCommentLine::TITLEWITHNUM ||
                           kind == CQVXFlexCommentLine::ELEMENTWITHNUM) {
                    // A line of one column has no text columns beside the
                    // number: it spans the table.
                    if (n == 1) {
                        here.SetWidth(total);
                    } else if (c == 1) {
                        here.SetWidth(number);
                    } else {
                        // The text columns share what the number column leaves, and the last takes
                        // the remainder so rounding cannot change the row's width. With a total of
                        // 400 and 3 columns, the number gets 20 and each text 190.
                        float each = (total - number) / static_cast<float>(n - 1);
                        here.SetWidth(c < n ? each : (total - number) - static_cast<float>(n - 2) * each);
                    }
                }
                CQVXWord_Range range(here.GetRange());
                range.InsertAfter(texts[static_cast<size_t>(c - 1)]->GetString());
                // Title lines are headings in every column, simple lines only in their label;
                // other cells keep plain formatting.
                bool heading = kind == CQVXFlexCommentLine::TITLE ||
                               kind == CQVXFlexCommentLine::TITLEWITHNUM ||
                               (kind == CQVXFlexCommentLine::SIMPLE && c == 1);
                if (heading) {
                    if (m_nTitleShading) TitleShading(CQVXWord_Shading(here.GetShading()));
                    Centre(range);
                }
            }
        }
        CQVXWord_Borders borders(table.GetBorders());
        borders.SetOutsideLineStyle(m_nInsideLineStyle);
        borders.SetInsideLineStyle(m_nInsideLineStyle);
        borders.SetOutsideLineWidth(m_nInsideLineWidth);
        borders.SetInsideLineWidth(m_nInsideLineWidth);
        AppendText(doc, "\n");
        return 1;
    } catch (const std::exception&) {
    }
    SetErrorCode(errWrite);
    return 0;
}
