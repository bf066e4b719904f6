// The cover page through the real writers: tables in an HTML page, the
// keyword list in a CSV document (which writes nothing of it) and in Word
// documents made from the product's cover templates.
#include <gtest/gtest.h>

#include "docdata/base/CQVXUtyDocCover.h"
#include "platform/com/dispatch_object.h"
#include "platform/testing/qvtest.h"
#include "request/CQVXOOpOutSystemStructInf.h"
#include "support_docdata.h"
#include "writers/CQVXHeaderInfo.h"
#include "writers/CQVXOutputCsvProc.h"
#include "writers/CQVXOutputHtmlProc.h"
#include "writers/CQVXOutputWordProc.h"
#include "writers/QVXDefSettings.h"
#include "writers/tests/docx_reader.h"

using namespace doctest;

namespace {

class CoverWriters : public ::testing::Test {
protected:
    // The system name holds angle brackets to test the escaping in HTML. The sub-system keywords
    // have no names, so the column headings expected for the list cannot come from them. SUB2 has
    // no name value and leaves its last cell empty.
    void SetUp() override {
        m_request.Request().GetExtractInfObject()->SetOuputStyle(1);
        CQVXOOpOutSystemStructInf s;
        s.SetDBLinkKind(2);
        s.SetDBLink("SUB1");
        s.AddSystem(SystemNode("SYS", {CQVXOOpKeyword("SYSTEM-ID", J("システムID").c_str(), "", "S01"),
                                       CQVXOOpKeyword("SYSTEM-NAME", J("システム名").c_str(), "",
                                                      J("販売<管理>").c_str())}),
                    0);
        s.AddSubSystem(SystemNode("SUB1", {CQVXOOpKeyword("SUBSYSTEM-ID", "", "", "A01"),
                                           CQVXOOpKeyword("SUBSYSTEM-NAME", "", "", J("受注").c_str())}),
                       0);
        s.AddSubSystem(SystemNode("SUB2", {CQVXOOpKeyword("SUBSYSTEM-ID", "", "", "B02")}), 0);
        m_request.Request().GetOutputInfObject()->SetSystemStructInf(s);
    }

    qvtest::TempDir m_dir;
    TestRequest m_request;
};

}  // namespace

TEST_F(CoverWriters, HtmlPageHoldsTheSystemAndSubSystemTables) {
    m_request.SetSpcOutputType(4);
    CQVXUtyDocCover cover;
    cover.SetDocumentNum(110010);
    cover.SetInf(1, "SYS");
    // The cover is written from its reloaded copy, which shows that the archive form keeps all the
    // output needs.
    auto stored = RoundTrip(cover);

    const std::string path = m_dir.file("cover.htm");
    CQVXOutputHtmlProc html;
    html.SetHtmlOption(&m_request.View());
    ASSERT_EQ(html.Create(path, ""), 1);
    CQVXHeaderInfo header;
    header.m_strDocumentName = "cover";
    ASSERT_EQ(html.EditHeader(header), 1);
    ASSERT_EQ(stored->OutputIt(&html, &m_request.View()), 1);
    // The file is read back only after both Save and Close have succeeded; the earlier steps are
    // assertions too, because a page that was never created would make the comparison below
    // meaningless.
    ASSERT_EQ(html.Save(), 1);
    ASSERT_EQ(html.Close(), 1);

    std::string target;
    GetFilename(m_request->CreateHtmlFilename(110020, "", "SUB1", "htm", 2, ""), target);
    // The caption and the heading row of the second table come from the real writer: the cover
    // itself makes no calls for them, as the transcripts of the recording writer show. The first
    // row links to the page of SUB1, the second has plain text.
    EXPECT_EQ(HtmlTables(path),
              "table\n"
              "  [システム名] | 販売<管理>\n"
              "  [システムID] | S01\n"
              "table 【サブシステム一覧】\n"
              "  [No.] | [サブシステムID] | [サブシステム名]\n"
              "  1 | SUB1 -> " +
                  platform::text::ToUtf8(target) +
                  " | 受注\n"
                  "  2 | B02 | \n");
    // The system name is escaped in the page.
    EXPECT_NE(qvtest::ReadFile(path).find(J("販売&lt;管理&gt;")), std::string::npos);
}

// The CSV writer accepts the keyword list and reports success, but the saved file stays empty.
TEST_F(CoverWriters, CsvDocumentTakesTheKeywordsAndWritesNothing) {
    m_request.SetSpcOutputType(3);
    CQVXUtyDocCover cover;
    cover.SetInf(1, "SYS");
    const std::string path = m_dir.file("cover.csv");
    CQVXOutputCsvProc csv;
    ASSERT_EQ(csv.Create(path, ""), 1);
    EXPECT_EQ(cover.OutputIt(&csv, &m_request.View()), 1);
    ASSERT_EQ(csv.Save(), 1);
    ASSERT_EQ(csv.Close(), 1);
    EXPECT_EQ(qvtest::ReadFile(path), "");
}

// Each cover from its template: the reader sees the system's name, the
// sub-system cover also the sub-system's, and no marker is left.
TEST_F(CoverWriters, WordCoversFromTheProductTemplatesNameTheSystem) {
    // Each case has the cover kind, its text, its template and paragraphs that must appear. A
    // keyword shown with its label reads as name, full-width colon and value, such as
    // "システムID：S01", and the comparison is with the whole paragraph.
    const struct {
        int kind;
        const char* text;
        const char* templ;
        std::vector<std::string> shown;
    } cases[] = {
        {1, "SYS", "WORD_COVER.DOT", {"販売<管理>", "システムID：S01", "システム概要：月次"}},
        {2,
         "SUB1",
         "WORD_SUBCOVER.DOT",
         {"販売<管理>", "受注", "サブシステムID：A01", "サブシステム概要：日次"}},
    };
    m_request.SetSpcOutputType(1);
    // Each level with the keywords the system structure gives it.
    CQVXOOpOutSystemStructInf s;
    // Takes the place of the fixture's structure, which has no outlines and no names for the
    // sub-system keywords, while the expected paragraphs show both.
    s.SetDBLinkKind(2);
    s.SetDBLink("SUB1");
    s.AddSystem(
        SystemNode("SYS",
                   {CQVXOOpKeyword("SYSTEM-ID", J("システムID").c_str(), "", "S01"),
                    CQVXOOpKeyword("SYSTEM-NAME", J("システム名").c_str(), "", J("販売<管理>").c_str()),
                    CQVXOOpKeyword("SYSTEM-OUTLINE", J("システム概要").c_str(), "", J("月次").c_str())}),
        0);
    s.AddSubSystem(
        SystemNode(
            "SUB1",
            {CQVXOOpKeyword("SUBSYSTEM-ID", J("サブシステムID").c_str(), "", "A01"),
             CQVXOOpKeyword("SUBSYSTEM-NAME", J("サブシステム名").c_str(), "", J("受注").c_str()),
             CQVXOOpKeyword("SUBSYSTEM-OUTLINE", J("サブシステム概要").c_str(), "", J("日次").c_str())}),
        0);
    m_request.Request().GetOutputInfObject()->SetSystemStructInf(s);
    // The creation date is one of every system's keywords.
    CQVXOOpOutCommonInf common = m_request.Request().GetOutputInf().GetCommonInf();
    CQVXOOpKeywordArray keywords;
    // The value is left empty on purpose: the date is put in when the cover is written, and the
    // check on "作成日：20" below proves it.
    keywords.Add(CQVXOOpKeyword("DOCUMENT-CREATE-DATE", J("作成日").c_str(), "", ""), false);
    common.SetKeywords(keywords);
    m_request.Request().GetOutputInfObject()->SetCommonInf(common);
    // OLE is initialized before the first Word writer starts and released after the loop, when
    // each writer has already quit Word and left its block.
    platform::com::OleInitialize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templ);
        const std::string templ = qvtest::BuildLibDir() + "/../product-templates/" + c.templ;
        // Names the missing template at once; otherwise the failure would show up only later, when
        // the document is created.
        ASSERT_TRUE(std::filesystem::exists(templ)) << templ;
        // A folder for each kind keeps the results apart, so that reading a folder back finds
        // exactly one document.
        const std::string folder = m_dir.file(std::to_string(c.kind));
        std::filesystem::create_directories(folder);
        CQVXUtyDocCover cover;
        cover.SetDocumentNum(c.kind == 2 ? 110020 : 110010);
        cover.SetInf(c.kind, c.text);
        {
            // The writer lives only in this block and is gone before the folder is read. Within it
            // Word is started first, the font settings are in place before the document is made
            // from the template, and Word is quit only after the document is saved and closed.
            CQVXOutputWordProc word;
            ASSERT_EQ(word.ExecWord(), 1);
            QVXDefSettings look;
            look.OutputFontSize = 9;
            look.OutputFontName = J("ＭＳ ゴシック");
            word.SetDefaultSettings(look);
            ASSERT_EQ(word.Create(folder + "/cover.docx", templ), 1);
            EXPECT_EQ(cover.OutputIt(&word, &m_request.View()), 1);
            ASSERT_EQ(word.Save(), 1);
            ASSERT_EQ(word.Close(), 1);
            word.RemoveBackup();
            word.QuitWord();
        }
        const auto docs = wordtest::ReadDocx(folder, folder + "/media");
        ASSERT_EQ(docs.size(), 1u);
        const std::vector<std::string>& lines = docs.begin()->second.paragraphs;
        for (const std::string& expected : c.shown)
            EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
                << expected << " " << ::testing::PrintToString(lines);
        // rfind with position 0 tests whether the paragraph starts with the text. Only the label
        // and the first two digits of the year are compared, since the rest changes with the day
        // of the run.
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.rfind("作成日：20", 0) == 0; }),
                  lines.end())
            << ::testing::PrintToString(lines);
        // Every paragraph is searched, so a marker of the template that got no value is found too,
        // not just those next to the expected texts.
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find("&&"), std::string::npos) << line;
            EXPECT_EQ(line.find("##"), std::string::npos) << line;
        }
    }
    platform::com::OleUninitialize();
}
