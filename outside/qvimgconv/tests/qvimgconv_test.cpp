// Tests of the picture converters: an EMF page of the metafile device context
// becomes a bitmap of the asked size with ink on it, and then a JPEG.
#include "qvimgconv.h"

#include <gtest/gtest.h>

#include <cstring>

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
