// The fixed table layouts: numbering, the layouts known cell for cell, and the
// structural rules every layout must keep for the Word and HTML writers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "writers/CQVXTableItem.h"
#include "writers/QVXWriterStrings.h"

namespace {

// The table hands out CP932 text, so it is converted here to compare with the UTF-8 literals of
// this file.
std::string Text(int id) {
    return platform::text::ToUtf8(QVXWriterString(id));
}

// A cell as the writers lay it out: position from 1, spans, entries.
struct WalkCell {
    // Block and column count from 1, as in the merged-cell records, so array access subtracts 1.
    // Heading and width are the raw entries; width may be -1 but not -2, because Walk makes no
    // cell for a -2 entry.
    int block, column, heading, width, rowSpan, colSpan;
};

// The width entry of a block with -2 replaced by the entry of the block above.
int ResolvedWidth(const QVXTableLayout& l, int b, int c) {
    int w = l.blocks[b].nWidth[c];
    while (w == -2 && b > 0) w = l.blocks[--b].nWidth[c];
    return w;
}

// Number of columns a block uses: up to its -1 width, else all.
int RowExtent(const QVXTableLayout& l, int b) {
    for (int c = 0; c < l.nColumns; ++c)
        if (ResolvedWidth(l, b, c) == -1) return c + 1;
    return l.nColumns;
}

// The column walk of the writers over every block. Heading rows give cells
// only for string ids; label-and-value rows give a cell for every entry.
std::vector<std::vector<WalkCell>> Walk(const QVXTableLayout& l, const QVXTableSpan* span) {
    std::vector<std::vector<WalkCell>> rows;
    for (int b = 0; b < l.nBlocks; ++b) {
        std::vector<WalkCell> row;
        for (int c = 0; c < l.nColumns; ++c) {
            const int h = l.blocks[b].nHeading[c];
            const int w = l.blocks[b].nWidth[c];
            // A -2 place belongs to the cell above, which has already counted it in its row span.
            // The walk goes on, since further cells may follow to the right.
            if (w == -2) continue;
            int colSpan = 1;
            bool last = w == -1;
            // Record numbers start at 1 while b and c start at 0. Columns 7 to 11 give a column
            // span of 5.
            if (span && span->nRow == b + 1 && span->nFirstColumn == c + 1) {
                colSpan = span->nLastColumn - span->nFirstColumn + 1;
                // The -1 may sit under the merged cell instead of at its start. In layout 40 the
                // cell starts at column 1 with width 7 and covers the -1 of column 8, so it closes
                // the row.
                for (int k = c; k < c + colSpan; ++k) last = last || l.blocks[b].nWidth[k] == -1;
            }
            int rowSpan = 1;
            // The closing cell of a label-and-value row never grows downwards, because such rows
            // may end at different columns. In heading rows it can: column 12 of layout 29 has -2
            // below it and gets row span 2.
            if (!(last && l.nStyle == 1)) {
                bool seen = false;
                for (int d = b + 1; d < l.nBlocks; ++d) {
                    const int dw = l.blocks[d].nWidth[c];
                    if (dw == -2) {
                        // Once a -2 has been met, a lower block with width -1 and heading -1 also
                        // counts as covered. Without a -2 before it, the same pair ends the span.
                        seen = true;
                    } else if (!(seen && dw == -1 && l.blocks[d].nHeading[c] == -1)) {
                        break;
                    }
                    ++rowSpan;
                }
            }
            if (l.nStyle == 1 || h > 0) row.push_back({b + 1, c + 1, h, w, rowSpan, colSpan});
            // Skips the covered columns; the loop's own increment supplies the last step. Without
            // this the places under a merged cell would yield cells of their own in
            // label-and-value rows.
            c += colSpan - 1;
            if (last) break;
        }
        rows.push_back(row);
    }
    return rows;
}

// Counts headings equal to 0, the places filled from data. Entries of -1 are empty and stay out:
// layout 76 has three values in its first row and one in its second, giving 4 although the merged
// value covers four more places.
int ValueCells(const QVXTableLayout& l) {
    int n = 0;
    for (int b = 0; b < l.nBlocks; ++b)
        for (int c = 0; c < RowExtent(l, b); ++c)
            if (l.blocks[b].nHeading[c] == 0 && l.blocks[b].nWidth[c] != -2) ++n;
    return n;
}

class TableItem : public ::testing::Test {
protected:
    const QVXTableLayout& Layout(int n) {
        const QVXTableLayout* l = store.GetTableLayout(n);
        EXPECT_NE(l, nullptr) << n;
        return *l;
    }
    const QVXTableSpan* Span(const QVXTableLayout& l) {
        // A null result tells Walk that the layout has no merged cell.
        return l.nSpanFlag == 1 ? store.GetSpanInfo(l.nSpanInfo) : nullptr;
    }
    CQVXTableItem store;
};

TEST_F(TableItem, NumbersOutsideTheStoreGiveNothing) {
    struct Case {
        int n;
        // The same number is tried against both lists, whose bounds differ: layouts run from 0 to
        // 85, merged-cell records from 1 to 5. Number 0 is thus a valid layout but no record,
        // which lets a layout use 0 for "no merged cell".
        bool layout, span;
    } cases[] = {{-1, false, false}, {0, true, false},  {1, true, true},   {5, true, true},
                 {6, true, false},   {85, true, false}, {86, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(store.GetTableLayout(c.n) != nullptr, c.layout) << c.n;
        EXPECT_EQ(store.GetSpanInfo(c.n) != nullptr, c.span) << c.n;
    }
}

TEST_F(TableItem, RecordsAreSharedByEveryStore) {
    CQVXTableItem other;
    // Addresses are compared, not contents, so a store that built its own copies would fail here.
    EXPECT_EQ(other.GetTableLayout(40), store.GetTableLayout(40));
    EXPECT_EQ(other.GetSpanInfo(3), store.GetSpanInfo(3));
    // Guards the checks above against a lookup that returns one and the same record for different
    // numbers.
    EXPECT_NE(store.GetTableLayout(41), store.GetTableLayout(42));
}

TEST_F(TableItem, MergedCellRecords) {
    struct Case {
        int row, first, last, align;
    } cases[] = {{1, 7, 11, 2}, {1, 1, 8, 2}, {1, 1, 7, 2}, {2, 2, 6, 1}, {1, 2, 4, 1}};
    for (int n = 1; n <= 5; ++n) {
        const QVXTableSpan* s = store.GetSpanInfo(n);
        ASSERT_NE(s, nullptr);
        // Records count from 1, the array from 0. The align values are pinned as plain numbers;
        // records 4 and 5, used by layouts 76 and 85 for a merged value, have 1, the others 2.
        const Case& c = cases[n - 1];
        EXPECT_EQ(s->nRow, c.row) << n;
        EXPECT_EQ(s->nFirstColumn, c.first) << n;
        EXPECT_EQ(s->nLastColumn, c.last) << n;
        EXPECT_EQ(s->nAlign, c.align) << n;
    }
}

// Caption, size, style and merged cell of every layout; for a layout without
// caption its first headings; the number of values a label-and-value layout
// takes from the data's first row.
struct Entry {
    const char* caption;
    // A prefix of the headings, read block by block and from left to right. It may be empty where
    // the caption already identifies the layout.
    std::vector<const char*> headings;
    // span is the merged-cell record number, with 0 for none. values is compared for style 1 alone
    // and stays 0 in the entries of style 2.
    int columns, blocks, style, span, values;
};

// The position in the list is the layout number; the numbers in the inline comments are labels the
// compiler ignores. An entry inserted or dropped in the middle shifts all that follow, so new
// layouts have to keep the order of the store.
const std::vector<Entry>& Catalogue() {
    static const std::vector<Entry> c = {
        /* 0 */ {"", {"プログラム名"}, 2, 1, 1, 0, 1},
        /* 1 */ {"", {"プログラム名", "ファイル名"}, 4, 1, 1, 0, 2},
        /* 2 */ {"", {"登録集名"}, 2, 1, 1, 0, 1},
        /* 3 */ {"", {"登録集名", "領域指定"}, 6, 1, 1, 0, 3},
        /* 4 */ {"【属性】", {}, 2, 1, 1, 0, 1},
        /* 5 */ {"【呼出規約】", {}, 2, 1, 1, 0, 1},
        /* 6 */ {"【入口点名】", {}, 2, 1, 1, 0, 1},
        /* 7 */ {"", {"No.", "レベル番号"}, 10, 1, 2, 0, 0},
        /* 8 */ {"【共通領域】", {}, 3, 1, 2, 0, 0},
        /* 9 */ {"", {"ファイル名", "外部名"}, 11, 2, 1, 0, 7},
        /* 10 */ {"", {"No.", "レベル番号"}, 11, 1, 2, 0, 0},
        /* 11 */ {"", {"帳票名", "定義体名"}, 6, 1, 1, 0, 3},
        /* 12 */ {"", {"定義体名", "定義体版数"}, 4, 1, 1, 0, 2},
        /* 13 */ {"【定義体情報】", {}, 8, 5, 1, 0, 16},
        /* 14 */ {"【定義体情報】", {}, 8, 5, 1, 0, 13},
        /* 15 */ {"【帳票定義体情報】", {}, 6, 5, 1, 0, 14},
        /* 16 */ {"【入力処理情報】", {}, 6, 2, 1, 0, 6},
        /* 17 */ {"【エラー処理情報】", {}, 8, 2, 1, 0, 8},
        /* 18 */ {"【選択処理情報】", {}, 8, 2, 1, 0, 7},
        /* 19 */ {"【印刷用紙情報】", {}, 6, 1, 1, 0, 3},
        /* 20 */ {"【印刷方法情報】", {}, 6, 2, 1, 0, 6},
        /* 21 */ {"【オーバーレイ情報】", {}, 2, 1, 1, 0, 1},
        /* 22 */ {"【項目群情報】", {}, 8, 1, 1, 0, 4},
        /* 23 */ {"", {"No.", "項目群名"}, 8, 1, 2, 0, 0},
        /* 24 */ {"【拡大/縮小印刷情報】", {}, 6, 2, 1, 0, 6},
        /* 25 */ {"【余白情報】", {}, 6, 2, 1, 0, 5},
        /* 26 */ {"【パーティション情報】", {}, 8, 1, 2, 0, 0},
        /* 27 */ {"", {"No.", "レベル番号"}, 13, 1, 2, 0, 0},
        /* 28 */ {"", {"No.", "レベル番号"}, 12, 1, 2, 0, 0},
        /* 29 */ {"", {"No.", "レベル番号"}, 12, 2, 2, 1, 0},
        /* 30 */ {"", {"項目群名", "項目名"}, 2, 1, 2, 0, 0},
        /* 31 */ {"", {"項目群名", "No."}, 2, 1, 2, 0, 0},
        /* 32 */ {"", {"パーティション名", "項目名"}, 2, 1, 2, 0, 0},
        /* 33 */ {"", {"パーティション名", "No."}, 2, 1, 2, 0, 0},
        /* 34 */ {"【ファクトリ・データ】", {}, 7, 1, 2, 0, 0},
        /* 35 */ {"【ファクトリ・メソッド】", {}, 4, 1, 2, 0, 0},
        /* 36 */ {"【オブジェクト・データ】", {}, 7, 1, 2, 0, 0},
        /* 37 */ {"【オブジェクト・メソッド】", {}, 4, 1, 2, 0, 0},
        /* 38 */ {"", {"クラス名", "ファイル名"}, 4, 1, 1, 0, 2},
        /* 39 */ {"", {"メソッド名", "ファイル名"}, 4, 2, 1, 0, 4},
        /* 40 */ {"【パラメータ情報】", {}, 8, 2, 2, 2, 0},
        /* 41 */ {"", {"戻り値", "No."}, 8, 2, 2, 2, 0},
        /* 42 */ {"", {"引数", "No."}, 8, 2, 2, 2, 0},
        /* 43 */ {"", {"引数", "No."}, 8, 2, 2, 2, 0},
        /* 44 */ {"", {"戻り値", "No."}, 7, 2, 2, 3, 0},
        /* 45 */ {"", {"ファイル名", "定義体版数"}, 4, 1, 1, 0, 2},
        /* 46 */ {"", {"クラス名", "ファイル名"}, 4, 1, 1, 0, 2},
        /* 47 */ {"【伝票情報】", {}, 10, 1, 1, 0, 5},
        /* 48 */ {"【伝票情報】", {}, 8, 2, 1, 0, 7},
        /* 49 */ {"", {"上固定区画設定(最終行位置)", "同期スクロール"}, 8, 2, 1, 0, 7},
        /* 50 */ {"【アテンション情報】", {}, 5, 1, 2, 0, 0},
        /* 51 */ {"【振分け手順情報】", {}, 8, 1, 1, 0, 4},
        /* 52 */ {"", {"No.", "種別"}, 5, 1, 2, 0, 0},
        /* 53 */ {"【メニュー情報】", {}, 10, 1, 2, 0, 0},
        /* 54 */ {"【ヘルプ情報】", {}, 2, 4, 1, 0, 3},
        /* 55 */ {"【背景メディア情報】", {}, 2, 1, 1, 0, 1},
        /* 56 */ {"【インタフェース情報】", {}, 4, 1, 1, 0, 2},
        /* 57 */ {"【グリッド情報】", {}, 8, 2, 1, 0, 8},
        /* 58 */ {"【フォント情報】", {}, 2, 1, 1, 0, 1},
        /* 59 */ {"", {"ボディの開始位置", "ボディの高さ"}, 8, 1, 1, 0, 4},
        /* 60 */ {"", {"明細開始位置", "制御頭書き最終位置"}, 6, 2, 1, 0, 4},
        /* 61 */ {"【ブレーク項目情報】", {}, 4, 1, 2, 0, 0},
        /* 62 */ {"", {"ファイル名", "外部名"}, 4, 1, 1, 0, 2},
        /* 63 */ {"", {"種類", "編成"}, 10, 1, 1, 0, 5},
        /* 64 */ {"", {"主プログラムID", "ファイル名"}, 4, 1, 1, 0, 2},
        /* 65 */ {"", {"システムID", "システム名"}, 4, 1, 1, 0, 2},
        /* 66 */ {"", {"サブシステムID", "サブシステム名"}, 4, 1, 1, 0, 2},
        /* 67 */ {"", {"プロセスID", "プロセス名"}, 4, 1, 1, 0, 2},
        /* 68 */ {"", {"システムID", "システム名"}, 4, 2, 1, 0, 4},
        /* 69 */ {"", {"サブシステムID", "サブシステム名"}, 4, 2, 1, 0, 4},
        /* 70 */ {"【サブシステム一覧】", {}, 3, 1, 2, 0, 0},
        /* 71 */ {"", {"モジュール名", "定義プロジェクト名"}, 4, 2, 1, 0, 4},
        /* 72 */ {"【フォーム定義情報】", {}, 4, 1, 2, 0, 0},
        /* 73 */ {"【共通手続き一覧】", {}, 4, 1, 2, 0, 0},
        /* 74 */ {"【メニュー一覧】", {}, 5, 1, 2, 0, 0},
        /* 75 */ {"【コントロール一覧】", {}, 7, 1, 2, 0, 0},
        /* 76 */ {"【OLE情報】", {}, 6, 2, 1, 4, 4},
        /* 77 */ {"【カスタムプロパティ一覧】", {}, 4, 1, 2, 0, 0},
        /* 78 */ {"【カスタムメソッド一覧】", {}, 5, 1, 2, 0, 0},
        /* 79 */ {"【カスタムイベント一覧】", {}, 4, 1, 2, 0, 0},
        /* 80 */ {"【ファイル情報】", {}, 7, 1, 2, 0, 0},
        /* 81 */ {"【データベース情報】", {}, 5, 1, 2, 0, 0},
        /* 82 */ {"【サブスキーマ情報】", {}, 4, 1, 2, 0, 0},
        /* 83 */ {"", {"画面名", "定義体名"}, 6, 1, 1, 0, 3},
        /* 84 */ {"", {"レコード名", "詳細"}, 4, 1, 1, 0, 2},
        /* 85 */ {"", {"登録集名", "レコード名"}, 4, 2, 1, 5, 3},
    };
    return c;
}

TEST_F(TableItem, EveryLayoutHasItsCaptionSizeAndStyle) {
    // Must stop the test on failure, because the loop indexes the catalogue with layout numbers up
    // to kLayoutCount.
    ASSERT_EQ(Catalogue().size(), static_cast<size_t>(CQVXTableItem::kLayoutCount));
    for (int n = 0; n < CQVXTableItem::kLayoutCount; ++n) {
        SCOPED_TRACE("layout " + std::to_string(n));
        const Entry& e = Catalogue()[n];
        const QVXTableLayout& l = Layout(n);
        // Caption id 0 means no caption and is not looked up. A non-zero id whose text is empty
        // would pass here for an entry without caption; the structural test catches that case.
        EXPECT_EQ(l.nCaption == 0 ? std::string() : Text(l.nCaption), e.caption);
        EXPECT_EQ(l.nColumns, e.columns);
        EXPECT_EQ(l.nBlocks, e.blocks);
        EXPECT_EQ(l.nStyle, e.style);
        EXPECT_EQ(l.nSpanFlag, e.span != 0 ? 1 : 0);
        EXPECT_EQ(l.nSpanInfo, e.span);
        // Zeros in heading rows are not data values. Layout 40 has seven of them under its merged
        // heading, which ValueCells would count, so style 2 is left out.
        if (l.nStyle == 1) {
            EXPECT_EQ(ValueCells(l), e.values);
        }
        std::vector<std::string> headings;
        for (int b = 0; b < l.nBlocks; ++b)
            for (int c = 0; c < l.nColumns; ++c)
                if (l.blocks[b].nHeading[c] > 0) headings.push_back(Text(l.blocks[b].nHeading[c]));
        // Keeps the next loop from reading past the headings found.
        ASSERT_GE(headings.size(), e.headings.size());
        for (size_t i = 0; i < e.headings.size(); ++i) EXPECT_EQ(headings[i], e.headings[i]);
    }
}

// Expected entries of a layout given cell for cell.
struct Expect {
    // For kinds 0 and -1 the number is also the exact heading entry expected. For kind 1 the entry
    // is a string id, which is not pinned; its text is.
    int kind;  // 1 heading text, 0 value / none, -1 empty / none
    const char* text;
    int width;
};
Expect H(const char* text, int width) {
    return {1, text, width};
}
Expect V(int width) {
    return {0, nullptr, width};
}
// An empty place: heading -1 and no text. With width -2 it is covered from above; with another
// width it can lie under a merged cell, as in the second row of layout 76.
Expect E(int width) {
    return {-1, nullptr, width};
}

// Compares raw entries, before any -2 is resolved or any span applied, so it checks the stored
// record independently of Walk.
void ExpectBlocks(const QVXTableLayout& l, const std::vector<std::vector<Expect>>& blocks) {
    ASSERT_EQ(l.nBlocks, static_cast<int>(blocks.size()));
    for (size_t b = 0; b < blocks.size(); ++b) {
        // Runs over all 15 stored columns, not just the listed ones, so leftover entries behind
        // the end of a row are found; those must be 0 in both arrays.
        for (int c = 0; c < 15; ++c) {
            SCOPED_TRACE("block " + std::to_string(b + 1) + " column " + std::to_string(c + 1));
            const int h = l.blocks[b].nHeading[c];
            const int w = l.blocks[b].nWidth[c];
            if (c >= static_cast<int>(blocks[b].size())) {
                EXPECT_EQ(h, 0);
                EXPECT_EQ(w, 0);
                continue;
            }
            const Expect& x = blocks[b][c];
            EXPECT_EQ(w, x.width);
            if (x.kind == 1) {
                EXPECT_GT(h, 0);
                EXPECT_EQ(Text(h), x.text);
            } else {
                EXPECT_EQ(h, x.kind);
            }
        }
    }
}

TEST_F(TableItem, DataItemTable) {
    // The nine fixed widths add up to 86, which leaves the closing -1 column the remainder below
    // 100.
    ExpectBlocks(Layout(7), {{H("No.", 5), H("レベル番号", 7), H("項目名", 15), H("属性・桁数", 10),
                              H("用途", 10), H("繰返回数", 10), H("バイト数", 8), H("相対位置", 10),
                              H("エンコード方式", 11), H("詳細", -1)}});
}

TEST_F(TableItem, FileHeaderFirstRowHasFourCellsAndSevenValues) {
    const QVXTableLayout& l = Layout(9);
    // The two rows do not share column widths: the first has 20, 30, 15 and the second 7, 10, 7
    // and so on. That is allowed for style 1 alone.
    ExpectBlocks(l, {{H("ファイル名", 20), V(30), H("外部名", 15), V(-1)},
                     {H("種類", 7), V(10), H("編成", 7), V(10), H("レコード形式", 12), V(10),
                      H("レコード長", 12), V(10), H("ブロック長", 12), V(-1)}});
    auto rows = Walk(l, Span(l));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].size(), 4u);
    EXPECT_EQ(rows[1].size(), 10u);
    // Two values in the first row and five in the second. Places behind the -1 of the first row
    // hold 0 as well, but RowExtent keeps them from being counted.
    EXPECT_EQ(ValueCells(l), 7);
}

TEST_F(TableItem, FontHeadingSpansItsFiveSubHeadings) {
    const QVXTableLayout& l = Layout(29);
    ExpectBlocks(
        l, {{H("No.", 5), H("レベル番号", 7), H("項目名", 15), H("位置(縦・横)", 7), H("属性・桁数", 7),
             H("繰返し", 7), H("フォント", 7), E(5), E(5), E(5), E(10), H("詳細", -1)},
            {E(-2), E(-2), E(-2), E(-2), E(-2), E(-2), H("フォント名", 7), H("スタイル", 5), H("サイズ", 5),
             H("色", 5), H("その他", 10), E(-2)}});
    auto rows = Walk(l, Span(l));
    // Six single cells, the merged font cell at column 7 and the closing cell at column 12 make 8.
    // Columns 8 to 11 give no cell.
    ASSERT_EQ(rows[0].size(), 8u);
    for (const WalkCell& cell : rows[0]) {
        const bool font = cell.column == 7;
        // The font column has a real width of 7 below it, which ends its row span at 1. All other
        // cells have -2 below and reach into the second row.
        EXPECT_EQ(cell.rowSpan, font ? 1 : 2) << cell.column;
        EXPECT_EQ(cell.colSpan, font ? 5 : 1) << cell.column;
    }
    EXPECT_EQ(rows[0].back().column, 12);
    ASSERT_EQ(rows[1].size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rows[1][i].column, 7 + i);
}

TEST_F(TableItem, ParameterHeadingSpansAllColumns) {
    const QVXTableLayout& l = Layout(40);
    ExpectBlocks(l, {{H("引数", 7), V(7), V(20), V(11), V(15), V(13), V(11), V(-1)},
                     {H("No.", 7), H("レベル番号", 7), H("項目名", 20), H("属性・桁数", 11), H("用途", 15),
                      H("繰返回数", 13), H("エンコード方式", 11), H("詳細", -1)}});
    auto rows = Walk(l, Span(l));
    // The merged cell covers columns 1 to 8 and with them the closing -1, so the walk of this row
    // stops after one cell.
    ASSERT_EQ(rows[0].size(), 1u);
    EXPECT_EQ(rows[0][0].colSpan, 8);
    EXPECT_EQ(rows[0][0].rowSpan, 1);
    EXPECT_EQ(rows[1].size(), 8u);
}

TEST_F(TableItem, OleDescriptionValueSpansToTheEnd) {
    const QVXTableLayout& l = Layout(76);
    ExpectBlocks(
        l, {{H("ProgID名", 15), V(20), H("バージョン情報", 15), V(11), H("オブジェクトタイプ", 17), V(-1)},
            {H("説明文字列", 15), V(20), E(15), E(11), E(17), E(-1)}});
    const QVXTableSpan* s = Span(l);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->nAlign, 1);
    auto rows = Walk(l, s);
    // The label in column 1 and the value merged over columns 2 to 6. The covered entries keep
    // widths of their own, the last being -1, which makes the value the closing cell.
    ASSERT_EQ(rows[1].size(), 2u);
    EXPECT_EQ(rows[1][1].heading, 0);
    EXPECT_EQ(rows[1][1].colSpan, 5);
}

TEST_F(TableItem, RecordHeaderLibraryValueSpansThreeColumns) {
    const QVXTableLayout& l = Layout(85);
    ExpectBlocks(
        l, {{H("登録集名", 20), V(30), E(20), E(-1)}, {H("レコード名", 20), V(30), H("詳細", 20), V(-1)}});
    auto rows = Walk(l, Span(l));
    // Here the merged value is in the first row and covers columns 2 to 4, while the second row
    // keeps two separate label and value pairs.
    ASSERT_EQ(rows[0].size(), 2u);
    EXPECT_EQ(rows[0][1].heading, 0);
    EXPECT_EQ(rows[0][1].colSpan, 3);
    EXPECT_EQ(rows[1].size(), 4u);
}

TEST_F(TableItem, HeadingsMayHoldALineFeed) {
    // The line feed is part of the stored text and has to come through the CP932 conversion
    // unchanged.
    EXPECT_EQ(Text(Layout(22).blocks[0].nHeading[2]), "制御頭書き\n最終行位置");
    EXPECT_EQ(Text(Layout(53).blocks[0].nHeading[1]), "メニュー\nグループ名");
}

// Ids from 27460 to 27679 are left out on purpose: they are the captions, so a caption used as a
// column heading fails.
bool HeadingId(int id) {
    return (id >= 27240 && id <= 27459) || (id >= 27680 && id <= 27692);
}

// What the Word and HTML writers rely on, for every layout.
TEST_F(TableItem, EveryLayoutKeepsTheStructuralRules) {
    for (int n = 0; n < CQVXTableItem::kLayoutCount; ++n) {
        SCOPED_TRACE("layout " + std::to_string(n));
        const QVXTableLayout& l = Layout(n);
        // The size checks are fatal because the loops below use these numbers as array bounds: 15
        // columns and 8 blocks are what a record holds.
        ASSERT_GE(l.nColumns, 1);
        ASSERT_LE(l.nColumns, 15);
        ASSERT_GE(l.nBlocks, 1);
        ASSERT_LE(l.nBlocks, 8);
        EXPECT_TRUE(l.nStyle == 1 || l.nStyle == 2);
        if (l.nCaption != 0) {
            EXPECT_GE(l.nCaption, 27460);
            EXPECT_LE(l.nCaption, 27679);
            EXPECT_NE(Text(l.nCaption), "");
        }

        const QVXTableSpan* span = nullptr;
        if (l.nSpanFlag == 1) {
            span = store.GetSpanInfo(l.nSpanInfo);
            ASSERT_NE(span, nullptr) << "merged-cell record " << l.nSpanInfo;
            ASSERT_LE(span->nRow, l.nBlocks);
            ASSERT_GE(span->nFirstColumn, 1);
            ASSERT_LT(span->nFirstColumn, span->nLastColumn);
            // A merged cell may not reach past the end of its row. The coverage count further down
            // also relies on this to stay inside its grid.
            ASSERT_LE(span->nLastColumn, RowExtent(l, span->nRow - 1));
            // Starting at nFirstColumn without subtracting 1 skips the cell's own column. For
            // columns 2 to 6, c runs from 2 to 5, which is columns 3 to 6.
            for (int c = span->nFirstColumn; c < span->nLastColumn; ++c) {
                EXPECT_LE(l.blocks[span->nRow - 1].nHeading[c], 0) << "covered column " << c + 1;
                // A -2 here would give the place to the cell above and to the merged cell at once.
                EXPECT_NE(l.blocks[span->nRow - 1].nWidth[c], -2) << "covered column " << c + 1;
            }
        } else {
            EXPECT_EQ(l.nSpanFlag, 0);
            EXPECT_EQ(l.nSpanInfo, 0);
        }

        // Goes through all eight stored blocks. Unused ones get extent 0, so each of their entries
        // has to be 0.
        for (int b = 0; b < 8; ++b) {
            SCOPED_TRACE("block " + std::to_string(b + 1));
            const int extent = b < l.nBlocks ? RowExtent(l, b) : 0;
            int sum = 0;
            for (int c = 0; c < 15; ++c) {
                const int h = l.blocks[b].nHeading[c];
                const int w = l.blocks[b].nWidth[c];
                if (c >= extent) {
                    EXPECT_EQ(h, 0) << "column " << c + 1;
                    EXPECT_EQ(w, 0) << "column " << c + 1;
                    continue;
                }
                if (b == 0) {
                    // Nothing lies above the first block, so a -2 there could not be resolved.
                    EXPECT_NE(w, -2) << "column " << c + 1;
                }
                EXPECT_GE(h, -1) << "column " << c + 1;
                if (h > 0) {
                    EXPECT_TRUE(HeadingId(h)) << h;
                    EXPECT_NE(Text(h), "") << h;
                }
                if (w == -2 && b > 0) {
                    EXPECT_LT(c, RowExtent(l, b - 1)) << "nothing above column " << c + 1;
                    // Walk passes over a -2 place before it looks at the heading, so a text stored
                    // there would never appear.
                    EXPECT_EQ(h, -1) << "text under column " << c + 1;
                }
                const int rw = ResolvedWidth(l, b, c);
                if (rw == -1) {
                    EXPECT_EQ(c, extent - 1);
                    // The fixed widths before the closing column must leave room for it. Places
                    // covered from above count with their resolved width: both rows of layout 29
                    // come to 80.
                    EXPECT_LT(sum, 100);
                } else {
                    EXPECT_GT(rw, 0) << "column " << c + 1;
                    sum += rw;
                }
                // Heading rows share one set of column widths.
                if (l.nStyle == 2) {
                    EXPECT_EQ(rw, l.blocks[0].nWidth[c]) << "column " << c + 1;
                }
            }
            // A row without -1 has to fill the width exactly. The block test comes first because
            // an unused block has extent 0 and would be asked for column -1.
            if (b < l.nBlocks && ResolvedWidth(l, b, extent - 1) != -1) {
                EXPECT_EQ(sum, 100);
            }
        }

        // Every place of a used row belongs to exactly one cell, and each value
        // follows its label.
        std::vector<std::vector<int>> used(l.nBlocks, std::vector<int>(l.nColumns, 0));
        for (const auto& row : Walk(l, span))
            for (size_t i = 0; i < row.size(); ++i) {
                const WalkCell& cell = row[i];
                if (l.nStyle == 1 && cell.heading == 0) {
                    // The cell before must be a real label, so two values in a row or a value at
                    // the start of a row fail. Empty cells with heading -1 are exempt.
                    EXPECT_TRUE(i > 0 && row[i - 1].heading > 0)
                        << "value without label, block " << cell.block << " column " << cell.column;
                }
                for (int b = cell.block - 1; b < cell.block - 1 + cell.rowSpan; ++b)
                    for (int c = cell.column - 1; c < cell.column - 1 + cell.colSpan; ++c) ++used[b][c];
            }
        for (int b = 0; b < l.nBlocks; ++b)
            for (int c = 0; c < RowExtent(l, b); ++c) {
                // No document gives the middle headings of the database table.
                if (n == 81 && b == 0 && c >= 1 && c <= 3) continue;
                EXPECT_EQ(used[b][c], 1) << "block " << b + 1 << " column " << c + 1;
            }
    }
}

}  // namespace
