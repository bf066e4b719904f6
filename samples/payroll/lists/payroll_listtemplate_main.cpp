// payroll-listtemplate: the sample's own template of its program list,
// written through the spreadsheet automation the writer uses: the product
// template's headers, footer and page set-up (A4 landscape, one page wide)
// and column widths that fit the list's columns (number, program id,
// program definition file, note), so that no file name wraps. With a system management file it also makes the
// template the system's program list template, kept in the template folder.
// usage: payroll-listtemplate TEMPLATE-FOLDER [SYSTEM-MANAGEMENT-FILE]
#include <cstdio>
#include <exception>
#include <string>

#include "outside/office/excel_workbook.h"
#include "platform/com/ole_variant.h"
#include "platform/except/exceptions.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXSmfAccess.h"
#include "sysstore/CQVXSysManage.h"
#include "writers/officewrap/QVXOfficeWrap.h"

using namespace platform::com;
using platform::text::sjis;

namespace {

constexpr const char* kTemplateName = "PAYROLL_PRGLIST.XLT";

// Widths in characters of the program list's columns A to D.
const double kWidths[] = {6, 16, 30, 40};

void BuildTemplate(const std::string& path) {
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
    page.SetPrintTitleRows("$1:$1");
    for (int column = 0; column < 4; ++column) {
        const std::string cell = std::string(1, static_cast<char>('A' + column)) + "1";
        CQVXExcel_Range range(sheet.GetRange(COleVariant(cell), COleVariant(cell)));
        range.SetColumnWidth(COleVariant(kWidths[column]));
    }
    COleVariant name(path), format(int32_t(54)), empty(""), no(false), zero(int32_t(0));
    book.SaveAs(name, format, empty, empty, no, no, 0, zero, no, none, none);
    book.Close(COleVariant(int16_t(0)), none, none);
    app.Quit();
    // The page set-up that the automation does not reach, as the product
    // template has it.
    auto saved = office::excel::Workbook::Load(path);
    for (auto& sh : saved->sheets) {
        sh->page.landscape = true;
        sh->page.fitToPage = true;
        sh->page.fitToPagesWide = 1;
        sh->page.fitToPagesTall = 0;
    }
    saved->Save(path, true);
}

// The system's program list takes the template from the system's template folder.
int UseTemplate(const std::string& smf, const std::string& folder) {
    CQVXSmfAccess access;
    if (access.OpenSmf(smf.c_str(), CQVXSmfAccess::modeReadWrite, 0) != 0) {
        std::fprintf(stderr, "payroll-listtemplate: cannot open %s\n", smf.c_str());
        return 1;
    }
    CQVXSysManage* sys = access.ReadSmf(nullptr);
    CQVXDocument* list = sys ? sys->GetDataMap()->GetDocument(sjis("プログラム一覧")) : nullptr;
    if (!list) {
        access.CloseSmf();
        std::fprintf(stderr, "payroll-listtemplate: %s defines no program list\n", smf.c_str());
        return 1;
    }
    list->SetTemplate(kTemplateName);
    list->SetTemplateFlag(1);
    sys->GetSysOption()->GetSysOpEnvironment()->SetTemplateFolder(folder);
    const int written = access.WriteSmf(sys);
    access.CloseSmf();
    if (written != 0) {
        std::fprintf(stderr, "payroll-listtemplate: cannot write %s\n", smf.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: payroll-listtemplate TEMPLATE-FOLDER [SYSTEM-MANAGEMENT-FILE]\n");
        return 2;
    }
    const std::string folder = argv[1];
    OleInitialize();
    int rc = 0;
    try {
        BuildTemplate(folder + "/" + kTemplateName);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "payroll-listtemplate: %s\n", e.what());
        rc = 1;
    }
    OleUninitialize();
    if (rc == 0 && argc == 3) rc = UseTemplate(argv[2], folder);
    return rc;
}
