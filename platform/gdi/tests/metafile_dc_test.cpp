// Tests of the metafile device context: the EMF file structure read back by
// an independent small parser, and the recorded calls.
#include "platform/gdi/metafile_dc.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/emf_records.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

using namespace platform::gdi;
using platform::text::sjis;

namespace {

// One record cut out of the file. Offsets passed to the accessors count from the start of the
// record, so 0 is the type, 4 the size and 8 the first field after them. The accessors do no range
// check; the caller must know that the record type is long enough for the field.
struct Record {
    uint32_t type;
    std::string bytes;  // whole record
    uint32_t U32(size_t off) const {
        // Copying through memcpy avoids an unaligned read, since a string's bytes carry no
        // alignment promise for wider types.
        uint32_t v;
        std::memcpy(&v, bytes.data() + off, 4);
        return v;
    }
    int32_t I32(size_t off) const { return static_cast<int32_t>(U32(off)); }
    uint16_t U16(size_t off) const {
        uint16_t v;
        std::memcpy(&v, bytes.data() + off, 2);
        return v;
    }
    // Takes four consecutive 32-bit values as left, top, right, bottom. Whether right and bottom
    // are inclusive depends on the field: header and record bounds include them, clip and shape
    // boxes do not.
    Rect RectAt(size_t off) const { return Rect{I32(off), I32(off + 4), I32(off + 8), I32(off + 12)}; }
};

// Reads an EMF file into its records, failing the test on any structural
// fault: sizes, alignment, header counts, the final EOF record.
std::vector<Record> ParseEmf(const std::string& path) {
    std::string data = qvtest::ReadFile(path);
    std::vector<Record> out;
    size_t pos = 0;
    while (pos < data.size()) {
        EXPECT_LE(pos + 8, data.size());
        // EXPECT_LE reports a failure but lets the function run on, so the loop needs its own exit
        // before it reads eight bytes that are not there.
        if (pos + 8 > data.size()) break;
        uint32_t type, size;
        std::memcpy(&type, data.data() + pos, 4);
        std::memcpy(&size, data.data() + pos + 4, 4);
        EXPECT_EQ(size % 4, 0u) << "record " << type;
        EXPECT_GE(size, 8u);
        EXPECT_LE(pos + size, data.size());
        // A size below 8 could leave pos standing still and loop forever, and an oversized one
        // would push a truncated record, so parsing stops at either.
        if (size < 8 || pos + size > data.size()) break;
        out.push_back(Record{type, data.substr(pos, size)});
        pos += size;
    }
    EXPECT_FALSE(out.empty());
    if (out.empty()) return out;
    const Record& h = out.front();
    EXPECT_EQ(h.type, emf::EMR_HEADER);
    EXPECT_EQ(h.U32(40), emf::kSignature);
    EXPECT_EQ(h.U32(44), emf::kVersion);
    // The header repeats the totals of the whole file: its length in bytes, then its record count,
    // which includes the header itself and the EOF record.
    EXPECT_EQ(h.U32(48), data.size());
    EXPECT_EQ(h.U32(52), out.size());
    EXPECT_EQ(out.back().type, emf::EMR_EOF);
    EXPECT_EQ(out.back().bytes.size(), 20u);
    // An EOF record ends with its own size again, so a reader can find it from the back of the
    // file; with no palette that makes 20 bytes.
    EXPECT_EQ(out.back().U32(16), 20u);
    // Handles used by records stay below the header's handle count.
    uint16_t handles = h.U16(56);
    for (const Record& r : out) {
        if (r.type == emf::EMR_CREATEPEN || r.type == emf::EMR_CREATEBRUSHINDIRECT ||
            r.type == emf::EMR_EXTCREATEFONTINDIRECTW || r.type == emf::EMR_SELECTOBJECT ||
            r.type == emf::EMR_DELETEOBJECT) {
            uint32_t ih = r.U32(8);
            // A set stock flag marks a predefined object, which takes no slot in the handle table.
            // Other values are table indexes, and index 0 is reserved for the metafile itself.
            if (!(ih & emf::kStockObjectFlag)) {
                EXPECT_GT(ih, 0u);
                EXPECT_LT(ih, handles);
            }
        }
    }
    return out;
}

// Keeps file order, so [0] is the first such record and back() the last. The records are copied,
// so the result stays valid when the argument is a temporary, as in OfType(ParseEmf(path), ...).
std::vector<Record> OfType(const std::vector<Record>& recs, uint32_t type) {
    std::vector<Record> out;
    for (const Record& r : recs)
        if (r.type == type) out.push_back(r);
    return out;
}

// Reads the character count at 44 and the string's offset at 48; that offset is relative to the
// start of the record, not to the file.
std::u16string TextOf(const Record& r) {
    uint32_t n = r.U32(44);
    uint32_t off = r.U32(48);
    std::u16string s;
    for (uint32_t i = 0; i < n; ++i) s.push_back(static_cast<char16_t>(r.U16(off + 2 * i)));
    return s;
}

// The advance array has as many entries as the string has characters, so it shares the count at
// 44; its own offset is at 72.
std::vector<int32_t> DxOf(const Record& r) {
    uint32_t n = r.U32(44);
    uint32_t off = r.U32(72);
    std::vector<int32_t> dx;
    for (uint32_t i = 0; i < n; ++i) dx.push_back(r.I32(off + 4 * i));
    return dx;
}

}  // namespace

TEST(MetafileDC, HeaderCountsBoundsFrameAndDescription) {
    qvtest::TempDir dir;
    std::string path = dir.file("a.emf");
    auto dc = MetafileDC::Create(path, nullptr, sjis("入出力関連図"));
    ASSERT_TRUE(dc);
    Point box[] = {{10, 20}, {10, 120}, {200, 120}, {200, 20}, {10, 20}};
    ASSERT_TRUE(dc->Polyline(box, 5));
    ASSERT_TRUE(dc->MoveTo(0, 0));
    ASSERT_TRUE(dc->LineTo(5, 8));
    ASSERT_TRUE(dc->Close());
    EXPECT_FALSE(dc->LineTo(1, 1));  // closed

    auto recs = ParseEmf(path);
    const Record& h = recs.front();
    // The union of both figures: the box spans 10..200 by 20..120, and the line from (0, 0) to (5,
    // 8) pulls the left and top edges to 0.
    EXPECT_EQ(h.RectAt(8), (Rect{0, 0, 200, 120}));
    // Frame in 0.01 mm on the 96 dpi reference screen.
    EXPECT_EQ(h.RectAt(24), (Rect{0, 0, 5292, 3175}));
    EXPECT_EQ(h.I32(72), kDeviceWidth);
    EXPECT_EQ(h.I32(76), kDeviceHeight);
    EXPECT_EQ(h.I32(80), 508);
    EXPECT_EQ(h.I32(84), 286);
    EXPECT_EQ(h.I32(100), kDeviceWidthMicrons);
    uint32_t nDesc = h.U32(60), offDesc = h.U32(64);
    EXPECT_EQ(offDesc, emf::kHeaderSize);
    std::u16string desc;
    for (uint32_t i = 0; i < nDesc; ++i) desc.push_back(static_cast<char16_t>(h.U16(offDesc + 2 * i)));
    // The description's count includes its two closing NULs, 6 + 2 = 8. The explicit length is
    // needed because construction from a bare literal would stop at the first NUL.
    EXPECT_EQ(desc, std::u16string(u"入出力関連図\0\0", 8));
    ASSERT_EQ(OfType(recs, emf::EMR_POLYLINE).size(), 1u);
    // Taken by value because the vector it comes from is a temporary; a reference to its element
    // would dangle after this statement.
    const Record poly = OfType(recs, emf::EMR_POLYLINE)[0];
    EXPECT_EQ(poly.RectAt(8), (Rect{10, 20, 200, 120}));
    EXPECT_EQ(poly.U32(24), 5u);
    // The fixed part is 28 bytes: type and size (8), bounds (16) and point count (4). Five points
    // of two 32-bit coordinates add 40.
    EXPECT_EQ(poly.bytes.size(), 28u + 5 * 8);
    EXPECT_EQ(OfType(recs, emf::EMR_LINETO)[0].I32(12), 8);
}

TEST(MetafileDC, GivenFrameAndNoDescription) {
    qvtest::TempDir dir;
    Rect frame{0, 0, 1000, 500};
    auto dc = MetafileDC::Create(dir.file("f.emf"), &frame);
    ASSERT_TRUE(dc);
    ASSERT_TRUE(dc->Close());
    auto recs = ParseEmf(dir.file("f.emf"));
    EXPECT_EQ(recs.front().RectAt(24), frame);
    EXPECT_EQ(recs.front().U32(60), 0u);
    // With right below left the rectangle is empty; all zeros would instead mean one drawn unit at
    // the origin, as bounds are inclusive.
    EXPECT_EQ(recs.front().RectAt(8), (Rect{0, 0, -1, -1}));  // nothing drawn
}

TEST(MetafileDC, CreateFailsForUnwritablePath) {
    qvtest::TempDir dir;
    // The folder "missing" is never made, so opening the file fails at creation and not later in
    // Close.
    EXPECT_FALSE(MetafileDC::Create(dir.file("missing/x.emf")));
    EXPECT_FALSE(MetafileDC::Create(""));
}

TEST(MetafileDC, ObjectsAreCreatedOnFirstSelectionAndDeletedWithTheirHandle) {
    qvtest::TempDir dir;
    std::string path = dir.file("o.emf");
    auto dc = MetafileDC::Create(path);
    Pen pen(PS_SOLID, 3, Rgb(0, 0, 0));
    // The first selection writes two records, the creation and the selection, and answers the
    // stock pen that a new context starts with.
    GdiObject* old = dc->SelectObject(&pen);
    EXPECT_EQ(old, GdiObject::GetStockObject(BLACK_PEN));
    EXPECT_FALSE(pen.DeleteObject());  // still selected
    EXPECT_EQ(dc->SelectObject(old), &pen);
    EXPECT_TRUE(dc->DeleteObject(&pen));
    Brush brush(Rgb(215, 215, 215));
    dc->SelectObject(&brush);  // takes the freed handle again
    dc->SelectStockObject(NULL_BRUSH);
    Pen never;
    // No creation call was made on this pen, so there is nothing to select. The record list below
    // shows that the attempt writes nothing either.
    EXPECT_EQ(dc->SelectObject(&never), nullptr);  // not created
    ASSERT_TRUE(dc->Close());

    auto recs = ParseEmf(path);
    std::vector<uint32_t> types;
    for (const Record& r : recs) types.push_back(r.type);
    // In order: the pen's creation and selection, the stock pen back, the pen's deletion, the
    // brush's creation and selection, the stock brush, and the end. Selecting a stock object needs
    // no creation record.
    std::vector<uint32_t> want = {emf::EMR_HEADER,       emf::EMR_CREATEPEN,    emf::EMR_SELECTOBJECT,
                                  emf::EMR_SELECTOBJECT, emf::EMR_DELETEOBJECT, emf::EMR_CREATEBRUSHINDIRECT,
                                  emf::EMR_SELECTOBJECT, emf::EMR_SELECTOBJECT, emf::EMR_EOF};
    EXPECT_EQ(types, want);
    EXPECT_EQ(recs[1].U32(8), 1u);
    EXPECT_EQ(recs[1].U32(12), static_cast<uint32_t>(PS_SOLID));
    EXPECT_EQ(recs[1].I32(16), 3);
    EXPECT_EQ(recs[3].U32(8), emf::kStockObjectFlag | BLACK_PEN);
    EXPECT_EQ(recs[4].U32(8), 1u);
    EXPECT_EQ(recs[5].U32(8), 1u);
    EXPECT_EQ(recs[5].U32(16), Rgb(215, 215, 215));
    EXPECT_EQ(recs[7].U32(8), emf::kStockObjectFlag | NULL_BRUSH);
    // The count covers the reserved index 0 and handle 1. Pen and brush used handle 1 one after
    // the other, so two objects still need just two slots.
    EXPECT_EQ(recs[0].U16(56), 2);
}

TEST(MetafileDC, RecreatingAFontDropsItsOldFormFromTheMetafile) {
    qvtest::TempDir dir;
    std::string path = dir.file("r.emf");
    auto dc = MetafileDC::Create(path);
    Font font;
    ASSERT_TRUE(font.CreatePointFont(90, "Gothic"));
    GdiObject* old = dc->SelectObject(&font);
    // Putting the previous font back leaves the font unselected when it is re-created below.
    dc->SelectObject(old);
    LogFont lf;
    ASSERT_TRUE(font.GetLogFont(&lf));
    lf.lfEscapement = lf.lfOrientation = 2700;
    ASSERT_TRUE(font.CreateFontIndirect(lf));  // GDI records the deletion of the old form
    dc->SelectObject(&font);
    dc->SelectObject(old);
    ASSERT_TRUE(dc->Close());
    auto recs = ParseEmf(path);
    auto fonts = OfType(recs, emf::EMR_EXTCREATEFONTINDIRECTW);
    ASSERT_EQ(fonts.size(), 2u);
    // Type, size and handle index take 12 bytes, and the font description follows. Within the
    // record the height is therefore at 12, the escapement at 20 and the face name at 40.
    EXPECT_EQ(fonts[0].bytes.size(), 12u + emf::kLogFontPanoseSize);
    EXPECT_EQ(fonts[0].I32(12), -12);
    EXPECT_EQ(fonts[1].I32(20), 2700);
    // The one deletion belongs to the first form. The second form is still alive when the context
    // closes, and closing adds no deletion record for it.
    EXPECT_EQ(OfType(recs, emf::EMR_DELETEOBJECT).size(), 1u);
    std::u16string face;
    for (int i = 0; i < 6; ++i) face.push_back(static_cast<char16_t>(fonts[0].U16(40 + 2 * i)));
    EXPECT_EQ(face, u"Gothic");
}

TEST(MetafileDC, PointFontsFollowTheScreen) {
    // The height is tenths * 96 / 720, rounded to the nearest unit: 100 gives 13.33 and so 13, 110
    // gives 14.67 and so 15. The minus sign asks for character height rather than cell height.
    struct Case {
        int tenths;
        int height;
    } cases[] = {{90, -12}, {100, -13}, {60, -8}, {110, -15}, {75, -10}};
    for (const Case& c : cases) {
        Font f;
        ASSERT_TRUE(f.CreatePointFont(c.tenths, "X"));
        EXPECT_EQ(f.GetLogFontRef().lfHeight, c.height) << c.tenths;
    }
}

TEST(MetafileDC, FixedMetricRule) {
    qvtest::TempDir dir;
    auto dc = MetafileDC::Create(dir.file("m.emf"));
    Font f;
    f.CreatePointFont(90, "Any");
    dc->SelectObject(&f);
    TextMetric tm;
    ASSERT_TRUE(dc->GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, 12);
    EXPECT_EQ(tm.tmMaxCharWidth, 12);
    EXPECT_EQ(tm.tmAveCharWidth, 6);
    // Widths follow the CP932 byte count, 6 units a byte: "P項目" is 1 + 2 + 2 bytes, so 30, and
    // half-width katakana take one byte each, so two make 12. Empty text has no width but keeps
    // the line height of 12.
    struct Case {
        const char* text;
        int cx;
    } cases[] = {{"", 0}, {"A", 6}, {"AB12", 24}, {"データ", 36}, {"P項目", 30}, {"ｶﾅ", 12}};
    for (const Case& c : cases) {
        Size s;
        ASSERT_TRUE(dc->GetTextExtentPoint32(sjis(c.text), &s));
        EXPECT_EQ(s, (Size{c.cx, 12})) << c.text;
    }
}

TEST(MetafileDC, ExtTextOutWritesUtf16WithAdvancesAndClip) {
    qvtest::TempDir dir;
    std::string path = dir.file("t.emf");
    auto dc = MetafileDC::Create(path);
    Font f;
    f.CreatePointFont(90, "Any");
    dc->SelectObject(&f);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(Rgb(1, 2, 3));
    Rect clip{10, 10, 40, 30};
    ASSERT_TRUE(dc->ExtTextOut(12, 12, ETO_CLIPPED, &clip, sjis("A項目B")));
    ASSERT_TRUE(dc->ExtTextOut(0, 0, 0, nullptr, ""));  // nothing reaches the page
    ASSERT_TRUE(dc->Close());
    auto recs = ParseEmf(path);
    auto texts = OfType(recs, emf::EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(TextOf(texts[0]), u"A項目B");
    EXPECT_EQ(DxOf(texts[0]), (std::vector<int32_t>{6, 12, 12, 6}));
    EXPECT_EQ(texts[0].U32(52), ETO_CLIPPED);
    EXPECT_EQ(texts[0].RectAt(56), clip);
    // The point is on the baseline, the ascent (7/8 of the 12-unit cell)
    // below the top the call gave; the file says so.
    EXPECT_EQ(texts[0].I32(36), 12);
    // 12 * 7/8 is 10.5, rounded up to 11, so the reference point lies at 23.
    EXPECT_EQ(texts[0].I32(40), 12 + 11);
    EXPECT_EQ(OfType(recs, emf::EMR_SETTEXTALIGN).back().U32(8), TA_LEFT | TA_BASELINE);
    // Bounds are the text cell cut by the clip: 12..47 wide, clipped at 40.
    EXPECT_EQ(texts[0].RectAt(8), (Rect{12, 12, 39, 23}));
    EXPECT_EQ(OfType(recs, emf::EMR_SETBKMODE)[0].U32(8), static_cast<uint32_t>(TRANSPARENT));
    EXPECT_EQ(OfType(recs, emf::EMR_SETTEXTCOLOR)[0].U32(8), Rgb(1, 2, 3));
    // Both calls are in the list, the empty one too.
    int n = 0;
    for (const GdiCall& c : dc->GetCalls()) n += c.op == CallOp::ExtTextOut;
    EXPECT_EQ(n, 2);
}

// The caller's advances, one per character, replace the font's: the file's
// advance array holds them, the text's bounds reach as far as they do, and
// the centred text is placed by their sum. An array of another length is
// refused and writes nothing.
TEST(MetafileDC, ExtTextOutTakesTheCallersAdvances) {
    qvtest::TempDir dir;
    std::string path = dir.file("a.emf");
    auto dc = MetafileDC::Create(path);
    Font f;
    f.CreatePointFont(90, "Any");  // 12 high: 6 a half-width character, 12 a full-width one
    dc->SelectObject(&f);
    const std::vector<int32_t> grid = {8, 16, 16, 8};
    ASSERT_TRUE(dc->ExtTextOut(10, 20, 0, nullptr, sjis("A項目B"), &grid));
    // The advances sum to 48, so the text covers x 10..57 inclusive, and the 12-unit cell covers y
    // 20..31. The font's own advances would have ended at 45.
    EXPECT_EQ(dc->GetBounds(), (Rect{10, 20, 57, 31}));
    dc->SetTextAlign(TA_CENTER | TA_TOP);
    const std::vector<int32_t> wide = {10, 10};
    ASSERT_TRUE(dc->ExtTextOut(100, 40, 0, nullptr, sjis("AB"), &wide));
    // One entry too few and one too many for a text of four characters.
    for (const std::vector<int32_t>& wrong :
         {std::vector<int32_t>{8, 16, 16}, std::vector<int32_t>{8, 16, 16, 8, 8}})
        EXPECT_FALSE(dc->ExtTextOut(0, 0, 0, nullptr, sjis("A項目B"), &wrong));
    // The last call in the list is still the one with two advances, so the refused calls were not
    // recorded.
    EXPECT_EQ(dc->GetCalls().back().advances, wide);
    ASSERT_TRUE(dc->Close());
    auto texts = OfType(ParseEmf(path), emf::EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(DxOf(texts[0]), grid);
    EXPECT_EQ(texts[0].RectAt(8), (Rect{10, 20, 57, 31}));
    EXPECT_EQ(DxOf(texts[1]), wide);
    // Centred on x = 100 with advances summing to 20, the text starts at 90 and ends at 109
    // inclusive.
    EXPECT_EQ(texts[1].RectAt(8), (Rect{90, 40, 109, 51}));
}

TEST(MetafileDC, RotatedTextRunsDownwardLeftOfItsReferencePoint) {
    qvtest::TempDir dir;
    auto dc = MetafileDC::Create(dir.file("v.emf"));
    Font f;
    LogFont lf;
    lf.lfHeight = -12;
    // Angles are in tenths of a degree, counter-clockwise, so 2700 makes the text run straight
    // down.
    lf.lfEscapement = lf.lfOrientation = 2700;
    f.CreateFontIndirect(lf);
    dc->SelectObject(&f);
    ASSERT_TRUE(dc->ExtTextOut(100, 50, 0, nullptr, sjis("ABCD")));  // 24 long, 12 high
    // The length of 24 now runs along y, from 50 to 73. The cell's height of 12 extends to the
    // left of the reference point, covering x 88..99.
    EXPECT_EQ(dc->GetBounds(), (Rect{88, 50, 99, 73}));
}

TEST(MetafileDC, DrawTextPlacesByFormat) {
    qvtest::TempDir dir;
    auto dc = MetafileDC::Create(dir.file("d.emf"));
    Font f;
    f.CreatePointFont(90, "Any");
    dc->SelectObject(&f);
    // The text measures 36 by 12 in a rectangle of 70 by 40. Centring adds (70 - 36) / 2 = 17 to
    // the left edge and (40 - 12) / 2 = 14 to the top; right alignment gives 80 - 36 = 44 and
    // bottom alignment 140 - 12 = 128.
    struct Case {
        unsigned format;
        Point at;
    } cases[] = {
        {DT_LEFT | DT_SINGLELINE, {10, 100}},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, {27, 114}},
        {DT_RIGHT | DT_VCENTER | DT_SINGLELINE, {44, 114}},
        {DT_CENTER, {27, 100}},
        {DT_LEFT | DT_BOTTOM | DT_SINGLELINE, {10, 128}},
    };
    for (const Case& c : cases) {
        Rect r{10, 100, 80, 140};
        EXPECT_EQ(dc->DrawText("ABCDEF", &r, c.format), 12);
        // This reference points into the context's call list and holds until the next recorded
        // call, which may reallocate the list.
        const GdiCall& call = dc->GetCalls().back();
        ASSERT_EQ(call.op, CallOp::DrawText);
        EXPECT_EQ(call.points[0], c.at) << c.format;
        EXPECT_EQ(call.rect, (Rect{10, 100, 80, 140}));
    }
    Rect r{0, 0, 100, 100};
    // Two lines of 12 make the answer 24. Both lines are two characters wide, so the rectangle
    // shrinks from 100 to 12 units.
    EXPECT_EQ(dc->DrawText("A&B\nCD", &r, DT_CALCRECT), 24);
    EXPECT_EQ(r, (Rect{0, 0, 12, 24}));  // the prefix ampersand takes no room
}

TEST(MetafileDC, FillRectKeepsSelectionsAndCoversTheRectangle) {
    qvtest::TempDir dir;
    std::string path = dir.file("fill.emf");
    auto dc = MetafileDC::Create(path);
    Brush grey(Rgb(215, 215, 215));
    Pen pen(PS_SOLID, 0, 0);
    dc->SelectObject(&pen);
    ASSERT_TRUE(dc->FillRect(Rect{1, 5, 21, 15}, &grey));
    // The recorded state shows the caller's pen, although the fill itself is written with the null
    // pen selected.
    EXPECT_EQ(dc->GetCalls().back().state.pen, pen.GetLogPen());
    EXPECT_EQ(dc->GetCalls().back().value, Rgb(215, 215, 215));
    EXPECT_EQ(dc->GetBounds(), (Rect{1, 5, 20, 14}));
    EXPECT_FALSE(dc->FillRect(Rect{0, 0, 1, 1}, nullptr));
    dc->SelectStockObject(BLACK_PEN);
    ASSERT_TRUE(dc->Close());
    auto recs = ParseEmf(path);
    auto rects = OfType(recs, emf::EMR_RECTANGLE);
    ASSERT_EQ(rects.size(), 1u);
    // The record's right and bottom are one larger than the fill's, because GDI draws a rectangle
    // one unit smaller on those sides when the pen is null.
    EXPECT_EQ(rects[0].RectAt(8), (Rect{1, 5, 22, 16}));
    // The pen before the fill is selected again right after it.
    auto selects = OfType(recs, emf::EMR_SELECTOBJECT);
    ASSERT_GE(selects.size(), 5u);
    // Entry 0 is the caller's own pen selection. The fill then selects the null pen, so that no
    // outline is drawn, and entry 3 must name the same handle as entry 0.
    EXPECT_EQ(selects[2].U32(8), emf::kStockObjectFlag | NULL_PEN);
    EXPECT_EQ(selects[3].U32(8), selects[0].U32(8));
}

TEST(MetafileDC, ArcAndPolygonRecords) {
    qvtest::TempDir dir;
    std::string path = dir.file("arc.emf");
    auto dc = MetafileDC::Create(path);
    // Counter-clockwise from the leftmost to the rightmost point, this is the lower half of the
    // ellipse.
    ASSERT_TRUE(dc->Arc(Rect{0, 0, 40, 20}, Point{0, 10}, Point{40, 10}));
    Point tri[] = {{5, 5}, {10, 15}, {0, 15}};
    ASSERT_TRUE(dc->Polygon(tri, 3));
    EXPECT_FALSE(dc->Polyline(tri, 1));
    ASSERT_TRUE(dc->Close());
    auto recs = ParseEmf(path);
    auto arcs = OfType(recs, emf::EMR_ARC);
    ASSERT_EQ(arcs.size(), 1u);
    // Type and size (8), the box (16), then the start and end points (8 each), which puts the end
    // point's x at offset 32.
    EXPECT_EQ(arcs[0].bytes.size(), 40u);
    EXPECT_EQ(arcs[0].RectAt(8), (Rect{0, 0, 40, 20}));
    EXPECT_EQ(arcs[0].I32(32), 40);
    EXPECT_EQ(OfType(recs, emf::EMR_POLYGON).size(), 1u);
    // The arc counts with its whole box, not just the half that is drawn: the top is 0, though the
    // lower half starts at y = 10 and the triangle at y = 5. Right and bottom of the box are
    // exclusive, hence 39 and 19.
    EXPECT_EQ(recs.front().RectAt(8), (Rect{0, 0, 39, 19}));
}

TEST(EnhMetaFile, InMemoryMetafileCopiedToAFileIsTheSameEmf) {
    qvtest::TempDir dir;
    auto dc = MetafileDC::CreateInMemory(nullptr, sjis("画面"));
    ASSERT_TRUE(dc);
    Point line[] = {{0, 0}, {40, 30}};
    ASSERT_TRUE(dc->Polyline(line, 2));
    HENHMETAFILE handle = dc->CloseEnhMetaFile();
    ASSERT_NE(handle, nullptr);
    EXPECT_FALSE(dc->IsOpen());
    // A null buffer asks for the size alone, which then sets the length of the buffer for the real
    // copy.
    uint32_t size = GetEnhMetaFileBits(handle, 0, nullptr);
    std::string bits(size, '\0');
    ASSERT_EQ(GetEnhMetaFileBits(handle, size, reinterpret_cast<uint8_t*>(bits.data())), size);
    // A buffer one byte short gets nothing: the answer is 0, not a truncated count.
    EXPECT_EQ(GetEnhMetaFileBits(handle, size - 1, reinterpret_cast<uint8_t*>(bits.data())), 0u);

    const std::string path = dir.file("copy.emf");
    HENHMETAFILE copy = CopyEnhMetaFile(handle, path.c_str());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, handle);
    EXPECT_EQ(qvtest::ReadFile(path), bits);
    auto recs = ParseEmf(path);
    EXPECT_EQ(OfType(recs, emf::EMR_POLYLINE).size(), 1u);
    // This frees the handle and leaves the file on disk, which the read of the same path just
    // below relies on. Every handle obtained here needs its own deletion.
    EXPECT_TRUE(DeleteEnhMetaFile(copy));

    HENHMETAFILE read = GetEnhMetaFile(path);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(GetEnhMetaFileBits(read, 0, nullptr), size);
    EXPECT_TRUE(DeleteEnhMetaFile(read));
    EXPECT_TRUE(DeleteEnhMetaFile(handle));
}

TEST(EnhMetaFile, FailuresLeaveNoFileAndNoHandle) {
    qvtest::TempDir dir;
    auto dc = MetafileDC::CreateInMemory();
    // A metafile without any drawing is still complete and yields a handle.
    HENHMETAFILE handle = dc->CloseEnhMetaFile();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(CopyEnhMetaFile(handle, dir.file("missing/x.emf").c_str()), nullptr);
    EXPECT_EQ(CopyEnhMetaFile(nullptr, dir.file("x.emf").c_str()), nullptr);
    // The null handle must be refused before the target is created, or an empty file would stay
    // behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.emf")));
    // A folder in the way of the file.
    std::filesystem::create_directory(dir.file("taken.emf"));
    EXPECT_EQ(CopyEnhMetaFile(handle, dir.file("taken.emf").c_str()), nullptr);
    // Without a path the copy stays in memory, as a separate handle that has to be deleted by
    // itself.
    HENHMETAFILE memory = CopyEnhMetaFile(handle, nullptr);
    EXPECT_NE(memory, nullptr);
    EXPECT_TRUE(DeleteEnhMetaFile(memory));
    EXPECT_TRUE(DeleteEnhMetaFile(handle));
    EXPECT_FALSE(DeleteEnhMetaFile(nullptr));

    // The first four bytes read as a header record's type, but the size and signature are zero, so
    // a check of the type alone would accept this.
    const uint8_t junk[100] = {1, 0, 0, 0};
    EXPECT_EQ(SetEnhMetaFileBits(sizeof junk, junk), nullptr);
    qvtest::WriteFile(dir.file("junk.emf"), "not a metafile");
    EXPECT_EQ(GetEnhMetaFile(dir.file("junk.emf")), nullptr);
    EXPECT_EQ(GetEnhMetaFile(dir.file("absent.emf")), nullptr);
}
