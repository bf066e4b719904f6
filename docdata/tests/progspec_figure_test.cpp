// Tests of the input-output relation figure: the EMF records read back for
// the placement rules, symbols, arrows, texts and frame, and the pictures
// opened by LibreOffice.
#include <gtest/gtest.h>

#include <filesystem>

#include "docdata/progspec/CQVXDrawRelFig.h"
#include "platform/gdi/emf_records.h"
#include "platform/gdi/gdi_objects.h"
#include "progspec_support.h"

using namespace progtest;
using platform::gdi::Point;
using platform::gdi::Rect;
namespace emf = platform::gdi::emf;

namespace {

// The open mode decides where a file stands around the program box, the unit which symbol it gets,
// and the type the label of a disk. Most tests leave the type at 0.
std::unique_ptr<CQVXFileData> File(uint16_t mode, int unit, const std::string& name,
                                   const std::string& assign, int type = 0) {
    auto f = std::make_unique<CQVXFileData>();
    f->SetOpenMode(mode);
    f->SetUnit(unit);
    f->SetFileName(name);
    f->SetAssignName(assign);
    f->SetFileType(type);
    return f;
}

// A figure drawn with a 9-point font (12 units high) and read back.
struct Figure {
    // The members are initialised in this order, so the folder exists before the path is built
    // from it. It is kept as a member because a test may read the picture again after the
    // constructor.
    qvtest::TempDir dir;
    std::string path = dir.file("MOD0.emf");
    std::vector<EmfRecord> records;

    Figure(const std::string& prog, CQVXDrawRelFig::Files& files) {
        platform::gdi::Font font;
        // The size is given in tenths of a point, so 90 is 9 points. The expected text positions
        // depend on it: a line is 12 units high and a half-width character 6 wide.
        font.CreatePointFont(90, "Gothic");
        CQVXDrawRelFig fig(path.c_str(), prog.c_str(), &files, &font);
        EXPECT_EQ(fig.DrawFigure(), 1);
        records = ReadEmf(path);
    }
    std::vector<std::vector<Point>> Polylines() const {
        std::vector<std::vector<Point>> out;
        for (const EmfRecord& r : OfType(records, emf::EMR_POLYLINE)) out.push_back(PolyPoints(r));
        return out;
    }
    // The invisible frame: the last outline, drawn with the stock null pen.
    Rect Frame() const {
        // Points 0 and 2 are the top left and bottom right corners in the order that Outline lists
        // them. This relies on the frame being the last polyline drawn.
        std::vector<Point> p = Polylines().back();
        return Rect{p[0].x, p[0].y, p[2].x, p[2].y};
    }
    // Lines drawn as move and line pairs.
    std::vector<std::pair<Point, Point>> Lines() const {
        std::vector<std::pair<Point, Point>> out;
        Point at;
        for (const EmfRecord& r : records) {
            // A record begins with its type and size, four bytes each, so the coordinates start at
            // byte 8.
            if (r.type == emf::EMR_MOVETOEX) at = {r.I32(8), r.I32(12)};
            if (r.type == emf::EMR_LINETO) {
                Point to{r.I32(8), r.I32(12)};
                out.push_back({at, to});
                // A line leaves the current position at its end, so a second line without a move
                // in between starts there.
                at = to;
            }
        }
        return out;
    }
    // Each text at the top of its cell: one placed on its baseline is the
    // ascent of the 12-unit font (11) below it.
    std::vector<std::pair<std::string, Point>> Texts() const {
        std::vector<std::pair<std::string, Point>> out;
        uint32_t align = 0;
        for (const EmfRecord& r : records) {
            // The alignment stays in force until the next record that sets it, so it is carried
            // from one text to the next.
            if (r.type == emf::EMR_SETTEXTALIGN) align = r.U32(8);
            if (r.type != emf::EMR_EXTTEXTOUTW) continue;
            Point at = TextPoint(r);
            // TA_BASELINE consists of more than one bit and shares one with TA_BOTTOM. The masked
            // value is therefore compared with the whole constant; testing it for non-zero would
            // also take bottom-aligned texts.
            if ((align & platform::gdi::TA_BASELINE) == platform::gdi::TA_BASELINE) at.y -= 11;
            out.push_back({TextOf(r), at});
        }
        return out;
    }
    // The direction counts: a line drawn from b to a does not match, so the tests also fix which
    // end of an arrow is drawn first.
    bool HasLine(Point a, Point b) const {
        for (auto& l : Lines())
            if (l.first == a && l.second == b) return true;
        return false;
    }
};

// Goes down the left side first and returns to the start, five points in all, as the figure draws
// its boxes.
std::vector<Point> Outline(const Rect& r) {
    return {{r.left, r.top}, {r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}, {r.left, r.top}};
}

}  // namespace

TEST(RelationFigure, ProgramAloneHasItsBoxTextAndTightFrame) {
    CQVXDrawRelFig::Files none;
    Figure f("PAYCALC", none);
    auto polys = f.Polylines();
    ASSERT_EQ(polys.size(), 2u);
    EXPECT_EQ(polys[0], Outline({100, 100, 200, 150}));
    // The frame lies 2 units outside whatever is drawn: the box from 100 to 200 and 100 to 150
    // gives 98 to 202 and 98 to 152.
    EXPECT_EQ(f.Frame(), (Rect{98, 98, 202, 152}));
    // The stock null pen is selected for the frame.
    auto selects = OfType(f.records, emf::EMR_SELECTOBJECT);
    bool nullPen = false;
    for (const EmfRecord& r : selects) nullPen = nullPen || r.U32(8) == (emf::kStockObjectFlag | 8u);
    EXPECT_TRUE(nullPen);
    auto texts = f.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].first, "PAYCALC");
    // Centred: 7 half-width characters of 6 units, 12 high.
    EXPECT_EQ(texts[0].second, (Point{150 - 21, 125 - 6}));
    EXPECT_TRUE(f.Lines().empty());
    // The picture's description is the figure's title.
    EXPECT_NE(qvtest::ReadFile(f.path).find(std::string("\x65\x51\xfa\x51", 4)), std::string::npos);
}

TEST(RelationFigure, OneInputCardAboveWithOneArrow) {
    CQVXDrawRelFig::Files files;
    files.push_back(File(0x8000, 2, "IN-FILE", "INDD"));
    Figure f("P", files);
    auto polys = f.Polylines();
    ASSERT_EQ(polys.size(), 3u);
    // The card fills 100 to 200 by 20 to 70 with its top left corner cut by 12 units, hence the
    // points at 32 down the side and 112 along the top.
    EXPECT_EQ(polys[1],
              (std::vector<Point>{{100, 32}, {100, 70}, {200, 70}, {200, 20}, {112, 20}, {100, 32}}));
    EXPECT_EQ(f.Frame().top, 18);
    EXPECT_EQ(f.Frame().bottom, 152);
    // Card and box leave a gap from 70 to 100, and the arrow keeps 5 units clear of both, running
    // from 75 to 95. The shaft and two head strokes make the three lines counted below.
    EXPECT_TRUE(f.HasLine({150, 75}, {150, 95}));
    EXPECT_TRUE(f.HasLine({150, 95}, {145, 90}));
    EXPECT_TRUE(f.HasLine({150, 95}, {155, 90}));
    EXPECT_EQ(f.Lines().size(), 3u);
    auto texts = f.Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1], (std::pair<std::string, Point>{"IN-FILE", {102, 22}}));
    // The texts start 2 units inside the card, and the assign name follows one line of 12 units
    // lower, at 34.
    EXPECT_EQ(texts[2], (std::pair<std::string, Point>{"INDD", {102, 34}}));
}

TEST(RelationFigure, RowsOfFilesGetTwoArrowsAndWidenTheFrame) {
    CQVXDrawRelFig::Files files;
    for (const char* n : {"A", "B", "C"}) files.push_back(File(0x8000, 4, n, ""));
    // The modes 0x4000 and 0x1000 both place a file below the program, in the order in which the
    // files were added.
    files.push_back(File(0x4000, 2, "O1", ""));
    files.push_back(File(0x1000, 2, "O2", ""));
    Figure f("P", files);
    auto polys = f.Polylines();
    // Printed documents above start at x 100, 230 and 340.
    std::vector<int> lefts;
    // The outline of a printed document has four points, while boxes have five and cards six, so
    // the count picks these symbols out. The second point is then their top left corner.
    for (auto& p : polys)
        if (p.size() == 4 && p[1].y == 20) lefts.push_back(p[1].x);
    EXPECT_EQ(lefts, (std::vector<int>{100, 230, 340}));
    // Cards below at 100..200 and 230..330, 180..230.
    EXPECT_EQ(polys[4][1], (Point{100, 230}));
    EXPECT_EQ(polys[5][1], (Point{230, 230}));
    // The third document ends at 340 + 100 = 440 and the cards at 230, so with the margin of 2 the
    // frame reaches 442 and 232.
    EXPECT_EQ(f.Frame(), (Rect{98, 18, 442, 232}));
    EXPECT_TRUE(f.HasLine({150, 75}, {150, 95}));
    // The second arrow slants towards the corner of the box, and its head strokes run along the
    // axes with 7 units each, instead of the diagonal strokes of the straight arrow.
    EXPECT_TRUE(f.HasLine({225, 75}, {205, 95}));
    EXPECT_TRUE(f.HasLine({205, 95}, {205, 88}));
    EXPECT_TRUE(f.HasLine({205, 95}, {212, 95}));
    EXPECT_TRUE(f.HasLine({150, 155}, {150, 175}));
    EXPECT_TRUE(f.HasLine({205, 155}, {225, 175}));
    // Four arrows of three strokes each, whatever the number of files.
    EXPECT_EQ(f.Lines().size(), 12u);
}

TEST(RelationFigure, FilesUsedBothWaysStandAtTheSide) {
    CQVXDrawRelFig::Files files;
    // 0xC000 is 0x8000 and 0x4000 together, input and output. A file with no mode bit at all is
    // placed at the side as well, in the next position.
    files.push_back(File(0xC000, 2, "IO", ""));
    files.push_back(File(0x0000, 2, "NONE", ""));
    Figure f("P", files);
    auto polys = f.Polylines();
    EXPECT_EQ(polys[1][0], (Point{230, 112}));
    EXPECT_EQ(polys[2][0], (Point{340, 112}));
    EXPECT_EQ(f.Frame(), (Rect{98, 98, 442, 152}));
    EXPECT_TRUE(f.HasLine({205, 116}, {225, 116}));
    EXPECT_TRUE(f.HasLine({225, 116}, {220, 111}));
    EXPECT_TRUE(f.HasLine({225, 133}, {205, 133}));
    EXPECT_TRUE(f.HasLine({205, 133}, {210, 128}));
    // One arrow leads out at height 116 and one back at 133, three strokes each. The pair is drawn
    // once for the side, so two files still give six lines.
    EXPECT_EQ(f.Lines().size(), 6u);
}

TEST(RelationFigure, FurtherNamesInParenthesesAndLongNamesCutWhole) {
    CQVXDrawRelFig::Files none;
    Figure f("PROG\n\nCLS\n", none);
    // The names are separated by line feeds, and the empty ones are skipped: neither the blank
    // line nor the trailing feed leaves empty parentheses.
    EXPECT_EQ(f.Texts()[0].first, "PROG(CLS)");
    // A name of 256 bytes whose 255th byte leads a double-byte character.
    std::string name(254, 'A');
    name += J("表");
    Figure g(name, none);
    // A cut at 255 bytes would keep half of the last character, so that character is dropped whole
    // and 254 bytes remain.
    EXPECT_EQ(g.Texts()[0].first, std::string(254, 'A'));
}

TEST(RelationFigure, SymbolsByDeviceAndDiskLabels) {
    CQVXDrawRelFig::Files files;
    files.push_back(File(0x8000, 5, "DISK", "DD", 2));
    files.push_back(File(0x8000, 3, "DISP", "A"));
    files.push_back(File(0x8000, 0, "FD", "A"));
    files.push_back(File(0x8000, 1, "MT", "A"));
    files.push_back(File(0x8000, 9, "ODD", "X"));
    Figure f("P", files);
    auto texts = f.Texts();
    // The program name is one text, the disk has three because of its label, and the other four
    // files have two each, 12 in all. The indexes used below follow from this order.
    ASSERT_EQ(texts.size(), 1u + 3u + 2u * 4u);
    EXPECT_EQ(texts[1], (std::pair<std::string, Point>{"TQXファイル", {110, 23}}));
    EXPECT_EQ(texts[2], (std::pair<std::string, Point>{"DISK", {102, 40}}));
    EXPECT_EQ(texts[3], (std::pair<std::string, Point>{"DD", {102, 52}}));
    // The display's text sits inside its narrowed screen: q6 = 16.
    EXPECT_EQ(texts[4], (std::pair<std::string, Point>{"DISP", {230 + 16 + 3, 21}}));
    // A device out of range draws no symbol but its texts.
    EXPECT_EQ(texts[10], (std::pair<std::string, Point>{"ODD", {562, 22}}));
    auto arcs = OfType(f.records, emf::EMR_ARC);
    // Disk: 3 arcs; floppy: 2; tape: 2.
    ASSERT_EQ(arcs.size(), 7u);
    EXPECT_EQ(arcs[0].RectAt(8), (Rect{101, 20, 202, 40}));
    EXPECT_EQ(arcs[2].RectAt(8), (Rect{101, 50, 202, 70}));
    // Floppy: a circle of radius min(50/4, 50/5) = 10 in the narrowed box.
    EXPECT_EQ(arcs[3].RectAt(8), (Rect{380, 35, 400, 55}));
    // Tape: the whole narrowed box.
    EXPECT_EQ(arcs[5].RectAt(8), (Rect{475, 20, 525, 70}));
    EXPECT_TRUE(f.HasLine({500, 68}, {525, 68}));
}

TEST(RelationFigure, UnwritablePathFails) {
    CQVXDrawRelFig::Files none;
    platform::gdi::Font font;
    font.CreatePointFont(90, "Gothic");
    CQVXDrawRelFig fig("/nonexistent-folder/x/MOD0.emf", "P", &none, &font);
    // The constructor does not report the bad path; the result 0 of DrawFigure is where a caller
    // learns of it.
    EXPECT_EQ(fig.DrawFigure(), 0);
}

TEST(RelationFigure, LibreOfficeConvertsTheFigures) {
    if (!HasSoffice()) GTEST_SKIP() << "LibreOffice is not installed";
    qvtest::TempDir dir;
    CQVXDrawRelFig::Files files;
    files.push_back(File(0x8000, 5, J("社員マスタ"), "EMPDD", 1));
    files.push_back(File(0x4000, 4, "LIST", "PRT"));
    files.push_back(File(0xC000, 1, "WORK", "TAPE"));
    platform::gdi::Font font;
    font.CreatePointFont(90, J("ＭＳ ゴシック"));
    std::vector<std::string> emfs;
    for (const char* name : {"MOD1.emf", "CLS2.emf"}) {
        // The path is stored first because the figure is given a pointer to its characters. A
        // later push_back may move the strings, so each figure is drawn within its own pass of the
        // loop.
        emfs.push_back(dir.file(name));
        CQVXDrawRelFig fig(emfs.back().c_str(), J("給与計算\nPAYCLS").c_str(), &files, &font);
        ASSERT_EQ(fig.DrawFigure(), 1);
    }
    for (const std::string& pdf : ConvertToPdf(emfs, dir.str())) {
        ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
        // A file that exists could still be empty or broken off, so the signature at the start of
        // a PDF is checked too.
        EXPECT_EQ(qvtest::ReadFile(pdf).substr(0, 5), "%PDF-");
    }
}
