// Data item drawing of the record layout engine: box lines, symbols, names
// (vertical for elementary items), the PICTURE, USAGE and encoding bands,
// offset labels and clause references, shrinking texts to fit.
#include <algorithm>

#include "platform/text/sjis.h"
#include "reclayout/CQVXRecLayoutControl.h"
#include "reclayout/QVXRecDrawStrings.h"

using platform::gdi::Font;
using platform::gdi::GdiObject;
using platform::gdi::Pen;
namespace gdi = platform::gdi;

namespace {
// Draws one data item into its row block: box lines, continuation mark and symbols first, then the
// name, and for elementary items the PICTURE, USAGE and encoding bands. Text is measured before it
// is drawn and is made smaller when its cell is too tight. A name or picture that does not fit
// even at the smallest size gives way to a short mark, and its full text goes to a note, through
// AddNotesBName or WritePrefix. Cells come from the item's column in the row and the measures
// taken when the page was created, so a page must be open.
constexpr unsigned kCentredLine = gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE;
}

// Selects a font, draws, and puts the old font back even when drawing fails. DrawText returns 0 on
// failure. The rectangle is a copy, so the caller's cell stays unchanged.
int CQVXRecLayoutControl::DrawTextAt(int size, int upright, const std::string& text, Rect rect,
                                     unsigned format) {
    Font font;
    GdiObject* previous = nullptr;
    int rc = SetMetafileFont(size, &previous, &font, upright);
    if (rc != QVX_RECDRAW_OK) return rc;
    bool ok = m_pMetaDC->DrawText(text, &rect, format) != 0;
    rc = RestoreFont(previous, &font);
    if (!ok) return QVX_RECDRAW_GDI;
    return rc;
}

// Returns a one-based number: the first name gives 1, and a name already noted gives its old
// number, so several boxes can point to one entry.
int CQVXRecLayoutControl::AddNotesBName(const std::string& name) {
    int index = IsAddDataItemName(name);
    if (index > 0) return index;
    auto entry = std::make_unique<CQVXNotesAreaBData>();
    entry->SetDataType(QVX_NOTESB_NAME);
    entry->SetDataName(name);
    m_NotesBList.push_back(entry.release());
    return static_cast<int>(m_NotesBList.size());
}

int CQVXRecLayoutControl::WriteDataItem(CQVXLayoutItemData* item, CQVXRowData* rows, int row, int japanese) {
    const int W = m_nCharWidth, N = m_Option.StepLen, size = m_Option.ImageFontSize;
    const std::string name = japanese == 1 ? item->GetDataNameJpn() : item->GetDataName();
    const int r = PagePos(row);
    Rect r1, r2, r3, r4;
    Point p1, p2, p3, p4;
    SetDataItemArea(item, row, &r1, &r2, &r3, &r4);
    SetDataItemLinePosition(item, row, &p1, &p2, &p3, &p4);

    Pen thin;
    if (!thin.CreatePen(gdi::PS_SOLID, 0, gdi::Rgb(0, 0, 0))) return QVX_RECDRAW_GDI;
    GdiObject* oldPen = m_pMetaDC->SelectObject(&thin);
    if (oldPen == nullptr) return QVX_RECDRAW_GDI;
    int rc = QVX_RECDRAW_OK;
    if (item->IsGroup()) rc = DrawLine(p3, p4);
    // At the frame's right edge the thick frame already stands.
    if (rc == QVX_RECDRAW_OK && p1.x != (N + 5) * W + 3) rc = DrawLine(p1, p2);
    // Done before rc is looked at, so a failed line does not leave the local pen selected in the
    // page.
    if (m_pMetaDC->SelectObject(oldPen) == nullptr || !m_pMetaDC->DeleteObject(&thin)) return QVX_RECDRAW_GDI;
    if (rc != QVX_RECDRAW_OK) return rc;

    if (item->GetContinue() == 1) {
        rc = DrawTextAt(size, 1, "!", r4, gdi::DT_CENTER);
        if (rc != QVX_RECDRAW_OK) return rc;
    }
    std::string symbols;
    SetDataItemSymbol(item, symbols);
    int symbolSize = size;
    while (symbolSize > StepFloor()) {
        gdi::Size ext = ExtentAt(symbolSize, symbols);
        if (!(ext.cx > r3.Width() && ext.cy > r3.Height())) break;
        --symbolSize;
    }
    rc = DrawTextAt(symbolSize, 1, symbols, r3, gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
    if (rc != QVX_RECDRAW_OK) return rc;

    // A group ends with its name; PICTURE, USAGE, encoding and clause notes are written for
    // elementary items only.
    if (item->IsGroup()) return WriteGroupName(name, r2);
    rc = WriteItemName(item, name, r2, r);
    if (rc != QVX_RECDRAW_OK) return rc;
    rc = WritePicture(item, rows, r, japanese);
    if (rc == QVX_RECDRAW_OK) rc = WriteUsage(item, row);
    if (rc == QVX_RECDRAW_OK) rc = WriteEncode(item, row);
    return rc;
}

int CQVXRecLayoutControl::WriteGroupName(const std::string& name, const Rect& rect) {
    const int size = m_Option.ImageFontSize;
    if (FitsAt(size, name, rect)) return DrawTextAt(size, 1, name, rect, gdi::DT_CENTER);
    // Trying the smallest size first tells whether a search is worthwhile. If so, an image size of
    // 10 leads to 9, 8 and so on, stopping at the first fit, which is the largest below 10.
    if (FitsAt(m_Option.MinFontSize, name, rect)) {
        int sz = size - 1;
        while (sz > StepFloor() && !FitsAt(sz, name, rect)) --sz;
        return DrawTextAt(std::max(sz, StepFloor()), 1, name, rect, gdi::DT_CENTER);
    }
    // Only a name too long for the smallest size is put in the notes; the box then shows a mark
    // such as *F3.
    std::string ref = platform::text::Format("*F%ld", static_cast<long>(AddNotesBName(name)));
    int sz = size;
    while (sz > StepFloor() && !FitsAt(sz, ref, rect)) --sz;
    return DrawTextAt(sz, 1, ref, rect, gdi::DT_CENTER);
}

// Writes the name downwards in columns wrapped to the height of rect. The full size is kept while
// the text columns do not outnumber the layout size, since each byte column is W wide: a 4-byte
// item holds 4. Otherwise smaller sizes are tried, and last a *F mark.
int CQVXRecLayoutControl::WriteItemName(const CQVXLayoutItemData* item, const std::string& name,
                                        const Rect& rect, int pagePos) {
    const int W = m_nCharWidth, size = m_Option.ImageFontSize, minSize = m_Option.MinFontSize;
    const int s = item->GetLayoutSize();
    const int level = item->GetLevel();
    auto draw = [&](int sz, const std::string& text, int columns, int cw) {
        Font font;
        GdiObject* previous = nullptr;
        int rc = SetMetafileFont(sz, &previous, &font, 0);
        if (rc != QVX_RECDRAW_OK) return rc;
        rc = WriteStringLineRevolution(text, columns, &rect, cw, level, pagePos);
        int restored = RestoreFont(previous, &font);
        return rc != QVX_RECDRAW_OK ? rc : restored;
    };
    int n = GetStringLineCountRevolution(name, rect.top, rect.bottom, size);
    if (n <= s) return draw(size, name, n, W);
    const int cwMin = MaxCharWidthAt(minSize) + 3;
    // Smaller characters let more text columns into the same box: with W 20, 2 bytes and a
    // smallest column of 12, 40 / 12 gives 3. A name needing 3 columns is within this limit but
    // exceeds 2 bytes, so the loop below looks for a larger size that still holds it before
    // settling for the smallest.
    const int capMin = (W * s) / cwMin;
    const int nMin = GetStringLineCountRevolution(name, rect.top, rect.bottom, minSize);
    if (nMin <= capMin && nMin <= s) return draw(minSize, name, nMin, cwMin);
    if (nMin <= capMin) {
        for (int sz = size - 1; sz >= StepFloor(); --sz) {
            int cw = MaxCharWidthAt(sz) + 3;
            int cap = (W * s) / cw;
            int count = GetStringLineCountRevolution(name, rect.top, rect.bottom, sz);
            if (count <= cap) return draw(sz, name, count, cw);
        }
        return draw(minSize, name, nMin, cwMin);
    }
    std::string ref = platform::text::Format("*F%ld", static_cast<long>(AddNotesBName(name)));
    int sz = size, cw = cwMin, cap = s;
    int count = GetStringLineCountRevolution(ref, rect.top, rect.bottom, sz);
    while (count > cap && sz > StepFloor()) {
        --sz;
        cw = MaxCharWidthAt(sz) + 3;
        cap = (W * s) / cw;
        count = GetStringLineCountRevolution(ref, rect.top, rect.bottom, sz);
    }
    return draw(sz, ref, count, cw);
}

int CQVXRecLayoutControl::WritePicture(CQVXLayoutItemData* item, CQVXRowData* rows, int pagePos,
                                       int japanese) {
    const int W = m_nCharWidth, H = m_nLineHeight, S = m_nNameBand, size = m_Option.ImageFontSize;
    const int y0 = (pagePos - 1) * m_nRowPitch;
    // Column within the row: offset 23 with 10 bytes a row gives 3. For a 4-byte item and W 20 the
    // cell runs from 8 * 20 + 3 = 163 to 12 * 20 + 3 = 243, which is four columns.
    const int k = item->GetOffsetLayout() % m_Option.StepLen;
    const Rect cell{(k + 5) * W + 3, y0 + 3 * H + 3 + S, (item->GetLayoutSize() + k + 5) * W + 3,
                    y0 + 4 * H + 3 + S};
    const std::string picture = item->GetPicture();
    int moved = 0;
    int rc;
    if (FitsAt(size, picture, cell)) {
        rc = DrawTextAt(size, 1, picture, cell, kCentredLine);
    } else if (FitsAt(m_Option.MinFontSize, picture, cell)) {
        int sz = size - 1;
        while (sz > StepFloor() && !FitsAt(sz, picture, cell)) --sz;
        rc = DrawTextAt(std::max(sz, StepFloor()), 1, picture, cell, kCentredLine);
    } else {
        rc = DrawTextAt(size, 1, "*", cell, kCentredLine);
        // Makes WritePrefix put the full picture at the head of the clause note.
        moved = 1;
    }
    if (rc != QVX_RECDRAW_OK) return rc;
    // With Japanese names on, only a call with japanese 1 goes on to the clause note; the plain
    // call ends with the picture.
    if (m_Option.JapaneseName == 1 && japanese != 1) return QVX_RECDRAW_OK;
    return WritePrefix(item, moved, rows, pagePos);
}

int CQVXRecLayoutControl::WriteWord(const std::string& longWord, const std::string& shortWord,
                                    const Rect& cell) {
    const int size = m_Option.ImageFontSize;
    if (longWord.empty()) return QVX_RECDRAW_OK;
    if (FitsAt(size, longWord, cell)) return DrawTextAt(size, 1, longWord, cell, kCentredLine);
    // The long word gets just two tries, full and smallest size. The short word then shrinks step
    // by step and is drawn at the floor size even if it is still too wide.
    if (FitsAt(m_Option.MinFontSize, longWord, cell)) {
        return DrawTextAt(m_Option.MinFontSize, 1, longWord, cell, kCentredLine);
    }
    int sz = size;
    while (sz > StepFloor() && !FitsAt(sz, shortWord, cell)) --sz;
    return DrawTextAt(sz, 1, shortWord, cell, kCentredLine);
}

int CQVXRecLayoutControl::WriteUsage(const CQVXLayoutItemData* item, int row) {
    const int W = m_nCharWidth, H = m_nLineHeight, S = m_nNameBand;
    const int y0 = RowTop(row);
    const int k = item->GetOffsetLayout() % m_Option.StepLen;
    const Rect cell{(k + 5) * W + 3, y0 + 4 * H + 3 + S, (item->GetLayoutSize() + k + 5) * W + 3,
                    y0 + 5 * H + 3 + S};
    return WriteWord(RecDrawUsageWord(item->GetUsage(), false), RecDrawUsageWord(item->GetUsage(), true),
                     cell);
}

int CQVXRecLayoutControl::WriteEncode(const CQVXLayoutItemData* item, int row) {
    const int W = m_nCharWidth, H = m_nLineHeight, S = m_nNameBand;
    const int y0 = RowTop(row);
    const int k = item->GetOffsetLayout() % m_Option.StepLen;
    const Rect cell{(k + 5) * W + 3, y0 + 5 * H + 3 + S, (item->GetLayoutSize() + k + 5) * W + 3,
                    y0 + 6 * H + 3 + S};
    return WriteWord(RecDrawEncodingWord(item->GetEncoding(), false),
                     RecDrawEncodingWord(item->GetEncoding(), true), cell);
}

int CQVXRecLayoutControl::WritePrefix(CQVXLayoutItemData* item, int pictureMoved, CQVXRowData* rows,
                                      int pagePos) {
    const int W = m_nCharWidth, H = m_nLineHeight, S = m_nNameBand;
    std::string text;
    if (pictureMoved) text = item->GetPicture();
    const std::string classText = item->GetClassData();
    // With a moved picture X(20) and clauses A and B the note reads X(20),A,B. A clause equal to
    // the class text is left out.
    for (const std::string& clause : item->GetClauseStrings()) {
        if (clause == classText) continue;
        if (!text.empty()) text += ",";
        text += clause;
    }
    if (text.empty()) return QVX_RECDRAW_OK;
    const bool jpn = m_Option.JapaneseName == 1;
    // A negative result means the text is new; a repeated text shares one note. Lookup, adding and
    // storing have to follow the same jpn choice, or the label would refer to the wrong list.
    int index = rows->IsAddString(jpn ? 4 : 2, text.c_str());
    if (index < 0) {
        index =
            jpn ? rows->SetNotesAreaRowJpnPrefix(text.c_str()) : rows->SetNotesAreaRowPrefix(text.c_str());
    }
    if (jpn) {
        item->SetNotesAreaAJpnIndex(index);
    } else {
        item->SetNotesAreaAIndex(index);
    }
    const int y0 = (pagePos - 1) * m_nRowPitch;
    const int k = item->GetOffsetLayout() % m_Option.StepLen;
    // The row pitch is S + 6H + 4, so this cell begins 1 below the top of the next row block and
    // ends at H + 1 there, exactly where WriteOffset begins its cell. Moving one band means
    // checking the other.
    const Rect cell{(k + 5) * W + 3, y0 + 6 * H + 5 + S, (item->GetLayoutSize() + k + 5) * W + 3,
                    y0 + 7 * H + 5 + S};
    std::string label = platform::text::Format("R%ld", static_cast<long>(index + 1));
    int sz = m_Option.ImageFontSize;
    while (sz > StepFloor() && !FitsAt(sz, label, cell)) --sz;
    return DrawTextAt(sz, 1, label, cell, kCentredLine);
}

int CQVXRecLayoutControl::WriteOffset(const CQVXLayoutItemData* item, int row) {
    const int W = m_nCharWidth, H = m_nLineHeight;
    const int y0 = RowTop(row);
    // Ends at 5W + 3, the left edge of the first byte column, with the number set against it.
    // Positions are shown from 1, so offset 0 prints as 1.
    const Rect cell{2 * W + 3, y0 + H + 1, 5 * W + 3, y0 + 2 * H + 1};
    std::string text = platform::text::Format("%ld", static_cast<long>(item->GetOffsetByte()) + 1);
    int sz = m_Option.ImageFontSize;
    while (sz > StepFloor() && !FitsAt(sz, text, cell)) --sz;
    return DrawTextAt(sz, 1, text, cell, gdi::DT_RIGHT | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
}
