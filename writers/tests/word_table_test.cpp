// The Word writer's tables as Word holds them: cells, widths, texts, shading
// and lines of fixed layouts and of analysed comments.
#include "word_support.h"

namespace {

using namespace wordtest;

// Rows and columns count from 1 here, as in Word, unlike the python-docx checks of the document
// test.
std::string CellText(CQVXWord_Table& t, int r, int c) {
    std::string s = CQVXWord_Range(CQVXWord_Cell(t.Cell(r, c)).GetRange()).GetText();
    return s.empty() ? s : s.substr(0, s.size() - 1);  // the cell's end mark
}

float Width(CQVXWord_Table& t, int r, int c) {
    return CQVXWord_Cell(t.Cell(r, c)).GetWidth();
}

int Texture(CQVXWord_Table& t, int r, int c) {
    return CQVXWord_Shading(CQVXWord_Cell(t.Cell(r, c)).GetShading()).GetTexture();
}

// Rows of one table may have different numbers of cells, so the table's column count does not
// answer this. Asking for a cell that is not there throws platform::Exception, which is taken as
// no; any other exception passes through.
bool HasCell(CQVXWord_Table& t, int r, int c) {
    try {
        CQVXWord_Cell(t.Cell(r, c));
        return true;
    } catch (const platform::Exception&) {
        return false;
    }
}

TEST(WordTables, LabelLayoutClosesRowsDeletesCellsAndJoinsDownwards) {
    Started s;
    // Block 1 ends at its third cell; block 2 column 2 is covered from above.
    QVXTableLayout layout = Layout(
        0, 4, 1, {Block({27243, 0, 27249, -1}, {20, 30, -1, 0}), Block({27564, 0, -1, 0}, {20, -2, 30, -1})});
    ASSERT_EQ(s.w.WriteLayoutTable(layout, nullptr, Rows({{"v1", "v2", "unused"}})), 1);
    ASSERT_EQ(s.w.TableCount(), 1);  // nothing of the template's settings table
    CQVXWord_Table t = s.w.Table(1);
    ASSERT_EQ(CQVXWord_Rows(t.GetRows()).GetCount(), 2);
    EXPECT_FALSE(HasCell(t, 1, 4));
    // The first cell has 20 per cent, so dividing by 0.2 gives the whole width. The checks compare
    // shares of it and do not depend on the page width of the template.
    float total = Width(t, 1, 1) / 0.2f;
    EXPECT_NEAR(Width(t, 1, 2), total * 0.3f, 0.01);
    EXPECT_NEAR(Width(t, 1, 3), total * 0.5f, 0.01);
    EXPECT_NEAR(Width(t, 2, 2), Width(t, 1, 2), 0.01);
    EXPECT_NEAR(Width(t, 2, 4), total * 0.2f, 0.01);
    EXPECT_EQ(CellText(t, 1, 1), "No.");
    EXPECT_EQ(CellText(t, 1, 2), "v1");
    EXPECT_EQ(CellText(t, 1, 3), sjis("詳細"));
    EXPECT_EQ(CellText(t, 2, 1), sjis("【パラメータ情報】"));
    EXPECT_EQ(CellText(t, 2, 2), "");
    // The joined cell takes no value, so v2 goes on to the next value cell, and the third value of
    // the row is ignored.
    EXPECT_EQ(CellText(t, 2, 4), "v2");
    // 200 is the TitleTexturePattern of DefaultLook; it is applied because Started asks for title
    // shading unless told otherwise.
    EXPECT_EQ(Texture(t, 1, 1), 200);  // labels shaded, values not
    EXPECT_EQ(Texture(t, 1, 2), 0);
    // Border -1 is Word's top border. On a cell of the first row it belongs to the outline, whose
    // width 8 differs from the 4 of the inner lines.
    CQVXWord_Border top(CQVXWord_Borders(CQVXWord_Cell(t.Cell(1, 1)).GetBorders()).Item(-1));
    EXPECT_EQ(top.GetLineWidth(), 8);  // the outline of the default look
}

TEST(WordTables, FileLayoutByNumberTakesItsValuesBlockByBlock) {
    Started s;
    // Row 1 takes two values and row 2 the next five, so the seventh value, 800, ends in the last
    // cell of row 2. The eighth, "spare", finds no cell and is dropped without an error.
    ASSERT_EQ(s.w.WriteTable(9, Rows({{"EMPFILE", "EMPF", "SEQ", "IDX", "F", "80", "800", "spare"}})), 1);
    CQVXWord_Table t = s.w.Table(1);
    ASSERT_EQ(CQVXWord_Rows(t.GetRows()).GetCount(), 2);
    EXPECT_TRUE(HasCell(t, 1, 4));
    EXPECT_FALSE(HasCell(t, 1, 5));  // the first row ends after four cells
    EXPECT_TRUE(HasCell(t, 2, 10));
    EXPECT_FALSE(HasCell(t, 2, 11));
    EXPECT_EQ(CellText(t, 1, 2), "EMPFILE");
    EXPECT_EQ(CellText(t, 1, 4), "EMPF");
    EXPECT_EQ(CellText(t, 2, 2), "SEQ");
    EXPECT_EQ(CellText(t, 2, 10), "800");
    EXPECT_EQ(CellText(t, 2, 1), sjis("種類"));
    // Four cells and ten cells must add up to the same width, or the right edge would be uneven.
    // The tolerance is wider than elsewhere because many widths are summed.
    float row1 = 0, row2 = 0;
    for (int c = 1; c <= 4; ++c) row1 += Width(t, 1, c);
    for (int c = 1; c <= 10; ++c) row2 += Width(t, 2, c);
    EXPECT_NEAR(row1, row2, 0.05);
}

TEST(WordTables, BadLayoutsAndMissingValuesFailTheTable) {
    // A join (-2) in the first block has no row above to join with, in either style. The third
    // case has two value cells and one value: a label layout refuses that, while a layout with
    // heading rows leaves the missing cells empty.
    struct Case {
        const char* name;
        QVXTableLayout layout;
        std::vector<std::string> values;
    } cases[] = {
        {"join in block 1", Layout(0, 2, 1, {Block({27243, 0}, {-2, -1})}), {"a"}},
        {"join in block 1 of headings", Layout(0, 2, 2, {Block({27243, 27249}, {50, -2})}), {"a"}},
        {"too few values", Layout(0, 4, 1, {Block({27243, 0, 27249, 0}, {25, 25, 25, -1})}), {"only one"}},
        {"no columns", Layout(0, 0, 1, {Block({}, {})}), {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Word and document for each case, so what a failed table leaves behind cannot
        // affect the next one.
        Started s;
        EXPECT_EQ(s.w.WriteLayoutTable(c.layout, nullptr, Rows({c.values})), 0);
        EXPECT_EQ(s.w.GetErrorCode(), CQVXOutputProc::errWrite);
    }
}

TEST(WordTables, EmptyRowsWriteNoTableWhateverTheLayout) {
    Started s;
    std::string before = s.w.Text();
    // There is no layout 86, and with a data row this call fails with errWrite. Without rows it
    // succeeds, so the empty input is settled before the layout number matters.
    EXPECT_EQ(s.w.WriteTable(86, CQVXStringDataArray()), 1);
    EXPECT_EQ(s.w.WriteLayoutTable(Layout(27564, 2, 2, {Block({27243, 27249}, {50, -1})}), nullptr,
                                   CQVXStringDataArray()),
              1);
    // The layout above has a caption number, so the unchanged text also shows that no caption is
    // written for a table without rows.
    EXPECT_EQ(s.w.TableCount(), 0);
    EXPECT_EQ(s.w.Text(), before);
}

TEST(WordTables, HeadingLayoutHasOneRowPerBlockAndPerDataRow) {
    Started s(true, 0);
    // Two blocks make two heading rows, and three data rows follow: five rows in all. The data
    // rows take the widths of block 1, 20, 30 and the remaining 50, not the 40 and 40 that block 2
    // gives its own second and third cells.
    QVXTableLayout layout = Layout(
        27564, 3, 2, {Block({27243, 27249, -1}, {20, 30, -1}), Block({-1, 27586, 27585}, {-2, 40, -1})});
    // The first row has a text too many, which is dropped; the second has one text, and its other
    // cells stay empty.
    ASSERT_EQ(
        s.w.WriteLayoutTable(layout, nullptr, Rows({{"1", "a", "b", "dropped"}, {"2"}, {"3", "c", "d"}})), 1);
    // The caption stands right before the table.
    std::string text = s.w.Text();
    EXPECT_NE(text.find(sjis("【パラメータ情報】") + "\rNo.\r\a"), std::string::npos);
    CQVXWord_Table t = s.w.Table(1);
    ASSERT_EQ(CQVXWord_Rows(t.GetRows()).GetCount(), 5);
    float total = Width(t, 3, 1) / 0.2f;
    EXPECT_NEAR(Width(t, 3, 2), total * 0.3f, 0.01);
    EXPECT_NEAR(Width(t, 3, 3), total * 0.5f, 0.01);
    EXPECT_EQ(CellText(t, 1, 1), "No.");
    EXPECT_EQ(CellText(t, 2, 2), sjis("【分割スクロール情報】"));
    EXPECT_EQ(CellText(t, 2, 3), sjis("【レイアウト】"));
    EXPECT_EQ(CellText(t, 3, 3), "b");
    EXPECT_EQ(CellText(t, 4, 1), "2");
    EXPECT_EQ(CellText(t, 4, 2), "");
    EXPECT_EQ(CellText(t, 5, 2), "c");
    EXPECT_EQ(Texture(t, 1, 1), 0);  // no title shading asked for
    // A caption without text adds the table directly.
    QVXTableLayout silent = layout;
    // No text belongs to this number. The writer still adds the table and reports success, and the
    // caption of the first table must remain the only one.
    silent.nCaption = 27999;
    ASSERT_EQ(s.w.WriteLayoutTable(silent, nullptr, Rows({{"9"}})), 1);
    std::string after = s.w.Text();
    size_t first = after.find(sjis("【パラメータ情報】"));
    EXPECT_EQ(after.find(sjis("【パラメータ情報】"), first + 1), std::string::npos);
    EXPECT_EQ(s.w.TableCount(), 2);
}

TEST(WordTables, MergedCellRecordJoinsItsColumns) {
    Started s;
    // The parameter table's form: one heading across all columns.
    QVXTableLayout layout = Layout(
        0, 8, 2,
        {Block({27564, 0, 0, 0, 0, 0, 0, 0}, {7, 7, 20, 11, 15, 13, 11, -1}),
         Block({27243, 27243, 27243, 27243, 27243, 27243, 27243, 27249}, {7, 7, 20, 11, 15, 13, 11, -1})},
        2);
    // The last entry is the same 2 that the layout carries as nSpanInfo. With this record passed
    // along, the first heading row comes out as one cell.
    QVXTableSpan span{1, 1, 8, 2};
    ASSERT_EQ(s.w.WriteLayoutTable(layout, &span, Rows({{"1", "01", "ARG"}})), 1);
    CQVXWord_Table t = s.w.Table(1);
    EXPECT_FALSE(HasCell(t, 1, 2));
    EXPECT_TRUE(HasCell(t, 2, 8));
    EXPECT_EQ(CellText(t, 1, 1), sjis("【パラメータ情報】"));
    // The merged cell must be as wide as the eight cells below it together, so joining may not
    // change the table's width.
    float total = 0;
    for (int c = 1; c <= 8; ++c) total += Width(t, 2, c);
    EXPECT_NEAR(Width(t, 1, 1), total, 0.05);
    EXPECT_EQ(CellText(t, 3, 3), "ARG");
}

TEST(WordTables, CommentTableHasOneRowPerLineWithWidthsByKind) {
    Started s;
    CQVXFlexComment comment;
    auto add = [&](int kind, std::vector<std::string> columns) {
        auto* line = new CQVXFlexCommentLine(kind);
        for (auto& c : columns) line->AddColumn(c);
        comment.GetLineList().emplace_back(line);
    };
    add(CQVXFlexCommentLine::TITLE, {sjis("項目"), sjis("内容"), sjis("備考")});
    // The line break at the end of the text must not reach the cell, where it would add an empty
    // line; the check below expects the text without it.
    add(CQVXFlexCommentLine::SIMPLE, {sjis("機能"), sjis("給与計算\r\n")});
    add(CQVXFlexCommentLine::ELEMENTWITHNUM, {"1", "a", "b", "c"});
    add(CQVXFlexCommentLine::TITLEWITHNUM, {"2"});  // one column: no width divided by zero
    ASSERT_EQ(s.w.WriteFlexCommentTable(&comment), 1);
    ASSERT_EQ(s.w.TableCount(), 1);
    CQVXWord_Table t = s.w.Table(1);
    ASSERT_EQ(CQVXWord_Rows(t.GetRows()).GetCount(), 4);
    float total = Width(t, 1, 1) + Width(t, 1, 2) + Width(t, 1, 3);
    EXPECT_NEAR(Width(t, 1, 1), total / 3, 0.01);  // a title line keeps Word's widths
    EXPECT_NEAR(Width(t, 2, 1), total * 0.33f, 0.01);
    EXPECT_NEAR(Width(t, 2, 2), total * 0.67f, 0.01);
    // A numbered line gives its number 5 per cent and shares the rest among the other cells; the
    // last one takes the remainder, so rounding cannot change the row's width. With 700 points
    // that is 35 and three times about 221.67.
    float f = total * 0.05f, g = (total - f) / 3;
    EXPECT_NEAR(Width(t, 3, 1), f, 0.01);
    EXPECT_NEAR(Width(t, 3, 2), g, 0.01);
    EXPECT_NEAR(Width(t, 3, 4), (total - f) - 2 * g, 0.01);
    // With a single column the 5 per cent rule does not apply: the cell takes the whole width.
    EXPECT_NEAR(Width(t, 4, 1), total, 0.01);
    EXPECT_EQ(CellText(t, 2, 2), sjis("給与計算"));
    // Headings: the title line, the first column of a simple line, the
    // numbered title line.
    EXPECT_EQ(Texture(t, 1, 3), 200);
    EXPECT_EQ(Texture(t, 2, 1), 200);
    EXPECT_EQ(Texture(t, 2, 2), 0);
    EXPECT_EQ(Texture(t, 3, 1), 0);
    EXPECT_EQ(Texture(t, 4, 1), 200);
    // Outline and inner lines both take the inner line's look.
    CQVXWord_Border top(CQVXWord_Borders(CQVXWord_Cell(t.Cell(1, 1)).GetBorders()).Item(-1));
    // 4 is the InsideLineWidth of DefaultLook. A fixed layout has 8 at the same place, so the two
    // kinds of table differ in their outline.
    EXPECT_EQ(top.GetLineWidth(), 4);
    // A comment without lines writes nothing.
    CQVXFlexComment empty;
    EXPECT_EQ(s.w.WriteFlexCommentTable(&empty), 1);
    EXPECT_EQ(s.w.TableCount(), 1);
}

}  // namespace
