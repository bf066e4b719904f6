// Tests of the picture converters: an EMF page of the metafile device context
// becomes a bitmap of the asked size with ink on it, and then a JPEG.
#include "qvimgconv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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
    auto check = [&](const std::vector<int>& ink, int cells, int cell, const std::string& what) {
        for (int i = 0; i < cells; ++i) {
            if (what[i] == ' ') continue;
            const int from = x0 + i * cell, to = from + cell;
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
    check(InkColumns(bmp, y0, y0 + height), static_cast<int>(text.size()), half, text);
    check(InkColumns(bmp, y0 + 2 * height, y0 + 3 * height), 2, height, "XX");
}
