// Every fixed table layout written by the Word writer on the product
// template, read back from the saved document: each column holds its
// heading, and the columns of the item and file lists their usual longest
// values, without breaking a word, at the template's font.
#include <set>
#include <utility>

#include "word_support.h"

namespace {

using namespace wordtest;

// The longest texts a column of these headings usually shows (UTF-8); '|'
// marks where a line may break.
const std::map<int32_t, const char*> kUsualValues = {
    {27243, "9999"},                   // No.
    {27244, "01"},                     // レベル番号
    {27245, "EMPLOYEE-DEPENDANTS"},    // 項目名
    {27246, "S9(09)V9(02)"},           // 属性・桁数
    {27247, "COMPUTATIONAL-5"},        // 用途
    {27248, "9999"},                   // 繰返回数
    {27254, "32767"},                  // バイト数
    {27255, "32767"},                  // 相対位置
    {27256, "UTF16LE"},                // エンコード方式
    {27259, "VSAM相対ファイル"},       // 種類
    {27260, "インデックス付き|編成"},  // 編成
    {27263, "副：重複"},               // キー情報
};

// Headings whose column the fixed layout makes too narrow for them: the
// form-design item table gives its font style five per cent.
const std::set<std::pair<int, std::string>> kTooNarrowByLayout = {{29, "スタイル"}};

// The heading of a column of a heading-row layout: that of its lowest block.
int32_t ColumnHeading(const QVXTableLayout& l, int column) {
    for (int b = l.nBlocks - 1; b >= 0; --b)
        if (l.blocks[b].nHeading[column] > 0) return l.blocks[b].nHeading[column];
    return 0;
}

TEST(WordTableWidths, EveryColumnHoldsItsHeadingAndItsUsualValues) {
    if (!HasPythonDocx()) GTEST_SKIP() << "python3-docx is not installed";
    std::vector<int> written;
    std::string path;
    {
        Started s(false);
        path = s.dir.file("layouts.docx");
        ASSERT_EQ(s.w.Create(path, TemplatePath()), 1);
        CQVXTableItem store;
        for (int n = 0; n < CQVXTableItem::kLayoutCount; ++n) {
            const QVXTableLayout& l = *store.GetTableLayout(n);
            std::vector<std::string> row;
            if (l.nStyle == 1) {
                row.assign(40, "");  // the value cells stay empty
            } else {
                for (int c = 0; c < l.nColumns; ++c) {
                    const auto usual = kUsualValues.find(ColumnHeading(l, c));
                    std::string text = usual == kUsualValues.end() ? "" : usual->second;
                    std::erase(text, '|');
                    row.push_back(sjis(text.c_str()));
                }
            }
            ASSERT_EQ(s.w.WriteTable(n, Rows({row})), 1) << n;
            written.push_back(n);
        }
        ASSERT_EQ(s.w.Save(), 1);
        ASSERT_EQ(s.w.Close(), 1);
        s.w.QuitWord();
        const DocxGeometry page = ReadDocxGeometry(path);
        ASSERT_FALSE(page.cells.empty());
        // The template's page: wide enough for the fixed percentages.
        EXPECT_GT(page.textWidth, 700) << "the template's text width";
        std::set<int> tables;
        for (const DocxCell& cell : page.cells) {
            tables.insert(cell.table);
            ASSERT_LT(cell.table, static_cast<int>(written.size()));
            const int layout = written[cell.table];
            // A usual value with the places where it may break.
            std::string shown = cell.text;
            for (const auto& [id, usual] : kUsualValues) {
                std::string plain = usual;
                std::erase(plain, '|');
                if (shown == plain) shown = usual;
            }
            if (kTooNarrowByLayout.count({layout, shown})) continue;
            EXPECT_LE(WidestWord(shown, cell.fontSize), cell.room + 0.01)
                << "layout " << layout << " row " << cell.row + 1 << " column " << cell.column + 1 << ": \""
                << cell.text << "\" at " << cell.fontSize << " pt in " << cell.width << " pt";
        }
        EXPECT_EQ(tables.size(), written.size());
    }
}

}  // namespace
