// The Excel writer writes list documents from the product template; the
// workbooks are read back with openpyxl and opened by LibreOffice.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/com/com.h"
#include "platform/text/sjis.h"
#include "writers/tests/excel_support.h"

namespace fs = std::filesystem;
using exceltest::Keyword;
using exceltest::ReadSheet;
using platform::text::sjis;

namespace {

class ExcelList : public ::testing::Test {
protected:
    void SetUp() override { platform::com::OleInitialize(); }
    void TearDown() override { platform::com::OleUninitialize(); }

    // The header keywords of the product template.
    static CQVXOOpKeywordArray HeaderKeywords() {
        CQVXOOpKeywordArray keywords;
        keywords.Add(Keyword("SYSTEM-NAME", sjis("システム名").c_str(), "", sjis("給与システム").c_str()),
                     false);
        keywords.Add(
            Keyword("DOCUMENT-TITLE", sjis("ドキュメント名").c_str(), "", sjis("プログラム一覧").c_str()),
            false);
        keywords.Add(Keyword("DOCUMENT-CREATE-DATE", sjis("作成日").c_str(), "", "2024/04/01"), false);
        return keywords;
    }

    qvtest::TempDir m_dir;
};

TEST_F(ExcelList, ProgramListFromTheTemplate) {
    std::string target = m_dir.file("PGMLIST.xlsx");
    qvtest::WriteFile(target, "old list");
    exceltest::Writer writer;
    exceltest::StartWriter(writer);
    ASSERT_EQ(writer.Create(target, exceltest::TemplatePath()), 1);
    // The old list stays in place, with a second name, until the new one
    // is saved over it.
    EXPECT_EQ(qvtest::ReadFile(target), "old list");
    EXPECT_EQ(qvtest::ReadFile(writer.GetBackupPath()), "old list");
    ASSERT_EQ(writer.EditHeaderFooter(HeaderKeywords()), 1);
    ASSERT_EQ(writer.WriteFmtTable(20100, exceltest::ProgramColumns(), exceltest::ProgramRows(12)), 1);
    ASSERT_EQ(writer.WriteString("ignored", 1), 1);
    ASSERT_EQ(writer.Save(), 1);
    ASSERT_EQ(writer.Close(), 1);
    std::string backup = writer.GetBackupPath();
    writer.RemoveBackup();
    EXPECT_FALSE(fs::exists(backup));
    writer.QuitExcel();
    EXPECT_EQ(writer.GetErrorCode(), 0);
    ASSERT_EQ(qvtest::ReadFile(target).substr(0, 2), "PK");

    if (!exceltest::HasPython("openpyxl")) GTEST_SKIP() << "python3-openpyxl is not installed";
    auto sheet = ReadSheet(target, m_dir);
    // Titles: the alias where there is one, else the name.
    EXPECT_EQ(sheet["A1"], "No.\n");
    EXPECT_EQ(sheet["B1"], "プログラムID\n");
    EXPECT_EQ(sheet["C1"], "区分\n");
    EXPECT_EQ(sheet["D1"], "備考\n");
    // The NUMBER column is numbered by the writer whatever the rows hold.
    for (int r = 1; r <= 12; ++r) {
        std::string row = std::to_string(r + 1);
        EXPECT_EQ(sheet["A" + row], std::to_string(r) + "\n") << row;
        EXPECT_EQ(sheet["B" + row], platform::text::Format("PGM%03d\n", r)) << row;
        // Every second row is banded, the first is not.
        EXPECT_EQ(sheet["A" + row + ".fill"], r % 2 ? "None" : "gray125") << row;
        EXPECT_EQ(sheet["D" + row + ".fill"], r % 2 ? "None" : "gray125") << row;
        EXPECT_EQ(sheet["C" + row + ".font"], "False,False,9.0,ＭＳ ゴシック") << row;
    }
    EXPECT_EQ(sheet["C2"], "主プログラム\n");
    EXPECT_EQ(sheet["C4"], "副プログラム\n");
    EXPECT_EQ(sheet["D3"], "一行目\n二行目\n");
    EXPECT_EQ(sheet["D2"], "\n");
    EXPECT_EQ(sheet.count("A14"), 0u);
    // Title row: shaded, framed, in the output font.
    for (const char* c : {"A1", "B1", "C1", "D1"}) {
        EXPECT_EQ(sheet[std::string(c) + ".fill"], "gray125") << c;
        EXPECT_EQ(sheet[std::string(c) + ".border"], "thin,thin,thin,thin") << c;
        EXPECT_EQ(sheet[std::string(c) + ".font"], "False,False,9.0,ＭＳ ゴシック") << c;
    }
    // Data block: outer frame, inner vertical and horizontal lines.
    EXPECT_EQ(sheet["A2.border"], "thin,thin,thin,thin");
    EXPECT_EQ(sheet["D7.border"], "thin,thin,thin,thin");
    EXPECT_EQ(sheet["D13.border"], "thin,thin,thin,thin");
    EXPECT_EQ(sheet.count("E2.border"), 0u);
    EXPECT_EQ(sheet["header.left"], "給与システム");
    EXPECT_EQ(sheet["header.center"], "プログラム一覧");
    EXPECT_EQ(sheet["header.right"], "2024/04/01");
    EXPECT_EQ(sheet["footer.center"], "&P / &N");
    EXPECT_EQ(sheet["titles"], "$1:$1");
    EXPECT_EQ(sheet["fit"], "1");
}

// The product template's look cells (column B, rows 1 to 9) set the
// writer's look and are not carried into the list: below the title row the
// list's cells have only the look the writer gives them.
TEST_F(ExcelList, TheTemplatesLookCellsStayOutOfTheList) {
    if (!exceltest::HasPython("openpyxl")) GTEST_SKIP() << "python3-openpyxl is not installed";
    struct Case {
        const char* name;
        int rows;
    } cases[] = {{"past the look cells", 12}, {"short of them", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exceltest::Writer writer;
        // Neither shading of rows nor lines: every look would come from the template.
        exceltest::StartWriter(writer, 1, 0, 0);
        const std::string target = m_dir.file(std::string("looks") + std::to_string(c.rows) + ".xlsx");
        ASSERT_EQ(writer.Create(target, exceltest::TemplatePath()), 1);
        ASSERT_EQ(writer.WriteFmtTable(20100, exceltest::ProgramColumns(), exceltest::ProgramRows(c.rows)),
                  1);
        ASSERT_EQ(writer.Save(), 1);
        ASSERT_EQ(writer.Close(), 1);
        writer.QuitExcel();
        auto sheet = ReadSheet(target, m_dir);
        auto look = [&](const std::string& key, const char* none) {
            auto it = sheet.find(key);
            return it != sheet.end() ? it->second : std::string(none);
        };
        // The heading keeps its shading.
        EXPECT_EQ(sheet["B1.fill"], "gray125");
        for (int r = 2; r <= 9; ++r) {
            const std::string cell = "B" + std::to_string(r);
            EXPECT_EQ(look(cell + ".fill", "None"), "None") << cell;
            EXPECT_EQ(look(cell + ".border", "None,None,None,None"), "None,None,None,None") << cell;
            // Data rows take the output font; cells past the data the standard one.
            if (r <= c.rows + 1)
                EXPECT_EQ(sheet[cell + ".font"], "False,False,9.0,ＭＳ ゴシック") << cell;
            else
                EXPECT_NE(look(cell + ".font", ""), "False,False,9.0,ＭＳ ゴシック") << cell;
        }
    }
}

// Title rows of the template decide where titles and data go; the options
// decide shading, banding and lines.
TEST_F(ExcelList, TitleRowsOfTheTemplateAndOptions) {
    if (!exceltest::HasPython("openpyxl")) GTEST_SKIP() << "python3-openpyxl is not installed";
    std::string templ = m_dir.file("TITLES.XLT");
    exceltest::MakeTemplate(templ, "$2:$3");
    struct Case {
        const char* name;
        int rows, shading, banding, border;
    } cases[] = {{"five", 5, 1, 1, 1}, {"one", 1, 1, 1, 1}, {"none", 0, 1, 0, 1}, {"bands", 3, 0, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exceltest::Writer writer;
        exceltest::StartWriter(writer, c.shading, c.banding, c.border);
        std::string target = m_dir.file(std::string(c.name) + ".xlsx");
        ASSERT_EQ(writer.Create(target, templ), 1);
        ASSERT_EQ(writer.WriteFmtTable(20100, exceltest::ProgramColumns(), exceltest::ProgramRows(c.rows)),
                  1);
        ASSERT_EQ(writer.Save(), 1);
        ASSERT_EQ(writer.Close(), 1);
        auto sheet = ReadSheet(target, m_dir);
        // A cell the sheet does not hold has no fill and no lines.
        auto look = [&](const std::string& key) {
            auto it = sheet.find(key);
            if (it != sheet.end()) return it->second;
            return std::string(key.find(".fill") != std::string::npos ? "None" : "None,None,None,None");
        };
        EXPECT_EQ(sheet["titles"], "$2:$3");
        EXPECT_EQ(sheet["A3"], "No.\n");
        EXPECT_EQ(sheet.count("A2"), 0u);
        EXPECT_EQ(sheet.count("A1"), 0u);
        for (int r = 1; r <= c.rows; ++r)
            EXPECT_EQ(sheet["A" + std::to_string(r + 3)], std::to_string(r) + "\n");
        EXPECT_EQ(sheet.count("A" + std::to_string(c.rows + 4)), 0u);
        // The title block spans rows 2 and 3: with lines, also between them.
        EXPECT_EQ(look("C2.border"), c.border ? "thin,thin,thin,thin" : "None,None,None,None");
        EXPECT_EQ(look("C3.border"), c.border ? "thin,thin,thin,thin" : "None,None,None,None");
        // The titles take the output font with or without shading.
        EXPECT_EQ(look("C3.font"), "False,False,9.0,ＭＳ ゴシック");
        EXPECT_EQ(look("C2.fill"), c.shading ? "gray125" : "None");
        EXPECT_EQ(look("C3.fill"), c.shading ? "gray125" : "None");
        if (c.rows == 5) {
            EXPECT_EQ(look("C4.fill"), "None");
            EXPECT_EQ(look("C5.fill"), "gray125");
            EXPECT_EQ(look("C6.fill"), "None");
            EXPECT_EQ(look("C7.fill"), "gray125");
            EXPECT_EQ(look("C8.fill"), "None");
        }
        if (c.rows == 1) {
            // One row: no band and no inner horizontal line below it.
            EXPECT_EQ(look("C4.fill"), "None");
            EXPECT_EQ(look("C4.border"), "thin,thin,thin,thin");
            EXPECT_EQ(look("C5.border"), "None,None,None,None");
        }
        if (c.rows == 0) {
            EXPECT_EQ(look("C4.border"), "None,None,None,None");
        }
        if (c.rows == 3) {
            EXPECT_EQ(look("C4.fill"), "None");
            EXPECT_EQ(look("C5.fill"), "gray125");
            EXPECT_EQ(look("C5.border"), "None,None,None,None");
        }
    }
}

// A template naming one title row ("$2") has its titles there.
TEST_F(ExcelList, SingleTitleRow) {
    if (!exceltest::HasPython("openpyxl")) GTEST_SKIP() << "python3-openpyxl is not installed";
    std::string templ = m_dir.file("ONE.XLT");
    exceltest::MakeTemplate(templ, "$2");
    exceltest::Writer writer;
    exceltest::StartWriter(writer);
    std::string target = m_dir.file("one.xlsx");
    ASSERT_EQ(writer.Create(target, templ), 1);
    ASSERT_EQ(writer.WriteFmtTable(20100, exceltest::ProgramColumns(), exceltest::ProgramRows(2)), 1);
    ASSERT_EQ(writer.Save(), 1);
    ASSERT_EQ(writer.Close(), 1);
    auto sheet = ReadSheet(target, m_dir);
    EXPECT_EQ(sheet["A2"], "No.\n");
    EXPECT_EQ(sheet["A3"], "1\n");
    EXPECT_EQ(sheet["A4"], "2\n");
    EXPECT_EQ(sheet.count("A1"), 0u);
}

// Markers "&&ID" take the value and "##ID" the label (the alias, else the
// name); the search is case-sensitive and a value holding its own marker is
// inserted once.
TEST_F(ExcelList, KeywordMarkersInHeaderAndFooter) {
    exceltest::Writer writer;
    CQVXOOpKeywordArray keywords;
    keywords.Add(Keyword("", "empty", "", "never"), false);  // no marker to look for
    keywords.Add(Keyword("SYSTEM-ID", sjis("システムID").c_str(), "", "A01"), false);
    keywords.Add(
        Keyword("SYSTEM-NAME", sjis("システム名").c_str(), sjis("業務").c_str(), sjis("給与").c_str()),
        false);
    keywords.Add(Keyword("LOOP", "L", "", "x&&LOOPy"), false);
    struct Case {
        std::string in, out;
    } cases[] = {
        {"Page &&SYSTEM-ID", "Page A01"},
        {"Page 1", "Page 1"},
        {"&&SYSTEM-ID/&&SYSTEM-ID", "A01/A01"},
        {"##SYSTEM-ID ##SYSTEM-NAME", sjis("システムID 業務")},
        {"&&system-id", "&&system-id"},
        {"&&LOOP!", "x&&LOOPy!"},
        {sjis("表&&SYSTEM-NAME表"), sjis("表給与表")},
        {"", ""},
        {"&&", "&&"},
    };
    for (const Case& c : cases) {
        std::string out = "junk";
        writer.ReplaceKeyword(c.in, out, keywords);
        EXPECT_EQ(out, c.out) << c.in;
    }

    // Through Excel: all six texts are replaced and written back.
    std::string templ = m_dir.file("HEADERS.XLT");
    exceltest::MakeTemplate(templ, "", "Page &&SYSTEM-ID", "##SYSTEM-NAME", "plain");
    exceltest::StartWriter(writer);
    ASSERT_EQ(writer.Create(m_dir.file("h.xlsx"), templ), 1);
    ASSERT_EQ(writer.EditHeaderFooter(keywords), 1);
    CQVXExcel_PageSetup page(writer.m_Worksheet.GetPageSetup());
    EXPECT_EQ(page.GetLeftHeader(), "Page A01");
    EXPECT_EQ(page.GetCenterHeader(), sjis("業務"));
    EXPECT_EQ(page.GetRightHeader(), "plain");
    EXPECT_EQ(page.GetCenterFooter(), "&P / &N");
    EXPECT_EQ(page.GetLeftFooter(), "");
}

TEST_F(ExcelList, ColumnLetters) {
    exceltest::Writer writer;
    struct Case {
        int column;
        const char* letters;
    } cases[] = {{1, "A"},   {26, "Z"},   {27, "AA"},   {28, "AB"}, {52, "AZ"},
                 {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {0, ""}};
    for (const Case& c : cases) EXPECT_EQ(writer.GetColumnString(c.column), c.letters) << c.column;
}

// The template's settings cells give the default look.
TEST_F(ExcelList, DefaultSettingsFromTheTemplate) {
    exceltest::Writer writer;
    ASSERT_EQ(writer.ExecExcel(), 1);
    QVXDefSettings s;
    s.ImageFontName = "kept";
    ASSERT_EQ(writer.GetDefaultSettings(exceltest::TemplatePath(), s), 1);
    EXPECT_EQ(s.TitleTextureColor, 0xFFFFFF);
    EXPECT_EQ(s.TitleTextureColorIndex, -4105);
    EXPECT_EQ(s.TitleTexturePattern, 17);
    EXPECT_EQ(s.TitleTexturePatternColor, 0);  // automatic: black
    EXPECT_EQ(s.TitleTexturePatternColorIndex, -4105);
    EXPECT_EQ(s.LineTexturePattern, 17);
    EXPECT_EQ(s.LineTextureColorIndex, -4105);
    EXPECT_EQ(s.OutsideLineStyle, 1);
    EXPECT_EQ(s.OutsideLineWidth, 2);
    EXPECT_EQ(s.InsideLineStyle, 1);
    EXPECT_EQ(s.InsideLineWidth, 2);
    EXPECT_EQ(s.OutputFontBold, 0);
    EXPECT_EQ(s.OutputFontItalic, 0);
    EXPECT_FLOAT_EQ(s.OutputFontSize, 9.0f);
    EXPECT_EQ(s.OutputFontName, sjis("ＭＳ ゴシック"));
    EXPECT_EQ(s.ImageFontName, "kept");
    EXPECT_EQ(writer.GetErrorCode(), 0);
}

// A bold italic look: the title font and the text font both carry it.
TEST_F(ExcelList, BoldItalicLook) {
    if (!exceltest::HasPython("openpyxl")) GTEST_SKIP() << "python3-openpyxl is not installed";
    exceltest::Writer writer;
    ASSERT_EQ(writer.ExecExcel(), 1);
    QVXDefSettings s;
    ASSERT_EQ(writer.GetDefaultSettings(exceltest::TemplatePath(), s), 1);
    s.OutputFontBold = -1;
    s.OutputFontItalic = 1;
    s.OutputFontSize = 12;
    s.OutputFontName = sjis("ＭＳ 明朝");
    s.OutsideLineWidth = -4138;  // medium
    writer.SetDefaultSettings(s);
    writer.SetOption(1, 0, 1);
    std::string target = m_dir.file("bold.xlsx");
    ASSERT_EQ(writer.Create(target, exceltest::TemplatePath()), 1);
    ASSERT_EQ(writer.WriteFmtTable(20100, exceltest::ProgramColumns(), exceltest::ProgramRows(2)), 1);
    ASSERT_EQ(writer.Save(), 1);
    ASSERT_EQ(writer.Close(), 1);
    auto sheet = ReadSheet(target, m_dir);
    EXPECT_EQ(sheet["B1.font"], "True,True,12.0,ＭＳ 明朝");
    EXPECT_EQ(sheet["B2.font"], "True,True,12.0,ＭＳ 明朝");
    EXPECT_EQ(sheet["A1.border"], "medium,thin,medium,medium");
    EXPECT_EQ(sheet["A3.border"], "medium,thin,thin,medium");
    EXPECT_EQ(sheet["A3.fill"], "None");
}

// LibreOffice opens the list and prints it with its title row: twelve rows
// take two pages of the template's A4 landscape, each under the titles.
TEST_F(ExcelList, LibreOfficeConvertsTheListToPdf) {
    if (!exceltest::HasSoffice()) GTEST_SKIP() << "LibreOffice is not installed";
    exceltest::Writer writer;
    exceltest::StartWriter(writer);
    std::string target = m_dir.file("long.xlsx");
    ASSERT_EQ(writer.Create(target, exceltest::TemplatePath()), 1);
    ASSERT_EQ(writer.EditHeaderFooter(HeaderKeywords()), 1);
    ASSERT_EQ(writer.WriteFmtTable(20100, exceltest::ProgramColumns(), exceltest::ProgramRows(12)), 1);
    ASSERT_EQ(writer.Save(), 1);
    ASSERT_EQ(writer.Close(), 1);
    fs::create_directories(m_dir.file("pdf"));
    ASSERT_TRUE(exceltest::RunSoffice({"--convert-to", "pdf", "--outdir", m_dir.file("pdf"), target}, m_dir));
    std::string pdf = m_dir.file("pdf/long.pdf");
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(qvtest::ReadFile(pdf).substr(0, 5), "%PDF-");
    EXPECT_EQ(exceltest::PdfPages(pdf), 2);
    // Texts wrapped in their cells come in pieces: the pieces are joined.
    std::string text = exceltest::PdfText(pdf, m_dir);
    std::erase(text, '\n');
    for (const char* shown : {"No.", "プログラムID", "区分", "給与システム", "プログラム一覧", "2024/04/01",
                              "一行目", "二行目", "1 / 2", "2 / 2"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
    const size_t second = text.find("2 / 2");
    EXPECT_NE(text.find("プログラムID", second), std::string::npos) << text;
    // The rows in their order.
    size_t at = 0;
    for (int r = 1; r <= 12; ++r) {
        size_t next = text.find(platform::text::Format("PGM%03d", r), at);
        ASSERT_NE(next, std::string::npos) << r << " in " << text;
        at = next;
    }
}

}  // namespace

namespace {

TEST(ExcelListColumns, AListWithoutColumnsWritesNoCell) {
    platform::com::OleInitialize();
    qvtest::TempDir dir;
    {
        exceltest::Writer writer;
        exceltest::StartWriter(writer);
        ASSERT_EQ(writer.Create(dir.file("empty.xlsx"), exceltest::TemplatePath()), 1);
        EXPECT_EQ(writer.WriteFmtTable(220020, CQVXOOpKeywordArray(), exceltest::ProgramRows(3)), 1);
        EXPECT_EQ(writer.GetErrorCode(), 0);
        ASSERT_EQ(writer.Save(), 1);
        ASSERT_EQ(writer.Close(), 1);
        writer.QuitExcel();
    }
    platform::com::OleUninitialize();
}

}  // namespace
