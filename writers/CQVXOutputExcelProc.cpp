// The Excel writer: every call into Excel goes through the dispatch wrappers,
// and every automation failure ends the operation with its error code.
#include "writers/CQVXOutputExcelProc.h"

#include <exception>

#include "foundation/common/QVXKeyword.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/text/sjis.h"
#include "request/CQVXOOpKeywordArray.h"
#include "writers/CQVXFmtStringDataArray.h"
#include "writers/QVXOfficeApp.h"
#include "writers/QVXWriterStrings.h"

using platform::com::COleVariant;
using platform::com::VT_BOOL;
using platform::com::VT_BSTR;
using platform::com::VT_I4;
using platform::com::VT_R4;
using platform::com::VT_R8;

namespace {

// Excel's file formats: the workbook of version 12 on, and the older one.
constexpr int32_t kFormatWorkbook = 51;
constexpr int32_t kFormatOldWorkbook = -4143;

// Border edges.
enum {
    // These are Excel's own border indexes, handed as they stand to Borders.GetItem, so they
    // cannot be renumbered.
    edgeLeft = 7,
    edgeTop = 8,
    edgeBottom = 9,
    edgeRight = 10,
    insideVertical = 11,
    insideHorizontal = 12
};

// The last row of the template's look cells.
constexpr int kLookCellLastRow = 9;

// Numbers read from texts stop once past this.
constexpr int32_t kNumberLimit = 100000000;

// A title row of "$2": the number after the dollar sign; 0 when there is none.
int32_t TitleRow(const std::string& part) {
    // "$2" skips one character and reads 2; a part without the dollar sign is read from its start.
    // The empty test comes first because part[0] is looked at next.
    size_t start = !part.empty() && part[0] == '$' ? 1 : 0;
    return QVXLeadingNumber(part.substr(start), kNumberLimit);
}

// Takes the variant by value, so the conversion changes a copy. It goes through a double because a
// colour above 0x7FFFFFFF does not fit a signed 32-bit integer.
int32_t ColorOf(COleVariant v) {
    v.ChangeType(VT_R8);
    double d = v.dblVal;
    // Written as a negated range test so that a NaN, which fails every comparison, also ends as 0.
    // Within the range 4294967295.0 becomes 0xFFFFFFFF and is returned as -1.
    if (!(d >= -2147483648.0 && d <= 4294967295.0)) return 0;
    // Colours above 0x7FFFFFFF keep their bits; they are written back unsigned.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(d)));
}

int32_t IntOf(COleVariant v) {
    v.ChangeType(VT_I4);
    return v.lVal;
}

// -1 for true, 0 for false, as the variant holds it.
int32_t BoolOf(COleVariant v) {
    v.ChangeType(VT_BOOL);
    return v.boolVal;
}

float FloatOf(COleVariant v) {
    v.ChangeType(VT_R4);
    return v.fltVal;
}

std::string TextOf(COleVariant v) {
    v.ChangeType(VT_BSTR);
    return platform::com::Cp932FromBstr(v.bstrVal);
}

// All five results are int32_t references, so the compiler does not notice swapped arguments. The
// order here is colour, index, pattern, whereas the textures in SetDefaultSettings begin with the
// pattern.
void ReadInterior(CQVXExcel_Range range, int32_t& color, int32_t& colorIndex, int32_t& pattern,
                  int32_t& patternColor, int32_t& patternColorIndex) {
    CQVXExcel_Interior interior(range.GetInterior());
    color = ColorOf(interior.GetColor());
    colorIndex = IntOf(interior.GetColorIndex());
    pattern = IntOf(interior.GetPattern());
    patternColor = ColorOf(interior.GetPatternColor());
    patternColorIndex = IntOf(interior.GetPatternColorIndex());
}

// One edge of one cell stands for a whole line look: GetSettings reads the outside lines from one
// cell this way and the inside lines from another.
void ReadTopEdge(CQVXExcel_Range range, int32_t& style, int32_t& weight) {
    CQVXExcel_Borders borders(range.GetBorders());
    CQVXExcel_Border top(borders.GetItem(edgeTop));
    style = IntOf(top.GetLineStyle());
    weight = IntOf(top.GetWeight());
}

}  // namespace

CQVXOutputExcelProc::CQVXOutputExcelProc() = default;

// The automation objects are released; Excel itself is left running.
CQVXOutputExcelProc::~CQVXOutputExcelProc() = default;

// Has to succeed before Create and PrintOut, which both refuse to work without an attached
// application. It also hands over m_nExcelVersion, from which Save chooses the file format.
int CQVXOutputExcelProc::ExecExcel() {
    if (!QVXStartApplication(m_Application, "Excel.Application", kNumberLimit, m_nExcelVersion)) {
        SetErrorCode(errExcelStart);
        return 0;
    }
    return 1;
}

// Without an attached application there is nothing to end and no error is set. A failing Quit
// shows only in the error code, since nothing is returned.
void CQVXOutputExcelProc::QuitExcel() {
    if (!m_Application.m_lpDispatch) return;
    try {
        m_Application.Quit();
    } catch (const std::exception&) {
        SetErrorCode(errExcelEnd);
    }
}

int CQVXOutputExcelProc::Create(const std::string& path, const std::string& templatePath) {
    if (path.empty() || templatePath.empty() || !IsFileExist(templatePath) || !m_Application.m_lpDispatch) {
        SetErrorCode(errCreate);
        return 0;
    }
    try {
        CQVXExcel_Workbooks books(m_Application.GetWorkbooks());
        // Adding a workbook with a template path makes a new, unsaved workbook based on it, so the
        // edits that follow do not reach the template file. Sheets count from 1, and the first one
        // becomes the target of all cell writing.
        m_Workbook.AttachDispatch(books.Add(COleVariant(templatePath)));
        CQVXExcel_Sheets sheets(m_Workbook.GetSheets());
        m_Worksheet.AttachDispatch(sheets.GetItem(COleVariant(int16_t(1))));
    } catch (const std::exception&) {
        SetErrorCode(errCreate);
        return 0;
    }
    // Reached only when both workbook and sheet are attached, so a Create that fails earlier
    // leaves the former paths as they were.
    ResetPaths(path);
    // Nothing is written to the target before Save, so a failed backup
    // leaves the old document untouched until the new one is complete.
    BackupFile(path);
    // Stands after the backup, so that a code set on the way does not survive into a successful
    // Create.
    SetErrorCode(0);
    return 1;
}

// Replaces the workbook held in m_Workbook but leaves m_Worksheet alone; a caller that needs a
// sheet fetches it from the workbook, as GetDefaultSettings does.
int CQVXOutputExcelProc::Open(const std::string& path, int readOnly) {
    if (!IsFileExist(path)) {
        SetErrorCode(errOpen);
        return 0;
    }
    try {
        CQVXExcel_Workbooks books(m_Application.GetWorkbooks());
        // Excel takes these by position, so their order in the call below matters. The 0 for the
        // links opens the workbook without updating its external references.
        COleVariant updateLinks(int16_t(0)), readOnlyFlag(static_cast<int16_t>(readOnly & 0xFFFF), VT_BOOL),
            format(int16_t(1)), none(""), yes(true), origin(int16_t(2)), no(false), converter(int16_t(0));
        m_Workbook.AttachDispatch(books.Open(path, updateLinks, readOnlyFlag, format, none, none, yes, origin,
                                             none, no, no, converter, no));
    } catch (const std::exception&) {
        SetErrorCode(errOpen);
        return 0;
    }
    SetErrorCode(0);
    return 1;
}

// The first argument of Excel's Close is the save flag, and 0 drops unsaved changes. Whatever is
// to be kept must go through Save first.
int CQVXOutputExcelProc::Close() {
    if (!m_Workbook.m_lpDispatch) {
        SetErrorCode(errClose);
        return 0;
    }
    try {
        m_Workbook.Close(COleVariant(int16_t(0)), COleVariant(m_strTargetPath), COleVariant());
    } catch (const std::exception&) {
        SetErrorCode(errClose);
        return 0;
    }
    return 1;
}

int CQVXOutputExcelProc::Save() {
    if (!m_Workbook.m_lpDispatch) {
        SetErrorCode(errSave);
        return 0;
    }
    const std::string& target = m_strTargetPath;
    // The format is passed to SaveAs explicitly, picked by the running Excel's version and the
    // target path together, rather than left to Excel's default.
    const bool newFormat = QVXIsNewFormat(m_nExcelVersion, target, "XLSX");
    try {
        COleVariant none(""), no(false), empty;
        m_Workbook.SaveAs(COleVariant(target), COleVariant(newFormat ? kFormatWorkbook : kFormatOldWorkbook),
                          none, none, no, no, 0, COleVariant(int32_t(0)), no, empty, empty);
    } catch (const std::exception& e) {
        // The details are noted first and the code is set last, so errSave is the code that
        // remains.
        NoteFailure(&e, target);
        SetErrorCode(errSave);
        return 0;
    }
    return 1;
}

// Drops the text and reports success, so a caller can go on; the cells of the list are filled
// through WriteFmtTable.
int CQVXOutputExcelProc::WriteString(const std::string&, int) {
    return 1;
}

int CQVXOutputExcelProc::WriteFmtTable(uint32_t, const CQVXOOpKeywordArray& columns,
                                       const CQVXFmtStringDataArray& rows) {
    // A list without columns has no cell to write (there is no range of no
    // columns to format).
    if (columns.GetSize() == 0) return 1;
    try {
        CQVXStringArray columnIds;
        // Has to run before WriteLineText: it fills columnIds, in column order, and sets
        // m_nNextDataRow, and the rows are placed by both. If either step throws, what was already
        // written stays in the open workbook.
        WriteLineTitle(columns, columnIds);
        WriteLineText(columnIds, rows);
    } catch (const std::exception&) {
        SetErrorCode(errWrite);
        return 0;
    }
    return 1;
}

// Each of the six sections is read, has its markers replaced and is written back. ReplaceKeyword
// overwrites text completely, so one variable serves them all. After a failure the sections
// already handled keep their new text.
int CQVXOutputExcelProc::EditHeaderFooter(const CQVXOOpKeywordArray& keywords) {
    try {
        CQVXExcel_PageSetup page(m_Worksheet.GetPageSetup());
        std::string text;
        ReplaceKeyword(page.GetLeftHeader(), text, keywords);
        page.SetLeftHeader(text);
        ReplaceKeyword(page.GetCenterHeader(), text, keywords);
        page.SetCenterHeader(text);
        ReplaceKeyword(page.GetRightHeader(), text, keywords);
        page.SetRightHeader(text);
        ReplaceKeyword(page.GetLeftFooter(), text, keywords);
        page.SetLeftFooter(text);
        ReplaceKeyword(page.GetCenterFooter(), text, keywords);
        page.SetCenterFooter(text);
        ReplaceKeyword(page.GetRightFooter(), text, keywords);
        page.SetRightFooter(text);
    } catch (const std::exception&) {
        SetErrorCode(errWrite);
        return 0;
    }
    return 1;
}

// The three values act as switches, nonzero meaning on. They are looked at while the table is
// written, so they must be set before WriteFmtTable; how shading and lines look comes from
// SetDefaultSettings.
void CQVXOutputExcelProc::SetOption(int titleShading, int lineShading, int border) {
    m_nTitleShading = titleShading;
    m_nLineShading = lineShading;
    m_nBorder = border;
}

// An empty printer name keeps the one from an earlier call. The result is 0 when every document
// was printed; otherwise it is a code, combined with the document's index where one document is to
// blame.
uint32_t CQVXOutputExcelProc::PrintOut(const CQVXStringArray& documents, const std::string& printer) {
    if (!printer.empty()) m_strPrinterName = printer;
    NotePrintError(nullptr);
    if (!m_Application.m_lpDispatch) return printNotPrepared;
    for (int i = 0; i < documents.GetSize(); ++i) {
        // The first failure ends the run and later documents are not tried. If the third document
        // cannot be opened, the result is printNotOpened with index 2 in it.
        if (!Open(documents[i], 1)) return printNotOpened | static_cast<uint32_t>(i);
        try {
            COleVariant null = COleVariant::Null();
            m_Workbook.PrintOut(null, null, null, null, COleVariant(m_strPrinterName), null, null);
        } catch (const std::exception& e) {
            NotePrintError(&e);
            return printFailed + static_cast<uint32_t>(i);
        }
    }
    return 0;
}

// Goes through Open and so puts the template into m_Workbook. Call it before Create, not between
// Create and Save, or the new document would no longer be the attached one.
int CQVXOutputExcelProc::GetDefaultSettings(const std::string& templatePath, QVXDefSettings& settings) {
    if (!Open(templatePath, 1)) {
        SetErrorCode(errDefaultSettings);
        return 0;
    }
    // Read into a copy so that a failure leaves the caller's record whole.
    QVXDefSettings read = settings;
    int result = 0;
    try {
        CQVXExcel_Sheets sheets(m_Workbook.GetSheets());
        result = GetSettings(CQVXExcel_Worksheet(sheets.GetItem(COleVariant(int16_t(1)))), read);
    } catch (const std::exception&) {
        // Close may set an error code of its own, so it runs before errDefaultSettings is set.
        Close();
        SetErrorCode(errDefaultSettings);
        return 0;
    }
    Close();
    settings = read;
    return result;
}

void CQVXOutputExcelProc::SetDefaultSettings(const QVXDefSettings& s) {
    m_TitleTexture = {s.TitleTexturePattern, s.TitleTextureColor, s.TitleTextureColorIndex,
                      s.TitleTexturePatternColor, s.TitleTexturePatternColorIndex};
    m_LineTexture = {s.LineTexturePattern, s.LineTextureColor, s.LineTextureColorIndex,
                     s.LineTexturePatternColor, s.LineTexturePatternColorIndex};
    m_Lines = {s.OutsideLineStyle, s.OutsideLineWidth, s.InsideLineStyle, s.InsideLineWidth};
    // Title and text share one font, read from a single cell. The title flags are brought to 1 or
    // 0 while the text flags keep the -1 that BoolOf gives for true; SetFont tests for nonzero, so
    // both work alike.
    m_TitleFont = {s.OutputFontBold ? 1 : 0, s.OutputFontItalic ? 1 : 0, s.OutputFontSize, s.OutputFontName};
    m_TextFont = {s.OutputFontBold, s.OutputFontItalic, s.OutputFontSize, s.OutputFontName};
}

// Finds the header rows from the template's print titles, writes the column titles into the last
// of them and formats them all. A template without print titles gets row 1 as its header.
void CQVXOutputExcelProc::WriteLineTitle(const CQVXOOpKeywordArray& columns, CQVXStringArray& columnIds) {
    CQVXExcel_PageSetup page(m_Worksheet.GetPageSetup());
    page.SetFitToPagesWide(COleVariant(int16_t(1)));
    std::string titleRows = page.GetPrintTitleRows();
    int32_t first = 1, last = 1;
    if (titleRows.empty()) {
        page.SetPrintTitleRows("$1:$1");
    } else {
        // "$2:$3" gives first 2 and last 3: the titles go into row 3 and the data begin in row 4.
        size_t colon = titleRows.find(':');
        first = TitleRow(titleRows.substr(0, colon));
        // A single row ("$2") is its own last row.
        last = colon == std::string::npos ? first : TitleRow(titleRows.substr(colon + 1));
        // TitleRow gives 0 for a part without a number, and rows count from 1. A reversed pair
        // such as "$5:$3" is reduced to row 5 alone, so the block is never upside down.
        if (first < 1) first = 1;
        if (last < first) last = first;
    }
    m_nNextDataRow = last + 1;
    // The template's look cells (column B of rows 1 to 9, where the default
    // settings are read) are no part of the list below its header rows.
    if (last < kLookCellLastRow) GetRange(last + 1, 2, kLookCellLastRow, 2).ClearFormats();

    int count = columns.GetSize();
    // Covers all header rows, though only the last one receives titles, so shading, font and
    // border also reach the template's rows above it. WriteFmtTable has made sure that count is at
    // least 1.
    CQVXExcel_Range block = GetRange(first, 1, last, count);
    block.SetWrapText(COleVariant(int16_t(1)));
    for (int i = 0; i < count; ++i) {
        const CQVXOOpKeyword& keyword = columns.GetAt(i);
        std::string title = keyword.GetKeywordAlias();
        if (title.empty()) title = keyword.GetKeywordName();
        // The identifiers are collected in the order of the columns, so index i in WriteLineText
        // means sheet column i + 1.
        columnIds.Add(keyword.GetKeywordID());
        SetCellText(last, i + 1, title);
    }
    if (m_nTitleShading) SetInterior(block, m_TitleTexture);
    SetFont(block, m_TitleFont);
    CQVXExcel_Range(block.GetRows()).AutoFit();
    // Inner horizontal lines are asked for only when the header has more than one row, as a single
    // row has none between its edges.
    if (m_nBorder) SetBorder(block, first != last);
}

void CQVXOutputExcelProc::WriteLineText(const CQVXStringArray& columnIds,
                                        const CQVXFmtStringDataArray& rows) {
    int rowCount = rows.GetSize();
    // Needed before the block is built: with data starting in row 2 and no rows, the range would
    // run from row 2 to row 1 and take in the header.
    if (rowCount == 0) return;
    int count = columnIds.GetSize();
    std::string numberId, numberLabel;
    // Only the identifier is used here. The column that carries it is filled with a running number
    // instead of a value from the row.
    GetKeywordName(40, numberId, numberLabel);

    // Both corners are included, hence the -1: three rows starting at row 2 fill rows 2 to 4.
    CQVXExcel_Range block = GetRange(m_nNextDataRow, 1, m_nNextDataRow + rowCount - 1, count);
    block.SetWrapText(COleVariant(int16_t(1)));
    int number = 0;
    for (int r = 0; r < rowCount; ++r) {
        const CQVXFmtStringMap& row = rows.GetAt(r);
        int sheetRow = m_nNextDataRow + r;
        for (int i = 0; i < count; ++i) {
            const std::string& id = columnIds[i];
            // Identifiers are compared without regard to case. The counter is raised before it is
            // printed, so the first row shows 1, and each call starts counting afresh.
            std::string text = platform::text::EqualsNoCase(id, numberId)
                                   ? platform::text::Format("%d", ++number)
                                   : row.GetString(id);
            SetCellText(sheetRow, i + 1, text);
        }
        // Every second row, counted from the first, is banded.
        if (m_nLineShading && r % 2 == 1) {
            // With data from row 2 on, r is 1 and 3 for sheet rows 3 and 5, which are shaded,
            // while rows 2 and 4 stay plain. The band ends at the last column of the list.
            CQVXExcel_Range line = GetRange(sheetRow, 1, sheetRow, count);
            SetInterior(line, m_LineTexture);
        }
    }
    CQVXExcel_Range(block.GetRows()).AutoFit();
    SetFont(block, m_TextFont);
    if (m_nBorder) SetBorder(block, rowCount > 1);
}

// The four outer edges take the outside look and the lines between cells the inside look, both
// from m_Lines. The caller says whether there are rows to draw lines between.
void CQVXOutputExcelProc::SetBorder(CQVXExcel_Range range, int innerHorizontal) {
    CQVXExcel_Borders borders(range.GetBorders());
    auto edge = [&](int which, int32_t style, int32_t weight) {
        CQVXExcel_Border border(borders.GetItem(which));
        // The style goes first because setting a line style in Excel can reset the weight; in this
        // order the wanted weight is the one that stays.
        border.SetLineStyle(COleVariant(style));
        border.SetWeight(COleVariant(weight));
    };
    for (int which : {edgeLeft, edgeRight, edgeBottom, edgeTop})
        edge(which, m_Lines.outsideStyle, m_Lines.outsideWeight);
    edge(insideVertical, m_Lines.insideStyle, m_Lines.insideWeight);
    if (innerHorizontal) edge(insideHorizontal, m_Lines.insideStyle, m_Lines.insideWeight);
}

// Each keyword has two markers built from its identifier, one replaced by its value and one by its
// label. The keywords are worked through in order on the same text, so a value that contains a
// later keyword's marker has that replaced too.
void CQVXOutputExcelProc::ReplaceKeyword(const std::string& input, std::string& output,
                                         const CQVXOOpKeywordArray& keywords) {
    std::string text = input;
    // The search goes on after each inserted text, so that a value holding
    // its own marker is inserted once.
    auto replaceAll = [&](const std::string& marker, const std::string& replacement) {
        size_t pos = text.find(marker);
        while (pos != std::string::npos) {
            text = ReplaceIt(text, pos, marker.size(), replacement);
            // A marker found at position 3 and replaced by two characters lets the search go on at
            // 5, just behind the insertion. An empty replacement goes on at 3, where the following
            // text has moved up.
            pos = text.find(marker, pos + replacement.size());
        }
    };
    for (int i = 0; i < keywords.GetSize(); ++i) {
        const CQVXOOpKeyword& keyword = keywords.GetAt(i);
        std::string id = keyword.GetKeywordID();
        // Without an identifier the bare "&&" and "##" would be taken for markers.
        if (id.empty()) continue;
        // Same choice as for the column titles: the alias wins, and the name stands in when it is
        // empty.
        std::string label = keyword.GetKeywordAlias();
        if (label.empty()) label = keyword.GetKeywordName();
        replaceAll(platform::text::Format(QVXWriterString(27001).c_str(), id.c_str()),
                   keyword.GetKeywordValue());
        replaceAll(platform::text::Format(QVXWriterString(27002).c_str(), id.c_str()), label);
    }
    output = text;
}

// Position and length must lie within the text, as substr throws for a start beyond the end.
// "ab##c" with position 2, length 2 and "X" becomes "abXc".
std::string CQVXOutputExcelProc::ReplaceIt(const std::string& text, size_t position, size_t length,
                                           const std::string& replacement) {
    return text.substr(0, position) + replacement + text.substr(position + length);
}

// Column letters have no zero digit, so 1 is taken off before each division. 28 gives B, then 1
// gives A, making "AB"; 26 gives Z and stops at 0. A column below 1 yields an empty string.
std::string CQVXOutputExcelProc::GetColumnString(int column) {
    std::string letters;
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

// Fills the record field by field and lets failures pass to GetDefaultSettings, which hands in a
// copy for that reason. The template must keep its look cells in column B, rows 1, 3, 5, 7 and 9.
int CQVXOutputExcelProc::GetSettings(CQVXExcel_Worksheet sheet, QVXDefSettings& s) {
    // The same address serves as both corners, which makes a range of one cell.
    auto cell = [&](int row) {
        COleVariant address(platform::text::Format(QVXWriterString(27003).c_str(), "B", row));
        return CQVXExcel_Range(sheet.GetRange(address, address));
    };
    ReadInterior(cell(1), s.TitleTextureColor, s.TitleTextureColorIndex, s.TitleTexturePattern,
                 s.TitleTexturePatternColor, s.TitleTexturePatternColorIndex);
    ReadTopEdge(cell(3), s.OutsideLineStyle, s.OutsideLineWidth);
    ReadTopEdge(cell(5), s.InsideLineStyle, s.InsideLineWidth);
    ReadInterior(cell(7), s.LineTextureColor, s.LineTextureColorIndex, s.LineTexturePattern,
                 s.LineTexturePatternColor, s.LineTexturePatternColorIndex);
    CQVXExcel_Font font(cell(9).GetFont());
    s.OutputFontBold = BoolOf(font.GetBold());
    s.OutputFontItalic = BoolOf(font.GetItalic());
    s.OutputFontSize = FloatOf(font.GetSize());
    s.OutputFontName = TextOf(font.GetName());
    return 1;
}

// Rows and columns count from 1 and both corners belong to the range: rows 2 to 4 of columns 1 to
// 28 are addressed by A with 2 and AB with 4. It works on the sheet that Create attached.
CQVXExcel_Range CQVXOutputExcelProc::GetRange(int row1, int column1, int row2, int column2) {
    const std::string& format = QVXWriterString(27003);
    COleVariant first(platform::text::Format(format.c_str(), GetColumnString(column1).c_str(), row1));
    COleVariant last(platform::text::Format(format.c_str(), GetColumnString(column2).c_str(), row2));
    return CQVXExcel_Range(m_Worksheet.GetRange(first, last));
}

// Without the apostrophe Excel would turn a text such as "007" into the number 7. The line feed at
// the end is part of the cell's content and, with wrapping on, adds to the height AutoFit gives
// the row.
void CQVXOutputExcelProc::SetCellText(int row, int column, const std::string& text) {
    // The apostrophe keeps the value a text whatever it looks like.
    GetRange(row, column, row, column).SetValue(COleVariant("'" + text + "\n"));
}

// In Excel Color and ColorIndex set the same fill, and likewise for the pattern's pair, so the one
// written later has the last word. Changing the order of these calls can change the look.
void CQVXOutputExcelProc::SetInterior(CQVXExcel_Range& range, const Texture& texture) {
    CQVXExcel_Interior interior(range.GetInterior());
    // Undoes the conversion of ColorOf: a stored -1 goes back to Excel as 4294967295, not as a
    // negative number.
    interior.SetColor(COleVariant(static_cast<double>(static_cast<uint32_t>(texture.color))));
    interior.SetPatternColor(COleVariant(static_cast<double>(static_cast<uint32_t>(texture.patternColor))));
    interior.SetColorIndex(COleVariant(texture.colorIndex));
    interior.SetPattern(COleVariant(texture.pattern));
    interior.SetPatternColorIndex(COleVariant(texture.patternColorIndex));
}

// Any nonzero flag counts as true, so 1 and -1 give the same font.
void CQVXOutputExcelProc::SetFont(CQVXExcel_Range& range, const FontLook& font) {
    CQVXExcel_Font f(range.GetFont());
    f.SetBold(COleVariant(font.bold != 0));
    f.SetItalic(COleVariant(font.italic != 0));
    f.SetSize(COleVariant(static_cast<double>(font.size)));
    f.SetName(COleVariant(font.name));
}
