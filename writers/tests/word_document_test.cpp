// A whole design document written from the generated template through the
// Word writer, read back with python-docx and converted and printed to PDF
// by LibreOffice.
#include <QImage>
#include <regex>

#include "word_support.h"

namespace {

using namespace wordtest;
namespace stdfs = std::filesystem;

// The record layout document of one file: texts, the fixed layouts 85, 76,
// 29 and 40, an analysed comment, pictures and a page break.
void WriteDesignDocument(Writer& w, const qvtest::TempDir& dir, const std::string& path) {
    // A failed ASSERT in here returns from this helper only, and the calling test goes on to its
    // own check of the file. The macro also needs a function that returns void.
    ASSERT_EQ(w.Create(path, TemplatePath()), 1);
    CQVXOOpKeywordArray keywords;
    keywords.Add(Keyword("SYSTEM-NAME", sjis("システム名"), "", sjis("給与システム")), false);
    keywords.Add(Keyword("DOCUMENT-TITLE", sjis("文書名"), "", sjis("ファイル定義書")), false);
    keywords.Add(Keyword("DOCUMENT-CREATE-DATE", sjis("作成日時"), "", "2026/01/02 10:00:00"), false);
    // The values come back from the saved file: the header holds SYSTEM-NAME and DOCUMENT-TITLE
    // with two spaces between them, the footer the creation date.
    ASSERT_EQ(w.EditHeaderFooter(keywords), 1);
    ASSERT_EQ(w.WriteString(sjis("ファイル定義書"), 1), 1);
    // The three values fill the value cells in order. The read-back finds the first at cell(0, 1),
    // next to its heading, and the third at cell(1, 3), counted from 0.
    ASSERT_EQ(w.WriteTable(85, Rows({{"PAYLIB", "EMP-REC", sjis("社員レコード")}})), 1);
    ASSERT_EQ(w.WriteTable(76, Rows({{"Pay.Calc", "1.0", "Control", sjis("給与計算部品")}})), 1);
    // The layout has twelve columns, but the second row gives only four texts; in a layout with
    // heading rows the cells left over stay empty.
    ASSERT_EQ(
        w.WriteTable(29, Rows({{"1", "01", "EMP-REC", "1,1", "X(10)", "", "Gothic", "B", "9", "0", "", ""},
                               {"2", "05", "EMP-NO", "1,11", "9(6)"}})),
        1);
    // Title 2 is the paragraph 【パラメータ情報】, which the script looks for as PARAM.
    ASSERT_EQ(w.WriteStringTitle(2), 1);
    ASSERT_EQ(w.WriteTable(40, Rows({{"1", "01", "ARG-1", "X(8)", "DISPLAY", "", "SJIS", ""}})), 1);
    CQVXFlexComment comment;
    // Each line is made with new and handed to the comment's list; nothing here deletes it.
    auto add = [&](int kind, std::vector<std::string> columns) {
        auto* line = new CQVXFlexCommentLine(kind);
        for (auto& c : columns) line->AddColumn(c);
        comment.GetLineList().emplace_back(line);
    };
    add(CQVXFlexCommentLine::TITLE, {sjis("処理概要")});
    add(CQVXFlexCommentLine::SIMPLE, {sjis("機能"), sjis("社員ファイルを読む")});
    add(CQVXFlexCommentLine::ELEMENTWITHNUM, {"1", sjis("入力"), sjis("社員マスタ")});
    add(CQVXFlexCommentLine::TITLEWITHNUM, {"2"});
    ASSERT_EQ(w.WriteFlexCommentTable(&comment), 1);
    ASSERT_EQ(w.WriteImage(2, MakePicture(dir.file("DRE1.emf"), "EMP-REC"), 96, 1), 1);
    // The only page break of the document. It puts the second picture on a later page, so the PDF
    // has at least two pages, and it is the one break the script counts.
    ASSERT_EQ(w.WritePageSeparate(), 1);
    ASSERT_EQ(w.WriteImage(5, MakePicture(dir.file("FRE2.emf"), "EMP-FILE"), 112, 0), 1);
    // Takes away one of the paragraph marks that the last picture leaves at the end. It has to
    // come before Save to reach the file.
    ASSERT_EQ(w.DeleteLastCharacter(), 1);
    ASSERT_EQ(w.Save(), 1);
    ASSERT_EQ(w.Close(), 1);
    // Comes after a successful Save and Close, so the old document's backup is given up only once
    // the new file is complete.
    w.RemoveBackup();
}

// Pages of a PDF: its page objects.
int PdfPages(const std::string& path) {
    std::string pdf = qvtest::ReadFile(path);
    // The character after "Page" must not be an "s", so "/Type /Page /Parent" counts and the page
    // tree's "/Type /Pages" does not. The search runs over the raw bytes, so it finds only page
    // objects that are not inside a compressed stream.
    static const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(
        std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// Runs in three stages: write, read back with python-docx, convert with LibreOffice. GTEST_SKIP
// returns from the test, so a machine without python-docx does not reach the PDF stage either.
TEST(WordDocument, DesignDocumentReadsBackAndConvertsToPdf) {
    // With false no document is made yet; WriteDesignDocument calls Create with the path the test
    // needs.
    Started s(false);
    std::string path = s.dir.file("REC001.docx");
    // An earlier file under the same name makes the writer replace a document instead of only
    // making one. The "PK" check below then tells the new zip package from this text.
    qvtest::WriteFile(path, "previous run");
    WriteDesignDocument(s.w, s.dir, path);
    ASSERT_TRUE(stdfs::exists(path));
    EXPECT_FALSE(stdfs::exists(s.dir.file("REC001.tmp")));  // the old document's backup is gone
    EXPECT_EQ(qvtest::ReadFile(path).substr(0, 2), "PK");

    if (!HasPythonDocx()) GTEST_SKIP() << "python3-docx is not installed";
    // The script prints one line per topic, each with its own leading word for the checks below.
    // It counts cells from 0, and same() is true when two positions share one tc element, which
    // means they are merged. Unpacking t needs exactly five tables: with another number the script
    // stops there and the later lines are missing.
    std::string out = RunPython(s.dir, R"(
import sys, docx
from docx.oxml.ns import qn
d = docx.Document(sys.argv[1])
sec = d.sections[0]
print("HEADER", sec.header.paragraphs[0].text)
print("FOOTER", sec.footer.paragraphs[0].text)
texts = [p.text for p in d.paragraphs]
print("TITLE", "ファイル定義書" in texts)
print("PARAM", "【パラメータ情報】" in texts)
print("CAPTION", "【レイアウト】" in texts, "【OLE情報】" in texts)
t = d.tables
print("TABLES", len(t))
same = lambda tb, a, b: tb.cell(*a)._tc is tb.cell(*b)._tc
t85, t76, t29, t40, tc = t
print("T85", same(t85, (0, 1), (0, 3)), t85.cell(0, 0).text, t85.cell(0, 1).text, t85.cell(1, 3).text,
      t85.cell(0, 1).paragraphs[0].alignment)
print("T76", same(t76, (1, 1), (1, 5)), t76.cell(1, 1).text)
print("T29", len(t29.rows), same(t29, (0, 0), (1, 0)), same(t29, (0, 11), (1, 11)), same(t29, (0, 6), (0, 10)),
      not same(t29, (1, 6), (1, 7)), t29.cell(3, 2).text, t29.cell(0, 6).text,
      t29.cell(0, 6).paragraphs[0].alignment)
print("T40", same(t40, (0, 0), (0, 7)), t40.cell(0, 0).text, t40.cell(2, 2).text)
cells = lambda row: ["".join(x.text or "" for x in c.iter(qn("w:t"))) for c in row._tr.tc_lst]
print("COMMENT", len(tc.rows), "|".join(cells(tc.rows[1])), "|".join(cells(tc.rows[2])))
print("PICTURES", len(d.inline_shapes))
print("BREAKS", len(d.element.body.findall(".//" + qn("w:br") + "[@" + qn("w:type") + "='page']")))
)",
                                {path});
    EXPECT_TRUE(Contains(out, "HEADER 給与システム  ファイル定義書")) << out;
    EXPECT_TRUE(Contains(out, "FOOTER 2026/01/02 10:00:00")) << out;
    EXPECT_TRUE(Contains(out, "TITLE True")) << out;
    EXPECT_TRUE(Contains(out, "PARAM True")) << out;
    EXPECT_TRUE(Contains(out, "CAPTION True True")) << out;
    EXPECT_TRUE(Contains(out, "TABLES 5")) << out;
    // python-docx prints an alignment as its name and then its number, so the expected text ends
    // at the name. The same holds for CENTER in table 29.
    EXPECT_TRUE(Contains(out, "T85 True 登録集名 PAYLIB 社員レコード LEFT")) << out;
    EXPECT_TRUE(Contains(out, "T76 True 給与計算部品")) << out;
    // Four rows are two heading rows and two data rows. The four True values say that the first
    // and the last column each span both heading rows, that columns 6 to 10 share one heading
    // above, and that columns 6 and 7 are separate below it. EMP-NO is the third text of the
    // second data row, at cell(3, 2).
    EXPECT_TRUE(Contains(out, "T29 4 True True True True EMP-NO フォント CENTER")) << out;
    EXPECT_TRUE(Contains(out, "T40 True 引数 ARG-1")) << out;
    // Rows of a comment table differ in their number of cells, so the script lists the tc elements
    // of each row: two for the simple line, three for the numbered one.
    EXPECT_TRUE(Contains(out, "COMMENT 4 機能|社員ファイルを読む 1|入力|社員マスタ")) << out;
    EXPECT_TRUE(Contains(out, "PICTURES 2")) << out;
    EXPECT_TRUE(Contains(out, "BREAKS 1")) << out;

    if (!HasSoffice()) GTEST_SKIP() << "LibreOffice is not installed";
    // A profile folder of its own keeps this run apart from a LibreOffice already open under the
    // user's profile, which would otherwise take over the request.
    qvtest::TempDir lo;
    std::string cmd = "soffice -env:UserInstallation=file://" + lo.file("profile") +
                      " --headless --norestore --convert-to pdf --outdir '" + lo.str() + "' '" + path +
                      "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string pdf = lo.file("REC001.pdf");
    // An exit code of 0 does not prove that a file was written, so the file is checked too.
    // LibreOffice names it after the input: REC001.docx becomes REC001.pdf.
    ASSERT_TRUE(stdfs::exists(pdf));
    EXPECT_EQ(qvtest::ReadFile(pdf).substr(0, 5), "%PDF-");
    // A lower bound, because the fonts LibreOffice finds decide how the text flows; the page break
    // alone gives two pages.
    EXPECT_GE(PdfPages(pdf), 2);
}

// The writer reads its look from the template's settings table; the table
// itself never reaches a document: the document's own table is its only one,
// right after its title, and LibreOffice draws no band above it.
TEST(WordDocument, NothingOfTheTemplatesSettingsTableReachesTheDocument) {
    Started s(false);
    std::string path = s.dir.file("FILE01.docx");
    ASSERT_EQ(s.w.Create(path, TemplatePath()), 1);
    ASSERT_EQ(s.w.WriteString(sjis("ファイル定義書"), 1), 1);
    ASSERT_EQ(s.w.WriteTable(85, Rows({{"PAYLIB", "EMP-REC", sjis("社員レコード")}})), 1);
    ASSERT_EQ(s.w.Save(), 1);
    ASSERT_EQ(s.w.Close(), 1);
    s.w.RemoveBackup();

    if (!HasPythonDocx()) GTEST_SKIP() << "python3-docx is not installed";
    // body[0] and body[1] are the first two block elements, so a table or an empty paragraph left
    // before the title would show up as FIRST. SAMPLES lists the label texts found anywhere in the
    // body, and HIDDEN counts w:vanish, which would show the settings kept as hidden text.
    std::string out = RunPython(s.dir, R"(
import sys, docx
from docx.oxml.ns import qn
d = docx.Document(sys.argv[1])
body = d.element.body
text = lambda e: "".join(t.text or "" for t in e.iter(qn("w:t")))
print("FIRST", body[0].tag == qn("w:p"), text(body[0]))
print("SECOND", body[1].tag == qn("w:tbl"))
print("TABLES", len(d.tables), d.tables[0].cell(0, 0).text, d.tables[0].cell(0, 1).text)
every = text(body)
samples = ["サンプル", "タイトル網掛け", "罫線（外枠）", "罫線（内側）", "出力フォント", "イメージフォント"]
print("SAMPLES", [x for x in samples if x in every])
print("HIDDEN", len(body.findall(".//" + qn("w:vanish"))))
)",
                                {path});
    EXPECT_TRUE(Contains(out, "FIRST True ファイル定義書")) << out;
    EXPECT_TRUE(Contains(out, "SECOND True")) << out;
    EXPECT_TRUE(Contains(out, "TABLES 1 登録集名 PAYLIB")) << out;
    EXPECT_TRUE(Contains(out, "SAMPLES []")) << out;
    EXPECT_TRUE(Contains(out, "HIDDEN 0")) << out;

    if (!HasSoffice()) GTEST_SKIP() << "LibreOffice is not installed";
    qvtest::TempDir lo;
    std::string cmd = "soffice -env:UserInstallation=file://" + lo.file("profile") +
                      " --headless --norestore --convert-to png --outdir '" + lo.str() + "' '" + path +
                      "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    QImage page(QString::fromStdString(lo.file("FILE01.png")));
    ASSERT_FALSE(page.isNull());
    // The first page, A4 landscape with the template's margins, in pixels.
    const double scale = page.width() / 841.9;
    const int left = static_cast<int>(42.55 * scale), right = page.width() - left;
    const int bodyTop = static_cast<int>(56.7 * scale);
    // Counts the pixels of row y darker than middle grey, between the left and right margins only.
    auto darkIn = [&](int y) {
        int n = 0;
        for (int x = left; x < right; ++x) n += qGray(page.pixel(x, y)) < 128;
        return n;
    };
    // A rule: a row dark over most of the text width.
    auto rule = [&](int y) { return darkIn(y) > (right - left) / 2; };
    int first = -1;
    // Starts at the very top of the page, not at bodyTop, so a band above the body would be found
    // first. Without any rule first stays -1 and the next check fails.
    for (int y = 0; y < page.height() && first < 0; ++y)
        if (rule(y)) first = y;
    ASSERT_GT(first, 0);
    int inked = 0;
    // Counts the pixel rows with any ink between the top margin and the first rule. At scale 1.334
    // the title must fill at least 8 of them; a band above the title would become the first rule
    // and leave too few.
    for (int y = bodyTop; y < first; ++y) inked += darkIn(y) > 0;
    EXPECT_GE(inked, static_cast<int>(6 * scale)) << "no title above the first rule at " << first;
    // The table's top line is thin, and the next line is a row further down.
    int ruled = 0;
    // Looks at the first 6 points from the rule on, 8 rows at scale 1.334, of which at most 3 may
    // be rules. A thick band, or several rules close together, exceeds that.
    for (int y = first; y < first + static_cast<int>(6 * scale); ++y) ruled += rule(y);
    EXPECT_LE(ruled, static_cast<int>(2 * scale) + 1) << "a band at " << first;
}

// Printing to a print folder ("file:<folder>/") leaves one numbered PDF per
// document, in the order of the list; a missing document ends the list.
TEST(WordDocument, PrintOutWritesEachDocumentInOrder) {
    if (!HasSoffice()) GTEST_SKIP() << "LibreOffice is not installed";
    Started s(false);
    std::vector<std::string> paths;
    // The documents get one, two and three pages, so the page count of a PDF shows which document
    // it came from.
    for (int pages = 1; pages <= 3; ++pages) {
        std::string path = s.dir.file("doc" + std::to_string(pages) + ".docx");
        ASSERT_EQ(s.w.Create(path, TemplatePath()), 1);
        for (int p = 1; p <= pages; ++p) {
            ASSERT_EQ(s.w.WriteString(sjis("頁") + std::to_string(p), 1), 1);
            if (p < pages) {
                ASSERT_EQ(s.w.WritePageSeparate(), 1);
            }
        }
        ASSERT_EQ(s.w.Save(), 1);
        ASSERT_EQ(s.w.Close(), 1);
        paths.push_back(path);
    }
    std::string folder = s.dir.file("prints");
    stdfs::create_directory(folder);
    // The numbers follow the list, not the names.
    CQVXStringArray list{paths[1], paths[0], s.dir.file("gone.docx"), paths[2]};
    // The list is doc2, doc1, the missing file, doc3. 0x40000000 is the result for a missing file,
    // and the 2 added to it equals the two documents printed before it.
    EXPECT_EQ(s.w.PrintOut(list, "file:" + folder + "/"), 0x40000002u);
    ASSERT_TRUE(stdfs::exists(folder + "/0001-doc2.pdf"));
    EXPECT_EQ(PdfPages(folder + "/0001-doc2.pdf"), 2);
    ASSERT_TRUE(stdfs::exists(folder + "/0002-doc1.pdf"));
    EXPECT_EQ(PdfPages(folder + "/0002-doc1.pdf"), 1);
    int printed = 0;
    // doc3 stands after the missing file and must not be printed, so two PDFs are all the folder
    // may hold.
    for (const auto& entry : stdfs::directory_iterator(folder)) printed += entry.path().extension() == ".pdf";
    EXPECT_EQ(printed, 2);
}

}  // namespace
