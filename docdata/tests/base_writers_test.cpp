// The cover page through the real writers: tables in an HTML page, the
// keyword list in a CSV document (which writes nothing of it).
#include <gtest/gtest.h>

#include "docdata/base/CQVXUtyDocCover.h"
#include "platform/testing/qvtest.h"
#include "request/CQVXOOpOutSystemStructInf.h"
#include "support_docdata.h"
#include "writers/CQVXHeaderInfo.h"
#include "writers/CQVXOutputCsvProc.h"
#include "writers/CQVXOutputHtmlProc.h"

using namespace doctest;

namespace {

class CoverWriters : public ::testing::Test {
protected:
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
    auto stored = RoundTrip(cover);

    const std::string path = m_dir.file("cover.htm");
    CQVXOutputHtmlProc html;
    html.SetHtmlOption(&m_request.View());
    ASSERT_EQ(html.Create(path, ""), 1);
    CQVXHeaderInfo header;
    header.m_strDocumentName = "cover";
    ASSERT_EQ(html.EditHeader(header), 1);
    ASSERT_EQ(stored->OutputIt(&html, &m_request.View()), 1);
    ASSERT_EQ(html.Save(), 1);
    ASSERT_EQ(html.Close(), 1);

    std::string target;
    GetFilename(m_request->CreateHtmlFilename(110020, "", "SUB1", "htm", 2, ""), target);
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
