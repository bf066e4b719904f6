// Row drawing of the record layout engine: the row loop over a layout, the
// row block frame and ruler, and the wrapped text primitives; also the
// geometry helpers that the item and notes drawing share.
#include <algorithm>

#include "platform/text/sjis.h"
#include "reclayout/CQVXRecLayoutControl.h"
#include "reclayout/QVXRecDrawStrings.h"

using platform::gdi::Brush;
using platform::gdi::Font;
using platform::gdi::GdiObject;
using platform::gdi::Pen;
using platform::gdi::Size;
namespace gdi = platform::gdi;

// ---- geometry and text measures ----

int CQVXRecLayoutControl::PagePos(int row) const {
    // Turns a running row number, counted from 1, into a slot from 1 to PageStep: with PageStep 3,
    // rows 3 and 4 give 3 and 1. PageStep must not be 0.
    int step = m_Option.PageStep;
    int r = row % step;
    return r == 0 ? step : r;
}

// Gives the left and right edges and the top of an item's box. The offset wraps at StepLen and 5
// cells are skipped for the captions: with W 8, StepLen 10, offset 12 and size 3 the box runs from
// 59 to 83, under ruler columns 3 to 5. One level deeper lies 2 * M lower, clear of the group
// above.
CQVXRecLayoutControl::ItemSpan CQVXRecLayoutControl::ItemSpanOf(const CQVXLayoutItemData* item,
                                                                int row) const {
    const int W = m_nCharWidth, H = m_nLineHeight, M = std::max(W, H);
    const int k = item->GetOffsetLayout() % m_Option.StepLen;
    return ItemSpan{W * (k + 5) + 3, W * (item->GetLayoutSize() + k + 5) + 3,
                    RowTop(row) + 3 * H + 3 + (item->GetLevel() - 1) * 2 * M};
}

// Splits an item's box: r1 is the whole, r3 its top strip of height M, r2 the part under that
// strip, and r4 the strip at the same height in the last caption cell. A group is two strips high.
// For other items r1 reaches two lines below the name band, while r2 stops at the band's lower
// edge.
void CQVXRecLayoutControl::SetDataItemArea(const CQVXLayoutItemData* item, int row, Rect* r1, Rect* r2,
                                           Rect* r3, Rect* r4) const {
    const int W = m_nCharWidth, H = m_nLineHeight, S = m_nNameBand, M = std::max(W, H);
    const int y0 = RowTop(row);
    const auto [x0, x1, t] = ItemSpanOf(item, row);
    if (item->IsGroup()) {
        *r1 = Rect{x0, t, x1, t + 2 * M};
        *r2 = Rect{x0, t + M, x1, t + 2 * M};
    } else {
        *r1 = Rect{x0, t, x1, y0 + 5 * H + S + 3};
        *r2 = Rect{x0, t + M, x1, y0 + 3 * H + 3 + S};
    }
    *r3 = Rect{x0, t, x1, t + M};
    *r4 = Rect{4 * W + 3, t, 5 * W + 3, t + M};
}

// Gives the end points of the lines that close an item. A group gets its right edge, p1 to p2, and
// its lower edge, p3 to p4. Other items get a right edge down to the bottom of the row block, with
// p3 and p4 both at the origin.
void CQVXRecLayoutControl::SetDataItemLinePosition(const CQVXLayoutItemData* item, int row, Point* p1,
                                                   Point* p2, Point* p3, Point* p4) const {
    const int H = m_nLineHeight, S = m_nNameBand, M = std::max(m_nCharWidth, H);
    const int y0 = RowTop(row);
    const auto [x0, x1, t] = ItemSpanOf(item, row);
    if (item->IsGroup()) {
        *p1 = Point{x1, t};
        *p2 = Point{x1, t + 2 * M};
        *p3 = Point{x0, t + 2 * M};
        *p4 = Point{x1, t + 2 * M};
    } else {
        *p1 = Point{x1, t};
        *p2 = Point{x1, y0 + 6 * H + S + 3};
        *p3 = Point{0, 0};
        *p4 = Point{0, 0};
    }
}

// The flags are independent: an empty text with all three set becomes $,+,# and one with just the
// last set becomes #.
void CQVXRecLayoutControl::SetDataItemSymbol(const CQVXLayoutItemData* item, std::string& text) const {
    if (item->GetItem() & QVX_ITEM_FILLER) text += "$";
    if (item->GetItem() & QVX_ITEM_REDEFINED) text += text.empty() ? "+" : ",+";
    if (item->GetItem() & QVX_ITEM_BITREF) text += text.empty() ? "#" : ",#";
}

// Splits notes area B into columns: c for F labels, d for R labels, a for plain texts and b for
// prefixed ones. Text starts 2 units inside its column, hence the 2 added to c and d: with W 8 and
// a left of 1, c ends at 35, just where text in a starts, and d ends at 51, where text in b
// starts.
void CQVXRecLayoutControl::SetNotesBArea(const Rect& area, Rect* a, Rect* b, Rect* c, Rect* d) const {
    const int W = m_nCharWidth;
    *a = Rect{area.left + 4 * W, area.top, area.right, area.bottom};
    *b = Rect{area.left + 6 * W, area.top, area.right, area.bottom};
    *c = Rect{area.left, area.top, area.left + 4 * W + 2, area.bottom};
    *d = Rect{area.left + 4 * W + 2, area.top, area.left + 6 * W + 2, area.bottom};
}

// Measures with a font of its own, so the result does not depend on what is selected in m_pMetaDC.
// CreatePointFont takes tenths of a point, so size 9 is passed as 90.
Size CQVXRecLayoutControl::ExtentAt(int size, const std::string& text) const {
    Font font;
    font.CreatePointFont(size * 10, m_Option.ImageFontName);
    return gdi::TextExtent(font.GetLogFontRef(), text);
}

int CQVXRecLayoutControl::CharHeightAt(int size) const {
    Font font;
    font.CreatePointFont(size * 10, m_Option.ImageFontName);
    return gdi::FixedTextMetric(font.GetLogFontRef()).tmHeight;
}

int CQVXRecLayoutControl::MaxCharWidthAt(int size) const {
    Font font;
    font.CreatePointFont(size * 10, m_Option.ImageFontName);
    return gdi::FixedTextMetric(font.GetLogFontRef()).tmMaxCharWidth;
}

// Compares against the whole rectangle, without the 2-unit inset that the notes drawing takes off.
bool CQVXRecLayoutControl::FitsAt(int size, const std::string& text, const Rect& rect) const {
    Size ext = ExtentAt(size, text);
    return ext.cx <= rect.Width() && ext.cy <= rect.Height();
}

// Font sizes step down one point at a time; they never go below this.
int CQVXRecLayoutControl::StepFloor() const {
    return 1;
}

// Plays through the wrapping of WriteStringLine without drawing: same inset, same break test, so
// the two must be changed together. With left 0, right 50 and characters 10 wide, four fit on a
// line, as the fifth would need 42 + 10 + 1 = 53; nine characters take 3 lines. Empty text counts
// as 0 lines.
int CQVXRecLayoutControl::GetStringLineCount(const std::string& text, int left, int right, int size) const {
    if (text.empty()) return 0;
    int lines = 1;
    int x = left + 2;
    for (size_t i = 0; i < text.size();) {
        // Steps by whole characters, so that a multi-byte character is measured and wrapped in one
        // piece.
        size_t len = platform::text::CharLen(text, i);
        int w = ExtentAt(size, text.substr(i, len)).cx;
        if (x + w + 1 >= right) {
            ++lines;
            x = left + 2;
        }
        x += w;
        i += len;
    }
    return lines;
}

// The same count for text set in columns, where left and right are the limits along the run of the
// text. It starts at left itself, without the inset of 2.
int CQVXRecLayoutControl::GetStringLineCountRevolution(const std::string& text, int left, int right,
                                                       int size) const {
    if (text.empty()) return 0;
    int lines = 1;
    int x = left;
    for (size_t i = 0; i < text.size();) {
        size_t len = platform::text::CharLen(text, i);
        int w = ExtentAt(size, text.substr(i, len)).cx;
        if (x + w + 1 >= right) {
            ++lines;
            x = left;
        }
        x += w;
        i += len;
    }
    return lines;
}

// Answers the number, counted from 1, of a name already in notes area B, or -1. Entries holding
// moved notes are passed over but still use up a number, so a name stored second gives 2, the same
// as its F label.
int CQVXRecLayoutControl::IsAddDataItemName(const std::string& name) const {
    for (size_t i = 0; i < m_NotesBList.size(); ++i) {
        if (m_NotesBList[i]->GetDataType() == QVX_NOTESB_NAME && m_NotesBList[i]->GetDataName() == name) {
            return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

// ---- simple drawing ----

int CQVXRecLayoutControl::DrawLine(Point from, Point to) {
    if (!m_pMetaDC->MoveTo(from.x, from.y) || !m_pMetaDC->LineTo(to.x, to.y)) return QVX_RECDRAW_GDI;
    return QVX_RECDRAW_OK;
}

// Polyline does not fill, so a frame can be drawn after the content inside it. The fifth point
// repeats the first to close the outline. A width of 0 gives a line one pixel wide.
int CQVXRecLayoutControl::DrawClosedRect(const Rect& r, int width) {
    Pen pen;
    if (!pen.CreatePen(gdi::PS_SOLID, width, gdi::Rgb(0, 0, 0))) return QVX_RECDRAW_GDI;
    GdiObject* previous = m_pMetaDC->SelectObject(&pen);
    if (previous == nullptr) return QVX_RECDRAW_GDI;
    Point pts[] = {
        {r.left, r.top}, {r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}, {r.left, r.top}};
    bool ok = m_pMetaDC->Polyline(pts, 5);
    // The pen has to be deselected before it is deleted, and || skips the delete when putting the
    // old pen back fails.
    if (m_pMetaDC->SelectObject(previous) == nullptr || !m_pMetaDC->DeleteObject(&pen)) ok = false;
    return ok ? QVX_RECDRAW_OK : QVX_RECDRAW_GDI;
}

// ---- row loop ----

int CQVXRecLayoutControl::WriteRecordLayout(CQVXLayoutTypeData* layout, CQVXRowData* rows) {
    return WriteRows(layout, rows, false);
}

int CQVXRecLayoutControl::WriteRecordLayoutJpn(CQVXLayoutTypeData* layout, CQVXRowData* rows) {
    return WriteRows(layout, rows, true);
}

// Stores an item's TYPE, TYPEDEF and REDEFINES notes in rows, from where flush in WriteRows draws
// them. The clauses are tested separately, so one item can add three notes. A text is added only
// when IsAddString answers below 0.
void CQVXRecLayoutControl::AddItemNotes(const CQVXLayoutTypeData* layout, const CQVXLayoutItemData* item,
                                        CQVXRowData* rows, bool jpn) {
    const std::string name = jpn ? item->GetDataNameJpn() : item->GetDataName();
    auto add = [&](const std::string& text) {
        if (jpn) {
            if (rows->IsAddString(3, text.c_str()) < 0) rows->SetNotesAreaRowJpn(text.c_str());
        } else {
            if (rows->IsAddString(1, text.c_str()) < 0) rows->SetNotesAreaRow(text.c_str());
        }
    };
    if (item->GetItemClause() & QVX_CLAUSE_TYPE)
        add(name + " TYPE " + (jpn ? item->GetTypeDataJpn() : item->GetTypeData()));
    if (item->GetItemClause() & QVX_CLAUSE_TYPEDEF) add(name + " TYPEDEF");
    if (item->IsRedefineData()) {
        std::string layoutName = jpn ? layout->GetNameJpn() : layout->GetName();
        // In a REDEFINES layout that has a name, the note speaks of the layout: layout B holding
        // item A over C gives B REDEFINES C. Without a layout name it becomes A REDEFINES C.
        std::string subject =
            (layout->GetKind() == QVX_LAYOUT_REDEFINES && !layoutName.empty()) ? layoutName : name;
        add(subject + " REDEFINES " + (jpn ? item->GetRedefineDataJpn() : item->GetRedefineData()));
    }
}

// Draws the gathered REDEFINES and BIT layouts and skips other kinds. WriteRows calls this and is
// called by it, so nested sub-layouts follow by recursion.
int CQVXRecLayoutControl::WriteSubLayouts(std::vector<CQVXLayoutTypeData*>& collected, CQVXRowData* rows,
                                          bool jpn) {
    for (CQVXLayoutTypeData* sub : collected) {
        if (sub->GetKind() != QVX_LAYOUT_REDEFINES && sub->GetKind() != QVX_LAYOUT_BIT) continue;
        if (sub->Items().empty()) continue;
        // With 1, the sub-layout's first row does not flush. The notes of the row before it are
        // already out, and a second flush would draw another notes box beside that row.
        m_bNotesAPending = 1;
        int rc = WriteRows(sub, rows, jpn);
        if (rc != QVX_RECDRAW_OK) return rc;
    }
    return QVX_RECDRAW_OK;
}

// Lays the items into row blocks of StepLen columns. A row opens with its captions and first item,
// and later items join it until one has to start a new row; then the old row's notes are drawn.
// With jpn, two blocks are drawn per row, the jpn one first. A layout without items draws nothing
// and counts as success.
int CQVXRecLayoutControl::WriteRows(CQVXLayoutTypeData* layout, CQVXRowData* rows, bool jpn) {
    if (layout->Items().empty()) return QVX_RECDRAW_OK;
    const int N = m_Option.StepLen;
    // The pair 1, 1 puts sub-layouts straight after the row whose items own them; 2, 2 puts them
    // after the whole layout. With other pairs the gathered sub-layouts are not drawn.
    const bool inline11 = m_Option.DoubleLayoutType[0] == 1 && m_Option.DoubleLayoutType[1] == 1;
    const bool after22 = m_Option.DoubleLayoutType[0] == 2 && m_Option.DoubleLayoutType[1] == 2;
    std::vector<CQVXLayoutTypeData*> collected;
    // rowShare is 1 after a group or a level 0 item and keeps the next item in the same row even
    // at column 0. offsetWritten starts again with a new row, while layoutRows counts the rows of
    // this layout.
    int rowShare = 0, offsetWritten = 0, layoutRows = 0;
    int rc = QVX_RECDRAW_OK;
// The macro returns from the function it stands in, so the lambdas below pass on their own r
// instead.
#define QVX_TRY(expr)                        \
    do {                                     \
        rc = (expr);                         \
        if (rc != QVX_RECDRAW_OK) return rc; \
    } while (0)
    // Draws the notes gathered for the current row, then resets rows for the next one. It works
    // from the current counters, so it must run before they advance and before the page is closed.
    auto flush = [&]() {
        int r = QVX_RECDRAW_OK;
        if (jpn) r = WriteNotesAreaAJpn(rows, m_nJpnRowCount);
        if (r == QVX_RECDRAW_OK) r = WriteNotesAreaA(rows, m_nRowCount);
        rows->InitRowData();
        return r;
    };
    auto drawItem = [&](CQVXLayoutItemData* item) {
        int r = QVX_RECDRAW_OK;
        if (jpn) r = WriteDataItem(item, rows, m_nJpnRowCount, 1);
        if (r == QVX_RECDRAW_OK) r = WriteDataItem(item, rows, m_nRowCount, 0);
        return r;
    };
    auto drawOffset = [&](const CQVXLayoutItemData* item) {
        int r = QVX_RECDRAW_OK;
        if (jpn) r = WriteOffset(item, m_nJpnRowCount);
        if (r == QVX_RECDRAW_OK) r = WriteOffset(item, m_nRowCount);
        return r;
    };
    for (CQVXLayoutItemData* item : layout->Items()) {
        if (item->GetWriteItem() != 1) continue;
        // With StepLen 10, a group at offset 0 opens a row, and its first member, also at offset
        // 0, stays there because rowShare is 1. If that member is no group, an item at offset 4
        // joins too, and one at offset 10 has column 0 again and opens the next row.
        const int column = item->GetOffsetLayout() % N;
        // Without an open page the item has to start a row of its own.
        if ((column == 0 && rowShare == 0) || !m_pMetaDC) {
            // A row's notes are complete only when the next row begins, so they are drawn here.
            // The flag is 0 when notes are due.
            if (m_bNotesAPending == 0) QVX_TRY(flush());
            if (inline11) {
                // Runs before the new row takes its number, so the sub-layout's rows land between
                // the old row and the new one.
                QVX_TRY(WriteSubLayouts(collected, rows, jpn));
                m_bNotesAPending = 1;
                collected.clear();
            }
            // The count is a multiple of PageStep when the page is full, and also at 0, when there
            // is no page to close yet.
            if (m_nRowCount % m_Option.PageStep == 0) {
                if (m_nRowCount != 0) QVX_TRY(CloseMetafile());
                QVX_TRY(CreateMetafile());
            }
            if (jpn) {
                // From a count of 4, jpn takes row 5 and the other block row 6, and the count then
                // stands at the last row used.
                m_nJpnRowCount = m_nRowCount + 1;
                m_nRowCount = m_nJpnRowCount + 1;
                ++layoutRows;
                QVX_TRY(WriteRowTitle(m_nJpnRowCount));
                QVX_TRY(WriteRowTitle(m_nRowCount));
            } else {
                ++m_nRowCount;
                ++layoutRows;
                QVX_TRY(WriteRowTitle(m_nRowCount));
            }
            offsetWritten = 0;
            // A BIT layout shows an offset on its first row alone. In other layouts a group leaves
            // the offset to the first non-group item that joins its row.
            if (layout->GetKind() == QVX_LAYOUT_BIT) {
                if (layoutRows == 1) QVX_TRY(drawOffset(item));
            } else if (!item->IsGroup()) {
                QVX_TRY(drawOffset(item));
                offsetWritten = 1;
            }
            if (item->GetLevel() != 0) {
                QVX_TRY(drawItem(item));
                rowShare = item->IsGroup() ? 1 : 0;
                // Marks the notes as due at the next row start. After a group, the item that joins
                // its row does this instead.
                if (!item->IsGroup()) m_bNotesAPending = 0;
            } else {
                rowShare = 1;
                if (layout->GetKind() == QVX_LAYOUT_BIT && item->GetClauseCount() > 0) {
                    std::string text = item->GetClauseString(0);
                    if (jpn) {
                        if (rows->IsAddString(3, text.c_str()) < 0) rows->SetNotesAreaRowJpn(text.c_str());
                    } else if (rows->IsAddString(1, text.c_str()) < 0) {
                        rows->SetNotesAreaRow(text.c_str());
                    }
                }
            }
            AddItemNotes(layout, item, rows, jpn);
            // Gathered rather than drawn at once, because further items may still join this row.
            for (CQVXLayoutTypeData* sub : item->SubLayouts()) collected.push_back(sub);
            continue;
        }
        m_bNotesAPending = 0;
        AddItemNotes(layout, item, rows, jpn);
        QVX_TRY(drawItem(item));
        rowShare = item->IsGroup() ? 1 : 0;
        if (!item->IsGroup() && offsetWritten == 0 && layout->GetKind() != QVX_LAYOUT_BIT) {
            QVX_TRY(drawOffset(item));
            offsetWritten = 1;
        }
        for (CQVXLayoutTypeData* sub : item->SubLayouts()) collected.push_back(sub);
    }
    const CQVXLayoutItemData* last = layout->Items().back();
    // An item that ends on a row boundary is closed by the block frame. With StepLen 10, offset 20
    // and size 4 give 24 % 10 = 4, so a closing line is drawn; size 10 gives 0 and none is.
    if ((last->GetOffsetLayout() + last->GetLayoutSize()) % N != 0 && m_pMetaDC) {
        if (jpn) WriteEndLine(last, m_nJpnRowCount);
        WriteEndLine(last, m_nRowCount);
    }
    // No further row start will flush the last row, so it is done here, ahead of sub-layouts that
    // use rows again.
    if (m_pMetaDC) QVX_TRY(flush());
    if (inline11) {
        QVX_TRY(WriteSubLayouts(collected, rows, jpn));
        m_bNotesAPending = 1;
        collected.clear();
    }
    if (after22) QVX_TRY(WriteSubLayouts(collected, rows, jpn));
#undef QVX_TRY
    return QVX_RECDRAW_OK;
}

// Draws an empty row block for WriteRows to fill. The grey ground goes first, so that it does not
// cover text or lines, and the frame last. The captions keep to the 5 cells that ItemSpanOf leaves
// free on the left.
int CQVXRecLayoutControl::WriteRowTitle(int row) {
    const int W = m_nCharWidth, H = m_nLineHeight, S = m_nNameBand, N = m_Option.StepLen;
    const int y0 = RowTop(row);
    Brush grey;
    if (!grey.CreateSolidBrush(gdi::Rgb(215, 215, 215))) return QVX_RECDRAW_GDI;
    GdiObject* oldBrush = m_pMetaDC->SelectObject(&grey);
    if (oldBrush == nullptr) return QVX_RECDRAW_GDI;
    if (!m_pMetaDC->FillRect(Rect{1, y0 + 2 * H + 3, 5 * W + 3, y0 + S + 6 * H + 3}, &grey))
        return QVX_RECDRAW_GDI;

    Font font;
    GdiObject* oldFont = nullptr;
    int rc = SetMetafileFont(m_Option.ImageFontSize, &oldFont, &font, 0);
    if (rc != QVX_RECDRAW_OK) return rc;
    const std::string& caption = RecDrawString(3);
    Size ext;
    if (!m_pMetaDC->GetTextExtentPoint32(caption, &ext)) return QVX_RECDRAW_GDI;
    Rect band{1, y0 + 3 * H + 3, 5 * W + 3, y0 + 3 * H + 3 + S};
    // This caption runs along the height of the band, so its extents swap roles: cx is centred in
    // the height and cy in the width. With S 80 and cx 40 it starts 20 below the band top.
    int x = band.left + (band.Width() - ext.cy) / 2 + W;
    int y = band.top + (band.Height() - ext.cx) / 2;
    if (!m_pMetaDC->ExtTextOut(x, y, gdi::ETO_CLIPPED, &band, caption)) return QVX_RECDRAW_GDI;
    // font and oldFont are used again for the other captions, so the first font has to be
    // deselected and deleted before that.
    if (m_pMetaDC->SelectObject(oldFont) == nullptr || !m_pMetaDC->DeleteObject(&font))
        return QVX_RECDRAW_GDI;

    rc = SetMetafileFont(m_Option.ImageFontSize, &oldFont, &font, 1);
    if (rc != QVX_RECDRAW_OK) return rc;
    const unsigned centred = gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE;
    struct Caption {
        int id;
        Rect rect;
    } captions[] = {
        {2, Rect{1, y0 + 2 * H + 3, 5 * W + 3, y0 + 3 * H + 3}},
        {4, Rect{1, y0 + 3 * H + 3 + S, 5 * W + 3, y0 + 4 * H + 3 + S}},
        {5, Rect{1, y0 + 4 * H + 3 + S, 5 * W + 3, y0 + 5 * H + 3 + S}},
        {44, Rect{1, y0 + 5 * H + 3 + S, 5 * W + 3, y0 + 6 * H + 3 + S}},
    };
    for (Caption& c : captions) {
        if (m_pMetaDC->DrawText(RecDrawString(c.id), &c.rect, centred) == 0) return QVX_RECDRAW_GDI;
    }
    for (int i = 1; i <= N - 1; ++i) {
        int lx = (i + 5) * W + 3;
        if (DrawLine(Point{lx, y0 + 2 * H + 2}, Point{lx, y0 + 3 * H + 3}) != QVX_RECDRAW_OK)
            return QVX_RECDRAW_GDI;
    }
    for (int c = 1; c <= N; ++c) {
        std::string digits = platform::text::Format("%ld", static_cast<long>(c));
        // The ruler shows the last digit alone, so columns 9, 10 and 11 read 9, 0 and 1, and a
        // column that reads 0 is shaded.
        std::string digit = digits.substr(digits.size() - 1);
        Rect cell{(c + 4) * W + 3, y0 + 2 * H + 2, (c + 5) * W + 3, y0 + 3 * H + 3};
        // The shading starts one unit in, which leaves the tick on the cell's left edge visible.
        if (digit == "0" &&
            !m_pMetaDC->FillRect(Rect{cell.left + 1, cell.top, cell.right, cell.bottom}, &grey)) {
            return QVX_RECDRAW_GDI;
        }
        if (m_pMetaDC->DrawText(digit, &cell, centred) == 0) return QVX_RECDRAW_GDI;
    }
    if (m_pMetaDC->SelectObject(oldFont) == nullptr || !m_pMetaDC->DeleteObject(&font))
        return QVX_RECDRAW_GDI;
    if (m_pMetaDC->SelectObject(oldBrush) == nullptr || !m_pMetaDC->DeleteObject(&grey))
        return QVX_RECDRAW_GDI;

    Pen thin;
    if (!thin.CreatePen(gdi::PS_SOLID, 0, gdi::Rgb(0, 0, 0))) return QVX_RECDRAW_GDI;
    GdiObject* oldPen = m_pMetaDC->SelectObject(&thin);
    if (oldPen == nullptr) return QVX_RECDRAW_GDI;
    const int right = (N + 5) * W + 3;
    for (int ly : {y0 + 3 * H + 3, y0 + 3 * H + 3 + S, y0 + 4 * H + 3 + S, y0 + 5 * H + 3 + S}) {
        if (DrawLine(Point{1, ly}, Point{right, ly}) != QVX_RECDRAW_OK) return QVX_RECDRAW_GDI;
    }
    if (DrawLine(Point{5 * W + 3, y0 + 2 * H + 2}, Point{5 * W + 3, y0 + 6 * H + 3 + S}) != QVX_RECDRAW_OK) {
        return QVX_RECDRAW_GDI;
    }
    if (m_pMetaDC->SelectObject(oldPen) == nullptr || !m_pMetaDC->DeleteObject(&thin)) return QVX_RECDRAW_GDI;
    return DrawClosedRect(Rect{1, y0 + 2 * H + 1, right, y0 + 6 * H + 3 + S}, 3);
}

// Closes a layout that stops inside a row. The line stands 2 units right of the edge from
// ItemSpanOf: with W 8, StepLen 10, offset 24 and size 3 the item's edge is at 99 and this line at
// 101.
int CQVXRecLayoutControl::WriteEndLine(const CQVXLayoutItemData* last, int row) {
    const int W = m_nCharWidth, H = m_nLineHeight, S = m_nNameBand;
    const int y0 = RowTop(row);
    const int k = last->GetOffsetLayout() % m_Option.StepLen;
    const int x = (k + last->GetLayoutSize() + 5) * W + 5;
    Pen thin;
    if (!thin.CreatePen(gdi::PS_SOLID, 0, gdi::Rgb(0, 0, 0))) return QVX_RECDRAW_GDI;
    GdiObject* oldPen = m_pMetaDC->SelectObject(&thin);
    if (oldPen == nullptr) return QVX_RECDRAW_GDI;
    int rc = DrawLine(Point{x, y0 + 3 * H + 3}, Point{x, y0 + 6 * H + 3 + S});
    if (m_pMetaDC->SelectObject(oldPen) == nullptr || !m_pMetaDC->DeleteObject(&thin)) return QVX_RECDRAW_GDI;
    return rc;
}

// Wraps by character in the font already selected, so the caller must have selected the size it
// counted with. firstLine counts from 0, and output outside rect is clipped. The breaks have to
// agree with GetStringLineCount, from which callers work out the next free line.
int CQVXRecLayoutControl::WriteStringLine(const std::string& text, const Rect* rect, int lineHeight,
                                          int firstLine) {
    int x = rect->left + 2;
    int j = 0;
    std::string line;
    for (size_t i = 0; i < text.size();) {
        size_t len = platform::text::CharLen(text, i);
        std::string ch = text.substr(i, len);
        Size ext;
        if (!m_pMetaDC->GetTextExtentPoint32(ch, &ext)) return QVX_RECDRAW_GDI;
        if (x + ext.cx + 1 >= rect->right) {
            // Puts out the line gathered so far; the character that did not fit then starts the
            // next one.
            if (!m_pMetaDC->ExtTextOut(rect->left + 2, rect->top + 2 + (firstLine + j) * lineHeight,
                                       gdi::ETO_CLIPPED, rect, line)) {
                return QVX_RECDRAW_GDI;
            }
            ++j;
            line.clear();
            x = rect->left + 2;
        }
        line += ch;
        x += ext.cx;
        i += len;
    }
    if (!m_pMetaDC->ExtTextOut(rect->left + 2, rect->top + 2 + (firstLine + j) * lineHeight, gdi::ETO_CLIPPED,
                               rect, line)) {
        return QVX_RECDRAW_GDI;
    }
    return QVX_RECDRAW_OK;
}

// Draws text in columns that run down the rectangle and follow one another from right to left, in
// the font already selected. A column breaks where the next character would reach the bottom of
// rect.
int CQVXRecLayoutControl::WriteStringLineRevolution(const std::string& text, int columns, const Rect* rect,
                                                    int columnWidth, int level, int pagePos) {
    const int W = m_nCharWidth, H = m_nLineHeight, P = m_nRowPitch, M = std::max(W, H);
    // Centres a block of columns, taking W for the width of one: with left 0, right 80, 3 columns
    // and W 8 the block is 24 wide, so x starts at 80 - 28 = 52.
    int x = rect->right - (rect->right - columns * W - rect->left) / 2;
    // y only measures how far the column has run, as output starts at rect->top. Its first value
    // comes from the slot and level, while later columns begin at rect->top.
    int y = 3 * H + 1 + (pagePos - 1) * P + (level - 1) * 2 * M + M;
    std::string column;
    for (size_t i = 0; i < text.size();) {
        size_t len = platform::text::CharLen(text, i);
        std::string ch = text.substr(i, len);
        Size ext;
        if (!m_pMetaDC->GetTextExtentPoint32(ch, &ext)) return QVX_RECDRAW_GDI;
        if (y + ext.cx + 1 >= rect->bottom) {
            if (!m_pMetaDC->ExtTextOut(x, rect->top, gdi::ETO_CLIPPED, rect, column)) return QVX_RECDRAW_GDI;
            column.clear();
            x -= columnWidth;
            y = rect->top;
        }
        column += ch;
        y += ext.cx;
        i += len;
    }
    // The loop draws only at a break, so the last column is still waiting here.
    if (!m_pMetaDC->ExtTextOut(x, rect->top, gdi::ETO_CLIPPED, rect, column)) return QVX_RECDRAW_GDI;
    return QVX_RECDRAW_OK;
}
