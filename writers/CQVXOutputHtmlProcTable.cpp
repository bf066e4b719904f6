// The HTML writer's tables: fixed-layout tables with their row and column
// spans, the saved identification table, tables built cell by cell and the
// list tables with their links and banding.
#include <algorithm>
#include <vector>

#include "foundation/common/QVXKeyword.h"
#include "platform/except/exceptions.h"
#include "platform/text/sjis.h"
#include "request/CQVXOOpKeywordArray.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXFmtStringDataArray.h"
#include "writers/CQVXOutputHtmlProc.h"
#include "writers/CQVXTableItem.h"
#include "writers/QVXWriterStrings.h"

namespace text = platform::text;
using text::Format;

namespace {

// One cell of a block as the column walk finds it.
struct WalkCell {
    int column = 0;   // from 0
    int width = 0;    // per cent
    // The cell itself is not counted, so the HTML attribute is this number plus 1.
    int rowSpan = 0;  // blocks covered below this one
    int colSpan = 0;  // columns of a merged cell, 0 for none
    // Above 0 it is the number of a heading text, 0 marks a cell that takes a value, and below 0
    // the cell is blank.
    int heading = 0;  // the heading entry
};

// The cells of block b. lastSpans: the block's last column may span rows;
// merge: the merged-cell record spans its columns.
std::vector<WalkCell> Walk(const QVXTableLayout& layout, const QVXTableSpan* span, int b, bool lastSpans,
                           bool merge) {
    // A width of -2 marks a place covered by a cell above, -1 marks the last column, which takes
    // the remaining width, and other widths are used as they are. Both the counting and the
    // writing of cells go through this walk, so they agree on which cells exist.
    std::vector<WalkCell> cells;
    const int columns = std::min(layout.nColumns, 15), blocks = std::min(layout.nBlocks, 8);
    const QVXTableBlock& block = layout.blocks[b];
    int total = 0;
    for (int c = 0; c < columns; ++c) {
        const int w = block.nWidth[c];
        // The column gets no cell here and adds nothing to the total, so a last column in this
        // block also takes over that share.
        if (w == -2) continue;
        const bool last = w == -1;
        WalkCell cell;
        cell.column = c;
        cell.heading = block.nHeading[c];
        // Widths 20, 30 and -1 give cells of 20, 30 and 100 - 50 = 50 per cent.
        cell.width = last ? 100 - total : w;
        if (!last) total += w;
        if (!last || lastSpans) {
            bool covered = false;
            // Counts downwards until a block has a cell of its own in this column. With -2 in the
            // two blocks below, rowSpan is 2. After at least one -2, a block with both width and
            // heading -1 counts as covered too.
            for (int below = b + 1; below < blocks; ++below) {
                const QVXTableBlock& next = layout.blocks[below];
                if (next.nWidth[c] == -2) {
                    covered = true;
                } else if (!(covered && next.nWidth[c] == -1 && next.nHeading[c] == -1)) {
                    break;
                }
                ++cell.rowSpan;
            }
        }
        // The span record counts rows and columns from 1, while b and c count from 0.
        if (merge && layout.nSpanFlag == 1 && span && span->nRow == b + 1 && span->nFirstColumn == c + 1 &&
            span->nLastColumn > span->nFirstColumn) {
            // The last column of the record is inclusive and counted from 1, which makes it the
            // exclusive end when counting from 0. Columns 2 to 4 give c = 1, lastColumn = 4 and a
            // colSpan of 3.
            const int lastColumn = std::min(span->nLastColumn, columns);
            cell.colSpan = lastColumn - c;
            bool ended = last;
            // Adds up the widths of the merged columns. With 20, 30 and -1 and columns 2 to 3
            // merged, the cell starts at 30 with a total of 50, then gains the other 50 and
            // becomes 80. Widths of 0 or -2 add nothing.
            for (int k = c + 1; k < lastColumn && !ended; ++k) {
                const int wk = block.nWidth[k];
                if (wk == -1) {
                    cell.width += 100 - total;
                    total = 100;
                    ended = true;
                } else if (wk > 0) {
                    cell.width += wk;
                    total += wk;
                }
            }
            cells.push_back(cell);
            if (ended) break;
            // The loop's own step then lands on the first column after the merged cell.
            c = lastColumn - 1;
            continue;
        }
        cells.push_back(cell);
        // The last column has used up the width, so entries behind it are not cells.
        if (last) break;
    }
    return cells;
}

// Layouts whose rows WriteTable keeps in m_SavedRows, so that WriteSavedTable can write them
// later.
const int kSavedLayouts[] = {1, 2, 11, 12, 38, 71, 83};

bool IsSavedLayout(int layout) {
    for (int n : kSavedLayouts)
        if (n == layout) return true;
    return false;
}

// Gives an empty string for a code without a keyword. Callers test for that before comparing, or a
// column with an empty id would match.
std::string KeywordId(int code) {
    std::string id, label;
    return GetKeywordName(code, id, label) ? id : std::string();
}

}  // namespace

// An empty caption writes nothing and counts as a success, so 0 means a failed write.
int CQVXOutputHtmlProc::WriteCaption(const std::string& caption) {
    if (caption.empty()) return 1;
    return CQVXOutputProc::WriteString(Format("<CAPTION>%s</CAPTION>", EscapeText(caption).c_str()), 1);
}

// Writes a fixed-layout table, or keeps it for WriteSavedTable. Saving happens only while
// m_nSavedLayout is 0, so the first table that qualifies is kept until ClearSavedTable. The same
// test lets WriteSavedTable call back in here with the saved number: the table is then written and
// not saved again.
int CQVXOutputHtmlProc::WriteTable(int layoutNo, const CQVXStringDataArray& rows) {
    if (!WriteStringText()) {
        SetErrorCode(errWrite);
        return 0;
    }
    if (rows.GetSize() == 0) return 1;
    int first = 0;
    const bool delivery = m_pRefOption && m_pRefOption->GetOutputStyle() == 1;
    if (layoutNo == 9 && m_nSavedLayout == 0 && delivery) {
        // The file's names wait for its index page; the rest is written now.
        // Only a delivery set has index pages: elsewhere the names stay in
        // the document, or no page would show them.
        CQVXStringArray names;
        const CQVXStringArray& row = rows.GetAt(0);
        // At most two names are taken from the first row. They are kept under layout 62, while the
        // rest of the row goes out now under layout 63.
        for (int i = 0; i < 2 && i < row.GetSize(); ++i) names.Add(row[i]);
        m_nSavedLayout = 62;
        m_SavedRows.RemoveAll();
        m_SavedRows.InsertString(-1, names);
        layoutNo = 63;
        // Value reading starts behind the two names that were just saved.
        first = 2;
    } else if (IsSavedLayout(layoutNo) && m_nSavedLayout == 0) {
        m_nSavedLayout = layoutNo;
        m_SavedRows = rows;
        // In a delivery set the whole table waits. In other styles it is saved and also written at
        // once.
        if (delivery) return 1;
    }
    const QVXTableLayout* layout = GetTableItem()->GetTableLayout(layoutNo);
    if (!layout) {
        SetErrorCode(errWrite);
        return 0;
    }
    // The pointer stays null for a layout without a span record, and Walk tests for that before it
    // merges cells.
    const QVXTableSpan* span =
        layout->nSpanFlag == 1 ? GetTableItem()->GetSpanInfo(layout->nSpanInfo) : nullptr;
    try {
        return WriteLayoutTable(*layout, span, rows, first);
    } catch (const platform::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    SetErrorCode(errWrite);
    return 0;
}

// Style 1 is a form: headings and values share the rows, and the values come in order from the
// first data row, starting at first. The other styles write heading rows and then one table row
// per data row; they do not use first.
int CQVXOutputHtmlProc::WriteLayoutTable(const QVXTableLayout& layout, const QVXTableSpan* span,
                                         const CQVXStringDataArray& rows, int first) {
    const bool grey = m_nTitleShading != 0;
    const int blocks = std::min(layout.nBlocks, 8), columns = std::min(layout.nColumns, 15);
    if (rows.GetSize() == 0) return 1;
    // A style 1 table needs a value for every value cell; without them the
    // table is not begun.
    const CQVXStringArray& values = rows.GetAt(0);
    if (layout.nStyle == 1) {
        int needed = 0;
        for (int b = 0; b < blocks; ++b)
            for (const WalkCell& cell : Walk(layout, span, b, false, true))
                if (cell.heading == 0) ++needed;
        // With 6 value cells and first = 2 the row must hold 8 values. The test comes before the
        // opening tag, so a failure leaves no half-written table.
        if (first + needed > values.GetSize()) {
            SetErrorCode(errWrite);
            return 0;
        }
    }
    if (!CQVXOutputProc::WriteString("<P></P>", 1) ||
        !CQVXOutputProc::WriteString(
            m_nBorder ? "<TABLE WIDTH=\"80%\" BORDER ALIGN=CENTER>" : "<TABLE WIDTH=\"80%\" ALIGN=CENTER>",
            1)) {
        SetErrorCode(errWrite);
        return 0;
    }
    // The conditional expression gives a temporary string, which the const reference keeps alive
    // to the end of the method.
    const std::string& caption = layout.nCaption != 0 ? QVXWriterString(layout.nCaption) : std::string();
    if (!caption.empty() && (!WriteCaption(caption) || !CQVXOutputProc::WriteString("<P></P>", 1))) {
        SetErrorCode(errWrite);
        return 0;
    }
    // A merged cell is tested first, so a heading with both spans gets COLSPAN alone. ROWSPAN is
    // one more than rowSpan, because it also counts the heading's own row.
    auto heading = [&](const WalkCell& cell) {
        std::string t = ConvertText(QVXWriterString(cell.heading));
        if (cell.colSpan > 0)
            return Grey(Format("<TH NOWRAP WIDTH=\"%d%%\" COLSPAN=%d ALIGN=CENTER>%s</TH>", cell.width,
                               cell.colSpan, t.c_str()),
                        grey);
        if (cell.rowSpan > 0)
            return Grey(Format("<TH NOWRAP WIDTH=\"%d%%\" ROWSPAN=%d VALIGN=BOTTOM ALIGN=CENTER>%s</TH>",
                               cell.width, cell.rowSpan + 1, t.c_str()),
                        grey);
        return Grey(Format("<TH NOWRAP WIDTH=\"%d%%\" ALIGN=CENTER>%s</TH>", cell.width, t.c_str()), grey);
    };
    int ok = 1;
    if (layout.nStyle == 1) {
        // Runs on across the blocks. Only cells with heading 0 move it forward; headings and blank
        // cells use up no value.
        int next = first;
        const bool merged = layout.nSpanFlag == 1;
        for (int b = 0; b < blocks && ok; ++b) {
            ok = CQVXOutputProc::WriteString("<TR ALIGN=CENTER>", 1);
            for (const WalkCell& cell : Walk(layout, span, b, false, true)) {
                if (!ok) break;
                // A cell that the block below leaves to it reaches down.
                std::string rowSpan =
                    cell.rowSpan > 0 ? Format(" ROWSPAN=%d", cell.rowSpan + 1) : std::string();
                std::string line;
                if (cell.heading > 0) {
                    line = heading(cell);
                } else if (cell.heading == 0) {
                    // The count made before the table began keeps this index within the row.
                    const std::string& value = values.at(next++);
                    std::string t = value.empty() ? std::string("<BR>") : ConvertText(value);
                    // A merged cell keeps its width and COLSPAN even when its value is empty. A
                    // plain empty cell loses its width, except in a layout with a span record,
                    // where the widths are kept.
                    if (cell.colSpan > 0)
                        line = Format("<TD WIDTH=\"%d%%\" COLSPAN=%d ALIGN=LEFT%s>%s</TD>", cell.width,
                                      cell.colSpan, rowSpan.c_str(), t.c_str());
                    else if (value.empty() && !merged)
                        line = Format("<TD%s><BR></TD>", rowSpan.c_str());
                    else
                        line = Format("<TD ALIGN=LEFT WIDTH=\"%d%%\"%s>%s</TD>", cell.width, rowSpan.c_str(),
                                      t.c_str());
                } else {
                    // A negative heading still needs a cell here, or the cells to its right would
                    // move one column to the left.
                    line = cell.colSpan > 0
                               ? Format("<TD COLSPAN=%d%s><BR></TD>", cell.colSpan, rowSpan.c_str())
                               : Format("<TD%s><BR></TD>", rowSpan.c_str());
                }
                ok = CQVXOutputProc::WriteString(line, 1);
            }
            if (ok) ok = CQVXOutputProc::WriteString("</TR>", 1);
        }
    } else {
        for (int b = 0; b < blocks && ok; ++b) {
            ok = CQVXOutputProc::WriteString("<TR ALIGN=CENTER>", 1);
            // Unlike in style 1, the last column may span rows here, so its heading can reach down
            // over the blocks below it.
            for (const WalkCell& cell : Walk(layout, span, b, true, true)) {
                if (!ok) break;
                // Cells without a heading text are left out of the heading rows; the values come
                // from the data rows further down.
                if (cell.heading > 0) ok = CQVXOutputProc::WriteString(heading(cell), 1);
            }
            if (ok) ok = CQVXOutputProc::WriteString("</TR>", 1);
        }
        for (int r = 0; r < rows.GetSize() && ok; ++r) {
            const CQVXStringArray& row = rows.GetAt(r);
            ok = CQVXOutputProc::WriteString("<TR ALIGN=CENTER>", 1);
            // A row longer than the layout is cut and a shorter one is not filled up: with 5
            // columns, 7 values give 5 cells and 3 values give 3.
            const int n = std::min(columns, row.GetSize());
            for (int c = 0; c < n && ok; ++c) {
                ok = CQVXOutputProc::WriteString(
                    row[c].empty() ? std::string("<TD><BR></TD>")
                                   : Format("<TD ALIGN=LEFT>%s</TD>", ConvertText(row[c]).c_str()),
                    1);
            }
            if (ok) ok = CQVXOutputProc::WriteString("</TR>", 1);
        }
    }
    if (ok) ok = CQVXOutputProc::WriteString("</TABLE>", 1);
    return ok;
}

// Writes the table kept by WriteTable. A layout of -1 means the number it was saved under; another
// number writes the same rows in that layout. With nothing saved the call is a success.
int CQVXOutputHtmlProc::WriteSavedTable(int layout) {
    int number = layout == -1 ? m_nSavedLayout : layout;
    // A copy, because WriteTable may assign m_SavedRows while it still reads the rows it was
    // given.
    CQVXStringDataArray rows = m_SavedRows;
    int result = number == 0 && rows.GetSize() == 0 ? 1 : WriteTable(number, rows);
    // Cleared whether or not the writing worked, so the next table that qualifies can be saved.
    ClearSavedTable();
    return result;
}

// Setting the number to 0 is what lets WriteTable save again; the rows must go with it, since
// WriteSavedTable looks at both.
void CQVXOutputHtmlProc::ClearSavedTable() {
    m_nSavedLayout = 0;
    m_SavedRows.RemoveAll();
}

// Begins a table whose rows the caller writes cell by cell. Layout -1 takes width and border from
// the arguments. With a layout number those arguments are ignored, and caption and headings come
// from the layout.
int CQVXOutputHtmlProc::WriteTableStart(int layoutNo, int width, int widthUnit, int border) {
    if (!WriteStringText()) {
        SetErrorCode(errWrite);
        return 0;
    }
    if (layoutNo == -1) {
        // The border needs both the caller's wish and the writer's setting.
        std::string attributes = border && m_nBorder ? "BORDER" : "";
        if (width != -1) {
            if (!attributes.empty()) attributes += " ";
            // Unit 1 gives a plain number, which HTML reads as pixels; other units give per cent.
            // So 300 with unit 1 becomes WIDTH=300, and 80 with unit 0 becomes WIDTH="80%".
            attributes += widthUnit == 1 ? Format("WIDTH=%d", width) : Format("WIDTH=\"%d%%\"", width);
        }
        return CQVXOutputProc::WriteString(Format("<TABLE %s ALIGN=CENTER>", attributes.c_str()), 1);
    }
    const QVXTableLayout* layout = GetTableItem()->GetTableLayout(layoutNo);
    if (!layout) {
        SetErrorCode(errWrite);
        return 0;
    }
    const std::string& caption = layout->nCaption != 0 ? QVXWriterString(layout->nCaption) : std::string();
    if (!CQVXOutputProc::WriteString("<P></P>", 1) ||
        !CQVXOutputProc::WriteString(m_nBorder ? "<TABLE BORDER ALIGN=CENTER>" : "<TABLE ALIGN=CENTER>", 1) ||
        (!caption.empty() && (!WriteCaption(caption) || !CQVXOutputProc::WriteString("<P></P>", 1)))) {
        SetErrorCode(errWrite);
        return 0;
    }
    if (layout->nStyle == 1) return 0;
    const QVXTableSpan* span =
        layout->nSpanFlag == 1 ? GetTableItem()->GetSpanInfo(layout->nSpanInfo) : nullptr;
    return WriteLayoutHeadings(*layout, span);
}

// Writes the heading rows without widths, unlike the headings in WriteLayoutTable. The browser
// then sizes the columns by the cells that the caller adds.
int CQVXOutputHtmlProc::WriteLayoutHeadings(const QVXTableLayout& layout, const QVXTableSpan* span) {
    const bool grey = m_nTitleShading != 0;
    int ok = 1;
    // Each block's headings form a row of their own, so that the rows the
    // caller writes next line up under them.
    for (int b = 0; b < std::min(layout.nBlocks, 8) && ok; ++b) {
        std::vector<WalkCell> cells = Walk(layout, span, b, false, true);
        bool any = false;
        for (const WalkCell& cell : cells) any = any || cell.heading > 0;
        // A block that holds only values or blanks would give an empty row, so it is passed over.
        if (!any) continue;
        ok = CQVXOutputProc::WriteString("<TR ALIGN=CENTER>", 1);
        for (const WalkCell& cell : cells) {
            if (!ok) break;
            if (cell.heading <= 0) continue;
            std::string t = ConvertText(QVXWriterString(cell.heading));
            std::string line =
                cell.colSpan > 0
                    ? Format("<TH NOWRAP COLSPAN=%d ALIGN=CENTER>%s</TH>", cell.colSpan, t.c_str())
                : cell.rowSpan > 0 ? Format("<TH NOWRAP ROWSPAN=%d VALIGN=BOTTOM ALIGN=CENTER>%s</TH>",
                                            cell.rowSpan + 1, t.c_str())
                                   : Format("<TH NOWRAP ALIGN=CENTER>%s</TH>", t.c_str());
            ok = CQVXOutputProc::WriteString(Grey(line, grey), 1);
        }
        if (ok) ok = CQVXOutputProc::WriteString("</TR>", 1);
    }
    return ok;
}

// This method, WriteRowEnd and WriteTableEnd each write a single tag and keep no record of what is
// open. The caller has to pair them, and gets just 0 on failure, as no error code is set here.
int CQVXOutputHtmlProc::WriteRowStart() {
    return CQVXOutputProc::WriteString("<TR ALIGN=CENTER>", 1);
}

int CQVXOutputHtmlProc::WriteRowEnd() {
    return CQVXOutputProc::WriteString("</TR>", 1);
}

int CQVXOutputHtmlProc::WriteTableEnd() {
    return CQVXOutputProc::WriteString("</TABLE>", 1);
}

int CQVXOutputHtmlProc::WriteTableHeadData(const std::string& text, int width) {
    // An empty heading becomes a plain TD, and the given width is dropped.
    if (text.empty()) return CQVXOutputProc::WriteString("<TD><BR></TD>", 1);
    std::string t = ConvertText(text);
    return CQVXOutputProc::WriteString(
        width == -1 ? Format("<TH NOWRAP ALIGN=CENTER>%s</TH>", t.c_str())
                    : Format("<TH NOWRAP WIDTH=\"%d%%\" ALIGN=CENTER>%s</TH>", width, t.c_str()),
        1);
}

// Stops at the first cell that fails; the cells before it are already written. The -1 means no
// width.
int CQVXOutputHtmlProc::WriteTableHeadData(const CQVXStringArray& texts) {
    for (const std::string& t : texts)
        if (!WriteTableHeadData(t, -1)) return 0;
    return 1;
}

// Align 1 centres, 2 sets right and 3 sets left; other values add no attribute, and a width of -1
// adds none either. Align 2 with width 20 gives <TD ALIGN=RIGHT WIDTH="20%">. An empty text
// ignores both.
int CQVXOutputHtmlProc::WriteTableData(const std::string& text, int align, int width) {
    if (text.empty()) return CQVXOutputProc::WriteString("<TD><BR></TD>", 1);
    std::string attributes = align == 1   ? "ALIGN=CENTER "
                             : align == 2 ? "ALIGN=RIGHT "
                             : align == 3 ? "ALIGN=LEFT "
                                          : "";
    if (width != -1) attributes += Format("WIDTH=\"%d%%\"", width);
    return CQVXOutputProc::WriteString(
        Format("<TD %s>%s</TD>", attributes.c_str(), ConvertText(text).c_str()), 1);
}

int CQVXOutputHtmlProc::WriteTableData(const CQVXStringArray& texts) {
    for (const std::string& t : texts)
        if (!WriteTableData(t, 0, -1)) return 0;
    return 1;
}

// Writes a list table with a title row from the keywords and one row per entry. The document
// number decides which column becomes a link and how that link is made.
int CQVXOutputHtmlProc::WriteFmtTable(uint32_t documentNo, const CQVXOOpKeywordArray& columns,
                                      const CQVXFmtStringDataArray& rows) {
    if (!WriteStringText()) {
        SetErrorCode(errWrite);
        return 0;
    }
    // The file list names each row's pages by its extra information: a row
    // without one would name no page.
    if (documentNo == 520010 && !m_ExtInfo.empty() && m_ExtInfo.GetSize() < rows.GetSize()) {
        SetErrorCode(errWrite);
        return 0;
    }
    try {
        // WriteLineTitle fills this list in column order and WriteLineText reads each row by it.
        // The title call must therefore come first, which the left-to-right order of the && chain
        // ensures.
        CQVXStringArray ids;
        if (CQVXOutputProc::WriteString("<P></P>", 1) &&
            CQVXOutputProc::WriteString(m_nBorder ? "<TABLE WIDTH=\"80%\" BORDER ALIGN=CENTER>"
                                                  : "<TABLE WIDTH=\"80%\" ALIGN=CENTER>",
                                        1) &&
            CQVXOutputProc::WriteString("<P></P>", 1) && WriteLineTitle(columns, ids) &&
            WriteLineText(documentNo, ids, rows) && CQVXOutputProc::WriteString("</TABLE>", 1))
            return 1;
    } catch (const platform::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    // A failed write and the exceptions caught above both end here.
    SetErrorCode(errWrite);
    return 0;
}

int CQVXOutputHtmlProc::WriteLineTitle(const CQVXOOpKeywordArray& columns, CQVXStringArray& ids) {
    const bool grey = m_nTitleShading != 0;
    const std::string number = KeywordId(40);
    if (!CQVXOutputProc::WriteString("<TR ALIGN=CENTER>", 1)) return 0;
    for (int i = 0; i < columns.GetSize(); ++i) {
        const CQVXOOpKeyword& keyword = columns.GetAt(i);
        // The alias wins over the keyword's own name as the column title.
        std::string title = keyword.GetKeywordAlias();
        if (title.empty()) title = keyword.GetKeywordName();
        // Added for every column, in order, because the data rows look up their values by these
        // ids.
        ids.Add(keyword.GetKeywordID());
        std::string t = EscapeText(title);
        // The number column is held to 5 per cent; the other columns get no width.
        std::string cell = !number.empty() && text::EqualsNoCase(keyword.GetKeywordID(), number)
                               ? Format("<TH NOWRAP WIDTH=\"%d%%\" ALIGN=CENTER>%s</TH>", 5, t.c_str())
                               : Format("<TH NOWRAP ALIGN=CENTER>%s</TH>", t.c_str());
        if (!CQVXOutputProc::WriteString(Grey(cell, grey), 1)) return 0;
    }
    return CQVXOutputProc::WriteString("</TR>", 1);
}

int CQVXOutputHtmlProc::WriteLineText(uint32_t documentNo, const CQVXStringArray& ids,
                                      const CQVXFmtStringDataArray& rows) {
    // A list without rows keeps its title row and is still closed by the caller.
    if (rows.GetSize() == 0) return 1;
    const bool links = IsRegistLinkDocument(documentNo) != 0;
    const std::string linkId = links ? GetLinkKeyword(documentNo) : std::string();
    // Only document 220020 decides row by row whether to link, so only there is the kind column
    // looked up.
    const std::string kindId = documentNo == 220020 ? KeywordId(54) : std::string();
    const std::string number = KeywordId(40);
    const std::string hlvFile = KeywordId(136);
    int running = 0;
    bool shaded = false;
    for (int r = 0; r < rows.GetSize(); ++r) {
        const CQVXFmtStringMap& row = rows.GetAt(r);
        if (!CQVXOutputProc::WriteString("<TR ALIGN=CENTER>", 1)) return 0;
        for (const std::string& id : ids) {
            const bool isNumber = !number.empty() && text::EqualsNoCase(id, number);
            std::string value = row.GetString(id);
            // The number column is counted here from 1, whatever the row itself holds. Its value
            // is therefore not empty, and the cell is always written.
            if (isNumber) value = Format("%d", ++running);
            std::string cellText;
            // An empty cell names nothing to link to.
            if (links && !value.empty() && !linkId.empty() && text::EqualsNoCase(id, linkId)) {
                if (documentNo == 220020) {
                    // When no link is wanted, cellText stays empty and the cell falls back to the
                    // converted plain text below.
                    if (IsUseLink(220020, row.GetString(kindId))) cellText = GetLinkData(220020, value, "");
                } else if (documentNo == 520010) {
                    cellText =
                        GetLinkData(520010, value, m_ExtInfo.empty() ? std::string() : m_ExtInfo.at(r));
                } else if (documentNo == 1020010) {
                    // Set from this row before its link is made, and changed again by the next
                    // linked row. After the table the member keeps the value of the last one.
                    m_strMainProgram = row.GetString(hlvFile);
                    cellText = GetLinkData(1020010, value, "");
                } else {
                    cellText = GetLinkData(documentNo, value, "");
                }
            }
            std::string cell;
            // Tested before the link text, so an empty value gives an empty cell in every kind of
            // document.
            if (value.empty()) {
                cell = "<TD><BR></TD>";
            } else {
                // Also catches a link call that gave nothing, so a value that is present does not
                // disappear from the page.
                if (cellText.empty()) cellText = ConvertText(value);
                cell =
                    Format(isNumber ? "<TD ALIGN=RIGHT>%s</TD>" : "<TD ALIGN=LEFT>%s</TD>", cellText.c_str());
            }
            if (!CQVXOutputProc::WriteString(Grey(cell, shaded), 1)) return 0;
        }
        if (!CQVXOutputProc::WriteString("</TR>", 1)) return 0;
        // Switched after each whole row, so the cells of one row look alike: with line shading on,
        // rows 1 and 3 stay plain and rows 2 and 4 are shaded.
        if (m_nLineShading) shaded = !shaded;
    }
    return 1;
}
