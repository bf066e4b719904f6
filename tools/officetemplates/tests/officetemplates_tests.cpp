// The generated templates open in the servers and carry the settings the
// writers read, through the wrappers the writers use.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/com/ole_variant.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "writers/officewrap/QVXOfficeWrap.h"

using namespace platform::com;
using platform::text::sjis;
namespace fs = std::filesystem;

namespace {
// Opens the generated templates through the automation wrappers and compares what reads back with
// the values that the template builder sets. The Word and Excel tests declare an Ole first, so it
// is destroyed last, after the wrappers and variants that need OLE initialised. The HTML template
// is checked as plain text, and the last test lets LibreOffice convert the other templates as an
// outside reader. The templates must be built before the tests run, because nothing here creates
// them.
struct Ole {
    Ole() { OleInitialize(); }
    ~Ole() { OleUninitialize(); }
};
std::string Template(const char* name) {
    return std::string(QV_TEMPLATE_DIR) + "/" + name;
}
}  // namespace

TEST(OfficeTemplates, WordTemplateHoldsTheSettingsTable) {
    Ole ole;
    CQVXWord_Application app;
    ASSERT_TRUE(app.CreateDispatch("Word.Application"));
    CQVXWord_Documents docs(app.GetDocuments());
    // The wrappers take pointers to variants, so each argument needs a named variable that lives
    // through the call.
    COleVariant name(Template("WORD_DEFAULT.DOT")), f(false), e(""), z(int16_t(0));
    CQVXWord_Document doc(docs.Open(&name, &f, &f, &f, &e, &e, &f, &e, &e, &z));
    CQVXWord_Tables tables(doc.GetTables());
    ASSERT_EQ(tables.GetCount(), 1);
    CQVXWord_Table table(tables.Item(1));
    EXPECT_EQ(CQVXWord_Rows(table.GetRows()).GetCount(), 9);
    EXPECT_EQ(CQVXWord_Columns(table.GetColumns()).GetCount(), 2);
    // Each odd row keeps one setting in column 2: row 1 the title shading, row 3 the outer border,
    // row 5 the inner border, row 7 a font.
    CQVXWord_Shading sh(CQVXWord_Cell(table.Cell(1, 2)).GetShading());
    EXPECT_EQ(sh.GetTexture(), 200);
    EXPECT_EQ(sh.GetBackgroundPatternColorIndex(), 8);
    // Item(-1) is Word's top border. The builder sets all outside edges of the cell together, so
    // one edge stands for them.
    CQVXWord_Border outside(CQVXWord_Borders(CQVXWord_Cell(table.Cell(3, 2)).GetBorders()).Item(-1));
    EXPECT_EQ(outside.GetLineStyle(), 1);
    EXPECT_EQ(outside.GetLineWidth(), 8);
    CQVXWord_Border inside(CQVXWord_Borders(CQVXWord_Cell(table.Cell(5, 2)).GetBorders()).Item(-1));
    // Width 4 here against 8 in row 3 shows that the two border samples have not been swapped.
    EXPECT_EQ(inside.GetLineWidth(), 4);
    CQVXWord_Font font(CQVXWord_Range(CQVXWord_Cell(table.Cell(7, 2)).GetRange()).GetFont());
    EXPECT_EQ(font.GetName(), sjis("ＭＳ ゴシック"));
    EXPECT_FLOAT_EQ(font.GetSize(), 9.0f);
    CQVXWord_Sections secs(doc.GetSections());
    CQVXWord_HeadersFooters hf(CQVXWord_Section(secs.Item(1)).GetHeaders());
    // Item 1 is the primary header. Its marker must still be there literally, since the writer
    // replaces it later.
    std::string text = CQVXWord_Range(CQVXWord_HeaderFooter(hf.Item(1)).GetRange()).GetText();
    EXPECT_NE(text.find("&&DOCUMENT-TITLE"), std::string::npos);
}

// The settings table is read from the template itself; a document made from
// the template holds nothing of it, and its first table stands alone.
TEST(OfficeTemplates, DocumentsFromTheTemplateHoldNothingOfTheSettingsTable) {
    Ole ole;
    CQVXWord_Application app;
    ASSERT_TRUE(app.CreateDispatch("Word.Application"));
    CQVXWord_Documents docs(app.GetDocuments());
    COleVariant tmpl(Template("WORD_DEFAULT.DOT")), z(int16_t(0));
    // Add makes a new document based on the template, while Open below opens the template itself.
    // That is why the table count is 0 here and 1 at the end.
    CQVXWord_Document doc(docs.Add(&tmpl, &z));
    EXPECT_EQ(CQVXWord_Tables(doc.GetTables()).GetCount(), 0);
    EXPECT_EQ(CQVXWord_Range(doc.GetContent()).GetText(), "\r");  // one empty paragraph
    // A writer's first table, added at the end of a fresh document.
    CQVXWord_Range end(doc.GetContent());
    // Zero collapses the range to its end, so the table goes in at a point and replaces no text.
    end.Collapse(&z);
    CQVXWord_Tables tables(doc.GetTables());
    CQVXWord_Table added(tables.Add(end, 1, 3));
    CQVXWord_Range(CQVXWord_Cell(added.Cell(1, 1)).GetRange()).InsertAfter("first");
    EXPECT_EQ(CQVXWord_Rows(added.GetRows()).GetCount(), 1);
    EXPECT_EQ(tables.GetCount(), 1);
    qvtest::TempDir dir;
    // Format 16 is the Office Open XML document, a zip archive whose main part can be unpacked
    // below.
    COleVariant out(dir.file("doc.docx")), fmt(int16_t(16)), e("");
    doc.SaveAs(&out, &fmt, &z, &e, &z, &e, &z, &z, &z, &z, &z);
    std::string cmd =
        "unzip -p '" + dir.file("doc.docx") + "' word/document.xml > '" + dir.file("d.xml") + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string xml = qvtest::ReadFile(dir.file("d.xml"));
    // The body starts with the added table: no hidden paragraph, shading or
    // sample text is left before it.
    EXPECT_EQ(xml.find("w:vanish"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("w:shd"), std::string::npos) << xml;
    // The wrappers work with Shift-JIS text but document.xml is UTF-8, so the sample is converted
    // before the search. Unconverted bytes would never match and the check would prove nothing.
    EXPECT_EQ(xml.find(platform::text::ToUtf8(sjis("サンプル"))), std::string::npos) << xml;
    size_t body = xml.find("<w:body>");
    ASSERT_NE(body, std::string::npos);
    // "<w:body>" is 8 characters long, so body + 8 is the first character inside it, where the 7
    // characters of "<w:tbl>" must stand.
    EXPECT_EQ(xml.compare(body + 8, 7, "<w:tbl>"), 0) << xml.substr(body, 200);
    // The template itself still holds the settings table.
    COleVariant name(Template("WORD_DEFAULT.DOT")), f(false);
    CQVXWord_Document again(docs.Open(&name, &f, &f, &f, &e, &e, &f, &e, &e, &z));
    EXPECT_EQ(CQVXWord_Tables(again.GetTables()).GetCount(), 1);
}

TEST(OfficeTemplates, ExcelTemplateHoldsTheSettingsCells) {
    Ole ole;
    CQVXExcel_Application app;
    ASSERT_TRUE(app.CreateDispatch("Excel.Application"));
    CQVXExcel_Workbooks books(app.GetWorkbooks());
    COleVariant z(int16_t(0));
    CQVXExcel_Workbook book(books.Open(Template("EXCEL_DEFAULT.XLT"), z, z, z, z, z, z, z, z, z, z, z, z));
    CQVXExcel_Worksheet sheet(CQVXExcel_Sheets(book.GetSheets()).GetItem(COleVariant(int16_t(1))));
    auto cell = [&](const char* a) {
        return CQVXExcel_Range(sheet.GetRange(COleVariant(a), COleVariant(a)));
    };
    COleVariant pattern = CQVXExcel_Interior(cell("B1").GetInterior()).GetPattern();
    // The property comes back as a variant of whatever type the server chose. Converting it first
    // makes lVal the valid member to read.
    pattern.ChangeType(VT_I4);
    EXPECT_EQ(pattern.lVal, 17);
    // Item 8 is Excel's top edge, the one edge that the builder draws on B3.
    COleVariant weight = CQVXExcel_Border(CQVXExcel_Borders(cell("B3").GetBorders()).GetItem(8)).GetWeight();
    weight.ChangeType(VT_I4);
    EXPECT_EQ(weight.lVal, 2);
    COleVariant size = CQVXExcel_Font(cell("B9").GetFont()).GetSize();
    size.ChangeType(VT_R8);
    EXPECT_DOUBLE_EQ(size.dblVal, 9.0);
    EXPECT_EQ(CQVXExcel_PageSetup(sheet.GetPageSetup()).GetCenterHeader(), "&&DOCUMENT-TITLE");
}

TEST(OfficeTemplates, HtmlTemplateHasMetaAndBody) {
    std::string text = qvtest::ReadFile(Template("BASE_TAG.HTML"));
    EXPECT_NE(text.find("<META HTTP-EQUIV=\"Content-Type\""), std::string::npos);
    EXPECT_NE(text.find("<BODY BGCOLOR=\"#FFFFFF\""), std::string::npos);
    EXPECT_NE(text.find("\r\n"), std::string::npos);
}

TEST(OfficeTemplates, LibreOfficeOpensTheTemplates) {
    // A machine without soffice skips the test instead of failing it.
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice is not installed";
    qvtest::TempDir dir;
    for (const char* name :
         {"WORD_DEFAULT.DOT", "WORD_COVER.DOT", "WORD_SUBCOVER.DOT", "EXCEL_DEFAULT.XLT"}) {
        // The private profile inside the temporary folder keeps the run apart from the user's own
        // LibreOffice settings and any open instance.
        std::string cmd = "soffice -env:UserInstallation=file://" + dir.str() +
                          "/profile --headless --convert-to pdf --outdir " + dir.str() + " " +
                          Template(name) + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << name;
        // The PDF takes the template's stem, so WORD_COVER.DOT must give WORD_COVER.pdf. Its
        // presence is checked besides the exit status.
        EXPECT_TRUE(fs::exists(dir.file(fs::path(name).stem().string() + ".pdf"))) << name;
    }
}
