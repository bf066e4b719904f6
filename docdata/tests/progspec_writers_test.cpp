// The program structure documents through the real writers: their tables in
// an HTML page read back cell by cell, and a Word document read back with
// python-docx and converted to PDF by LibreOffice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/com/dispatch_object.h"
#include "platform/text/sjis.h"
#include "progspec_documents.h"
#include "progspec_support.h"
#include "writers/CQVXHeaderInfo.h"
#include "writers/CQVXOutputHtmlProc.h"
#include "writers/CQVXOutputWordProc.h"
#include "writers/QVXDefSettings.h"

using namespace doctest;
using namespace progtest;

namespace {

// Writes what RoundTrip returns, so the tables checked below come from the reloaded document.
// Taking the base class of the writers lets the HTML and the Word tests share it.
template <class Doc>
int WriteReloaded(Doc& doc, ProgRequest& request, CQVXOutputProc& writer) {
    auto back = RoundTrip(doc);
    return back->OutputIt(&writer, &request.View());
}

}  // namespace

TEST(ProgWriters, HtmlPageHoldsTheDocumentTables) {
    ProgRequest request;
    // Replaces the type 2 set by the constructor, and does so before the writer is given the view
    // of this request.
    request.SetSpcOutputType(4);
    const std::string path = request.Folder() + "/spec.htm";
    CQVXOutputHtmlProc html;
    html.SetHtmlOption(&request.View());
    ASSERT_EQ(html.Create(path, ""), 1);
    CQVXHeaderInfo header;
    header.m_strDocumentName = "doc";
    ASSERT_EQ(html.EditHeader(header), 1);
    auto itf = InterfaceFixture();
    // One interface, and below one area, keeps the page short; the expected rows all come from
    // these first entries.
    itf->InterfaceList.resize(1);
    // Not an assertion that ends the test, so the second document is still written into the same
    // page and checked when this one fails.
    EXPECT_EQ(WriteReloaded(*itf, request, html), 1);
    auto area = DataAreaFixture();
    area->AreaList.resize(1);
    EXPECT_EQ(WriteReloaded(*area, request, html), 1);
    ASSERT_EQ(html.Save(), 1);
    ASSERT_EQ(html.Close(), 1);
    // The page is read only after Save and Close have succeeded. In the result header cells stand
    // in square brackets, cells are parted by a bar, and a line break inside a cell shows as a
    // newline.
    const std::string tables = HtmlTables(path);
    EXPECT_NE(tables.find("  [プログラム名] | SUBPROG | [ファイル名] | y\\z.cbl\n"), std::string::npos)
        << tables;
    EXPECT_NE(tables.find("table 【属性】\n  [種別] | INITIAL COMMON\n"), std::string::npos) << tables;
    EXPECT_NE(tables.find("  2 | 05 | ARG-F | 9(3) | DISPLAY | 3 | UTF16BE | VALUE 1\nBASED ON P\n"),
              std::string::npos)
        << tables;
    EXPECT_NE(tables.find("  [登録集名] | EMPCPY.cpy | [領域指定] | GLOBAL EXTERNAL | [レコード長] | 20\n"),
              std::string::npos)
        << tables;
    EXPECT_NE(tables.find("  3 | 05 | AMT | S9(9) COMP-3 | COMPUTATIONAL-3 | 2 | 16 | 4 |  | \n"),
              std::string::npos)
        << tables;
    // HtmlTables adds a line with this word when an end tag does not fit the innermost open one or
    // when tags are left open, so its absence means that the tags are nested properly.
    EXPECT_EQ(tables.find("error"), std::string::npos) << tables;
}

TEST(ProgWriters, HtmlPageShowsTheRelationFigure) {
    ProgRequest request;
    request.SetSpcOutputType(4);
    const std::string path = request.Folder() + "/mod.htm";
    CQVXOutputHtmlProc html;
    html.SetHtmlOption(&request.View());
    ASSERT_EQ(html.Create(path, ""), 1);
    CQVXHeaderInfo header;
    header.m_strDocumentName = "mod";
    ASSERT_EQ(html.EditHeader(header), 1);
    auto mod = ModDefFixture();
    mod->ModuleDefList.resize(1);
    // The picture has to be converted for the page, so the message adds the conversion detail to
    // the writer's own error code.
    ASSERT_EQ(WriteReloaded(*mod, request, html), 1)
        << html.GetErrorCode() << " " << html.m_nImageConvertDetail;
    ASSERT_EQ(html.Save(), 1);
    ASSERT_EQ(html.Close(), 1);
    // The page is stored in code page 932, so its Japanese text matches the UTF-8 literals only
    // after conversion.
    const std::string page = platform::text::ToUtf8(qvtest::ReadFile(path));
    // Stops after the prefix, because the number that follows comes from a counter of the whole
    // process and depends on the tests that ran before.
    EXPECT_NE(page.find("<IMG SRC=\"MOD"), std::string::npos) << page;
    EXPECT_NE(page.find("【入出力関連図】"), std::string::npos);
    const std::string tables = HtmlTables(path);
    EXPECT_NE(tables.find("table 【ファイル情報】"), std::string::npos) << tables;
    EXPECT_NE(tables.find("  2 | B-FILE | B-FILE-DD | COBOLファイル | 順 | B1.cpy, \nB2.cpy | \n"),
              std::string::npos)
        << tables;
}

namespace {

// The check for the docx module and the reading script both go through this function, so the
// module is looked for in the same interpreter that later imports it.
std::string Python() {
    return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

// Import errors end Python with a nonzero status, which is the whole test; the output is thrown
// away.
bool HasPythonDocx() {
    return std::system((Python() + " -c 'import docx' >/dev/null 2>&1").c_str()) == 0;
}

QVXDefSettings Look() {
    QVXDefSettings s;
    s.TitleTextureColorIndex = 8;
    s.TitleTexturePattern = 200;
    s.OutsideLineStyle = 1;
    s.OutsideLineWidth = 8;
    s.OutsideLineVisible = 1;
    s.InsideLineStyle = 1;
    s.InsideLineWidth = 4;
    s.InsideLineVisible = 1;
    s.OutputFontSize = 9;
    s.OutputFontName = J("ＭＳ ゴシック");
    s.ImageFontSize = 9;
    s.ImageFontName = J("ＭＳ ゴシック");
    return s;
}

}  // namespace

TEST(ProgWriters, WordDocumentReadsBackAndConvertsToPdf) {
    // Skipping leaves the test at once, so this stands before OLE is initialised. A missing
    // template, in contrast, is a failure and not a reason to skip.
    if (!HasPythonDocx()) GTEST_SKIP() << "python3-docx is not installed";
    const std::string templ = qvtest::BuildLibDir() + "/../product-templates/WORD_DEFAULT.DOT";
    ASSERT_TRUE(std::filesystem::exists(templ)) << templ;
    platform::com::OleInitialize();
    ProgRequest request;
    const std::string path = request.Folder() + "/class.docx";
    {
        // The inner block destroys the writer before OleUninitialize is called; its dispatch
        // objects must not outlive the OLE session.
        CQVXOutputWordProc word;
        ASSERT_EQ(word.ExecWord(), 1);
        word.SetOption(1, 0, 0);
        word.SetDefaultSettings(Look());
        ASSERT_EQ(word.Create(path, templ), 1);
        auto cls = ClassFixture();
        EXPECT_EQ(WriteReloaded(*cls, request, word), 1) << word.GetErrorCode();
        // Parts the two documents, which go into the same file one after the other.
        ASSERT_EQ(word.WritePageSeparate(), 1);
        auto sec = SecStrFixture();
        EXPECT_EQ(WriteReloaded(*sec, request, word), 1) << word.GetErrorCode();
        // The file has to be saved and closed before the backup is removed and Word is ended,
        // since the script below opens it from disk.
        ASSERT_EQ(word.Save(), 1);
        ASSERT_EQ(word.Close(), 1);
        word.RemoveBackup();
        word.QuitWord();
    }
    platform::com::OleUninitialize();
    const std::string script = request.Folder() + "/read.py", out = request.Folder() + "/read.out";
    // Prints paragraphs that are not blank, the first row of each table and the number of inline
    // pictures. The text is stripped only to test for blanks and printed as it is, so the
    // indentation of the tree lines can be compared below.
    qvtest::WriteFile(script, R"(import sys, docx
d = docx.Document(sys.argv[1])
for p in d.paragraphs:
    if p.text.strip():
        print("P " + p.text)
for t in d.tables:
    print("T " + " | ".join(c.text for c in t.rows[0].cells))
print("images %d" % len(d.inline_shapes))
)");
    // Error output goes into the same file, so a Python traceback appears in the failure message.
    ASSERT_EQ(std::system((Python() + " '" + script + "' '" + path + "' > '" + out + "' 2>&1").c_str()), 0)
        << qvtest::ReadFile(out);
    const std::string text = qvtest::ReadFile(out);
    EXPECT_NE(text.find("P 【継承関係】"), std::string::npos) << text;
    EXPECT_NE(text.find("P         ├→PERSON"), std::string::npos) << text;
    EXPECT_NE(text.find("P   ├→1 SECTION"), std::string::npos) << text;
    EXPECT_NE(text.find("T クラス名 | EMPCLS"), std::string::npos) << text;
    EXPECT_NE(text.find("images 1"), std::string::npos) << text;
    // By now the document has been read back and checked; without LibreOffice only the conversion
    // is left out.
    if (!HasSoffice()) GTEST_SKIP() << "LibreOffice is not installed";
    for (const std::string& pdf : ConvertToPdf({path}, request.Folder())) {
        ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
        // A PDF file begins with these five characters, so an empty file or one of another kind is
        // noticed.
        EXPECT_EQ(qvtest::ReadFile(pdf).substr(0, 5), "%PDF-");
    }
}
