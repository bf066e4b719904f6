// Notes areas of the record layout engine: notes area A beside each row,
// shrinking its font to fit and moving the rest to notes area B, which is
// drawn after the last row and may run over further pages.
#include <algorithm>
#include <memory>

#include "platform/text/sjis.h"
#include "reclayout/CQVXRecLayoutControl.h"

using platform::gdi::Font;
using platform::gdi::GdiObject;
using platform::gdi::Pen;
namespace gdi = platform::gdi;

int CQVXRecLayoutControl::WriteNotesAreaA(CQVXRowData* rows, int row) {
    return WriteNotesArea(rows, row, false);
}

int CQVXRecLayoutControl::WriteNotesAreaAJpn(CQVXRowData* rows, int row) {
    return WriteNotesArea(rows, row, true);
}

// Collects the row's texts, picks a font size, draws the texts and then frames the box. The normal
// size is tried first, then the minimum. If the minimum holds everything, a search looks for the
// largest size that still fits; otherwise drawing stops early and the remainder goes into
// m_NotesBList for WriteNotesAreaB.
int CQVXRecLayoutControl::WriteNotesArea(CQVXRowData* rows, int row, bool jpn) {
    const int W = m_nCharWidth, H = m_nLineHeight, S = m_nNameBand, N = m_Option.StepLen;
    const int w = m_Option.NotesAreaAWidth;
    const int size = m_Option.ImageFontSize, minSize = m_Option.MinFontSize;
    const int y0 = RowTop(row);
    const int top = y0 + 2 * H + 1;
    // The box stands just right of the row block: with N 10 and W 8 the block ends at 123 and the
    // box begins at 129. Both tops use y0 + 2 * H + 1.
    const Rect rowsRect{(N + 6) * W + 1, top, (N + 6) * W + 1 + w * W, top + S + 4 * H + (jpn ? 6 : 4)};
    // Prefixed texts give up two cells on the left for their R label but share the right edge, as
    // w - 2 takes back the shift.
    const Rect prefRect{(N + 8) * W + 1, top, (N + 8) * W + 1 + (w - 2) * W, rowsRect.bottom};
    std::vector<std::string> notes, prefixes;
    const int nNotes = jpn ? rows->GetNotesAreaRowJpnCount() : rows->GetNotesAreaRowCount();
    const int nPrefixes = jpn ? rows->GetNotesAreaRowJpnPrefixCount() : rows->GetNotesAreaRowPrefixCount();
    for (int i = 0; i < nNotes; ++i)
        notes.push_back(jpn ? rows->GetNotesAreaRowJpn(i) : rows->GetNotesAreaRow(i));
    for (int i = 0; i < nPrefixes; ++i) {
        prefixes.push_back(jpn ? rows->GetNotesAreaRowJpnPrefix(i) : rows->GetNotesAreaRowPrefix(i));
    }

    // The 2 taken off the width is the left inset of the drawn text. A text too tall for lineH is
    // refused as well, so it is wrapped even when it is narrow.
    auto fitsOne = [&](const std::string& text, const Rect& rect, int sz, int lineH) {
        gdi::Size ext = ExtentAt(sz, text);
        return ext.cx <= rect.Width() - 2 && ext.cy <= lineH;
    };
    // Has to make the same choice as writeText, one line or wrapped, or count and drawing drift
    // apart. A shift above 0 narrows the wrapping width, so the count can only rise.
    auto lines = [&](const std::string& text, const Rect& rect, int sz, int lineH, int shift) {
        return fitsOne(text, rect, sz, lineH) ? 1
                                              : GetStringLineCount(text, rect.left + shift, rect.right, sz);
    };
    // Prefixes are added only while the notes stay below cap, so once the notes alone reach it the
    // result leaves prefix lines out.
    auto total = [&](int sz, int lineH, int cap, int shift) {
        int count = 0;
        for (const std::string& t : notes) count += lines(t, rowsRect, sz, lineH, shift);
        if (count < cap) {
            for (const std::string& t : prefixes) count += lines(t, prefRect, sz, lineH, shift);
        }
        return count;
    };
    // One text at line j, on one line or wrapped.
    auto writeText = [&](const std::string& text, const Rect& rect, int sz, int lineH, int j) {
        if (fitsOne(text, rect, sz, lineH)) {
            return m_pMetaDC->ExtTextOut(rect.left + 2, rect.top + 2 + j * lineH, gdi::ETO_CLIPPED, &rect,
                                         text)
                       ? QVX_RECDRAW_OK
                       : QVX_RECDRAW_GDI;
        }
        return WriteStringLine(text, &rect, lineH, j);
    };
    // Uses a font of its own, because the label may need a smaller size than the text beside it.
    // The loop stops at StepFloor, where a label that is still too wide is drawn clipped.
    auto writeLabel = [&](int number, int sz, int lineH, int j) {
        const Rect cell{rowsRect.left, top + j * lineH, rowsRect.left + 2 * W, top + (j + 1) * lineH};
        std::string label = platform::text::Format("R%ld", static_cast<long>(number));
        int ls = sz;
        while (ls > StepFloor()) {
            gdi::Size ext = ExtentAt(ls, label);
            if (ext.cx <= 2 * W - 2 && ext.cy <= CharHeightAt(ls) + 3) break;
            --ls;
        }
        Font font;
        GdiObject* previous = nullptr;
        int rc = SetMetafileFont(ls, &previous, &font, 1);
        if (rc != QVX_RECDRAW_OK) return rc;
        bool ok = m_pMetaDC->ExtTextOut(cell.left + 2, cell.top + 2, gdi::ETO_CLIPPED, &cell, label);
        rc = RestoreFont(previous, &font);
        return ok ? rc : QVX_RECDRAW_GDI;
    };
    // Hands the texts from the two start indexes onwards to notes area B as one entry, and draws
    // its *F reference on line j in their place. The entry is released into m_NotesBList, whose
    // raw pointers must live until WriteNotesAreaB has read them.
    auto moveToNotesB = [&](size_t firstNote, size_t firstPrefix, int sz, int lineH, int j) {
        auto data = std::make_unique<CQVXNotesAreaAData>();
        for (size_t i = firstNote; i < notes.size(); ++i) {
            auto s = std::make_unique<CQVXNotesAreaString>();
            s->SetStringType(QVX_NOTESSTR_ROW);
            s->SetNotes(notes[i]);
            data->Add(std::move(s));
        }
        for (size_t i = firstPrefix; i < prefixes.size(); ++i) {
            auto s = std::make_unique<CQVXNotesAreaString>();
            s->SetStringType(QVX_NOTESSTR_PREFIX);
            // Keeps the number the text has within its row: prefixes[2] stays R3 in notes area B
            // even if it is the first text moved.
            s->SetPrefix(static_cast<int16_t>(i + 1));
            s->SetNotes(prefixes[i]);
            data->Add(std::move(s));
        }
        auto entry = std::make_unique<CQVXNotesAreaBData>();
        entry->SetDataType(QVX_NOTESB_NOTES);
        entry->SetNotesData(data.release());
        m_NotesBList.push_back(entry.release());
        // The number is taken after the push, so the first entry is 1. WriteNotesAreaB labels by
        // position plus one, so *F2 here leads to F2 there as long as the list keeps its order.
        m_NotesBList.back()->SetPrefix(static_cast<int16_t>(m_NotesBList.size()));
        std::string ref = platform::text::Format("*F%ld", static_cast<long>(m_NotesBList.size()));
        (void)sz;
        return m_pMetaDC->ExtTextOut(rowsRect.left + 2, top + 2 + j * lineH, gdi::ETO_CLIPPED, &rowsRect, ref)
                   ? QVX_RECDRAW_OK
                   : QVX_RECDRAW_GDI;
    };
    auto drawPlain = [&](int sz, int lineH, int cap) {
        int j = 0, running = 0, rc = QVX_RECDRAW_OK;
        for (const std::string& t : notes) {
            if (fitsOne(t, rowsRect, sz, lineH)) {
                rc = writeText(t, rowsRect, sz, lineH, j);
                ++j;
                ++running;
            } else {
                running += GetStringLineCount(t, rowsRect.left, rowsRect.right, sz);
                if (running < cap) {
                    rc = WriteStringLine(t, &rowsRect, lineH, j);
                    j = running;
                }
            }
            if (rc != QVX_RECDRAW_OK) return rc;
        }
        for (size_t i = 0; i < prefixes.size(); ++i) {
            const std::string& t = prefixes[i];
            // j moves past the text before the label is drawn, so the text's first line is kept
            // for it.
            int first = j;
            bool written = false;
            if (fitsOne(t, prefRect, sz, lineH)) {
                rc = writeText(t, prefRect, sz, lineH, j);
                ++j;
                ++running;
                written = true;
            } else {
                running += GetStringLineCount(t, prefRect.left, prefRect.right, sz);
                if (running < cap) {
                    rc = WriteStringLine(t, &prefRect, lineH, j);
                    j = running;
                    written = true;
                }
            }
            if (rc == QVX_RECDRAW_OK && written) rc = writeLabel(static_cast<int>(i) + 1, sz, lineH, first);
            if (rc != QVX_RECDRAW_OK) return rc;
        }
        return QVX_RECDRAW_OK;
    };
    // Draws texts in order until one would reach the last line, then moves that one and everything
    // after it, even shorter texts, so that the order is kept.
    auto drawOverflow = [&](int sz, int lineH, int cap) {
        int j = 0, rc = QVX_RECDRAW_OK;
        const int shift = jpn ? 0 : 2;
        for (size_t i = 0; i < notes.size(); ++i) {
            int count = lines(notes[i], rowsRect, sz, lineH, shift);
            // Testing with >= keeps one line back for the *F reference. With cap 6 and j 3 a
            // two-line text is drawn, since 5 is below 6; at j 4 it makes 6 and is moved. Passing
            // 0 moves the prefixes along with the notes.
            if (j + count >= cap) return moveToNotesB(i, 0, sz, lineH, j);
            rc = writeText(notes[i], rowsRect, sz, lineH, j);
            if (rc != QVX_RECDRAW_OK) return rc;
            j += count;
        }
        for (size_t i = 0; i < prefixes.size(); ++i) {
            int count = lines(prefixes[i], prefRect, sz, lineH, 0);
            if (j + count >= cap) return moveToNotesB(notes.size(), i, sz, lineH, j);
            rc = writeText(prefixes[i], prefRect, sz, lineH, j);
            if (rc == QVX_RECDRAW_OK) rc = writeLabel(static_cast<int>(i) + 1, sz, lineH, j);
            if (rc != QVX_RECDRAW_OK) return rc;
            j += count;
        }
        return QVX_RECDRAW_OK;
    };

    const int shiftA = jpn ? 0 : 2;
    // Whole lines that fit in the box: with S 80 and H 16 that is 144 / 16 = 9, and the jpn case
    // gives 150 / 16, also 9.
    int drawSize = size, lineH = H, cap = jpn ? (S + 4 * H + 6) / H : (S + 4 * H) / H;
    bool overflow = false;
    if (total(size, H, cap, shiftA) > cap) {
        // A shrunken line is the character height plus 3 units of spacing. A height of 9 makes
        // lines of 12, so 144 units hold 12 lines instead of 9.
        const int lineMin = CharHeightAt(minSize) + 3;
        const int capMin = jpn ? (S + 3 * H + 4) / lineMin : (S + 4 * H) / lineMin;
        drawSize = minSize;
        lineH = lineMin;
        cap = capMin;
        // The minimum size is tested first because it tells whether shrinking is enough at all. If
        // the downward search then finds no size that passes, the minimum-size values set above
        // stay in force.
        if (total(minSize, lineMin, capMin, shiftA) <= capMin) {
            for (int sz = size - 1; sz >= StepFloor(); --sz) {
                int lh = CharHeightAt(sz) + 3;
                int cp = (S + 4 * H + 6) / lh;
                if (total(sz, lh, cp, 0) <= cp) {
                    drawSize = sz;
                    lineH = lh;
                    cap = cp;
                    break;
                }
            }
        } else {
            overflow = true;
        }
    }
    Font font;
    GdiObject* previous = nullptr;
    int rc = SetMetafileFont(drawSize, &previous, &font, 1);
    if (rc != QVX_RECDRAW_OK) return rc;
    rc = overflow ? drawOverflow(drawSize, lineH, cap) : drawPlain(drawSize, lineH, cap);
    // Put back even after a failed draw, because font is a local that must not stay selected when
    // it is destroyed. A drawing error is reported ahead of a restore error.
    int restored = RestoreFont(previous, &font);
    if (rc != QVX_RECDRAW_OK) return rc;
    if (restored != QVX_RECDRAW_OK) return restored;
    return DrawClosedRect(rowsRect, 0);
}

// Shrinks from the normal size until the text fits the cell or StepFloor is reached, where it is
// drawn clipped. line counts from 1, unlike the zero-based j of the notes drawing.
int CQVXRecLayoutControl::WriteLabel(const char* letter, int number, const Rect* cell, int line) {
    const int H = m_nLineHeight;
    std::string text = std::string(letter) + platform::text::Format("%ld", static_cast<long>(number));
    int sz = m_Option.ImageFontSize;
    while (sz > StepFloor()) {
        gdi::Size ext = ExtentAt(sz, text);
        if (ext.cx <= cell->Width() - 2 && ext.cy <= H) break;
        --sz;
    }
    Font font;
    GdiObject* previous = nullptr;
    int rc = SetMetafileFont(sz, &previous, &font, 1);
    if (rc != QVX_RECDRAW_OK) return rc;
    bool ok =
        m_pMetaDC->ExtTextOut(cell->left + 2, cell->top + 2 + (line - 1) * H, gdi::ETO_CLIPPED, cell, text);
    rc = RestoreFont(previous, &font);
    return ok ? rc : QVX_RECDRAW_GDI;
}

int CQVXRecLayoutControl::WriteNotesAPrefix(int number, const Rect* cell, int line) {
    return WriteLabel("R", number, cell, line);
}

int CQVXRecLayoutControl::WriteNotesBPrefix(int number, const Rect* cell, int line) {
    return WriteLabel("F", number, cell, line);
}

// Frames notes area B from slot pagePos to the lower limit of the page. bottom repeats the formula
// in WriteNotesAreaB and has to stay equal to it. With pitch 200, PageStep 3, H 16 and S 80, slot
// 2 gives a top of 233 and a bottom of 565.
int CQVXRecLayoutControl::WriteNoteAreaBRect(int pagePos) {
    const int W = m_nCharWidth, H = m_nLineHeight, S = m_nNameBand, N = m_Option.StepLen;
    const int y0 = (pagePos - 1) * m_nRowPitch;
    const int bottom = (m_Option.PageStep - 1) * m_nRowPitch + 5 * H + 5 + S;
    return DrawClosedRect(Rect{1, y0 + 2 * H + 1, (N + 5) * W + 5, bottom}, 0);
}

// Writes the entries of m_NotesBList in order at the normal font size, starting in the slot after
// the last row, and closes the page at the end. It has to follow the last row, when the list is
// complete. An empty list still yields a framed, empty area.
int CQVXRecLayoutControl::WriteNotesAreaB() {
    const int W = m_nCharWidth, H = m_nLineHeight, S = m_nNameBand, N = m_Option.StepLen;
    const int size = m_Option.ImageFontSize;
    int rc = QVX_RECDRAW_OK;
    // A count that is a multiple of PageStep means the page has no slot left. With PageStep 3,
    // notes after row 3 open a new page, while notes after row 4 start in slot 2 of the open one.
    if (m_nRowCount % m_Option.PageStep == 0 || !m_pMetaDC) {
        if (m_pMetaDC) rc = CloseMetafile();
        if (rc == QVX_RECDRAW_OK) rc = CreateMetafile();
        if (rc != QVX_RECDRAW_OK) return rc;
    }
    ++m_nRowCount;
    int r = PagePos(m_nRowCount);
    const int bottom = (m_Option.PageStep - 1) * m_nRowPitch + 5 * H + 5 + S;
    Rect area, a, b, c, d;
    int cap = 0;
    auto setPage = [&](int pagePos) {
        r = pagePos;
        area = Rect{1, (r - 1) * m_nRowPitch + 2 * H + 1, (N + 5) * W + 5, bottom};
        SetNotesBArea(area, &a, &b, &c, &d);
        // With H 16, a top of 33 and a bottom of 565, 528 units remain after the margin of 4,
        // which makes 33 lines.
        cap = (area.bottom - area.top - 4) / H;
    };
    setPage(r);
    Font font;
    GdiObject* previous = nullptr;
    rc = SetMetafileFont(size, &previous, &font, 1);
    if (rc != QVX_RECDRAW_OK) return rc;
    int j = 0;
    // The order matters: the frame needs the old slot in r, the font has to leave the page before
    // it is closed, and it is selected again on the new one. Continuation pages start in slot 1.
    auto newPage = [&]() {
        int res = WriteNoteAreaBRect(r);
        if (res == QVX_RECDRAW_OK) res = RestoreFont(previous, &font);
        if (res == QVX_RECDRAW_OK) res = CloseMetafile();
        if (res == QVX_RECDRAW_OK) res = CreateMetafile();
        if (res == QVX_RECDRAW_OK) res = SetMetafileFont(size, &previous, &font, 1);
        setPage(1);
        j = 0;
        return res;
    };
    // Places one text at the current line, on a new page when the rest of
    // this one is too short; answers its first line. A text longer than a
    // whole page is written clipped on a fresh page rather than moved on.
    auto place = [&](const std::string& text, const Rect& rect, int* first) {
        gdi::Size ext = ExtentAt(size, text);
        bool one = ext.cx <= rect.Width();
        int count = one ? 1 : GetStringLineCount(text, rect.left, rect.right, size);
        // With cap 33, a three-line text at j 30 ends on the last line and stays; at j 31 it moves
        // to a new page.
        if (j + count > cap && j > 0) {
            int res = newPage();
            if (res != QVX_RECDRAW_OK) return res;
        }
        // The choice goes by address, so callers must pass a or b itself; a copy of b would be
        // written in the wider column a.
        const Rect& target = (&rect == &b) ? b : a;
        *first = j;
        bool ok = true;
        int res = QVX_RECDRAW_OK;
        if (one) {
            ok = m_pMetaDC->ExtTextOut(target.left + 2, target.top + 2 + j * H, gdi::ETO_CLIPPED, &target,
                                       text);
        } else {
            res = WriteStringLine(text, &target, H, j);
        }
        j += count;
        if (!ok) return static_cast<int>(QVX_RECDRAW_GDI);
        return res;
    };
    for (size_t k = 0; k < m_NotesBList.size(); ++k) {
        const CQVXNotesAreaBData* entry = m_NotesBList[k];
        const int number = static_cast<int>(k) + 1;
        int first = 0;
        if (entry->GetDataType() == QVX_NOTESB_NAME) {
            rc = place(entry->GetDataName(), a, &first);
            if (rc == QVX_RECDRAW_OK) rc = WriteNotesBPrefix(number, &c, first + 1);
        } else if (entry->GetDataType() == QVX_NOTESB_NOTES && entry->GetNotesData() != nullptr) {
            // The cast relies on the data type checked above: WriteNotesArea fills
            // QVX_NOTESB_NOTES entries with CQVXNotesAreaAData.
            const auto* data = static_cast<const CQVXNotesAreaAData*>(entry->GetNotesData());
            // An entry can hold several texts but gets its F label once, beside the first.
            bool labelled = false;
            for (const auto& text : data->GetList()) {
                bool isPrefix = text->GetStringType() == QVX_NOTESSTR_PREFIX;
                rc = place(text->GetNotes(), isPrefix ? b : a, &first);
                if (rc == QVX_RECDRAW_OK && isPrefix)
                    rc = WriteNotesAPrefix(text->GetPrefix(), &d, first + 1);
                if (rc == QVX_RECDRAW_OK && !labelled) rc = WriteNotesBPrefix(number, &c, first + 1);
                labelled = true;
                if (rc != QVX_RECDRAW_OK) break;
            }
        }
        if (rc != QVX_RECDRAW_OK) return rc;
    }
    // Frames the last page, as newPage has framed the earlier ones. The font comes off before the
    // page closes.
    rc = WriteNoteAreaBRect(r);
    if (rc == QVX_RECDRAW_OK) rc = RestoreFont(previous, &font);
    if (rc != QVX_RECDRAW_OK) return rc;
    return CloseMetafile();
}
