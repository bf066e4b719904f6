// Support of the Excel writer tests: the product template, list data,
// reading workbooks back with openpyxl and running LibreOffice.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/testing/qvtest.h"
#include "request/CQVXOOpKeywordArray.h"
#include "writers/CQVXFmtStringDataArray.h"
#include "writers/CQVXOutputExcelProc.h"

namespace exceltest {

// The writer with its protected parts in reach.
class Writer : public CQVXOutputExcelProc {
public:
    using CQVXOutputExcelProc::GetColumnString;
    using CQVXOutputExcelProc::m_nExcelVersion;
    using CQVXOutputExcelProc::m_Workbook;
    using CQVXOutputExcelProc::m_Worksheet;
    using CQVXOutputExcelProc::ReplaceKeyword;
};

// The generated EXCEL_DEFAULT.XLT (made by the template generator of the
// build when the build has not made it yet).
std::string TemplatePath();

// A copy of the product template with other print title rows and header
// texts, saved at path (empty texts are left as the template has them).
void MakeTemplate(const std::string& path, const std::string& titleRows, const std::string& leftHeader = "",
                  const std::string& centerHeader = "", const std::string& rightHeader = "");

CQVXOOpKeyword Keyword(const char* id, const char* name, const char* alias = "", const char* value = "");

// Columns NUMBER, PROGRAM-ID, PROGRAM-CLASS (with the alias "区分") and
// NOTE, and rows of programs PGM001.. whose NUMBER cells hold "99".
CQVXOOpKeywordArray ProgramColumns();
CQVXFmtStringDataArray ProgramRows(int count);

// Fails Excel server members while it lives: a comma-separated list of
// "Object.Member", each optionally ending in ":get", ":put" or ":method"
// (without, every kind fails); "Application" alone refuses the creation of
// the application.
class ScopedFault {
public:
    explicit ScopedFault(const std::string& members);
    ~ScopedFault();
    ScopedFault(const ScopedFault&) = delete;
    ScopedFault& operator=(const ScopedFault&) = delete;
};

// A writer with Excel started and the look of the product template.
void StartWriter(Writer& writer, int titleShading = 1, int lineShading = 1, int border = 1);

bool HasPython(const char* module);
bool HasSoffice();

// The sheet as openpyxl reads it, by key: "A1" (the cell text), "A1.fill"
// (pattern type), "A1.border" (left, right, top, bottom), "A1.font" (bold,
// italic, size, name), "header.left" .. "footer.right", "titles", "fit".
// Texts are UTF-8.
std::map<std::string, std::string> ReadSheet(const std::string& xlsx, const qvtest::TempDir& dir);

// Runs LibreOffice headless with a private profile under dir; true on exit 0.
bool RunSoffice(const std::vector<std::string>& args, const qvtest::TempDir& dir);
// The texts of a PDF file written by LibreOffice (UTF-8), one text object a
// line; needs python3.
std::string PdfText(const std::string& pdf, const qvtest::TempDir& dir);
// The number of pages of a PDF file written by LibreOffice.
int PdfPages(const std::string& pdf);

}  // namespace exceltest
