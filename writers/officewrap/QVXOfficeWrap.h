// Dispatch wrappers of the Word and Excel automation objects the writers
// use: one member per property or method, with fixed DISPIDs and types.
#pragma once

#include <string>

#include "platform/com/ole_dispatch_driver.h"
#include "platform/com/ole_variant.h"

using platform::com::COleDispatchDriver;
using platform::com::COleVariant;
using platform::com::IDispatch;
using platform::com::VARIANT;

// Gives C++ callers typed access to Word and Excel through IDispatch. A caller starts at an
// application wrapper, receives a plain IDispatch* from a getter or collection call, and
// constructs the wrapper of the matching class around it to go one step deeper, for example
// Application, Documents, Document, Range, Font. The wrappers add no data of their own; the
// pointer and the release flag go to the COleDispatchDriver base. Nothing ties a returned pointer
// to a class at compile time, so picking the right wrapper is up to the caller. Word members take
// optional arguments as VARIANT*, Excel members as const VARIANT&.
class CQVXWord_Application : public COleDispatchDriver {
public:
    CQVXWord_Application() = default;
    // With autoRelease left true the driver is asked to release the pointer at the end of its use.
    // By COM convention a returned interface pointer carries a reference for its receiver, so
    // exactly one owner should release it.
    explicit CQVXWord_Application(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    IDispatch* GetActiveDocument();
    IDispatch* GetSelection();
    IDispatch* GetDocuments();
    void SetVisible(bool value);
    std::string GetVersion();
    void SetActivePrinter(const std::string& value);
    // Arguments are positional, so each one needs a VARIANT even when it is not wanted; automation
    // marks an omitted optional argument as VT_ERROR with DISP_E_PARAMNOTFOUND, which differs from
    // an empty VARIANT.
    void PrintOut(VARIANT* a0, VARIANT* a1, VARIANT* a2, VARIANT* a3, VARIANT* a4, VARIANT* a5, VARIANT* a6,
                  VARIANT* a7, VARIANT* a8, VARIANT* a9, VARIANT* a10, VARIANT* a11, VARIANT* a12,
                  VARIANT* a13, VARIANT* a14);
    // Releasing the wrappers does not by itself end a Word process started through automation;
    // this call does. The first argument decides what happens to unsaved changes.
    void Quit(VARIANT* a0, VARIANT* a1, VARIANT* a2);
};

class CQVXWord_Documents : public COleDispatchDriver {
public:
    CQVXWord_Documents() = default;
    explicit CQVXWord_Documents(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    // The result is a single document, to be wrapped in CQVXWord_Document, not in this collection
    // class.
    IDispatch* Add(VARIANT* a0, VARIANT* a1);
    IDispatch* Open(VARIANT* a0, VARIANT* a1, VARIANT* a2, VARIANT* a3, VARIANT* a4, VARIANT* a5, VARIANT* a6,
                    VARIANT* a7, VARIANT* a8, VARIANT* a9);
};

class CQVXWord_Document : public COleDispatchDriver {
public:
    CQVXWord_Document() = default;
    explicit CQVXWord_Document(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    // Covers the main text only. Headers and footers are separate stories in Word, so text there
    // has to be reached through GetSections.
    IDispatch* GetContent();
    IDispatch* GetTables();
    IDispatch* GetSections();
    void SetProperty13A(bool value);
    // The first argument chooses whether changes are saved; if it is omitted and the document is
    // modified, Word may ask the user, which stalls an unattended run.
    void Close(VARIANT* a0, VARIANT* a1, VARIANT* a2);
    void SaveAs(VARIANT* a0, VARIANT* a1, VARIANT* a2, VARIANT* a3, VARIANT* a4, VARIANT* a5, VARIANT* a6,
                VARIANT* a7, VARIANT* a8, VARIANT* a9, VARIANT* a10);
};

// A Range is a stretch of text independent of the user's selection, and several can exist at once.
// Editing calls may move its ends, so the same wrapper can cover different text afterwards.
class CQVXWord_Range : public COleDispatchDriver {
public:
    CQVXWord_Range() = default;
    explicit CQVXWord_Range(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    std::string GetText();
    IDispatch* GetFont();
    // Shrinks the range to one of its ends, the start unless the argument says otherwise. Done
    // before an insertion, it keeps that insertion from replacing the text covered so far.
    void Collapse(VARIANT* a0);
    // The range grows to include the inserted text, so formatting applied through it next also
    // affects the new text.
    void InsertAfter(const std::string& a0);
    // A range that is not collapsed is replaced by the break, so collapse it first when its text
    // must survive.
    void InsertBreak(VARIANT* a0);
    int32_t Delete(VARIANT* a0, VARIANT* a1);
    // The search belongs to this range: after a successful Execute the range itself is redefined
    // to the match.
    IDispatch* GetFind();
    IDispatch* GetParagraphFormat();
};

class CQVXWord_Selection : public COleDispatchDriver {
public:
    CQVXWord_Selection() = default;
    explicit CQVXWord_Selection(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    void InsertAfter(const std::string& a0);
    // Moves the selection to the end of a unit, or extends it there, depending on the arguments;
    // the result tells how far it moved.
    int32_t EndKey(VARIANT* a0, VARIANT* a1);
    IDispatch* GetRange();
    IDispatch* GetInlineShapes();
};

class CQVXWord_InlineShapes : public COleDispatchDriver {
public:
    CQVXWord_InlineShapes() = default;
    explicit CQVXWord_InlineShapes(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    // Only the file name is mandatory and so has a plain string type; the remaining arguments
    // cover linking, storing the picture in the document, and the range where it goes.
    IDispatch* AddPicture(const std::string& a0, VARIANT* a1, VARIANT* a2, VARIANT* a3);
};

class CQVXWord_Tables : public COleDispatchDriver {
public:
    CQVXWord_Tables() = default;
    explicit CQVXWord_Tables(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    int32_t GetCount();
    // Word collections count from 1, so a loop over them runs from 1 to GetCount() inclusive; 0 is
    // not a valid index.
    IDispatch* Item(int32_t a0);
    // Takes the range for the new table, then the row and column counts. A range that is not
    // collapsed is replaced by the table.
    IDispatch* Add(IDispatch* a0, int32_t a1, int32_t a2);
};

class CQVXWord_Table : public COleDispatchDriver {
public:
    CQVXWord_Table() = default;
    explicit CQVXWord_Table(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    // Row first, then column, both from 1: the top left cell is Cell(1, 1). Merging changes which
    // pairs exist, and asking for a cell that is gone is an error.
    IDispatch* Cell(int32_t a0, int32_t a1);
    IDispatch* GetColumns();
    IDispatch* GetRows();
    IDispatch* GetBorders();
};

class CQVXWord_Rows : public COleDispatchDriver {
public:
    CQVXWord_Rows() = default;
    explicit CQVXWord_Rows(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    int32_t GetCount();
    // Word refuses access to single rows when the table has vertically merged cells; going through
    // the table's Cell avoids that.
    IDispatch* Item(int32_t a0);
};

class CQVXWord_Columns : public COleDispatchDriver {
public:
    CQVXWord_Columns() = default;
    explicit CQVXWord_Columns(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    int32_t GetCount();
    // Single columns are likewise refused once the table has mixed cell widths, so set column
    // widths before merging cells.
    IDispatch* Item(int32_t a0);
};

class CQVXWord_Row : public COleDispatchDriver {
public:
    CQVXWord_Row() = default;
    explicit CQVXWord_Row(IDispatch* disp, bool autoRelease = true) : COleDispatchDriver(disp, autoRelease) {}
    IDispatch* GetShading();
};

class CQVXWord_Column : public COleDispatchDriver {
public:
    CQVXWord_Column() = default;
    explicit CQVXWord_Column(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    // Word measures widths in points, 72 to the inch, so 36.0 is half an inch.
    void SetWidth(float value);
};

class CQVXWord_Cell : public COleDispatchDriver {
public:
    CQVXWord_Cell() = default;
    explicit CQVXWord_Cell(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    // The text of a cell's range ends with Word's end-of-cell mark, which has to be stripped
    // before comparing it with plain text.
    IDispatch* GetRange();
    float GetWidth();
    void SetWidth(float value);
    IDispatch* GetShading();
    IDispatch* GetBorders();
    // Removes the cell itself, not just its content; the argument says which way the neighbouring
    // cells shift.
    void Delete(VARIANT* a0);
    // Expects the IDispatch of another cell, the opposite corner of the area to be merged into
    // one.
    void Merge(IDispatch* a0);
};

class CQVXWord_Shading : public COleDispatchDriver {
public:
    CQVXWord_Shading() = default;
    explicit CQVXWord_Shading(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    int32_t GetForegroundPatternColorIndex();
    void SetForegroundPatternColorIndex(int32_t value);
    int32_t GetBackgroundPatternColorIndex();
    void SetBackgroundPatternColorIndex(int32_t value);
    int32_t GetTexture();
    void SetTexture(int32_t value);
};

class CQVXWord_Borders : public COleDispatchDriver {
public:
    CQVXWord_Borders() = default;
    explicit CQVXWord_Borders(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    // The argument is one of Word's border constants, which are negative (the top border is -1),
    // not a position counted from 1.
    IDispatch* Item(int32_t a0);
    void SetInsideLineStyle(int32_t value);
    void SetOutsideLineStyle(int32_t value);
    void SetInsideLineWidth(int32_t value);
    void SetOutsideLineWidth(int32_t value);
};

class CQVXWord_Border : public COleDispatchDriver {
public:
    CQVXWord_Border() = default;
    explicit CQVXWord_Border(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    bool GetVisible();
    int32_t GetLineStyle();
    int32_t GetLineWidth();
};

class CQVXWord_Font : public COleDispatchDriver {
public:
    CQVXWord_Font() = default;
    explicit CQVXWord_Font(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    // An integer rather than a bool, since Word answers -1 for true, 0 for false and 9999999 when
    // the text is mixed. Test for a definite value before copying it elsewhere.
    int32_t GetBold();
    void SetBold(int32_t value);
    int32_t GetItalic();
    void SetItalic(int32_t value);
    float GetSize();
    void SetSize(float value);
    std::string GetName();
    void SetName(const std::string& value);
};

class CQVXWord_ParagraphFormat : public COleDispatchDriver {
public:
    CQVXWord_ParagraphFormat() = default;
    explicit CQVXWord_ParagraphFormat(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    // Takes Word's alignment constants: 0 left, 1 centre, 2 right, 3 justified.
    void SetAlignment(int32_t value);
};

class CQVXWord_Find : public COleDispatchDriver {
public:
    CQVXWord_Find() = default;
    explicit CQVXWord_Find(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    // Returns whether a match was found. The search text comes first, and the replacement text and
    // the replace mode are the last two arguments; without a replace mode the call only searches.
    bool Execute(VARIANT* a0, VARIANT* a1, VARIANT* a2, VARIANT* a3, VARIANT* a4, VARIANT* a5, VARIANT* a6,
                 VARIANT* a7, VARIANT* a8, VARIANT* a9, VARIANT* a10);
};

class CQVXWord_Sections : public COleDispatchDriver {
public:
    CQVXWord_Sections() = default;
    explicit CQVXWord_Sections(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    int32_t GetCount();
    IDispatch* Item(int32_t a0);
};

class CQVXWord_Section : public COleDispatchDriver {
public:
    CQVXWord_Section() = default;
    explicit CQVXWord_Section(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    IDispatch* GetRange();
    IDispatch* GetHeaders();
    IDispatch* GetFooters();
};

class CQVXWord_HeadersFooters : public COleDispatchDriver {
public:
    CQVXWord_HeadersFooters() = default;
    explicit CQVXWord_HeadersFooters(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    int32_t GetCount();
    // The index selects a kind, not a position: 1 is the primary header or footer, 2 the first
    // page's, 3 that of even pages.
    IDispatch* Item(int32_t a0);
};

class CQVXWord_HeaderFooter : public COleDispatchDriver {
public:
    CQVXWord_HeaderFooter() = default;
    explicit CQVXWord_HeaderFooter(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    IDispatch* GetRange();
};

class CQVXExcel_Application : public COleDispatchDriver {
public:
    CQVXExcel_Application() = default;
    explicit CQVXExcel_Application(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    IDispatch* GetWorkbooks();
    std::string GetVersion();
    void SetVisible(bool value);
    void Quit();
};

class CQVXExcel_Workbooks : public COleDispatchDriver {
public:
    CQVXExcel_Workbooks() = default;
    explicit CQVXExcel_Workbooks(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    IDispatch* Add(const VARIANT& a0);
    // The path is the one required argument; the other twelve are optional but still have to be
    // supplied, by reference to const instead of by pointer as in the Word classes.
    IDispatch* Open(const std::string& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                    const VARIANT& a4, const VARIANT& a5, const VARIANT& a6, const VARIANT& a7,
                    const VARIANT& a8, const VARIANT& a9, const VARIANT& a10, const VARIANT& a11,
                    const VARIANT& a12);
};

class CQVXExcel_Workbook : public COleDispatchDriver {
public:
    CQVXExcel_Workbook() = default;
    explicit CQVXExcel_Workbook(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    IDispatch* GetSheets();
    void Close(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2);
    // The access mode, a6, is a plain integer between VARIANT arguments, so it cannot be marked as
    // omitted and always needs a real value.
    void SaveAs(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3, const VARIANT& a4,
                const VARIANT& a5, int32_t a6, const VARIANT& a7, const VARIANT& a8, const VARIANT& a9,
                const VARIANT& a10);
    void PrintOut(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                  const VARIANT& a4, const VARIANT& a5, const VARIANT& a6);
};

class CQVXExcel_Sheets : public COleDispatchDriver {
public:
    CQVXExcel_Sheets() = default;
    explicit CQVXExcel_Sheets(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    // A VARIANT because a sheet can be chosen by number, counting from 1, or by name. A number
    // held as text is taken as a name.
    IDispatch* GetItem(const VARIANT& a0);
};

class CQVXExcel_Worksheet : public COleDispatchDriver {
public:
    CQVXExcel_Worksheet() = default;
    explicit CQVXExcel_Worksheet(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    // Either one address such as "A1:C3" with the second argument omitted, or two opposite corner
    // cells.
    IDispatch* GetRange(const VARIANT& a0, const VARIANT& a1);
    IDispatch* GetPageSetup();
};

class CQVXExcel_Range : public COleDispatchDriver {
public:
    CQVXExcel_Range() = default;
    explicit CQVXExcel_Range(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    // Accepts a single value or a two-dimensional array. Filling a block with one array call saves
    // a cross-process round trip per cell.
    void SetValue(const VARIANT& value);
    void SetWrapText(const VARIANT& value);
    // The result is again a range, to be wrapped in CQVXExcel_Range; Excel's AutoFit needs a range
    // of whole rows or columns, which this provides.
    IDispatch* GetRows();
    void AutoFit();
    IDispatch* GetBorders();
    IDispatch* GetFont();
    IDispatch* GetInterior();
    // Measured in characters of the standard font, not in points as in Word. The VARIANT is Null
    // when the columns differ in width.
    COleVariant GetColumnWidth();
    void SetColumnWidth(const VARIANT& value);
    void ClearFormats();
};

class CQVXExcel_Borders : public COleDispatchDriver {
public:
    CQVXExcel_Borders() = default;
    explicit CQVXExcel_Borders(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    // Takes Excel's border constants, such as 7 for the left edge and 10 for the right; they do
    // not match Word's.
    IDispatch* GetItem(int32_t a0);
};

class CQVXExcel_Border : public COleDispatchDriver {
public:
    CQVXExcel_Border() = default;
    explicit CQVXExcel_Border(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    COleVariant GetLineStyle();
    void SetLineStyle(const VARIANT& value);
    COleVariant GetWeight();
    void SetWeight(const VARIANT& value);
};

class CQVXExcel_Interior : public COleDispatchDriver {
public:
    CQVXExcel_Interior() = default;
    explicit CQVXExcel_Interior(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    COleVariant GetColor();
    void SetColor(const VARIANT& value);
    COleVariant GetColorIndex();
    void SetColorIndex(const VARIANT& value);
    COleVariant GetPattern();
    void SetPattern(const VARIANT& value);
    COleVariant GetPatternColor();
    void SetPatternColor(const VARIANT& value);
    COleVariant GetPatternColorIndex();
    void SetPatternColorIndex(const VARIANT& value);
};

class CQVXExcel_Font : public COleDispatchDriver {
public:
    CQVXExcel_Font() = default;
    explicit CQVXExcel_Font(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    // Excel answers Null when the cells differ, so check the variant's type before reading it as a
    // boolean.
    COleVariant GetBold();
    void SetBold(const VARIANT& value);
    COleVariant GetItalic();
    void SetItalic(const VARIANT& value);
    COleVariant GetSize();
    void SetSize(const VARIANT& value);
    COleVariant GetName();
    void SetName(const VARIANT& value);
};

class CQVXExcel_PageSetup : public COleDispatchDriver {
public:
    CQVXExcel_PageSetup() = default;
    explicit CQVXExcel_PageSetup(IDispatch* disp, bool autoRelease = true)
        : COleDispatchDriver(disp, autoRelease) {}
    std::string GetCenterFooter();
    // In header and footer text "&" starts a formatting code, so a literal ampersand must be
    // doubled: "R&&D" prints as R&D.
    void SetCenterFooter(const std::string& value);
    std::string GetCenterHeader();
    void SetCenterHeader(const std::string& value);
    // A VARIANT because Excel accepts either a page count or False, which leaves the width
    // unrestricted.
    void SetFitToPagesWide(const VARIANT& value);
    std::string GetLeftFooter();
    void SetLeftFooter(const std::string& value);
    std::string GetLeftHeader();
    void SetLeftHeader(const std::string& value);
    std::string GetPrintTitleRows();
    // Rows are given as an address string such as "$1:$2"; an empty string turns the repeated
    // title rows off.
    void SetPrintTitleRows(const std::string& value);
    std::string GetRightFooter();
    void SetRightFooter(const std::string& value);
    std::string GetRightHeader();
    void SetRightHeader(const std::string& value);
};
