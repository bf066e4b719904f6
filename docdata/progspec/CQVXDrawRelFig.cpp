// Drawing of the input-output relation figure.
#include "docdata/progspec/CQVXDrawRelFig.h"

#include <algorithm>
#include <vector>

#include "docdata/progspec/QVXProgStrings.h"
#include "platform/gdi/metafile_dc.h"
#include "platform/text/sjis.h"

using platform::gdi::MetafileDC;
using platform::gdi::Point;
using platform::gdi::Rect;

namespace {

// Draws a program box and one symbol for each file around it into an enhanced metafile. DrawFigure
// sorts the files by open mode into a row above, a row below and a row at the right, and counts
// each row as it goes. Those counts then decide which arrows are drawn and how far the closing
// frame reaches, so the file loop has to run first. The symbol methods keep no state: they scale
// their shape to the given rectangle and use whatever pen is selected.
void Line(MetafileDC* dc, Point a, Point b) {
    dc->MoveTo(a.x, a.y);
    dc->LineTo(b.x, b.y);
}

void Lines(MetafileDC* dc, std::initializer_list<Point> points) {
    std::vector<Point> v(points);
    dc->Polyline(v.data(), static_cast<int>(v.size()));
}

// The whole ellipse inscribed in the box, as two arcs between its left and
// right points.
void Ellipse(MetafileDC* dc, const Rect& box) {
    // Both arcs start and end at half height, where the ellipse touches the box's sides; swapping
    // the two points makes the second arc draw the half that the first leaves out.
    const int y = box.top + (box.bottom - box.top) / 2;
    const Point left{box.left, y}, right{box.right, y};
    dc->Arc(box, left, right);
    dc->Arc(box, right, left);
}

}  // namespace

// Null names become empty strings. The file list and the font are kept as bare pointers and are
// not freed here, so both must outlive the call of DrawFigure.
CQVXDrawRelFig::CQVXDrawRelFig(const char* metaFileName, const char* progName, Files* files,
                               platform::gdi::Font* font)
    : MetaFileName(metaFileName ? metaFileName : ""),
      ProgName(progName ? progName : ""),
      FileList(files),
      Font(font) {}

void CQVXDrawRelFig::CrtPRGFgr(MetafileDC* dc, const Rect* r) {
    // Polyline does not close a shape by itself, so the first corner is repeated at the end.
    Lines(dc, {{r->left, r->top},
               {r->left, r->bottom},
               {r->right, r->bottom},
               {r->right, r->top},
               {r->left, r->top}});
}

void CQVXDrawRelFig::CrtCARDFgr(MetafileDC* dc, const Rect* r) {
    // The cut corner takes a quarter of the height in both directions: a box 50 high gives 12.
    const int c = (r->bottom - r->top) / 4;
    Lines(dc, {{r->left, r->top + c},
               {r->left, r->bottom},
               {r->right, r->bottom},
               {r->right, r->top},
               {r->left + c, r->top},
               {r->left, r->top + c}});
}

void CQVXDrawRelFig::CrtDASDFgr(MetafileDC* dc, const Rect* r, int) {
    const int l = r->left, t = r->top, rt = r->right, b = r->bottom;
    // A fifth of the height is half the height of the drum's ellipse. With a height of 50, the lid
    // covers the top 20 units, the sides run from 10 to 40 and the bottom arc ends at 50.
    const int c = (b - t) / 5;
    const Rect top{l + 1, t, rt + 2, t + 2 * c};
    dc->Arc(top, Point{l + 1, t + c}, Point{rt + 2, t + c});
    dc->Arc(top, Point{rt + 2, t + c}, Point{l + 1, t + c});
    // A single arc from left to right, since just the front edge of the drum's bottom is visible.
    dc->Arc(Rect{l + 1, b - 2 * c, rt + 2, b}, Point{l + 1, b - c}, Point{rt + 2, b - c});
    Line(dc, {l, t + c}, {l, b - c});
    Line(dc, {rt, t + c}, {rt, b - c});
}

void CQVXDrawRelFig::CrtDISPFgr(MetafileDC* dc, const Rect* r) {
    const int l = r->left, t = r->top, rt = r->right, b = r->bottom;
    const int c = (b - t) / 5;
    Lines(dc, {{l, t}, {l, b - c}, {rt, b - c}, {rt, t}, {l, t}});
    const int x = l + (rt - l) / 2;
    // The stand is a triangle as high as the strip left under the screen and twice as wide: 10 by
    // 20 for a height of 50.
    Lines(dc, {{x, b - c}, {x - c, b}, {x + c, b}, {x, b - c}});
}

void CQVXDrawRelFig::CrtFPDFgr(MetafileDC* dc, const Rect* r) {
    CrtPRGFgr(dc, r);
    const int l = r->left, t = r->top, rt = r->right, b = r->bottom;
    const int x = l + (rt - l) / 2, y = t + (b - t) / 2;
    // The smaller limit keeps the circle inside flat and narrow boxes alike: 50 by 50 gives
    // min(12, 10) = 10.
    const int d = std::min((rt - l) / 4, (b - t) / 5);
    Ellipse(dc, Rect{x - d, y - d, x + d, y + d});
    Line(dc, {x, y + d}, {x, b});
}

void CQVXDrawRelFig::CrtLPFgr(MetafileDC* dc, const Rect* r) {
    const int l = r->left, t = r->top, rt = r->right, b = r->bottom;
    const int c = (b - t) / 4;
    const int x = l + 2 * (rt - l) / 3;
    Lines(dc, {{l, b - c}, {l, t}, {rt, t}, {rt, b - 2 * c}});
    // The lower edge is a wave of two arcs: this one sags under the left two thirds, and the next
    // rises from there to the shorter right side.
    dc->Arc(Rect{l + 1, b - 2 * c, x, b}, Point{l + 1, b - c}, Point{x, b - c});
    dc->Arc(Rect{x - 2, b - 2 * c, rt + 2 * c, b + 1}, Point{rt, b - 2 * c}, Point{x - 2, b - c + 1});
}

void CQVXDrawRelFig::CrtMTFgr(MetafileDC* dc, const Rect* r) {
    Ellipse(dc, *r);
    Line(dc, {r->left + (r->right - r->left) / 2, r->bottom - 2}, {r->right, r->bottom - 2});
}

void CQVXDrawRelFig::CrtAROFgr(MetafileDC* dc, const Point* from, const Point* to) {
    Line(dc, *from, *to);
    const Point t = *to;
    if (from->x == t.x) {
        // Both strokes go upward from the tip, so a vertical arrow has to point down, as those of
        // DrawFigure do.
        Line(dc, t, {t.x - 5, t.y - 5});
        Line(dc, t, {t.x + 5, t.y - 5});
    } else if (from->y == t.y) {
        const int dx = from->x < t.x ? -5 : 5;
        Line(dc, t, {t.x + dx, t.y - 5});
        Line(dc, t, {t.x + dx, t.y + 5});
    } else {
        // One stroke goes up and one back towards the start's side, which suits a slanting arrow
        // that points down. From (225,75) to (205,95) they end at (205,88) and (212,95).
        Line(dc, t, {t.x, t.y - 7});
        Line(dc, t, {from->x < t.x ? t.x - 7 : t.x + 7, t.y});
    }
}

int CQVXDrawRelFig::DrawFigure() {
    auto dc = MetafileDC::Create(MetaFileName, nullptr, QVXProgString(QVX_IDS_FIG_DESCRIPTION));
    if (!dc) return 0;

    // Without a usable font the figure keeps the device's own.
    platform::gdi::GdiObject* oldFont = Font ? dc->SelectObject(Font) : nullptr;
    // Keeps the text background from painting over symbol lines.
    const int oldMode = dc->SetBkMode(platform::gdi::TRANSPARENT);
    platform::gdi::TextMetric tm;
    // Measure after selecting the font, because the line height places the file texts.
    dc->GetTextMetrics(&tm);
    const int h = tm.tmHeight;

    const Rect P = kProgramBox;
    const int w = P.right - P.left;
    const int H = P.bottom - P.top;
    CrtPRGFgr(dc.get(), &P);

    // Further names of the program are shown in parentheses after the first;
    // the cut keeps whole characters.
    std::string head = platform::text::TruncateBytes(ProgName, 255);
    std::string shown;
    bool first = true;
    size_t start = 0;
    // Running one step past the end flushes the last name, which has no newline after it. Empty
    // parts are skipped: "A\n\nB" becomes "A(B)".
    for (size_t i = 0; i <= head.size(); ++i) {
        if (i < head.size() && head[i] != '\n') continue;
        if (i > start) {
            std::string part = head.substr(start, i - start);
            shown += first ? part : "(" + part + ")";
            first = false;
        }
        start = i + 1;
    }
    Rect box = P;
    const unsigned fileText = platform::gdi::DT_LEFT | platform::gdi::DT_TOP | platform::gdi::DT_NOPREFIX;
    dc->DrawText(shown, &box,
                 platform::gdi::DT_CENTER | platform::gdi::DT_VCENTER | platform::gdi::DT_SINGLELINE |
                     platform::gdi::DT_NOPREFIX);

    int a = 0, b = 0, s = 0;
    if (FileList) {
        for (const auto& file : *FileList) {
            if (!file) continue;
            Rect B;
            // The open mode sits in the top four bits; the lower bits must not affect the
            // comparisons.
            const uint16_t mode = file->GetOpenMode() & 0xF000;
            if (mode == CQVXFileData::openInput) {
                B.top = P.top - H - kBoxGap;
                B.bottom = P.top - kBoxGap;
                // The first file stands straight above the program box and the next ones start
                // right of it: left edges 100, 230, 340. The row below works the same way.
                B.left = a == 0 ? P.left : P.right + kBoxGap + (w + kRowGap) * (a - 1);
                B.right = a == 0 ? P.right : B.left + w;
                ++a;
            } else if (mode == CQVXFileData::openOutput || mode == CQVXFileData::openExtend ||
                       mode == (CQVXFileData::openOutput | CQVXFileData::openExtend)) {
                B.top = P.bottom + kBoxGap;
                B.bottom = P.bottom + H + kBoxGap;
                B.left = b == 0 ? P.left : P.right + kBoxGap + (w + kRowGap) * (b - 1);
                B.right = b == 0 ? P.right : B.left + w;
                ++b;
            } else {
                B.top = P.top;
                B.bottom = P.bottom;
                // The program box itself fills the first place of this row, so even the first file
                // starts at 230. Input combined with output lands here, as does a mode with no
                // bits set.
                B.left = P.right + kBoxGap + (w + kRowGap) * s;
                B.right = B.left + w;
                ++s;
            }
            Rect T{B.left + 2, B.top + 2, B.right - 2, B.top + h + 2};
            switch (file->GetUnit()) {
                case 0:
                case 1: {
                    // Leaves a quarter free on each side, which turns the 100 by 50 box into a 50
                    // by 50 square.
                    const int q = (B.right - B.left) / 4;
                    const Rect n{B.left + q, B.top, B.right - q, B.bottom};
                    if (file->GetUnit() == 0)
                        CrtFPDFgr(dc.get(), &n);
                    else
                        CrtMTFgr(dc.get(), &n);
                    break;
                }
                case 2: CrtCARDFgr(dc.get(), &B); break;
                case 3: {
                    const int q6 = (B.right - B.left) / 6;
                    const Rect n{B.left + q6, B.top, B.right - q6, B.bottom};
                    CrtDISPFgr(dc.get(), &n);
                    T = Rect{B.left + q6 + 3, B.top + 1, B.right - q6 - 3, B.top + h + 1};
                    break;
                }
                case 4: CrtLPFgr(dc.get(), &B); break;
                case 5: {
                    CrtDASDFgr(dc.get(), &B, file->GetFileType());
                    T = Rect{B.left + 10, B.top + 3, B.right - 10, B.top + h + 3};
                    int label = file->GetFileType() == 1   ? QVX_IDS_FIG_BTRIEVE
                                : file->GetFileType() == 2 ? QVX_IDS_FIG_TQX
                                                           : 0;
                    if (label) dc->DrawText(QVXProgString(label), &T, fileText);
                    // The names start 20 units down, just below the drum's lid, which leaves the
                    // lid to the label.
                    T = Rect{B.left + 2, B.top + 20, B.right - 2, B.top + h + 20};
                    break;
                }
                // An unknown unit gets no symbol, but its names are still written.
                default: break;
            }
            dc->DrawText(file->GetFileName(), &T, fileText);
            T.top += h;
            T.bottom += h;
            dc->DrawText(file->GetAssignName(), &T, fileText);
        }
    }

    const int cx = P.left + (P.right - P.left) / 2;
    auto arrow = [&](Point from, Point to) { CrtAROFgr(dc.get(), &from, &to); };
    if (a > 0) {
        arrow({cx, P.top - 25}, {cx, P.top - 5});
        // One slanting arrow stands for all further files of the row.
        if (a > 1) arrow({P.right + 25, P.top - 25}, {P.right + 5, P.top - 5});
    }
    if (b > 0) {
        arrow({cx, P.bottom + 5}, {cx, P.bottom + 25});
        if (b > 1) arrow({P.right + 5, P.bottom + 5}, {P.right + 25, P.bottom + 25});
    }
    if (s > 0) {
        const int y1 = P.top + (P.bottom - P.top) / 3;
        const int y2 = P.top + 2 * (P.bottom - P.top) / 3;
        arrow({P.right + 5, y1}, {P.right + 25, y1});
        arrow({P.right + 25, y2}, {P.right + 5, y2});
    }

    // The invisible frame fixes the picture's extent.
    auto rowRight = [&](int n) { return P.right + kBoxGap + (w + kRowGap) * (n - 1) + w + kFrameMargin; };
    Rect F;
    F.left = P.left - kFrameMargin;
    F.top = a > 0 ? P.top - H - kBoxGap - kFrameMargin : P.top - kFrameMargin;
    F.bottom = b > 0 ? P.bottom + H + kBoxGap + kFrameMargin : P.bottom + kFrameMargin;
    F.right = P.right + kFrameMargin;
    if (a > 1) F.right = std::max(F.right, rowRight(a - 1));
    if (s > 0) F.right = std::max(F.right, rowRight(s));
    if (b > 1) F.right = std::max(F.right, rowRight(b - 1));
    platform::gdi::GdiObject* oldPen = dc->SelectStockObject(platform::gdi::NULL_PEN);
    CrtPRGFgr(dc.get(), &F);

    // Put the old objects back before closing, so that the caller's font is no longer selected.
    if (oldPen) dc->SelectObject(oldPen);
    if (oldFont) dc->SelectObject(oldFont);
    if (oldMode) dc->SetBkMode(oldMode);
    return dc->Close() ? 1 : 0;
}
