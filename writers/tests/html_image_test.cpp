// Analysed-comment tables and pictures of the HTML writer: table breaks,
// spans and widths of comment lines, EMF pictures converted to JPEG images
// beside the page, and the failures of the conversion.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "comment/flexcomment/CQVXFlexComment.h"
#include "html_fixture.h"
#include "platform/fs/files.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/metafile_dc.h"

using namespace htmltest;
namespace gdi = platform::gdi;

namespace {

using Kind = CQVXFlexCommentLine::Kind;

void AddLine(CQVXFlexComment& c, int kind, std::initializer_list<const char*> columns) {
    auto* line = new CQVXFlexCommentLine(kind);
    for (const char* t : columns)
        line->GetColumnList().push_back(std::make_unique<CQVXFlexCommentColumn>(sjis(t).c_str()));
    c.GetLineList().push_back(std::unique_ptr<CQVXFlexCommentLine>(line));
}

class HtmlComment : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(w.Create(path, ""), 1);
        ASSERT_EQ(w.EditHeader(Header("c")), 1);
    }
    std::string Body() {
        EXPECT_EQ(w.Save(), 1);
        EXPECT_EQ(w.Close(), 1);
        return Joined(BodyLines(path));
    }
    qvtest::TempDir dir;
    std::string path = dir.file("c.htm");
    Peer w;
};

}  // namespace

TEST_F(HtmlComment, EmptyCommentWritesNothing) {
    CQVXFlexComment c;
    EXPECT_EQ(w.WriteFlexCommentTable(&c), 1);
    EXPECT_EQ(w.WriteFlexCommentTable(nullptr), 1);
    EXPECT_EQ(Body(), "");
}

TEST_F(HtmlComment, NumberedLinesBreakBeforeSimpleLines) {
    CQVXFlexComment c;
    AddLine(c, Kind::TITLEWITHNUM, {"No", "項目", "内容", "備考"});
    AddLine(c, Kind::ELEMENTWITHNUM, {"1", "A<B", "", "x\r\ny"});
    AddLine(c, Kind::ELEMENTWITHNUM, {"", "C", "D", "E"});
    AddLine(c, Kind::SIMPLE, {"概要", "  一行目\n二行目"});
    AddLine(c, Kind::SIMPLE, {"", ""});
    w.SetOption(1, 0, 1);
    EXPECT_EQ(w.WriteFlexCommentTable(&c), 1);
    EXPECT_EQ(
        Body(),
        "<P></P>\n<TABLE WIDTH=\"80%\" BORDER ALIGN=CENTER>\n"
        "<TR ALIGN=CENTER>\n"
        "<TH NOWRAP WIDTH=\"5%\" ALIGN=CENTER BGCOLOR=#C0C0C0>No</TH>\n"
        "<TH NOWRAP WIDTH=\"31%\" ALIGN=CENTER BGCOLOR=#C0C0C0>項目</TH>\n"
        "<TH NOWRAP WIDTH=\"31%\" ALIGN=CENTER BGCOLOR=#C0C0C0>内容</TH>\n"
        "<TH NOWRAP WIDTH=\"33%\" ALIGN=CENTER BGCOLOR=#C0C0C0>備考</TH>\n</TR>\n"
        "<TR ALIGN=CENTER>\n<TD ALIGN=LEFT WIDTH=\"5%\">1</TD>\n<TD ALIGN=LEFT WIDTH=\"31%\">A&lt;B</TD>\n"
        "<TD ALIGN=LEFT WIDTH=\"31%\"><BR></TD>\n<TD ALIGN=LEFT WIDTH=\"33%\">x<BR>\ny</TD>\n</TR>\n"
        "<TR ALIGN=CENTER>\n<TD ALIGN=LEFT WIDTH=\"5%\"></TD>\n<TD ALIGN=LEFT WIDTH=\"31%\">C</TD>\n"
        "<TD ALIGN=LEFT WIDTH=\"31%\">D</TD>\n<TD ALIGN=LEFT WIDTH=\"33%\">E</TD>\n</TR>\n"
        "</TABLE>\n<TABLE WIDTH=\"80%\" BORDER ALIGN=CENTER>\n"
        "<TR ALIGN=CENTER>\n<TH NOWRAP WIDTH=\"33%\" ALIGN=CENTER BGCOLOR=#C0C0C0>概要</TH>\n"
        "<TD ALIGN=LEFT>&nbsp;&nbsp;一行目<BR>\n二行目</TD>\n</TR>\n"
        "<TR ALIGN=CENTER>\n<TH NOWRAP WIDTH=\"33%\" ALIGN=CENTER BGCOLOR=#C0C0C0><BR></TH>\n"
        "<TD ALIGN=LEFT><BR></TD>\n</TR>\n</TABLE>\n");
    EXPECT_EQ(CheckWellFormed({path}), "");
}

TEST_F(HtmlComment, TitleSpansAndColumnWidths) {
    CQVXFlexComment c;
    AddLine(c, Kind::TITLE, {"見出し"});
    AddLine(c, Kind::TITLE, {""});
    AddLine(c, Kind::TITLEWITHNUM, {"No", "A", "B"});
    AddLine(c, Kind::TITLE, {"終"});
    AddLine(c, Kind::TITLEWITHNUM, {"1"});
    AddLine(c, 9, {"x"});
    AddLine(c, Kind::TITLE, {"alone"});
    EXPECT_EQ(w.WriteFlexCommentTable(&c), 1);
    std::string b = Body();
    // A title spans the columns of the next line with several; the last
    // title has no span.
    EXPECT_NE(b.find("<TH NOWRAP COLSPAN=3 ALIGN=CENTER>見出し</TH>"), std::string::npos) << b;
    EXPECT_NE(b.find("<TH NOWRAP COLSPAN=3 ALIGN=CENTER><BR></TH>"), std::string::npos) << b;
    EXPECT_NE(
        b.find("<TH NOWRAP WIDTH=\"5%\" ALIGN=CENTER>No</TH>\n<TH NOWRAP WIDTH=\"47%\" ALIGN=CENTER>A</TH>\n"
               "<TH NOWRAP WIDTH=\"48%\" ALIGN=CENTER>B</TH>"),
        std::string::npos)
        << b;
    // No later line has several columns: the last line's count.
    EXPECT_NE(b.find("<TH NOWRAP COLSPAN=1 ALIGN=CENTER>終</TH>"), std::string::npos) << b;
    // A numbered line of one column takes the whole width.
    EXPECT_NE(b.find("<TH NOWRAP WIDTH=\"100%\" ALIGN=CENTER>1</TH>"), std::string::npos) << b;
    // An unknown kind gives an empty row.
    EXPECT_NE(b.find("<TR ALIGN=CENTER>\n</TR>\n"), std::string::npos) << b;
    EXPECT_NE(b.find("<TH NOWRAP ALIGN=CENTER>alone</TH>\n</TR>\n</TABLE>\n"), std::string::npos) << b;
    EXPECT_EQ(CheckWellFormed({path}), "");
}

TEST_F(HtmlComment, PreformattedValuesKeepTheirBreaks) {
    w.m_nPreComment = 1;
    CQVXFlexComment c;
    AddLine(c, Kind::SIMPLE, {"S", "a\r\n  <b>"});
    AddLine(c, Kind::SIMPLE, {"T", ""});
    AddLine(c, Kind::TITLEWITHNUM, {"No", "x\ny"});
    AddLine(c, Kind::ELEMENTWITHNUM, {"1", "p\r\nq"});
    EXPECT_EQ(w.WriteFlexCommentTable(&c), 1);
    std::string b = Body();
    EXPECT_NE(b.find("<TD ALIGN=LEFT><PRE>\na\n  &lt;b&gt;</PRE></TD>"), std::string::npos) << b;
    EXPECT_NE(b.find("<TD ALIGN=LEFT><PRE>\n\n</PRE></TD>"), std::string::npos) << b;
    // A heading row is never preformatted.
    EXPECT_NE(b.find("<TH NOWRAP WIDTH=\"95%\" ALIGN=CENTER>x<BR>\ny</TH>"), std::string::npos) << b;
    EXPECT_NE(b.find("<TD ALIGN=LEFT WIDTH=\"95%\"><PRE>\np\nq</PRE></TD>"), std::string::npos) << b;
}

TEST_F(HtmlComment, MissingColumnsFailWithCode5) {
    CQVXFlexComment c;
    AddLine(c, Kind::SIMPLE, {"only label"});
    EXPECT_EQ(w.WriteFlexCommentTable(&c), 0);
    EXPECT_EQ(w.GetErrorCode(), CQVXOutputProc::errWrite);
    CQVXFlexComment d;
    AddLine(d, Kind::ELEMENTWITHNUM, {});
    EXPECT_EQ(w.WriteFlexCommentTable(&d), 0);
    CQVXFlexComment e;
    AddLine(e, Kind::TITLE, {});
    EXPECT_EQ(w.WriteFlexCommentTable(&e), 0);
}

namespace {

// A record-layout page drawn as the layout engine draws it: a ruler row,
// item boxes with names and PICTURE strings.
void DrawLayout(const std::string& path) {
    auto dc = gdi::MetafileDC::Create(path);
    ASSERT_TRUE(dc);
    gdi::Pen pen(gdi::PS_SOLID, 1, 0);
    dc->SelectObject(&pen);
    gdi::Font font;
    font.CreatePointFont(90, "Gothic");
    dc->SelectObject(&font);
    dc->SetBkMode(gdi::TRANSPARENT);
    for (int i = 0; i <= 10; ++i) {
        dc->MoveTo(20 + i * 40, 20);
        dc->LineTo(20 + i * 40, i % 5 == 0 ? 34 : 28);
    }
    dc->ExtTextOut(20, 2, 0, nullptr, "1");
    dc->ExtTextOut(220, 2, 0, nullptr, "6");
    const struct {
        int from, to;
        const char* name;
        const char* pic;
    } items[] = {{0, 3, "DISPLAY", "X(3)"}, {3, 8, "顧客-CODE", "9(5)"}, {8, 10, "FILLER", "X(2)"}};
    for (const auto& it : items) {
        gdi::Point box[] = {{20 + it.from * 40, 40},
                            {20 + it.to * 40, 40},
                            {20 + it.to * 40, 100},
                            {20 + it.from * 40, 100},
                            {20 + it.from * 40, 40}};
        dc->Polyline(box, 5);
        dc->ExtTextOut(24 + it.from * 40, 48, 0, nullptr, sjis(it.name));
        dc->ExtTextOut(24 + it.from * 40, 72, 0, nullptr, it.pic);
    }
    ASSERT_TRUE(dc->Close());
}

class HtmlImage : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(work.path() / "~WMF0000");
        for (auto& s : w.m_PictureSize) s = {0, 0};
        w.m_PictureSize[6] = {600, 400};  // data record layouts
        ASSERT_EQ(w.Create(path, ""), 1);
        ASSERT_EQ(w.EditHeader(Header("p")), 1);
    }
    std::string Emf(const std::string& name) {
        std::string p = (work.path() / "~WMF0000" / name).string();
        DrawLayout(p);
        return p;
    }
    std::string Body() {
        EXPECT_EQ(w.Save(), 1);
        EXPECT_EQ(w.Close(), 1);
        return Joined(BodyLines(path));
    }
    qvtest::TempDir dir, work;
    std::string path = dir.file("p.htm");
    Peer w;
};

}  // namespace

TEST_F(HtmlImage, PictureBecomesAJpegBesideThePage) {
    std::string emf = Emf("DRE7.emf");
    w.WriteString("before", 1);
    EXPECT_EQ(w.WriteImage(2, emf, 96, 0), 1);
    // The same picture again finds the image this writer made of it.
    EXPECT_EQ(w.WriteImage(5, emf, 96, 1), 1);
    EXPECT_EQ(
        Body(),
        "<P></P>\n<TABLE ALIGN=CENTER>\n<TR>\n<TD NOWRAP>\n<PRE>\nbefore\n</PRE>\n</TD>\n</TR>\n</TABLE>\n"
        "<P></P>\n<DIV ALIGN=CENTER>【レイアウト】</DIV>\n<P></P>\n"
        "<DIV ALIGN=CENTER><IMG SRC=\"DRE7.jpg\"></DIV>\n<DIV ALIGN=CENTER><IMG SRC=\"DRE7.jpg\"></DIV>\n");
    std::string jpg = qvtest::ReadFile(dir.file("DRE7.jpg"));
    ASSERT_GT(jpg.size(), 100u);
    EXPECT_EQ(static_cast<unsigned char>(jpg[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(jpg[1]), 0xD8);
    // Neither the EMF nor the bitmap remains.
    EXPECT_FALSE(std::filesystem::exists(emf));
    EXPECT_FALSE(std::filesystem::exists(dir.file("DRE7.bmp")));
    EXPECT_EQ(w.m_nImageConvertDetail, 0);
}

TEST_F(HtmlImage, EarlierRunsKeepTheirImages) {
    // A JPEG and a bitmap of the same names are left from an earlier run.
    qvtest::WriteFile(dir.file("DRE7.jpg"), "earlier");
    qvtest::WriteFile(dir.file("DRE7_1.jpg"), "earlier too");
    qvtest::WriteFile(dir.file("DRE7_2.bmp"), "user's");
    EXPECT_EQ(w.WriteImage(4, Emf("DRE7.emf"), 96, 1), 1);
    // A missing picture does not take a stale image for its own.
    EXPECT_EQ(w.WriteImage(4, (work.path() / "~WMF0000" / "DRE7.emf").string() + "x", 96, 1), 0);
    EXPECT_EQ(w.GetErrorCode(), CQVXOutputProc::errImage);
    EXPECT_EQ(w.m_nImageConvertDetail, CQVXOutputHtmlProc::convertNoPicture);
    qvtest::WriteFile(dir.file("DRE9.jpg"), "stale");
    EXPECT_EQ(w.WriteImage(4, (work.path() / "~WMF0000" / "DRE9.emf").string(), 96, 1), 0);
    EXPECT_EQ(w.m_nImageConvertDetail, CQVXOutputHtmlProc::convertNoPicture);
    EXPECT_EQ(Body(), "<DIV ALIGN=CENTER><IMG SRC=\"DRE7_2.jpg\"></DIV>\n");
    EXPECT_EQ(qvtest::ReadFile(dir.file("DRE7.jpg")), "earlier");
    EXPECT_EQ(qvtest::ReadFile(dir.file("DRE7_1.jpg")), "earlier too");
    EXPECT_EQ(qvtest::ReadFile(dir.file("DRE7_2.bmp")), "user's");
    EXPECT_EQ(qvtest::ReadFile(dir.file("DRE7_2.jpg")).substr(0, 2), "\xFF\xD8");
}

TEST_F(HtmlImage, CaptionKindsAndKindsWithoutSize) {
    std::string emf = Emf("FRE1.emf");
    // Kind 6 and 0 write nothing and succeed.
    EXPECT_EQ(w.WriteImage(6, emf, 112, 1), 1);
    EXPECT_EQ(w.WriteImage(0, emf, 112, 1), 1);
    // A kind without a size pair: the caption only, the picture stays.
    EXPECT_EQ(w.WriteImage(1, emf, 7, 1), 1);
    EXPECT_TRUE(std::filesystem::exists(emf));
    EXPECT_EQ(w.WriteImage(3, emf, 112, 1), 1);  // size 0, 0: the picture's own
    EXPECT_EQ(Body(),
              "<P></P>\n<DIV ALIGN=CENTER>【入出力関連図】</DIV>\n<P></P>\n"
              "<P></P>\n<DIV ALIGN=CENTER>【分割スクロール情報】</DIV>\n<P></P>\n"
              "<DIV ALIGN=CENTER><IMG SRC=\"FRE1.jpg\"></DIV>\n");
}

TEST_F(HtmlImage, ConversionFailuresKeepTheirOwnDetail) {
    // Not an EMF: the bitmap step's own code.
    std::string bad = (work.path() / "~WMF0000" / "DRE3.emf").string();
    qvtest::WriteFile(bad, std::string(100, 'x'));
    EXPECT_EQ(w.WriteImage(4, bad, 96, 1), 0);
    EXPECT_EQ(w.GetErrorCode(), CQVXOutputProc::errImage);
    EXPECT_EQ(w.m_nImageConvertDetail, 3);
    EXPECT_FALSE(std::filesystem::exists(dir.file("DRE3.bmp")));
    // The image cannot be written (its name leads nowhere): the JPEG step's
    // own code, not the bitmap step's 0.
    std::string emf = Emf("DRE4.emf");
    std::filesystem::create_symlink(dir.file("gone/DRE4.jpg"), dir.file("DRE4.jpg"));
    EXPECT_EQ(w.WriteImage(4, emf, 96, 1), 0);
    EXPECT_EQ(w.GetErrorCode(), CQVXOutputProc::errImage);
    EXPECT_EQ(w.m_nImageConvertDetail, CQVXOutputHtmlProc::convertJpeg);
    EXPECT_FALSE(std::filesystem::exists(dir.file("DRE4.bmp")));
    EXPECT_TRUE(std::filesystem::exists(emf));
    // A detail stays until the next failure.
    EXPECT_EQ(w.WriteImage(4, Emf("DRE5.emf"), 96, 1), 1);
    EXPECT_EQ(w.m_nImageConvertDetail, CQVXOutputHtmlProc::convertJpeg);
}

namespace {

// The names in the folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// A page written again shows new images and the ones it showed before go,
// once it stands; images it never showed (another page's, a user's) stay.
TEST_F(HtmlImage, APageWrittenAgainRemovesTheImagesItShowedBefore) {
    qvtest::WriteFile(dir.file("user.jpg"), "a user's picture");
    EXPECT_EQ(w.WriteImage(4, Emf("DRE7.emf"), 96, 1), 1);
    EXPECT_EQ(Body(), "<DIV ALIGN=CENTER><IMG SRC=\"DRE7.jpg\"></DIV>\n");
    w.RemoveBackup();
    // Another page of the folder shows an image of the same name kind.
    Peer other;
    for (auto& s : other.m_PictureSize) s = {0, 0};
    other.m_PictureSize[6] = {600, 400};
    ASSERT_EQ(other.Create(dir.file("q.htm"), ""), 1);
    ASSERT_EQ(other.EditHeader(Header("q")), 1);
    EXPECT_EQ(other.WriteImage(4, Emf("DRE8.emf"), 96, 1), 1);
    ASSERT_EQ(other.Save(), 1);
    ASSERT_EQ(other.Close(), 1);
    other.RemoveBackup();

    // The next run: the page takes a new name for its image while the old
    // page still stands, and the old image goes with the old page.
    Peer again;
    for (auto& s : again.m_PictureSize) s = {0, 0};
    again.m_PictureSize[6] = {600, 400};
    ASSERT_EQ(again.Create(path, ""), 1);
    ASSERT_EQ(again.EditHeader(Header("p")), 1);
    EXPECT_EQ(again.WriteImage(4, Emf("DRE7.emf"), 96, 1), 1);
    // Until the page is put in place, its image has no name of its own.
    EXPECT_FALSE(std::filesystem::exists(dir.file("DRE7_1.jpg")));
    ASSERT_EQ(again.Save(), 1);
    ASSERT_EQ(again.Close(), 1);
    again.RemoveBackup();
    EXPECT_EQ(Joined(BodyLines(path)), "<DIV ALIGN=CENTER><IMG SRC=\"DRE7_1.jpg\"></DIV>\n");
    EXPECT_EQ(Names(dir.str()),
              (std::vector<std::string>{"DRE7_1.jpg", "DRE8.jpg", "p.htm", "q.htm", "user.jpg"}));
}

// A page given up shows none of its images, and what a stopped run left of
// its images (hidden temporary files no live writer holds) goes with the
// next run's first image in the folder.
TEST_F(HtmlImage, NoImageOutlivesAPageGivenUpOrAStoppedRun) {
    std::string left;
    const int fd = platform::fs::OpenTempBeside(dir.file("DRE3.jpg"), left);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(w.WriteImage(4, Emf("DRE7.emf"), 96, 1), 1);
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_EQ(w.Close(), 1);  // never saved: the page is given up
    EXPECT_EQ(Names(dir.str()), std::vector<std::string>{});

    ASSERT_EQ(w.Create(path, ""), 1);
    EXPECT_EQ(w.WriteImage(4, Emf("DRE7.emf"), 96, 1), 1);
    ASSERT_EQ(w.Save(), 1);
    EXPECT_EQ(w.RestoreFile(), 1);
    EXPECT_EQ(Names(dir.str()), std::vector<std::string>{});
}

// A run stopped after it gave an image its name but before it dropped the
// image's temporary name: the image stays only where a page shows it.
TEST_F(HtmlImage, AnImageAStoppedRunPlacedStaysOnlyWhereAPageShowsIt) {
    qvtest::WriteFile(dir.file("shown.htm"), "<DIV ALIGN=CENTER><IMG SRC=\"DRE5.jpg\"></DIV>\n");
    for (const char* name : {"DRE5.jpg", "DRE6.jpg"}) {
        std::string temp;
        const int fd = platform::fs::OpenTempBeside(dir.file(name), temp);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "\xFF\xD8", 2), 2);
        ::close(fd);
        ASSERT_EQ(::link(temp.c_str(), dir.file(name).c_str()), 0);
    }
    EXPECT_EQ(w.WriteImage(4, Emf("DRE7.emf"), 96, 1), 1);
    EXPECT_EQ(Body(), "<DIV ALIGN=CENTER><IMG SRC=\"DRE7.jpg\"></DIV>\n");
    EXPECT_EQ(Names(dir.str()), (std::vector<std::string>{"DRE5.jpg", "DRE7.jpg", "p.htm", "shown.htm"}));
}
