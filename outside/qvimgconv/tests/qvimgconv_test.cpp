// Tests of the picture converters: an EMF page of the metafile device context
// becomes a bitmap of the asked size that shows the picture's frame, each
// record drawn as the format means it, and then a JPEG.
#include "qvimgconv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/gdi/metafile_dc.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "qvjpegconv.h"

using namespace platform::gdi;

namespace {

void DrawSample(const std::string& path) {
    auto dc = MetafileDC::Create(path);
    ASSERT_TRUE(dc);
    Pen frame(PS_NULL, 0, Rgb(255, 255, 255));
    GdiObject* old = dc->SelectObject(&frame);
    Point page[] = {{0, 0}, {0, 200}, {400, 200}, {400, 0}, {0, 0}};
    dc->Polyline(page, 5);
    dc->SelectObject(old);
    Pen thick(PS_SOLID, 3, 0);
    dc->SelectObject(&thick);
    Point box[] = {{10, 10}, {10, 190}, {390, 190}, {390, 10}, {10, 10}};
    dc->Polyline(box, 5);
    dc->SelectObject(old);
    Brush grey(Rgb(215, 215, 215));
    dc->FillRect(Rect{20, 20, 100, 60}, &grey);
    Font font;
    font.CreatePointFont(90, "Gothic");
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    Rect clip{120, 20, 380, 60};
    dc->ExtTextOut(120, 20, ETO_CLIPPED, &clip, platform::text::sjis("データ項目名 ABC"));
    dc->Arc(Rect{200, 100, 260, 160}, Point{200, 130}, Point{260, 130});
    ASSERT_TRUE(dc->Close());
}

struct Bmp {
    int w = 0, h = 0;
    int dark = 0;
};

Bmp ReadBmp(const std::string& path) {
    std::string b = qvtest::ReadFile(path);
    Bmp out;
    if (b.size() < 54 || b[0] != 'B') return out;
    std::memcpy(&out.w, b.data() + 18, 4);
    std::memcpy(&out.h, b.data() + 22, 4);
    size_t row = (static_cast<size_t>(out.w) * 3 + 3) / 4 * 4;
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(b.data()) + 54 + row * y + 3 * x;
            if (p[0] < 128 && p[1] < 128 && p[2] < 128) ++out.dark;
        }
    return out;
}

}  // namespace

TEST(QvImgConv, EmfBecomesBitmapOfTheAskedSizeWithInk) {
    qvtest::TempDir dir;
    DrawSample(dir.file("p.emf"));
    int32_t params[7] = {200, 200, 2, 96, 2, 1, 5};
    int32_t detail = -1;
    ASSERT_NE(QvImgConvEmfToBitmap(dir.file("p.emf").c_str(), dir.file("p.bmp").c_str(), params, &detail), 0);
    EXPECT_EQ(detail, 0);
    Bmp bmp = ReadBmp(dir.file("p.bmp"));
    EXPECT_EQ(bmp.w, 200);  // 401 x 201 scaled into 200 x 200
    EXPECT_EQ(bmp.h, 100);
    EXPECT_GT(bmp.dark, 300);
    EXPECT_LT(bmp.dark, bmp.w * bmp.h / 2);

    ASSERT_NE(QvJpegConvBitmapToJpeg(dir.file("p.bmp").c_str(), dir.file("p.jpg").c_str()), 0);
    std::string jpg = qvtest::ReadFile(dir.file("p.jpg"));
    ASSERT_GT(jpg.size(), 100u);
    EXPECT_EQ(static_cast<unsigned char>(jpg[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(jpg[1]), 0xD8);
    EXPECT_EQ(static_cast<unsigned char>(jpg[jpg.size() - 1]), 0xD9);
}

TEST(QvImgConv, FailuresReportTheirDetail) {
    qvtest::TempDir dir;
    int32_t params[7] = {100, 100, 2, 96, 2, 1, 5};
    int32_t detail = 0;
    EXPECT_EQ(QvImgConvEmfToBitmap(dir.file("none.emf").c_str(), dir.file("x.bmp").c_str(), params, &detail),
              0);
    EXPECT_EQ(detail, QVIMGCONV_NOFILE);
    qvtest::WriteFile(dir.file("bad.emf"), std::string(200, 'x'));
    EXPECT_EQ(QvImgConvEmfToBitmap(dir.file("bad.emf").c_str(), dir.file("x.bmp").c_str(), params, &detail),
              0);
    EXPECT_EQ(detail, QVIMGCONV_BADFILE);
    // A file cut short is refused, not read past its end.
    DrawSample(dir.file("p.emf"));
    std::string whole = qvtest::ReadFile(dir.file("p.emf"));
    qvtest::WriteFile(dir.file("cut.emf"), whole.substr(0, whole.size() - 30));
    EXPECT_EQ(QvImgConvEmfToBitmap(dir.file("cut.emf").c_str(), dir.file("x.bmp").c_str(), params, &detail),
              0);
    EXPECT_EQ(detail, QVIMGCONV_BADFILE);
    // So is a record shorter than the fields of its kind: the mode record
    // turned into an arc is never read into the records after it.
    std::string shortArc = whole;
    for (size_t pos = 0; pos + 8 <= shortArc.size();) {
        uint32_t type = 0, size = 0;
        std::memcpy(&type, shortArc.data() + pos, 4);
        std::memcpy(&size, shortArc.data() + pos + 4, 4);
        if (type == 18) {  // EMR_SETBKMODE, 12 bytes
            const uint32_t arc = 45;
            std::memcpy(shortArc.data() + pos, &arc, 4);
            break;
        }
        pos += size;
    }
    ASSERT_NE(shortArc, whole);
    qvtest::WriteFile(dir.file("short.emf"), shortArc);
    EXPECT_EQ(QvImgConvEmfToBitmap(dir.file("short.emf").c_str(), dir.file("x.bmp").c_str(), params, &detail),
              0);
    EXPECT_EQ(detail, QVIMGCONV_BADFILE);
    EXPECT_EQ(QvImgConvEmfToBitmap(nullptr, dir.file("x.bmp").c_str(), params, &detail), 0);
    EXPECT_EQ(detail, QVIMGCONV_BADARG);
    EXPECT_EQ(QvJpegConvBitmapToJpeg(dir.file("none.bmp").c_str(), dir.file("x.jpg").c_str()), 0);
    qvtest::WriteFile(dir.file("bad.bmp"), "BM" + std::string(100, '\0'));
    EXPECT_EQ(QvJpegConvBitmapToJpeg(dir.file("bad.bmp").c_str(), dir.file("x.jpg").c_str()), 0);
}

namespace {

// Dark pixels per column of a 24-bit bottom-up bitmap, rows top..bottom.
std::vector<int> InkColumns(const std::string& b, int top, int bottom) {
    int w = 0, h = 0;
    std::memcpy(&w, b.data() + 18, 4);
    std::memcpy(&h, b.data() + 22, 4);
    size_t row = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
    std::vector<int> ink(w, 0);
    for (int y = std::max(top, 0); y < std::min(bottom, h); ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p =
                reinterpret_cast<const unsigned char*>(b.data()) + 54 + row * (h - 1 - y) + 3 * x;
            if (p[0] < 128 && p[1] < 128 && p[2] < 128) ++ink[x];
        }
    return ink;
}

}  // namespace

TEST(QvImgConv, LettersFillTheirFixedAdvanceEvenly) {
    // Item names and PICTURE strings are laid out by the fixed rule: a
    // half-width character advances half the height. Each glyph must sit in
    // the middle of its own cell, narrow letters as well as wide ones, so
    // that "DISPLAY" does not read "DI SPLAY".
    qvtest::TempDir dir;
    const int height = 40, half = height / 2, x0 = 10, y0 = 10;
    const std::string text = "DISPLAY IMW X(10)";
    {
        auto dc = MetafileDC::Create(dir.file("t.emf"));
        ASSERT_TRUE(dc);
        LogFont lf;
        lf.lfHeight = -height;
        lf.lfFaceName = "Gothic";
        Font font;
        ASSERT_TRUE(font.CreateFontIndirect(lf));
        dc->SelectObject(&font);
        dc->SetBkMode(TRANSPARENT);
        ASSERT_TRUE(dc->ExtTextOut(x0, y0, 0, nullptr, text));
        ASSERT_TRUE(dc->ExtTextOut(x0, y0 + 2 * height, 0, nullptr, platform::text::sjis("顧客")));
        ASSERT_TRUE(dc->Close());
    }
    int32_t params[7] = {0, 0, 2, 96, 2, 1, 5};
    int32_t detail = -1;
    ASSERT_NE(QvImgConvEmfToBitmap(dir.file("t.emf").c_str(), dir.file("t.bmp").c_str(), params, &detail), 0);
    const std::string bmp = qvtest::ReadFile(dir.file("t.bmp"));
    // The picture is what was drawn: its frame starts at the first text's
    // top left corner, the bitmap's.
    auto check = [&](const std::vector<int>& ink, int cells, int cell, const std::string& what) {
        for (int i = 0; i < cells; ++i) {
            if (what[i] == ' ') continue;
            const int from = i * cell, to = from + cell;
            int left = -1, right = -1;
            for (int x = from; x < to && x < static_cast<int>(ink.size()); ++x) {
                if (ink[x] == 0) continue;
                if (left < 0) left = x;
                right = x;
            }
            ASSERT_GE(left, 0) << "no ink for '" << what[i] << "'";
            // The glyph's extent is centred in its cell.
            const double centre = (left + right) / 2.0 - from;
            EXPECT_NEAR(centre, (cell - 1) / 2.0, cell * 0.15) << "'" << what[i] << "' at " << i;
            // Nothing of the glyph spills into the cells beside it.
            if (i + 1 < cells && what[i + 1] != ' ') {
                EXPECT_LE(ink[to - 1] + ink[to], height / 4) << i;
            }
        }
    };
    check(InkColumns(bmp, 0, height), static_cast<int>(text.size()), half, text);
    check(InkColumns(bmp, 2 * height, 3 * height), 2, height, "XX");
}

namespace {

// A 24-bit bottom-up bitmap read back, addressed top row first.
struct Bitmap {
    int w = 0, h = 0;
    std::string bytes;
    size_t row = 0;

    explicit Bitmap(const std::string& path) : bytes(qvtest::ReadFile(path)) {
        if (bytes.size() < 54) return;
        std::memcpy(&w, bytes.data() + 18, 4);
        std::memcpy(&h, bytes.data() + 22, 4);
        row = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
        if (bytes.size() < 54 + row * h) w = h = 0;
    }
    bool Dark(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return false;
        const unsigned char* p =
            reinterpret_cast<const unsigned char*>(bytes.data()) + 54 + row * (h - 1 - y) + 3 * x;
        return p[0] < 128 && p[1] < 128 && p[2] < 128;
    }
    bool DarkNear(int x, int y) const {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Dark(x + dx, y + dy)) return true;
        return false;
    }
    // Dark samples on the middle part of the straight line from a to b
    // (its first and last fifth left out), of all samples taken.
    std::pair<int, int> DarkBetween(double ax, double ay, double bx, double by) const {
        const int steps = std::max(10, static_cast<int>(std::hypot(bx - ax, by - ay)));
        int dark = 0, taken = 0;
        for (int i = steps / 5; i <= steps - steps / 5; ++i, ++taken) {
            const double t = static_cast<double>(i) / steps;
            if (DarkNear(static_cast<int>(std::floor(ax + t * (bx - ax))),
                         static_cast<int>(std::floor(ay + t * (by - ay)))))
                ++dark;
        }
        return {dark, taken};
    }
    // The first and last dark column and row; -1 when there is no ink.
    int FirstColumn() const {
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (Dark(x, y)) return x;
        return -1;
    }
    int LastColumn() const {
        for (int x = w - 1; x >= 0; --x)
            for (int y = 0; y < h; ++y)
                if (Dark(x, y)) return x;
        return -1;
    }
    int FirstRow() const {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (Dark(x, y)) return y;
        return -1;
    }
    int LastRow() const {
        for (int y = h - 1; y >= 0; --y)
            for (int x = 0; x < w; ++x)
                if (Dark(x, y)) return y;
        return -1;
    }
};

// Converts at the picture's own size, or into the largest size given.
Bitmap Render(const qvtest::TempDir& dir, const std::string& emf, int32_t maxW = 0, int32_t maxH = 0) {
    int32_t params[7] = {maxW, maxH, 2, 96, 2, 1, 5};
    int32_t detail = -1;
    const std::string bmp = dir.file("out.bmp");
    EXPECT_NE(QvImgConvEmfToBitmap(emf.c_str(), bmp.c_str(), params, &detail), 0) << detail;
    return Bitmap(bmp);
}

// The extent of a picture, drawn with the null pen as the documents do.
void InvisibleFrame(MetafileDC* dc, const Rect& r) {
    Pen none(PS_NULL, 0, Rgb(255, 255, 255));
    GdiObject* old = dc->SelectObject(&none);
    Point p[] = {{r.left, r.top}, {r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}, {r.left, r.top}};
    dc->Polyline(p, 5);
    dc->SelectObject(old);
}

// Where an arc starts: its start radial meets the ellipse.
std::pair<double, double> ArcStart(const Rect& box, Point start) {
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
    const double a = std::atan2((start.y - cy) / ry, (start.x - cx) / rx);
    return {cx + rx * std::cos(a), cy + ry * std::sin(a)};
}

}  // namespace

TEST(QvImgConv, TextLeavesNoPointThatTheNextFigureJoins) {
    // The relation figure writes the program's name, then draws the disks
    // of its files with arcs: each figure stands alone, no line runs from
    // the end of a text to where the next arc or line begins.
    enum Next { Ellipse, ArcOnly, LineAfterMove };
    struct Case {
        const char* what;
        bool drawText;  // DrawText centred in a box, else ExtTextOut
        unsigned align;
        int escapement;
        Next next;
    };
    const Case cases[] = {
        {"centred DrawText, then an ellipse of two arcs", true, TA_LEFT | TA_TOP, 0, Ellipse},
        {"ExtTextOut on the baseline, then an arc", false, TA_LEFT | TA_BASELINE, 0, ArcOnly},
        {"right-aligned ExtTextOut, then an arc", false, TA_RIGHT | TA_TOP, 0, ArcOnly},
        {"text turned upwards, then an ellipse", false, TA_LEFT | TA_TOP, 900, Ellipse},
        {"text between MoveTo and LineTo", false, TA_LEFT | TA_TOP, 0, LineAfterMove},
    };
    const Rect disk{250, 180, 311, 241};
    const Point diskLeft{250, 210}, diskRight{311, 210};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qvtest::TempDir dir;
        const std::string text = "PROGRAM1";  // 8 half-width characters of 6 units
        const int height = 12, textY = c.escapement ? 150 : 20;
        const int textX = c.escapement ? 40 : (c.align & TA_RIGHT) ? 68 : 20;
        {
            auto dc = MetafileDC::Create(dir.file("f.emf"));
            ASSERT_TRUE(dc);
            InvisibleFrame(dc.get(), Rect{0, 0, 399, 299});
            LogFont lf;
            lf.lfHeight = -height;
            lf.lfEscapement = c.escapement;
            lf.lfFaceName = "Gothic";
            Font font;
            ASSERT_TRUE(font.CreateFontIndirect(lf));
            dc->SelectObject(&font);
            dc->SetBkMode(TRANSPARENT);
            if (c.next == LineAfterMove) dc->MoveTo(300, 40);
            if (c.drawText) {
                Rect box{textX, textY, textX + 48, textY + height};
                ASSERT_GT(dc->DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX), 0);
            } else {
                dc->SetTextAlign(c.align);
                ASSERT_TRUE(dc->ExtTextOut(textX, textY, 0, nullptr, text));
            }
            if (c.next == LineAfterMove) {
                dc->LineTo(300, 130);
            } else {
                dc->Arc(disk, diskLeft, diskRight);
                if (c.next == Ellipse) dc->Arc(disk, diskRight, diskLeft);
            }
            ASSERT_TRUE(dc->Close());
        }
        const Bitmap bmp = Render(dir, dir.file("f.emf"));
        ASSERT_EQ(bmp.w, 400);
        ASSERT_EQ(bmp.h, 300);
        // The corners and middle of the text's cell, where its last glyph
        // ends, in page coordinates.
        std::vector<std::pair<double, double>> ends;
        const int width = 48;
        if (c.escapement) {
            ends = {
                {textX, textY - width}, {textX + height, textY - width}, {textX + height / 2.0, textY - 42}};
        } else {
            const int top = (c.align & TA_BASELINE) == TA_BASELINE ? textY - (height * 7 + 4) / 8 : textY;
            const int right = (c.align & TA_RIGHT) ? textX : textX + width;
            ends = {{right, top}, {right, top + height}, {right - 6, top}, {right - 3, top + height / 2.0}};
        }
        std::pair<double, double> next = {300, 130};
        if (c.next != LineAfterMove) next = ArcStart(disk, diskLeft);
        for (auto [x, y] : ends) {
            auto [dark, taken] = bmp.DarkBetween(x, y, next.first, next.second);
            EXPECT_EQ(dark, 0) << "from (" << x << "," << y << ") " << dark << " of " << taken;
        }
        if (c.next == LineAfterMove) {
            // The line starts where MoveTo put the position, not at the text.
            auto [dark, taken] = bmp.DarkBetween(300, 40, 300, 130);
            EXPECT_EQ(dark, taken);
            EXPECT_TRUE(bmp.Dark(300, 40));
        } else {
            // The disk itself is drawn: its bottom and, for an ellipse, its top.
            EXPECT_TRUE(bmp.DarkNear(280, 240));
            EXPECT_EQ(bmp.DarkNear(280, 180), c.next == Ellipse);
        }
    }
}

TEST(QvImgConv, TextWithUpdateCpStartsAtAndMovesTheCurrentPosition) {
    // With TA_UPDATECP a text is written at the current position, and moves
    // it to the text's end (left-aligned), its start (right-aligned) or not
    // at all (centred); the next LineTo starts there.
    struct Case {
        unsigned align;
        int cellLeft;  // where the 20-unit text lands when the position is x 100
        int after;     // the position's x afterwards
    };
    const Case cases[] = {
        {TA_LEFT, 100, 120},
        {TA_RIGHT, 80, 80},
        {TA_CENTER, 90, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        qvtest::TempDir dir;
        {
            // The frame is given: what the device context takes for the
            // text's extent does not decide the picture's.
            const Rect frame{0, 0, 7911, 5265};  // pixels 0..299, 0..199
            auto dc = MetafileDC::Create(dir.file("u.emf"), &frame);
            ASSERT_TRUE(dc);
            LogFont lf;
            lf.lfHeight = -20;
            lf.lfFaceName = "Gothic";
            Font font;
            ASSERT_TRUE(font.CreateFontIndirect(lf));
            dc->SelectObject(&font);
            dc->SetBkMode(TRANSPARENT);
            dc->SetTextAlign(c.align | TA_UPDATECP);
            dc->MoveTo(100, 50);
            // The reference point of the call is not used.
            ASSERT_TRUE(dc->ExtTextOut(0, 0, 0, nullptr, "WW"));
            dc->LineTo(c.after == 100 ? 200 : c.after, 150);
            ASSERT_TRUE(dc->Close());
        }
        const Bitmap bmp = Render(dir, dir.file("u.emf"));
        ASSERT_EQ(bmp.w, 300);
        int inCell = 0, atOrigin = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                inCell += bmp.Dark(c.cellLeft + x, 50 + y);
                atOrigin += bmp.Dark(x, y);
            }
        EXPECT_GT(inCell, 20);
        EXPECT_EQ(atOrigin, 0);
        // The line from the position after the text.
        const int toX = c.after == 100 ? 200 : c.after;
        auto [dark, taken] = bmp.DarkBetween(c.after, 50, toX, 150);
        EXPECT_EQ(dark, taken);
    }
}

TEST(QvImgConv, BitmapShowsThePicturesFrameFromItsEdge) {
    // A picture is drawn anywhere on the page; its frame (given, or the
    // extent of what is drawn) starts at the bitmap's top left corner and
    // the whole of it fits, also when it is scaled down; it is never
    // enlarged.
    struct Case {
        const char* what;
        bool givenFrame;
        int32_t maxW, maxH;
        int w, h;                      // the bitmap's size
        int left, top, right, bottom;  // where the box's lines land
        int slack;                     // pixels of rounding allowed
    };
    // The box (102,82)-(297,177) inside an invisible extent (100,80)-(299,179).
    const Case cases[] = {
        {"extent drawn, own size", false, 0, 0, 200, 100, 2, 2, 197, 97, 0},
        {"extent drawn, scaled to half", false, 100, 100, 100, 50, 1, 1, 98, 48, 1},
        // The sizes are the largest: a smaller picture is not enlarged.
        {"extent drawn, smaller than the sizes", false, 800, 1100, 200, 100, 2, 2, 197, 97, 0},
        // 48 pixels are 1270 hundredths of a millimetre on the 96 dpi device.
        {"frame given, own size", true, 0, 0, 384, 192, 102 - 48, 82 - 48, 297 - 48, 177 - 48, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qvtest::TempDir dir;
        {
            const Rect frame{1270, 1270, 1270 * 9 - 27, 1270 * 5 - 27};  // pixels 48..431, 48..239
            auto dc = MetafileDC::Create(dir.file("p.emf"), c.givenFrame ? &frame : nullptr);
            ASSERT_TRUE(dc);
            InvisibleFrame(dc.get(), Rect{100, 80, 299, 179});
            Point box[] = {{102, 82}, {102, 177}, {297, 177}, {297, 82}, {102, 82}};
            dc->Polyline(box, 5);
            ASSERT_TRUE(dc->Close());
        }
        const Bitmap bmp = Render(dir, dir.file("p.emf"), c.maxW, c.maxH);
        EXPECT_EQ(bmp.w, c.w);
        EXPECT_EQ(bmp.h, c.h);
        EXPECT_NEAR(bmp.FirstColumn(), c.left, c.slack);
        EXPECT_NEAR(bmp.FirstRow(), c.top, c.slack);
        EXPECT_NEAR(bmp.LastColumn(), c.right, c.slack);
        EXPECT_NEAR(bmp.LastRow(), c.bottom, c.slack);
        // The box is whole: its right and bottom lines run their length.
        int right = 0, bottom = 0;
        for (int y = c.top + 2 * c.slack + 1; y < c.bottom - 2 * c.slack; ++y)
            right += bmp.DarkNear(c.right, y);
        for (int x = c.left + 2 * c.slack + 1; x < c.right - 2 * c.slack; ++x)
            bottom += bmp.DarkNear(x, c.bottom);
        EXPECT_EQ(right, c.bottom - c.top - 4 * c.slack - 1);
        EXPECT_EQ(bottom, c.right - c.left - 4 * c.slack - 1);
    }
}

namespace {

struct Record {
    uint32_t type = 0;
    std::string body;  // the whole record
    int32_t I32(size_t off) const {
        int32_t v = 0;
        if (off + 4 <= body.size()) std::memcpy(&v, body.data() + off, 4);
        return v;
    }
};

std::vector<Record> Records(const std::string& emf) {
    std::vector<Record> out;
    for (size_t pos = 0; pos + 8 <= emf.size();) {
        Record r;
        uint32_t size = 0;
        std::memcpy(&r.type, emf.data() + pos, 4);
        std::memcpy(&size, emf.data() + pos + 4, 4);
        if (size < 8 || pos + size > emf.size()) break;
        r.body = emf.substr(pos, size);
        out.push_back(r);
        pos += size;
    }
    return out;
}

}  // namespace

TEST(QvImgConv, RelationFigureOfADocumentIsDrawnCleanlyInItsFrame) {
    // A relation figure as a module definition document draws it (the
    // program's box and name, then its files' disks with their names), at
    // the size an HTML document asks for: the figure starts at the
    // bitmap's edge and fits whole, and its texts put ink only into their
    // own cells, never a line on to the arc drawn after them.
    const std::string emf = qvtest::SourceDir() + "/outside/qvimgconv/tests/data/relation_figure.emf";
    const std::string bytes = qvtest::ReadFile(emf);
    const std::vector<Record> records = Records(bytes);
    ASSERT_GT(records.size(), 10u);
    int texts = 0, textsBeforeArcs = 0;
    for (size_t i = 0; i + 1 < records.size(); ++i)
        if (records[i].type == 84) {  // EMR_EXTTEXTOUTW
            ++texts;
            textsBeforeArcs += records[i + 1].type == 45;  // EMR_ARC
        }
    ASSERT_GT(textsBeforeArcs, 0);
    qvtest::TempDir dir;
    const Bitmap bmp = Render(dir, emf, 800, 1100);
    const Record& header = records.front();
    const int32_t left = header.I32(8), top = header.I32(12), right = header.I32(16), bottom = header.I32(20);
    const double scale = bmp.w / (right - left + 1.0);
    ASSERT_GT(scale, 0.5);
    EXPECT_NEAR(bmp.h, (bottom - top + 1) * scale, 1);
    // The invisible frame lies two units outside the outermost lines.
    EXPECT_NEAR(bmp.FirstColumn(), 2 * scale, scale + 1);
    EXPECT_NEAR(bmp.FirstRow(), 2 * scale, scale + 1);
    EXPECT_NEAR(bmp.LastColumn(), bmp.w - 1 - 2 * scale, scale + 1);
    EXPECT_NEAR(bmp.LastRow(), bmp.h - 1 - 2 * scale, scale + 1);

    // The same figure without its texts: each text record becomes a
    // comment of the same size.
    std::string withoutTexts = bytes;
    std::vector<Rect> cells;
    size_t pos = 0;
    for (const Record& r : records) {
        if (r.type == 84) {
            const uint32_t comment = 70;  // EMR_GDICOMMENT
            std::memcpy(withoutTexts.data() + pos, &comment, 4);
            cells.push_back(Rect{r.I32(8), r.I32(12), r.I32(16), r.I32(20)});  // bounds, inclusive
        }
        pos += r.body.size();
    }
    ASSERT_EQ(static_cast<int>(cells.size()), texts);
    qvtest::WriteFile(dir.file("bare.emf"), withoutTexts);
    const Bitmap bare = Render(dir, dir.file("bare.emf"), 800, 1100);
    ASSERT_EQ(bare.w, bmp.w);
    ASSERT_EQ(bare.h, bmp.h);
    int inCells = 0, elsewhere = 0;
    for (int y = 0; y < bmp.h; ++y)
        for (int x = 0; x < bmp.w; ++x) {
            if (!bmp.Dark(x, y) || bare.Dark(x, y)) continue;
            const double px = left + x / scale, py = top + y / scale;
            bool inside = false;
            for (const Rect& c : cells)
                inside = inside ||
                         (px >= c.left - 2 && px <= c.right + 2 && py >= c.top - 2 && py <= c.bottom + 2);
            ++(inside ? inCells : elsewhere);
        }
    EXPECT_GT(inCells, 100);
    EXPECT_EQ(elsewhere, 0);
}
