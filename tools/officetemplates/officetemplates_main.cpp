// Builds the product templates WORD_DEFAULT.DOT, the covers' WORD_COVER.DOT
// and WORD_SUBCOVER.DOT, EXCEL_DEFAULT.XLT and BASE_TAG.HTML through the
// same automation servers the writers use.
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "outside/office/excel_workbook.h"
#include "outside/office/word_document.h"
#include "platform/com/ole_variant.h"
#include "platform/except/exceptions.h"
#include "platform/fs/file.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"
#include "writers/officewrap/QVXOfficeWrap.h"

using namespace platform::com;
using platform::text::sjis;

namespace {

// Twips of the page set-up of the design documents: A4 landscape, so that
// the fixed-layout tables, whose column widths are per cent of the text
// width, hold their headings and usual values, and a record layout page
// of two rows of fifty bytes fills the text width at a legible size.
constexpr double kTwip = 1.0 / 20;
constexpr double kPageWidth = 16838 * kTwip, kPageHeight = 11906 * kTwip;
constexpr double kMarginTop = 1134 * kTwip, kMarginBottom = 851 * kTwip, kMarginSide = 851 * kTwip;
constexpr double kHeaderDistance = 454 * kTwip, kFooterDistance = 397 * kTwip;
// Space between a cell's edges and its text: narrow, for the same reason.
constexpr int kCellMarginTwips = 28;

// The left and right cell margins of the default table style.
std::string WithCellMargins(const std::string& stylesXml) {
    pugi::xml_document x;
    if (!x.load_string(stylesXml.c_str(), pugi::parse_default | pugi::parse_declaration))
        throw std::runtime_error("the template's styles cannot be read");
    for (pugi::xml_node style : x.document_element().children("w:style")) {
        if (std::string(style.attribute("w:type").value()) != "table" ||
            std::string(style.attribute("w:default").value()) != "1")
            continue;
        pugi::xml_node pr = style.child("w:tblPr");
        if (!pr) pr = style.append_child("w:tblPr");
        pugi::xml_node mar = pr.child("w:tblCellMar");
        if (!mar) mar = pr.append_child("w:tblCellMar");
        for (const char* side : {"w:left", "w:right"}) {
            pugi::xml_node m = mar.child(side);
            if (!m) m = mar.append_child(side);
            if (!m.attribute("w:w")) m.append_attribute("w:w");
            if (!m.attribute("w:type")) m.append_attribute("w:type");
            m.attribute("w:w") = kCellMarginTwips;
            m.attribute("w:type") = "dxa";
        }
    }
    std::ostringstream out;
    x.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

// What the automation does not reach: the settings table is there for the
// writer to read, not to print, so its text is hidden (the Word server
// leaves hidden text of a template out of the documents made from it); the
// page set-up and the table style's cell margins.
void FinishWordTemplate(const std::string& path) {
    auto doc = office::word::Document::Load(path);
    for (auto& block : doc->body->blocks) {
        if (!block.table) continue;
        for (auto& row : block.table->rows)
            for (auto& cell : row->cells)
                cell->story->ForEachParagraph([](office::word::Paragraph& p) {
                    p.mark.hidden = true;
                    for (auto& run : p.runs) run.props.hidden = true;
                });
    }
    office::word::Section& section = doc->sections.front();
    section.pageWidth = kPageWidth;
    section.pageHeight = kPageHeight;
    section.landscape = true;
    section.marginTop = kMarginTop;
    section.marginBottom = kMarginBottom;
    section.marginLeft = section.marginRight = kMarginSide;
    section.headerDistance = kHeaderDistance;
    section.footerDistance = kFooterDistance;
    doc->stylesXml = WithCellMargins(doc->stylesXml);
    doc->Save(path, true);
}

// A new Word document filled by fill, saved as an Office Open XML template
// (format 14) under the product's name.
void BuildWordTemplate(const std::string& path, const std::function<void(CQVXWord_Document&)>& fill) {
    CQVXWord_Application app;
    if (!app.CreateDispatch("Word.Application"))
        throw std::runtime_error("Word.Application is not available");
    CQVXWord_Documents docs(app.GetDocuments());
    COleVariant tmpl(""), newTmpl(int16_t(0));
    CQVXWord_Document doc(docs.Add(&tmpl, &newTmpl));
    fill(doc);
    COleVariant name(path), format(int16_t(14)), zero(int16_t(0)), empty("");
    doc.SaveAs(&name, &format, &zero, &empty, &zero, &empty, &zero, &zero, &zero, &zero, &zero);
    COleVariant none;
    doc.Close(&none, &none, &none);
    app.Quit(&none, &none, &none);
}

void BuildWord(const std::string& path) {
    BuildWordTemplate(path, [](CQVXWord_Document& doc) {
        CQVXWord_Range content(doc.GetContent());
        CQVXWord_Font font(content.GetFont());
        font.SetName(sjis("ＭＳ ゴシック"));
        font.SetSize(9.0f);

        // Header and footer with the keyword markers the writer replaces.
        CQVXWord_Sections sections(doc.GetSections());
        CQVXWord_Section section(sections.Item(1));
        CQVXWord_HeadersFooters headers(section.GetHeaders());
        CQVXWord_HeaderFooter header(headers.Item(1));
        CQVXWord_Range(header.GetRange()).InsertAfter("&&SYSTEM-NAME  &&DOCUMENT-TITLE");
        CQVXWord_HeadersFooters footers(section.GetFooters());
        CQVXWord_HeaderFooter footer(footers.Item(1));
        CQVXWord_Range(footer.GetRange()).InsertAfter("&&DOCUMENT-CREATE-DATE");

        // The settings table: the second column of rows 1, 3, 5, 7 and 9 carries
        // the look that the writer reads.
        COleVariant end(int16_t(0));
        content.AttachDispatch(doc.GetContent());
        content.Collapse(&end);
        CQVXWord_Tables tables(doc.GetTables());
        CQVXWord_Table table(tables.Add(content, 9, 2));
        const char* labels[] = {"タイトル網掛け", "", "罫線（外枠）",    "", "罫線（内側）", "",
                                "出力フォント",   "", "イメージフォント"};
        for (int r = 1; r <= 9; ++r) {
            CQVXWord_Cell label(table.Cell(r, 1));
            CQVXWord_Range(label.GetRange()).InsertAfter(sjis(labels[r - 1]));
            if (r % 2 == 1) {
                CQVXWord_Cell sample(table.Cell(r, 2));
                CQVXWord_Range(sample.GetRange()).InsertAfter(sjis("サンプル"));
            }
        }
        CQVXWord_Borders borders(table.GetBorders());
        borders.SetOutsideLineStyle(1);
        borders.SetOutsideLineWidth(8);
        borders.SetInsideLineStyle(1);
        borders.SetInsideLineWidth(4);
        CQVXWord_Shading shading(CQVXWord_Cell(table.Cell(1, 2)).GetShading());
        shading.SetTexture(200);
        shading.SetForegroundPatternColorIndex(0);
        shading.SetBackgroundPatternColorIndex(8);
        struct {
            int row, style, width;
        } lines[] = {{3, 1, 8}, {5, 1, 4}};
        for (auto& l : lines) {
            CQVXWord_Borders cell(CQVXWord_Cell(table.Cell(l.row, 2)).GetBorders());
            cell.SetOutsideLineStyle(l.style);
            cell.SetOutsideLineWidth(l.width);
        }
        for (int r : {7, 9}) {
            CQVXWord_Font f(CQVXWord_Range(CQVXWord_Cell(table.Cell(r, 2)).GetRange()).GetFont());
            f.SetBold(0);
            f.SetItalic(0);
            f.SetSize(9.0f);
            f.SetName(sjis("ＭＳ ゴシック"));
        }
    });
}

// A cover: its lines with the keyword markers (value "&&", label "##")
// that the Word writer replaces with the system's keywords.
void BuildCover(const std::string& path, const char* text) {
    BuildWordTemplate(path, [text](CQVXWord_Document& doc) {
        CQVXWord_Range content(doc.GetContent());
        content.InsertAfter(sjis(text));
        CQVXWord_Font font(content.GetFont());
        font.SetName(sjis("ＭＳ ゴシック"));
        font.SetSize(14.0f);
        // A title page: the texts stand centred in the page's upper third.
        CQVXWord_ParagraphFormat(content.GetParagraphFormat()).SetAlignment(1);
    });
}

const char kSystemCover[] =
    "\r\r\r\r\r\r\r\r"
    "&&SYSTEM-NAME\r"
    "\r"
    "##SYSTEM-ID：&&SYSTEM-ID\r"
    "##SYSTEM-OUTLINE：&&SYSTEM-OUTLINE\r"
    "\r"
    "##DOCUMENT-CREATE-DATE：&&DOCUMENT-CREATE-DATE";
const char kSubSystemCover[] =
    "\r\r\r\r\r\r\r\r"
    "&&SYSTEM-NAME\r"
    "&&SUBSYSTEM-NAME\r"
    "\r"
    "##SUBSYSTEM-ID：&&SUBSYSTEM-ID\r"
    "##SUBSYSTEM-OUTLINE：&&SUBSYSTEM-OUTLINE\r"
    "\r"
    "##DOCUMENT-CREATE-DATE：&&DOCUMENT-CREATE-DATE";

void BuildExcel(const std::string& path) {
    CQVXExcel_Application app;
    if (!app.CreateDispatch("Excel.Application"))
        throw std::runtime_error("Excel.Application is not available");
    CQVXExcel_Workbooks books(app.GetWorkbooks());
    COleVariant none;
    CQVXExcel_Workbook book(books.Add(none));
    CQVXExcel_Sheets sheets(book.GetSheets());
    CQVXExcel_Worksheet sheet(sheets.GetItem(COleVariant(int16_t(1))));
    CQVXExcel_PageSetup page(sheet.GetPageSetup());
    page.SetLeftHeader("&&SYSTEM-NAME");
    page.SetCenterHeader("&&DOCUMENT-TITLE");
    page.SetRightHeader("&&DOCUMENT-CREATE-DATE");
    page.SetCenterFooter("&P / &N");
    auto cell = [&](const char* a) {
        return CQVXExcel_Range(sheet.GetRange(COleVariant(a), COleVariant(a)));
    };
    for (const char* a : {"B1", "B7"}) {
        CQVXExcel_Interior in(cell(a).GetInterior());
        in.SetColor(COleVariant(double(0xFFFFFF)));
        in.SetPatternColor(COleVariant(double(0xFFFFFF)));
        in.SetColorIndex(COleVariant(int32_t(-4105)));
        in.SetPattern(COleVariant(int32_t(17)));
        in.SetPatternColorIndex(COleVariant(int32_t(-4105)));
    }
    for (const char* a : {"B3", "B5"}) {
        CQVXExcel_Borders borders(cell(a).GetBorders());
        CQVXExcel_Border top(borders.GetItem(8));
        top.SetLineStyle(COleVariant(int32_t(1)));
        top.SetWeight(COleVariant(int32_t(2)));
    }
    CQVXExcel_Font font(cell("B9").GetFont());
    font.SetBold(COleVariant(false));
    font.SetItalic(COleVariant(false));
    font.SetSize(COleVariant(9.0));
    font.SetName(COleVariant(sjis("ＭＳ ゴシック")));
    // Office Open XML template (format 54).
    COleVariant name(path), format(int32_t(54)), empty(""), no(false), zero(int32_t(0));
    book.SaveAs(name, format, empty, empty, no, no, 0, zero, no, none, none);
    book.Close(COleVariant(int16_t(0)), none, none);
    app.Quit();
}

// The page set-up the automation does not reach: A4 landscape, every column
// of a list on one page width (the writer asks for one page wide, which
// counts only with the zoom off) and as many pages down as the rows take.
void FinishExcelTemplate(const std::string& path) {
    auto book = office::excel::Workbook::Load(path);
    for (auto& sheet : book->sheets) {
        sheet->page.landscape = true;
        sheet->page.fitToPage = true;
        sheet->page.fitToPagesWide = 1;
        sheet->page.fitToPagesTall = 0;
    }
    book->Save(path, true);
}

void BuildHtml(const std::string& path) {
    const char* lines[] = {
        "<HTML>",
        "<HEAD>",
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=x-sjis\">",
        "</HEAD>",
        "<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\" LINK=\"#0000FF\" VLINK=\"#800080\" ALINK=\"#FF0000\">",
        "</BODY>",
        "</HTML>",
    };
    std::string text;
    for (const char* l : lines) text += std::string(l) + "\r\n";
    platform::fs::AtomicWriteFile(path, text);
}

}  // namespace

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    OleInitialize();
    int rc = 0;
    try {
        BuildWord(dir + "/WORD_DEFAULT.DOT");
        FinishWordTemplate(dir + "/WORD_DEFAULT.DOT");
        BuildCover(dir + "/WORD_COVER.DOT", kSystemCover);
        BuildCover(dir + "/WORD_SUBCOVER.DOT", kSubSystemCover);
        BuildExcel(dir + "/EXCEL_DEFAULT.XLT");
        FinishExcelTemplate(dir + "/EXCEL_DEFAULT.XLT");
        BuildHtml(dir + "/BASE_TAG.HTML");
    } catch (const platform::Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        rc = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        rc = 1;
    }
    OleUninitialize();
    return rc;
}
