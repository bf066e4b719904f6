// Tables of the HTML writer: layout tables with row and column spans, the
// saved identification table, tables built cell by cell, and list tables
// with links and banding.
#include <gtest/gtest.h>

#include "html_fixture.h"
#include "request/CQVXOOpKeywordArray.h"
#include "writers/CQVXFmtStringDataArray.h"

using namespace htmltest;

namespace {

// Text ids that the tests put into layout cells. The expected pages show the text behind them: kNo
// gives "No.", kDetail "詳細", kParam "【パラメータ情報】", kInherit "【継承関係】", kIO "【入出力関連図】", kLay "【レイアウト】"
// and kSplit "【分割スクロール情報】". An id of 0 or -1 in a cell is no text: 0 marks a value cell, -1 an
// empty or covered one.
const int kNo = 27243, kDetail = 27249, kParam = 27564, kInherit = 27578, kIO = 27583, kLay = 27585,
          kSplit = 27586;

// Gives a test an open page t.htm whose head is already written. The test adds its tables through
// w, checks return codes and saved state while the page is open, and calls Body() last, because
// that ends the page.
class HtmlTable : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test writes tables without an
    // open page.
    void SetUp() override {
        ASSERT_EQ(w.Create(path, ""), 1);
        ASSERT_EQ(w.EditHeader(Header("t")), 1);
    }
    // Saves and closes the page before reading it back, so the text compared is that of the
    // finished file.
    std::string Body() {
        EXPECT_EQ(w.Save(), 1);
        EXPECT_EQ(w.Close(), 1);
        return Joined(BodyLines(path));
    }
    // Builds data rows from UTF-8 literals, turned by sjis() into the form the writer takes. Index
    // -1 appends, so rows keep the order of the list. Rows may differ in length, which the tests
    // use for missing and surplus values.
    static CQVXStringDataArray Rows(std::initializer_list<std::initializer_list<const char*>> rows) {
        CQVXStringDataArray t;
        for (const auto& row : rows) {
            CQVXStringArray r;
            for (const char* c : row) r.Add(sjis(c));
            t.InsertString(-1, r);
        }
        return t;
    }
    qvtest::TempDir dir;
    // Initialised from dir, so dir must stay declared above it: members are initialised in the
    // order of their declaration.
    std::string path = dir.file("t.htm");
    Peer w;
};

}  // namespace

TEST_F(HtmlTable, HeadingRowsSpanDownAndAcross) {
    // Two heading rows: the first columns and the last reach down over the
    // second row; a merged heading spans columns 3 to 5 above three
    // sub-headings.
    QVXTableLayout l =
        Layout(kParam, 6, 2,
               {Block({{kNo, 10}, {kDetail, 20}, {kIO, 10}, {-1, 10}, {-1, 10}, {kInherit, -1}}),
                Block({{-1, -2}, {-1, -2}, {kLay, 10}, {kSplit, 10}, {kNo, 10}, {-1, -2}})},
               1);
    // Row 1, columns 3 to 5. The merged heading's width is the sum of its columns, 10 + 10 + 10 =
    // 30. The last column's -1 takes what the row leaves of 100: 100 - 10 - 20 - 10 - 10 - 10 =
    // 40.
    QVXTableSpan span{1, 3, 5, 2};
    // The first option colours the heading cells, the second bands the data rows and the third
    // allows a border. With banding off, the second data row below has no colour.
    w.SetOption(1, 0, 1);
    // The first row holds seven values for six columns, so "extra" is dropped. The second holds
    // one value and gets one cell; the row is not filled up. An empty value becomes a cell with a
    // lone BR, and the line end in "x\ny" becomes a BR.
    EXPECT_EQ(w.WriteLayoutTable(l, &span, Rows({{"1", "", "a<b", "x\ny", "", "z", "extra"}, {"2"}}), 0), 1);
    EXPECT_EQ(
        Body(),
        "<P></P>\n<TABLE WIDTH=\"80%\" BORDER ALIGN=CENTER>\n<CAPTION>【パラメータ情報】</CAPTION>\n<P></P>\n"
        "<TR ALIGN=CENTER>\n"
        "<TH NOWRAP WIDTH=\"10%\" ROWSPAN=2 VALIGN=BOTTOM ALIGN=CENTER BGCOLOR=#C0C0C0>No.</TH>\n"
        "<TH NOWRAP WIDTH=\"20%\" ROWSPAN=2 VALIGN=BOTTOM ALIGN=CENTER BGCOLOR=#C0C0C0>詳細</TH>\n"
        "<TH NOWRAP WIDTH=\"30%\" COLSPAN=3 ALIGN=CENTER BGCOLOR=#C0C0C0>【入出力関連図】</TH>\n"
        "<TH NOWRAP WIDTH=\"40%\" ROWSPAN=2 VALIGN=BOTTOM ALIGN=CENTER BGCOLOR=#C0C0C0>【継承関係】</TH>\n"
        "</TR>\n<TR ALIGN=CENTER>\n"
        "<TH NOWRAP WIDTH=\"10%\" ALIGN=CENTER BGCOLOR=#C0C0C0>【レイアウト】</TH>\n"
        "<TH NOWRAP WIDTH=\"10%\" ALIGN=CENTER BGCOLOR=#C0C0C0>【分割スクロール情報】</TH>\n"
        "<TH NOWRAP WIDTH=\"10%\" ALIGN=CENTER BGCOLOR=#C0C0C0>No.</TH>\n"
        "</TR>\n<TR ALIGN=CENTER>\n"
        "<TD ALIGN=LEFT>1</TD>\n<TD><BR></TD>\n<TD ALIGN=LEFT>a&lt;b</TD>\n<TD ALIGN=LEFT>x<BR>\ny</TD>\n"
        "<TD><BR></TD>\n<TD ALIGN=LEFT>z</TD>\n</TR>\n"
        "<TR ALIGN=CENTER>\n<TD ALIGN=LEFT>2</TD>\n</TR>\n</TABLE>\n");
    EXPECT_EQ(CheckWellFormed({path}), "");
}

TEST_F(HtmlTable, AMergedHeadingOverTheWholeRow) {
    // As the parameter table: one heading over all columns, then a row of
    // headings; the merged cell's width runs to 100.
    QVXTableLayout l = Layout(0, 4, 2,
                              {Block({{kParam, 7}, {0, 20}, {0, 30}, {0, -1}}),
                               Block({{kNo, 7}, {kDetail, 20}, {kLay, 30}, {kIO, -1}})},
                              2);
    // Columns 1 to 4 of the first row. The text comes from the first entry, kParam; the other
    // three are covered and need no text of their own.
    QVXTableSpan span{1, 1, 4, 2};
    EXPECT_EQ(w.WriteLayoutTable(l, &span, Rows({{"1", "2", "3", "4"}}), 0), 1);
    std::string b = Body();
    EXPECT_NE(
        b.find("<TR ALIGN=CENTER>\n<TH NOWRAP WIDTH=\"100%\" COLSPAN=4 ALIGN=CENTER>【パラメータ情報】</TH>\n"
               "</TR>\n<TR ALIGN=CENTER>\n<TH NOWRAP WIDTH=\"7%\" ALIGN=CENTER>No.</TH>\n"),
        std::string::npos)
        << b;
    // The -1 width in the row of headings: 100 - 7 - 20 - 30 = 43.
    EXPECT_NE(b.find("<TH NOWRAP WIDTH=\"43%\" ALIGN=CENTER>【入出力関連図】</TH>"), std::string::npos) << b;
}

TEST_F(HtmlTable, LabelAndValueCells) {
    // As the file identification: the first row ends early; values come from
    // the first data row in order, block by block.
    QVXTableLayout l = Layout(0, 6, 1,
                              {Block({{kNo, 20}, {0, 30}, {kDetail, 15}, {0, -1}}),
                               Block({{kLay, 10}, {0, 10}, {-1, 10}, {kIO, 10}, {0, 10}, {0, -1}})});
    // Entries with id 0 take the five values in order: two in the first block, three in the
    // second. The entry {-1, 10} becomes an empty cell and uses up no value, or "  E" would miss
    // the last cell. That cell's width is 100 - 5 * 10 = 50, and its leading blanks turn into
    // nbsp.
    EXPECT_EQ(w.WriteLayoutTable(l, nullptr, Rows({{"A", "B & C", "", "", "  E"}}), 0), 1);
    EXPECT_EQ(Body(),
              "<P></P>\n<TABLE WIDTH=\"80%\" ALIGN=CENTER>\n<TR ALIGN=CENTER>\n"
              "<TH NOWRAP WIDTH=\"20%\" ALIGN=CENTER>No.</TH>\n<TD ALIGN=LEFT WIDTH=\"30%\">A</TD>\n"
              "<TH NOWRAP WIDTH=\"15%\" ALIGN=CENTER>詳細</TH>\n<TD ALIGN=LEFT WIDTH=\"35%\">B &amp; C</TD>\n"
              "</TR>\n<TR ALIGN=CENTER>\n"
              "<TH NOWRAP WIDTH=\"10%\" ALIGN=CENTER>【レイアウト】</TH>\n<TD><BR></TD>\n<TD><BR></TD>\n"
              "<TH NOWRAP WIDTH=\"10%\" ALIGN=CENTER>【入出力関連図】</TH>\n<TD><BR></TD>\n"
              "<TD ALIGN=LEFT WIDTH=\"50%\">&nbsp;&nbsp;E</TD>\n</TR>\n</TABLE>\n");
}

TEST_F(HtmlTable, MergedValueCellAndMissingValues) {
    // As the OLE table: the value of the second row spans to the end.
    QVXTableLayout l = Layout(0, 4, 1,
                              {Block({{kNo, 15}, {0, 20}, {kDetail, 15}, {0, -1}}),
                               Block({{kLay, 15}, {0, 20}, {-1, 15}, {-1, -1}})},
                              4);
    // Row 2, columns 2 to 4: the value cell there is 20 + 15 + 50 = 85 wide, where 50 is the rest
    // left by 15 + 20 + 15.
    QVXTableSpan span{2, 2, 4, 1};
    // The layout has three entries with id 0, so three values are just enough: "a" and the empty
    // one go to the first row, "c" to the merged cell.
    EXPECT_EQ(w.WriteLayoutTable(l, &span, Rows({{"a", "", "c"}}), 0), 1);
    // Too few values: nothing of the table is begun.
    EXPECT_EQ(w.WriteLayoutTable(l, &span, Rows({{"a", "b"}}), 0), 0);
    EXPECT_EQ(w.GetErrorCode(), CQVXOutputProc::errWrite);
    std::string b = Body();
    // The empty value keeps its alignment and width here, while the empty cells in
    // LabelAndValueCells are bare.
    EXPECT_NE(b.find("<TD ALIGN=LEFT WIDTH=\"50%\"><BR></TD>"), std::string::npos) << b;
    EXPECT_NE(b.find("<TD WIDTH=\"85%\" COLSPAN=3 ALIGN=LEFT>c</TD>\n</TR>\n</TABLE>\n"), std::string::npos)
        << b;
    // First and last match are the same, so the failed second call left no table start behind.
    EXPECT_EQ(b.find("<TABLE"), b.rfind("<TABLE")) << b;
}

TEST_F(HtmlTable, ThirdBlockCountsUnderAnEarlierSpan) {
    // Once a -2 was met, a block whose entries are both -1 is covered too;
    // a label cell spans down like a heading.
    QVXTableLayout l = Layout(
        0, 2, 1, {Block({{kNo, 30}, {0, -1}}), Block({{-1, -2}, {0, -1}}), Block({{-1, -1}, {0, -1}})});
    // One value for the 0 entry of each of the three blocks. The first column's label covers both
    // later blocks, hence ROWSPAN=3.
    EXPECT_EQ(w.WriteLayoutTable(l, nullptr, Rows({{"1", "2", "3"}}), 0), 1);
    std::string b = Body();
    EXPECT_NE(b.find("<TH NOWRAP WIDTH=\"30%\" ROWSPAN=3 VALIGN=BOTTOM ALIGN=CENTER>No.</TH>"),
              std::string::npos)
        << b;
    EXPECT_EQ(CheckWellFormed({path}), "");
}

TEST_F(HtmlTable, UnknownLayoutNoRowsAndTheSavedTable) {
    // Without rows the call succeeds, but writes no table and saves none; the table count at the
    // end relies on this.
    EXPECT_EQ(w.WriteTable(5, CQVXStringDataArray()), 1);
    EXPECT_EQ(w.SavedLayout(), 0);
    EXPECT_EQ(w.WriteTable(86, Rows({{"x"}})), 0);
    EXPECT_EQ(w.GetErrorCode(), CQVXOutputProc::errWrite);

    // In group folders an identification table waits for the index page.
    Request req(dir.str() + "/");
    w.SetHtmlOption(&req.v);
    // Success here means kept, not written: the rows reach the page with WriteSavedTable below.
    EXPECT_EQ(w.WriteTable(1, Rows({{"P1", "F1"}})), 1);
    EXPECT_EQ(w.SavedLayout(), 1);
    // Only the first one is saved; a second is written at once.
    EXPECT_EQ(w.WriteTable(2, Rows({{"C1"}})), 1);
    EXPECT_EQ(w.SavedLayout(), 1);
    // -1 writes the saved rows under the layout they were saved with and empties the store, which
    // makes room for the next table.
    EXPECT_EQ(w.WriteSavedTable(-1), 1);
    EXPECT_EQ(w.SavedLayout(), 0);
    // The file identification keeps its names and writes the rest.
    EXPECT_EQ(w.WriteTable(9, Rows({{"F", "EXT", "K", "O", "R", "80", "800"}})), 1);
    // Layout 9 is split: its first two values, "F" and "EXT", are saved under layout 62, and the
    // other five are written at once.
    EXPECT_EQ(w.SavedLayout(), 62);
    ASSERT_EQ(w.SavedRows().GetSize(), 1);
    EXPECT_EQ(w.SavedRows().GetAt(0).GetSize(), 2);
    EXPECT_EQ(w.SavedRows().GetAt(0)[1], "EXT");
    // Written under another layout, as the module index pages do.
    EXPECT_EQ(w.WriteSavedTable(64), 1);
    // The call before has already used up the saved rows, so this one succeeds and writes nothing.
    EXPECT_EQ(w.WriteSavedTable(-1), 1);
    // Side by side the table is written at once, and also kept until the
    // engine clears it.
    Request flat(dir.str() + "/", {}, 2);
    w.SetHtmlOption(&flat.v);
    EXPECT_EQ(w.WriteTable(12, Rows({{"D", "1"}})), 1);
    EXPECT_EQ(w.SavedLayout(), 12);
    // Drops the kept copy without writing it, so the table of layout 12 stands on the page once.
    w.ClearSavedTable();
    EXPECT_EQ(w.SavedLayout(), 0);
    const std::string b = Body();
    auto count = [&](const std::string& what) {
        int n = 0;
        for (size_t at = b.find(what); at != std::string::npos; at = b.find(what, at + 1)) ++n;
        return n;
    };
    // The five are the C1 table, the saved P1 table, the rest of the file identification, its
    // names under layout 64, and the table of layout 12.
    EXPECT_EQ(count("<TABLE"), 5) << b;
    // P1 was handed over first but stands after C1, which shows that it waited in the store.
    EXPECT_LT(b.find(">C1</TD>"), b.find(">P1</TD>")) << b;
    EXPECT_NE(b.find("<TD ALIGN=LEFT WIDTH=\"10%\">K</TD>"), std::string::npos) << b;
    // The file's name appears under the label of layout 64, not under that of the layout it was
    // saved with.
    EXPECT_NE(
        b.find(
            "<TH NOWRAP WIDTH=\"20%\" ALIGN=CENTER>主プログラムID</TH>\n<TD ALIGN=LEFT WIDTH=\"30%\">F</TD>"),
        std::string::npos)
        << b;
    // Together with the count above: the extension is written with the saved names and not a
    // second time with the rest.
    EXPECT_EQ(b.find(">EXT</TD>"), b.rfind(">EXT</TD>")) << b;
    EXPECT_EQ(CheckWellFormed({path}), "");
}

// Outside a delivery set no index page takes a file's names, so the file
// identification is written whole, and nothing waits for a page.
TEST_F(HtmlTable, FileIdentificationOutsideADeliverySetKeepsTheFileName) {
    Request flat(dir.str() + "/", {}, 2);
    w.SetHtmlOption(&flat.v);
    // Two files in a row: were the first one's names saved, the second would find the store taken.
    // Both must appear on the page, and the store must stay empty after each.
    for (const char* name : {"F-IN", "F-OUT"}) {
        EXPECT_EQ(w.WriteTable(9, Rows({{name, "EXT", "K", "O", "R", "80", "800"}})), 1);
        EXPECT_EQ(w.SavedLayout(), 0);
    }
    const std::string b = Body();
    for (const char* name : {"F-IN", "F-OUT"})
        EXPECT_NE(b.find(std::string("<TD ALIGN=LEFT WIDTH=\"30%\">") + name + "</TD>"), std::string::npos)
            << b;
    EXPECT_NE(b.find(">ファイル名</TH>"), std::string::npos) << b;
    EXPECT_NE(b.find(">EXT</TD>"), std::string::npos) << b;
    EXPECT_EQ(CheckWellFormed({path}), "");
}

TEST_F(HtmlTable, ShippedLayoutsWithSpans) {
    // Thirteen values for a layout of twelve columns; the "x" at the end must not reach the page.
    CQVXStringDataArray items = Rows({{"1", "01", "REC", "", "", "", "", "", "", "", "", "", "x"}});
    ASSERT_EQ(w.WriteTable(29, items), 1);
    ASSERT_EQ(w.WriteTable(40, Rows({{"1", "01", "A", "X(3)"}})), 1);
    ASSERT_EQ(w.WriteTable(76, Rows({{"P.1", "1.0", "T", "desc"}})), 1);
    ASSERT_EQ(w.WriteTable(85, Rows({{"LIB", "REC", "D"}})), 1);
    // Starting with a layout number writes the caption and the headings too, so the table can be
    // ended at once without any row. The last argument asks for a border, but none is written
    // because the border option was not set.
    ASSERT_EQ(w.WriteTableStart(70, -1, -1, 1), 1);
    ASSERT_EQ(w.WriteTableEnd(), 1);
    const std::string b = Body();
    // Layout 29: six headings and the last reach over both heading rows,
    // "フォント" over five columns.
    EXPECT_NE(b.find("<TH NOWRAP WIDTH=\"5%\" ROWSPAN=2 VALIGN=BOTTOM ALIGN=CENTER>No.</TH>"),
              std::string::npos)
        << b;
    EXPECT_NE(b.find("<TH NOWRAP WIDTH=\"32%\" COLSPAN=5 ALIGN=CENTER>フォント</TH>\n"
                     "<TH NOWRAP WIDTH=\"20%\" ROWSPAN=2 VALIGN=BOTTOM ALIGN=CENTER>詳細</TH>\n</TR>\n"
                     "<TR ALIGN=CENTER>\n<TH NOWRAP WIDTH=\"7%\" ALIGN=CENTER>フォント名</TH>"),
              std::string::npos)
        << b;
    // Twelve columns of data at most.
    EXPECT_NE(b.find("<TD><BR></TD>\n</TR>\n</TABLE>"), std::string::npos) << b;
    EXPECT_EQ(b.find(">x</TD>"), std::string::npos) << b;
    // Layout 40: one heading over all eight columns.
    EXPECT_NE(b.find("<CAPTION>【パラメータ情報】</CAPTION>\n<P></P>\n<TR ALIGN=CENTER>\n"
                     "<TH NOWRAP WIDTH=\"100%\" COLSPAN=8 ALIGN=CENTER>引数</TH>\n</TR>"),
              std::string::npos)
        << b;
    // Layout 76: the description spans columns 2 to 6.
    EXPECT_NE(b.find("<TD WIDTH=\"85%\" COLSPAN=5 ALIGN=LEFT>desc</TD>"), std::string::npos) << b;
    // Layout 85: the library name spans columns 2 to 4.
    EXPECT_NE(b.find("<TD WIDTH=\"80%\" COLSPAN=3 ALIGN=LEFT>LIB</TD>"), std::string::npos) << b;
    // Layout 70 started cell by cell: its headings in a row of their own.
    EXPECT_NE(
        b.find("<TABLE ALIGN=CENTER>\n<CAPTION>【サブシステム一覧】</CAPTION>\n<P></P>\n<TR ALIGN=CENTER>\n"
               "<TH NOWRAP ALIGN=CENTER>No.</TH>"),
        std::string::npos)
        << b;
    EXPECT_EQ(CheckWellFormed({path}), "");
}

TEST_F(HtmlTable, TablesBuiltCellByCell) {
    // Allows borders, but a table gets one only if its own last argument asks for it too: the
    // first two tables below pass 0 and have none, the third passes 1.
    w.SetOption(0, 0, 1);
    // Layout -1 means no caption and no headings, width -1 no WIDTH attribute.
    EXPECT_EQ(w.WriteTableStart(-1, -1, -1, 0), 1);
    EXPECT_EQ(w.WriteTableEnd(), 1);
    // The third argument picks the unit of the width: 1 writes 500 as a plain number, 0 in the
    // third table writes 80 as a percentage.
    EXPECT_EQ(w.WriteTableStart(-1, 500, 1, 0), 1);
    EXPECT_EQ(w.WriteRowStart(), 1);
    EXPECT_EQ(w.WriteTableHeadData(sjis("システム名"), 30), 1);
    // The second argument is the alignment: 3 gives LEFT and 1 gives CENTER, while 0 writes no
    // ALIGN. The third is the width in percent, left out for -1.
    EXPECT_EQ(w.WriteTableData(sjis("販売<管理>"), 3, 70), 1);
    EXPECT_EQ(w.WriteRowEnd(), 1);
    EXPECT_EQ(w.WriteRowStart(), 1);
    // An empty heading turns into an empty data cell and loses its width, as the empty value with
    // width 10 does further down.
    EXPECT_EQ(w.WriteTableHeadData("", 30), 1);
    EXPECT_EQ(w.WriteTableData("1", 0, -1), 1);
    EXPECT_EQ(w.WriteTableData("", 2, 10), 1);
    EXPECT_EQ(w.WriteRowEnd(), 1);
    EXPECT_EQ(w.WriteTableEnd(), 1);
    EXPECT_EQ(w.WriteTableStart(-1, 80, 0, 1), 1);
    EXPECT_EQ(w.WriteRowStart(), 1);
    // The array forms write one cell per element, without widths. An empty array writes no cell
    // and still succeeds.
    EXPECT_EQ(w.WriteTableHeadData(CQVXStringArray{"a", "b"}), 1);
    EXPECT_EQ(w.WriteTableData(CQVXStringArray{"c", ""}), 1);
    EXPECT_EQ(w.WriteTableData(CQVXStringArray{}), 1);
    EXPECT_EQ(w.WriteTableHeadData("h", -1), 1);
    EXPECT_EQ(w.WriteTableData("x", 1, -1), 1);
    EXPECT_EQ(w.WriteRowEnd(), 1);
    EXPECT_EQ(w.WriteTableEnd(), 1);
    EXPECT_EQ(Body(),
              "<TABLE  ALIGN=CENTER>\n</TABLE>\n"
              "<TABLE WIDTH=500 ALIGN=CENTER>\n<TR ALIGN=CENTER>\n"
              "<TH NOWRAP WIDTH=\"30%\" ALIGN=CENTER>システム名</TH>\n"
              "<TD ALIGN=LEFT WIDTH=\"70%\">販売&lt;管理&gt;</TD>\n</TR>\n"
              "<TR ALIGN=CENTER>\n<TD><BR></TD>\n<TD >1</TD>\n<TD><BR></TD>\n</TR>\n</TABLE>\n"
              "<TABLE BORDER WIDTH=\"80%\" ALIGN=CENTER>\n<TR ALIGN=CENTER>\n"
              "<TH NOWRAP ALIGN=CENTER>a</TH>\n<TH NOWRAP ALIGN=CENTER>b</TH>\n<TD >c</TD>\n<TD><BR></TD>\n"
              "<TH NOWRAP ALIGN=CENTER>h</TH>\n<TD ALIGN=CENTER >x</TD>\n</TR>\n</TABLE>\n");
    EXPECT_EQ(CheckWellFormed({path}), "");
}

TEST_F(HtmlTable, LayoutHeadingsOfACellByCellTable) {
    QVXTableLayout l =
        Layout(kParam, 3, 2,
               {Block({{kNo, 10}, {kDetail, 10}, {kLay, -1}}), Block({{-1, -2}, {kIO, 10}, {kSplit, -1}})});
    w.SetOption(1, 0, 0);
    // Writes just the two heading rows: no table start, no caption although the layout names one,
    // and no widths. The caller's own table calls have to enclose them, so this page is not
    // checked for well-formed tables.
    EXPECT_EQ(w.WriteLayoutHeadings(l, nullptr), 1);
    EXPECT_EQ(Body(),
              "<TR ALIGN=CENTER>\n"
              "<TH NOWRAP ROWSPAN=2 VALIGN=BOTTOM ALIGN=CENTER BGCOLOR=#C0C0C0>No.</TH>\n"
              "<TH NOWRAP ALIGN=CENTER BGCOLOR=#C0C0C0>詳細</TH>\n"
              "<TH NOWRAP ALIGN=CENTER BGCOLOR=#C0C0C0>【レイアウト】</TH>\n</TR>\n"
              "<TR ALIGN=CENTER>\n<TH NOWRAP ALIGN=CENTER BGCOLOR=#C0C0C0>【入出力関連図】</TH>\n"
              "<TH NOWRAP ALIGN=CENTER BGCOLOR=#C0C0C0>【分割スクロール情報】</TH>\n</TR>\n");
}

namespace {

// Builds the column list of a list table. "name" is the same for all columns; it serves as the
// heading where the alias is empty, as for PROGRAM-ID in the first list test.
CQVXOOpKeywordArray Columns(std::initializer_list<std::pair<const char*, const char*>> ids) {
    CQVXOOpKeywordArray k;
    for (const auto& [id, alias] : ids) k.Add(CQVXOOpKeyword(id, "name", sjis(alias).c_str(), ""), false);
    return k;
}

// Cells are kept by column id, not by position, so a row may leave out a column or hold an id that
// is not shown as a column.
CQVXFmtStringMap Row(std::initializer_list<std::pair<const char*, const char*>> cells) {
    CQVXFmtStringMap m;
    for (const auto& [id, text] : cells) m.AddString(std::string(id), sjis(text));
    return m;
}

}  // namespace

TEST_F(HtmlTable, ProgramListWithLinksAndBanding) {
    // The request orders 210040, a page kind the program list can link to; without one the names
    // stay plain text, as the next test shows.
    Request req(dir.str() + "/", {210040});
    w.SetHtmlOption(&req.v);
    w.SetOption(1, 1, 1);
    CQVXFmtStringDataArray rows;
    rows.AddString(Row({{"PROGRAM-ID", "MAIN1"}, {"FILE-ID", "a.cbl"}}));
    // The link's file name takes the cell up to the line end, MAIN2, while the link text shows
    // both lines. The missing FILE-ID gives an empty cell that still carries the band colour.
    rows.AddString(Row({{"PROGRAM-ID", "MAIN2\n説明"}}));
    rows.AddString(Row({{"PROGRAM-ID", ""}, {"FILE-ID", "c<d"}}));
    // No row holds NUMBER: the writer fills that column with the row's number, counted from 1 and
    // aligned right. Banding colours row 2 and leaves rows 1 and 3 plain.
    EXPECT_EQ(w.WriteFmtTable(
                  220010, Columns({{"NUMBER", "No."}, {"PROGRAM-ID", ""}, {"FILE-ID", "ファイル"}}), rows),
              1);
    EXPECT_EQ(
        Body(),
        "<P></P>\n<TABLE WIDTH=\"80%\" BORDER ALIGN=CENTER>\n<P></P>\n<TR ALIGN=CENTER>\n"
        "<TH NOWRAP WIDTH=\"5%\" ALIGN=CENTER BGCOLOR=#C0C0C0>No.</TH>\n"
        "<TH NOWRAP ALIGN=CENTER BGCOLOR=#C0C0C0>name</TH>\n"
        "<TH NOWRAP ALIGN=CENTER BGCOLOR=#C0C0C0>ファイル</TH>\n</TR>\n"
        "<TR ALIGN=CENTER>\n<TD ALIGN=RIGHT>1</TD>\n"
        "<TD ALIGN=LEFT><A "
        "HREF=\"./MAIN1/"
        "%E3%83%97%E3%83%AD%E3%82%B0%E3%83%A9%E3%83%A0-%E3%83%95%E3%83%AC%E3%83%BC%E3%83%A0%28SYS-MAIN1%29."
        "htm\" "
        "target=\"main2\">MAIN1</A></TD>\n<TD ALIGN=LEFT>a.cbl</TD>\n</TR>\n"
        "<TR ALIGN=CENTER>\n<TD ALIGN=RIGHT BGCOLOR=#C0C0C0>2</TD>\n"
        "<TD ALIGN=LEFT BGCOLOR=#C0C0C0><A "
        "HREF=\"./MAIN2/%E3%83%97%E3%83%AD%E3%82%B0%E3%83%A9%E3%83%A0-%E3%83%95%E3%83%AC%E3%83%BC%E3%83%A0"
        "%28SYS-MAIN2%29.htm\" target=\"main2\">MAIN2<BR>\n説明</A></TD>\n<TD "
        "BGCOLOR=#C0C0C0><BR></TD>\n</TR>\n"
        "<TR ALIGN=CENTER>\n<TD ALIGN=RIGHT>3</TD>\n<TD><BR></TD>\n<TD ALIGN=LEFT>c&lt;d</TD>\n</TR>\n"
        "</TABLE>\n");
    EXPECT_EQ(CheckWellFormed({path}), "");
}

TEST_F(HtmlTable, ListsWithoutLinksAndListRules) {
    // The program list's target kinds are not ordered: no links.
    Request req(dir.str() + "/", {310010, 1010010});
    w.SetHtmlOption(&req.v);
    CQVXFmtStringDataArray rows;
    rows.AddString(Row({{"PROGRAM-ID", "P"}}));
    EXPECT_EQ(w.WriteFmtTable(220010, Columns({{"PROGRAM-ID", "ID"}}), rows), 1);
    // The module list links only external modules; the file list names its
    // pages with the extra information; the form list takes its main
    // program from the row.
    Request mod(dir.str() + "/", {210010, 510010, 1010010});
    w.SetHtmlOption(&mod.v);
    // This name becomes part of the module links, as in "-MAIN-SUB2" below.
    w.SetMainProgram("MAIN");
    CQVXFmtStringDataArray modules;
    // PROGRAM-CLASS is no column of the table, yet it decides about the link: "内部" leaves SUB1 as
    // plain text, while "外部(副)" links SUB2.
    modules.AddString(Row({{"PROGRAM-ID", "SUB1"}, {"PROGRAM-CLASS", "内部"}}));
    modules.AddString(Row({{"PROGRAM-ID", "SUB2"}, {"PROGRAM-CLASS", "外部(副)"}}));
    EXPECT_EQ(w.WriteFmtTable(220020, Columns({{"PROGRAM-ID", "ID"}}), modules), 1);
    // Matched to the rows by position: the page of F1 is named with X1 and that of F2 with X2,
    // giving "F1X1" and "F2X2".
    w.SetExtInfo(CQVXStringArray{"X1", "X2"});
    CQVXFmtStringDataArray files;
    files.AddString(Row({{"FILE-ID", "F1"}}));
    files.AddString(Row({{"FILE-ID", "F2"}}));
    EXPECT_EQ(w.WriteFmtTable(520010, Columns({{"FILE-ID", "F"}}), files), 1);
    CQVXFmtStringDataArray forms;
    forms.AddString(Row({{"HLV-FORM-ID", "FORM1"}, {"HLV-FILE-NAME", "proj.hlv"}}));
    EXPECT_EQ(w.WriteFmtTable(1020010, Columns({{"HLV-FORM-ID", "F"}}), forms), 1);
    // The row's HLV-FILE-NAME has replaced the "MAIN" set above and stays in force after the
    // table, so a later list would use it in its links.
    EXPECT_EQ(w.MainProgram(), "proj.hlv");
    // Too little extra information for the rows fails before writing.
    w.SetExtInfo(CQVXStringArray{"X1"});
    EXPECT_EQ(w.WriteFmtTable(520010, Columns({{"FILE-ID", "F"}}), files), 0);
    EXPECT_EQ(w.GetErrorCode(), CQVXOutputProc::errWrite);
    std::string b = Body();
    EXPECT_NE(b.find("<TD ALIGN=LEFT>P</TD>"), std::string::npos) << b;
    EXPECT_NE(b.find("<TD ALIGN=LEFT>SUB1</TD>"), std::string::npos) << b;
    EXPECT_NE(b.find("-MAIN-SUB2%29.htm\" target=\"main3\">SUB2</A>"), std::string::npos) << b;
    EXPECT_NE(b.find("%28SYS-F1X1%29.htm\" target=\"main2\">F1</A>"), std::string::npos) << b;
    EXPECT_NE(b.find("%28SYS-F2X2%29.htm\" target=\"main2\">F2</A>"), std::string::npos) << b;
    EXPECT_NE(b.find("-proj.hlv-FORM1%29.htm\" target=\"main2\">FORM1</A>"), std::string::npos) << b;
    EXPECT_EQ(CheckWellFormed({path}), "");
}
