// Dispatch wrappers: each member invokes its fixed DISPID.
#include "writers/officewrap/QVXOfficeWrap.h"

using namespace platform::com;

// Turns typed C++ calls into late-bound automation calls on Word and Excel objects. Each member
// wraps its arguments in DispArg locals, makes one InvokeHelper call with a fixed DISPID, and
// returns the result converted by the VT code. Callers walk down the object tree, for example from
// Application to Documents, a document, its Tables, a Cell, its Range and that range's Font.
// Object results come back as raw IDispatch pointers that nothing here releases. A DISPID has
// meaning only on its own interface, so a wrapper must hold an object of the matching kind.
IDispatch* CQVXWord_Application::GetActiveDocument() {
    IDispatch* result{};
    InvokeHelper(0x3, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

// The selection belongs to the application's active window, so work done through it follows
// whichever document is active at that moment, unlike work on a range taken from a document.
IDispatch* CQVXWord_Application::GetSelection() {
    IDispatch* result{};
    InvokeHelper(0x5, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

IDispatch* CQVXWord_Application::GetDocuments() {
    IDispatch* result{};
    InvokeHelper(0x6, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

// A put has no result, so it passes VT_EMPTY with a null pointer, the same pair the void methods
// use.
void CQVXWord_Application::SetVisible(bool value) {
    DispArg p(value);
    InvokeHelper(0x17, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

// QVXStartApplication reads this before hiding the application and passes it to QVXLeadingNumber,
// which turns "16.0" into 16. VT_BSTR goes with a std::string result, as VT_I4 does with int32_t
// and VT_R4 with float; changing one means changing the other.
std::string CQVXWord_Application::GetVersion() {
    std::string result{};
    InvokeHelper(0x18, DISPATCH_PROPERTYGET, VT_BSTR, &result, {});
    return result;
}

void CQVXWord_Application::SetActivePrinter(const std::string& value) {
    DispArg p(value);
    InvokeHelper(0x42, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

// Word declares its optional parameters as pointers to VARIANT, hence the pointer arguments here
// and in the other Word wrappers. By automation convention an omitted argument is a VT_ERROR
// variant holding DISP_E_PARAMNOTFOUND, and its position still has to be filled.
void CQVXWord_Application::PrintOut(VARIANT* a0, VARIANT* a1, VARIANT* a2, VARIANT* a3, VARIANT* a4,
                                    VARIANT* a5, VARIANT* a6, VARIANT* a7, VARIANT* a8, VARIANT* a9,
                                    VARIANT* a10, VARIANT* a11, VARIANT* a12, VARIANT* a13, VARIANT* a14) {
    // The wrappers are named locals because the call takes their addresses; they must live until
    // InvokeHelper returns.
    DispArg p0(a0);
    DispArg p1(a1);
    DispArg p2(a2);
    DispArg p3(a3);
    DispArg p4(a4);
    DispArg p5(a5);
    DispArg p6(a6);
    DispArg p7(a7);
    DispArg p8(a8);
    DispArg p9(a9);
    DispArg p10(a10);
    DispArg p11(a11);
    DispArg p12(a12);
    DispArg p13(a13);
    DispArg p14(a14);
    // The list follows the declared parameter order. The same number, 0x12E, is Quit on the Excel
    // application, so an id must not be carried from one class to another.
    InvokeHelper(0x12E, DISPATCH_METHOD, VT_EMPTY, nullptr,
                 {&p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14});
}

// The first argument tells Word what to do with unsaved changes. The id 0x451 is also that of
// Close on a document; only the object held decides which of the two happens.
void CQVXWord_Application::Quit(VARIANT* a0, VARIANT* a1, VARIANT* a2) {
    DispArg p0(a0);
    DispArg p1(a1);
    DispArg p2(a2);
    InvokeHelper(0x451, DISPATCH_METHOD, VT_EMPTY, nullptr, {&p0, &p1, &p2});
}

// The first argument names the template for the new document. The result is the new document
// itself, so there is no need to fetch it again through GetActiveDocument.
IDispatch* CQVXWord_Documents::Add(VARIANT* a0, VARIANT* a1) {
    DispArg p0(a0);
    DispArg p1(a1);
    IDispatch* result{};
    InvokeHelper(0xB, DISPATCH_METHOD, VT_DISPATCH, &result, {&p0, &p1});
    return result;
}

// The first argument is the file name, passed as a variant like the rest, whereas the Excel
// counterpart takes its name as a string.
IDispatch* CQVXWord_Documents::Open(VARIANT* a0, VARIANT* a1, VARIANT* a2, VARIANT* a3, VARIANT* a4,
                                    VARIANT* a5, VARIANT* a6, VARIANT* a7, VARIANT* a8, VARIANT* a9) {
    DispArg p0(a0);
    DispArg p1(a1);
    DispArg p2(a2);
    DispArg p3(a3);
    DispArg p4(a4);
    DispArg p5(a5);
    DispArg p6(a6);
    DispArg p7(a7);
    DispArg p8(a8);
    DispArg p9(a9);
    IDispatch* result{};
    InvokeHelper(0xC, DISPATCH_METHOD, VT_DISPATCH, &result,
                 {&p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9});
    return result;
}

// Covers the main text of the document only. Headers and footers are separate stories, reached
// through GetSections and then GetHeaders or GetFooters.
IDispatch* CQVXWord_Document::GetContent() {
    IDispatch* result{};
    InvokeHelper(0x29, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

// 0x6 is Tables here, Documents on the application and Width on a cell, which shows why the id is
// meaningful only together with its class.
IDispatch* CQVXWord_Document::GetTables() {
    IDispatch* result{};
    InvokeHelper(0x6, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

IDispatch* CQVXWord_Document::GetSections() {
    IDispatch* result{};
    InvokeHelper(0xF, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

// The name carries just the DISPID in hexadecimal, so the name and the 0x13A in the call have to
// change together.
void CQVXWord_Document::SetProperty13A(bool value) {
    DispArg p(value);
    InvokeHelper(0x13A, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

// Ends one document and leaves the application running, while Quit ends the application. The first
// argument again settles the fate of unsaved changes.
void CQVXWord_Document::Close(VARIANT* a0, VARIANT* a1, VARIANT* a2) {
    DispArg p0(a0);
    DispArg p1(a1);
    DispArg p2(a2);
    InvokeHelper(0x451, DISPATCH_METHOD, VT_EMPTY, nullptr, {&p0, &p1, &p2});
}

// The first two arguments are the target name and the file format. Word does not derive the format
// from the extension, so the two must be chosen to agree, the question QVXIsNewFormat answers.
void CQVXWord_Document::SaveAs(VARIANT* a0, VARIANT* a1, VARIANT* a2, VARIANT* a3, VARIANT* a4, VARIANT* a5,
                               VARIANT* a6, VARIANT* a7, VARIANT* a8, VARIANT* a9, VARIANT* a10) {
    DispArg p0(a0);
    DispArg p1(a1);
    DispArg p2(a2);
    DispArg p3(a3);
    DispArg p4(a4);
    DispArg p5(a5);
    DispArg p6(a6);
    DispArg p7(a7);
    DispArg p8(a8);
    DispArg p9(a9);
    DispArg p10(a10);
    InvokeHelper(0x66, DISPATCH_METHOD, VT_EMPTY, nullptr,
                 {&p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10});
}

// DISPID 0 is DISPID_VALUE, the default member of an automation object; for a Word range that is
// its text. The text of a whole table cell ends with Word's end-of-cell mark, which must be cut
// off before comparing it.
std::string CQVXWord_Range::GetText() {
    std::string result{};
    InvokeHelper(0x0, DISPATCH_PROPERTYGET, VT_BSTR, &result, {});
    return result;
}

IDispatch* CQVXWord_Range::GetFont() {
    IDispatch* result{};
    InvokeHelper(0x5, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

// Shrinks the range to one of its ends, chosen by the argument. This matters before inserting
// something that would otherwise take the place of the range's content.
void CQVXWord_Range::Collapse(VARIANT* a0) {
    DispArg p0(a0);
    InvokeHelper(0x65, DISPATCH_METHOD, VT_EMPTY, nullptr, {&p0});
}

// The range grows to include the new text, so repeated calls append in order, and formatting
// applied to the range afterwards also reaches the added text.
void CQVXWord_Range::InsertAfter(const std::string& a0) {
    DispArg p0(a0);
    InvokeHelper(0x68, DISPATCH_METHOD, VT_EMPTY, nullptr, {&p0});
}

// A page break replaces a range that is not collapsed, so call Collapse first when the existing
// text has to survive.
void CQVXWord_Range::InsertBreak(VARIANT* a0) {
    DispArg p0(a0);
    InvokeHelper(0x7A, DISPATCH_METHOD, VT_EMPTY, nullptr, {&p0});
}

// The result is a count reported by Word, not a success flag; it starts as 0.
int32_t CQVXWord_Range::Delete(VARIANT* a0, VARIANT* a1) {
    DispArg p0(a0);
    DispArg p1(a1);
    int32_t result{};
    InvokeHelper(0x7F, DISPATCH_METHOD, VT_I4, &result, {&p0, &p1});
    return result;
}

// The Find object stays tied to this range: a successful Execute moves the range onto the match,
// so the same range can then be read or changed.
IDispatch* CQVXWord_Range::GetFind() {
    IDispatch* result{};
    InvokeHelper(0x106, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

IDispatch* CQVXWord_Range::GetParagraphFormat() {
    IDispatch* result{};
    InvokeHelper(0x44E, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

// Uses the same DISPID as InsertAfter of a range, since Word gives this method one number on both
// interfaces. The selection is extended over the new text, so it has to be collapsed or moved
// before typing starts elsewhere.
void CQVXWord_Selection::InsertAfter(const std::string& a0) {
    DispArg p0(a0);
    InvokeHelper(0x68, DISPATCH_METHOD, VT_EMPTY, nullptr, {&p0});
}

// Moves the selection to the end of a unit such as the line or the whole story, given by the first
// argument; the second chooses between moving and extending. The result is the distance moved, so
// 0 can simply mean that the selection was already there.
int32_t CQVXWord_Selection::EndKey(VARIANT* a0, VARIANT* a1) {
    DispArg p0(a0);
    DispArg p1(a1);
    int32_t result{};
    InvokeHelper(0x1F9, DISPATCH_METHOD, VT_I4, &result, {&p0, &p1});
    return result;
}

// Gives a range over the currently selected text. Moving the selection later does not move that
// range.
IDispatch* CQVXWord_Selection::GetRange() {
    IDispatch* result{};
    InvokeHelper(0x190, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

IDispatch* CQVXWord_Selection::GetInlineShapes() {
    IDispatch* result{};
    InvokeHelper(0x19B, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

// The path is a plain string, but the three optional arguments are variant pointers: linking,
// saving with the document, and the range to insert at. Without that range Word places the picture
// itself.
IDispatch* CQVXWord_InlineShapes::AddPicture(const std::string& a0, VARIANT* a1, VARIANT* a2, VARIANT* a3) {
    DispArg p0(a0);
    DispArg p1(a1);
    DispArg p2(a2);
    DispArg p3(a3);
    IDispatch* result{};
    InvokeHelper(0x64, DISPATCH_METHOD, VT_DISPATCH, &result, {&p0, &p1, &p2, &p3});
    return result;
}

// Valid positions for Item run from 1 to this count. With 3 tables they are 1, 2 and 3, and a loop
// from 0 would fail on its first call.
int32_t CQVXWord_Tables::GetCount() {
    int32_t result{};
    InvokeHelper(0x2, DISPATCH_PROPERTYGET, VT_I4, &result, {});
    return result;
}

// Item is the default member of the Word collections wrapped here, hence DISPID 0, and it is
// invoked as a method. The Excel collections below use a property get with another number.
IDispatch* CQVXWord_Tables::Item(int32_t a0) {
    DispArg p0(a0);
    IDispatch* result{};
    InvokeHelper(0x0, DISPATCH_METHOD, VT_DISPATCH, &result, {&p0});
    return result;
}

// The arguments are the place, the number of rows and the number of columns. The table replaces a
// range that is not collapsed.
IDispatch* CQVXWord_Tables::Add(IDispatch* a0, int32_t a1, int32_t a2) {
    DispArg p0(a0);
    DispArg p1(a1);
    DispArg p2(a2);
    IDispatch* result{};
    InvokeHelper(0x4, DISPATCH_METHOD, VT_DISPATCH, &result, {&p0, &p1, &p2});
    return result;
}

// Row and column both count from 1. After cells of a row are merged or deleted, the column counts
// the cells left in that row, not the original grid.
IDispatch* CQVXWord_Table::Cell(int32_t a0, int32_t a1) {
    DispArg p0(a0);
    DispArg p1(a1);
    IDispatch* result{};
    InvokeHelper(0x11, DISPATCH_METHOD, VT_DISPATCH, &result, {&p0, &p1});
    return result;
}

IDispatch* CQVXWord_Table::GetColumns() {
    IDispatch* result{};
    InvokeHelper(0x64, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

IDispatch* CQVXWord_Table::GetRows() {
    IDispatch* result{};
    InvokeHelper(0x65, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

IDispatch* CQVXWord_Table::GetBorders() {
    IDispatch* result{};
    InvokeHelper(0x44C, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

int32_t CQVXWord_Rows::GetCount() {
    int32_t result{};
    InvokeHelper(0x2, DISPATCH_PROPERTYGET, VT_I4, &result, {});
    return result;
}

// Word refuses single rows of a table that has vertically merged cells. Formatting that goes row
// by row therefore belongs before such merges, or has to go through Cell instead.
IDispatch* CQVXWord_Rows::Item(int32_t a0) {
    DispArg p0(a0);
    IDispatch* result{};
    InvokeHelper(0x0, DISPATCH_METHOD, VT_DISPATCH, &result, {&p0});
    return result;
}

int32_t CQVXWord_Columns::GetCount() {
    int32_t result{};
    InvokeHelper(0x2, DISPATCH_PROPERTYGET, VT_I4, &result, {});
    return result;
}

// As with rows, single columns become unavailable once the table has cells of mixed widths, which
// a horizontal merge produces. Set column widths before merging.
IDispatch* CQVXWord_Columns::Item(int32_t a0) {
    DispArg p0(a0);
    IDispatch* result{};
    InvokeHelper(0x0, DISPATCH_METHOD, VT_DISPATCH, &result, {&p0});
    return result;
}

IDispatch* CQVXWord_Row::GetShading() {
    IDispatch* result{};
    InvokeHelper(0x67, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

// The width is in points. A column has its width under 0x3 while a cell has it under 0x6, so the
// two setters cannot share an id.
void CQVXWord_Column::SetWidth(float value) {
    DispArg p(value);
    InvokeHelper(0x3, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

// The range takes in the end-of-cell mark. It is the way from a cell to its text, font and
// paragraph format, which the cell does not offer itself.
IDispatch* CQVXWord_Cell::GetRange() {
    IDispatch* result{};
    InvokeHelper(0x0, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

float CQVXWord_Cell::GetWidth() {
    float result{};
    InvokeHelper(0x6, DISPATCH_PROPERTYGET, VT_R4, &result, {});
    return result;
}

// Getter and setter share the DISPID, and only the property-get or property-put flag tells them
// apart. The same holds for the other paired accessors here.
void CQVXWord_Cell::SetWidth(float value) {
    DispArg p(value);
    InvokeHelper(0x6, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

IDispatch* CQVXWord_Cell::GetShading() {
    IDispatch* result{};
    InvokeHelper(0x69, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

IDispatch* CQVXWord_Cell::GetBorders() {
    IDispatch* result{};
    InvokeHelper(0x44C, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

// The argument says how the remaining cells close the gap. Shifting left renumbers them: with four
// cells, deleting the second makes the old third cell number 2, so deleting several is simplest
// from the right.
void CQVXWord_Cell::Delete(VARIANT* a0) {
    DispArg p0(a0);
    InvokeHelper(0xC8, DISPATCH_METHOD, VT_EMPTY, nullptr, {&p0});
}

// Takes the dispatch pointer of the cell at the other end of the block, and the merged cell keeps
// the texts of both. Cells further right get lower column numbers, so several merges in a row are
// best made from right to left.
void CQVXWord_Cell::Merge(IDispatch* a0) {
    DispArg p0(a0);
    InvokeHelper(0xCC, DISPATCH_METHOD, VT_EMPTY, nullptr, {&p0});
}

// With a texture, the foreground colours the pattern and the background lies behind it.
// QVXDefSettings keeps this value as the pattern colour index and the background as the plain
// colour index.
int32_t CQVXWord_Shading::GetForegroundPatternColorIndex() {
    int32_t result{};
    InvokeHelper(0x1, DISPATCH_PROPERTYGET, VT_I4, &result, {});
    return result;
}

void CQVXWord_Shading::SetForegroundPatternColorIndex(int32_t value) {
    DispArg p(value);
    InvokeHelper(0x1, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

int32_t CQVXWord_Shading::GetBackgroundPatternColorIndex() {
    int32_t result{};
    InvokeHelper(0x2, DISPATCH_PROPERTYGET, VT_I4, &result, {});
    return result;
}

void CQVXWord_Shading::SetBackgroundPatternColorIndex(int32_t value) {
    DispArg p(value);
    InvokeHelper(0x2, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

// The texture decides how much of each colour shows. Restoring a saved look therefore takes all
// three values: texture, foreground and background.
int32_t CQVXWord_Shading::GetTexture() {
    int32_t result{};
    InvokeHelper(0x3, DISPATCH_PROPERTYGET, VT_I4, &result, {});
    return result;
}

void CQVXWord_Shading::SetTexture(int32_t value) {
    DispArg p(value);
    InvokeHelper(0x3, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

// Unlike the other Word collections, the argument is no position from 1 but one of Word's border
// constants, which are negative; the top border is -1.
IDispatch* CQVXWord_Borders::Item(int32_t a0) {
    DispArg p0(a0);
    IDispatch* result{};
    InvokeHelper(0x0, DISPATCH_METHOD, VT_DISPATCH, &result, {&p0});
    return result;
}

// Inside and outside lines have separate properties, matching the separate Inside and Outside
// fields of QVXDefSettings. Inside lines exist only where the object holds more than one cell.
void CQVXWord_Borders::SetInsideLineStyle(int32_t value) {
    DispArg p(value);
    InvokeHelper(0x6, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

void CQVXWord_Borders::SetOutsideLineStyle(int32_t value) {
    DispArg p(value);
    InvokeHelper(0x7, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

// Word's width constants count eighths of a point, so 4 means half a point. Only certain widths
// are allowed for a line style, so set the style first.
void CQVXWord_Borders::SetInsideLineWidth(int32_t value) {
    DispArg p(value);
    InvokeHelper(0x8, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

void CQVXWord_Borders::SetOutsideLineWidth(int32_t value) {
    DispArg p(value);
    InvokeHelper(0x9, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

// Visible is the default member of a border, hence DISPID 0. VT_BOOL is received as a C++ bool,
// not as the 16-bit automation boolean.
bool CQVXWord_Border::GetVisible() {
    bool result{};
    InvokeHelper(0x0, DISPATCH_PROPERTYGET, VT_BOOL, &result, {});
    return result;
}

int32_t CQVXWord_Border::GetLineStyle() {
    int32_t result{};
    InvokeHelper(0x3, DISPATCH_PROPERTYGET, VT_I4, &result, {});
    return result;
}

int32_t CQVXWord_Border::GetLineWidth() {
    int32_t result{};
    InvokeHelper(0x4, DISPATCH_PROPERTYGET, VT_I4, &result, {});
    return result;
}

// An integer and not a bool, because Word has three answers: -1 for bold, 0 for not bold, and a
// large undefined value when the range mixes both. Comparing with 1 would miss bold text.
int32_t CQVXWord_Font::GetBold() {
    int32_t result{};
    InvokeHelper(0x82, DISPATCH_PROPERTYGET, VT_I4, &result, {});
    return result;
}

void CQVXWord_Font::SetBold(int32_t value) {
    DispArg p(value);
    InvokeHelper(0x82, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

int32_t CQVXWord_Font::GetItalic() {
    int32_t result{};
    InvokeHelper(0x83, DISPATCH_PROPERTYGET, VT_I4, &result, {});
    return result;
}

void CQVXWord_Font::SetItalic(int32_t value) {
    DispArg p(value);
    InvokeHelper(0x83, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

// In points, with half points possible, hence a float like the font size fields of QVXDefSettings.
// A range of mixed sizes yields Word's undefined value instead of a real size.
float CQVXWord_Font::GetSize() {
    float result{};
    InvokeHelper(0x8D, DISPATCH_PROPERTYGET, VT_R4, &result, {});
    return result;
}

void CQVXWord_Font::SetSize(float value) {
    DispArg p(value);
    InvokeHelper(0x8D, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

std::string CQVXWord_Font::GetName() {
    std::string result{};
    InvokeHelper(0x8E, DISPATCH_PROPERTYGET, VT_BSTR, &result, {});
    return result;
}

void CQVXWord_Font::SetName(const std::string& value) {
    DispArg p(value);
    InvokeHelper(0x8E, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

// Applies to whole paragraphs, even when the range the format came from covers just part of one.
void CQVXWord_ParagraphFormat::SetAlignment(int32_t value) {
    DispArg p(value);
    InvokeHelper(0x65, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

// Arguments run from the text to find, through the match options, to the replacement text and the
// replace mode at the end. The result tells whether something was found, and stays false if
// nothing sets it.
bool CQVXWord_Find::Execute(VARIANT* a0, VARIANT* a1, VARIANT* a2, VARIANT* a3, VARIANT* a4, VARIANT* a5,
                            VARIANT* a6, VARIANT* a7, VARIANT* a8, VARIANT* a9, VARIANT* a10) {
    DispArg p0(a0);
    DispArg p1(a1);
    DispArg p2(a2);
    DispArg p3(a3);
    DispArg p4(a4);
    DispArg p5(a5);
    DispArg p6(a6);
    DispArg p7(a7);
    DispArg p8(a8);
    DispArg p9(a9);
    DispArg p10(a10);
    bool result{};
    InvokeHelper(0x1E, DISPATCH_METHOD, VT_BOOL, &result,
                 {&p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10});
    return result;
}

int32_t CQVXWord_Sections::GetCount() {
    int32_t result{};
    InvokeHelper(0x2, DISPATCH_PROPERTYGET, VT_I4, &result, {});
    return result;
}

IDispatch* CQVXWord_Sections::Item(int32_t a0) {
    DispArg p0(a0);
    IDispatch* result{};
    InvokeHelper(0x0, DISPATCH_METHOD, VT_DISPATCH, &result, {&p0});
    return result;
}

// A section's range is its body text, the default member; its headers and footers have ranges of
// their own.
IDispatch* CQVXWord_Section::GetRange() {
    IDispatch* result{};
    InvokeHelper(0x0, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

IDispatch* CQVXWord_Section::GetHeaders() {
    IDispatch* result{};
    InvokeHelper(0x79, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

IDispatch* CQVXWord_Section::GetFooters() {
    IDispatch* result{};
    InvokeHelper(0x7A, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

// The count sits under 0x1 here, while the tables, rows, columns and sections collections have it
// under 0x2.
int32_t CQVXWord_HeadersFooters::GetCount() {
    int32_t result{};
    InvokeHelper(0x1, DISPATCH_PROPERTYGET, VT_I4, &result, {});
    return result;
}

// The index picks the kind of header or footer: 1 primary, 2 first page, 3 even pages. Replacing
// text throughout a document means visiting these for each section.
IDispatch* CQVXWord_HeadersFooters::Item(int32_t a0) {
    DispArg p0(a0);
    IDispatch* result{};
    InvokeHelper(0x0, DISPATCH_METHOD, VT_DISPATCH, &result, {&p0});
    return result;
}

IDispatch* CQVXWord_HeaderFooter::GetRange() {
    IDispatch* result{};
    InvokeHelper(0x0, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

// From here on the objects are Excel's. Optional arguments are variants passed by const reference
// rather than by pointer, and many property values are variants too.
IDispatch* CQVXExcel_Application::GetWorkbooks() {
    IDispatch* result{};
    InvokeHelper(0x23C, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

std::string CQVXExcel_Application::GetVersion() {
    std::string result{};
    InvokeHelper(0x188, DISPATCH_PROPERTYGET, VT_BSTR, &result, {});
    return result;
}

void CQVXExcel_Application::SetVisible(bool value) {
    DispArg p(value);
    InvokeHelper(0x22E, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

// Takes no argument about unsaved changes, so settle that by closing each workbook first. Excel
// could otherwise ask the question, which is easily missed while the application is hidden.
void CQVXExcel_Application::Quit() {
    InvokeHelper(0x12E, DISPATCH_METHOD, VT_EMPTY, nullptr, {});
}

IDispatch* CQVXExcel_Workbooks::Add(const VARIANT& a0) {
    DispArg p0(a0);
    IDispatch* result{};
    InvokeHelper(0xB5, DISPATCH_METHOD, VT_DISPATCH, &result, {&p0});
    return result;
}

// Only the file name is a string; the twelve others are optional variants and need the
// missing-argument value when unused.
IDispatch* CQVXExcel_Workbooks::Open(const std::string& a0, const VARIANT& a1, const VARIANT& a2,
                                     const VARIANT& a3, const VARIANT& a4, const VARIANT& a5,
                                     const VARIANT& a6, const VARIANT& a7, const VARIANT& a8,
                                     const VARIANT& a9, const VARIANT& a10, const VARIANT& a11,
                                     const VARIANT& a12) {
    DispArg p0(a0);
    DispArg p1(a1);
    DispArg p2(a2);
    DispArg p3(a3);
    DispArg p4(a4);
    DispArg p5(a5);
    DispArg p6(a6);
    DispArg p7(a7);
    DispArg p8(a8);
    DispArg p9(a9);
    DispArg p10(a10);
    DispArg p11(a11);
    DispArg p12(a12);
    IDispatch* result{};
    InvokeHelper(0x2AA, DISPATCH_METHOD, VT_DISPATCH, &result,
                 {&p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12});
    return result;
}

IDispatch* CQVXExcel_Workbook::GetSheets() {
    IDispatch* result{};
    InvokeHelper(0x1E5, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

void CQVXExcel_Workbook::Close(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2) {
    DispArg p0(a0);
    DispArg p1(a1);
    DispArg p2(a2);
    InvokeHelper(0x115, DISPATCH_METHOD, VT_EMPTY, nullptr, {&p0, &p1, &p2});
}

// The seventh argument, the access mode, is a plain integer between variants. It cannot be left
// out with a missing-argument variant, so a real value must be passed.
void CQVXExcel_Workbook::SaveAs(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                                const VARIANT& a4, const VARIANT& a5, int32_t a6, const VARIANT& a7,
                                const VARIANT& a8, const VARIANT& a9, const VARIANT& a10) {
    DispArg p0(a0);
    DispArg p1(a1);
    DispArg p2(a2);
    DispArg p3(a3);
    DispArg p4(a4);
    DispArg p5(a5);
    DispArg p6(a6);
    DispArg p7(a7);
    DispArg p8(a8);
    DispArg p9(a9);
    DispArg p10(a10);
    InvokeHelper(0x11C, DISPATCH_METHOD, VT_EMPTY, nullptr,
                 {&p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10});
}

void CQVXExcel_Workbook::PrintOut(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                                  const VARIANT& a4, const VARIANT& a5, const VARIANT& a6) {
    DispArg p0(a0);
    DispArg p1(a1);
    DispArg p2(a2);
    DispArg p3(a3);
    DispArg p4(a4);
    DispArg p5(a5);
    DispArg p6(a6);
    InvokeHelper(0x389, DISPATCH_METHOD, VT_EMPTY, nullptr, {&p0, &p1, &p2, &p3, &p4, &p5, &p6});
}

// Item is a property get with an argument here, not a method as in Word. The variant can hold a
// position from 1 or a sheet name.
IDispatch* CQVXExcel_Sheets::GetItem(const VARIANT& a0) {
    DispArg p0(a0);
    IDispatch* result{};
    InvokeHelper(0xAA, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {&p0});
    return result;
}

// The two variants are the corners of the block. For a single address such as "A1:C3" the second
// is the missing-argument value.
IDispatch* CQVXExcel_Worksheet::GetRange(const VARIANT& a0, const VARIANT& a1) {
    DispArg p0(a0);
    DispArg p1(a1);
    IDispatch* result{};
    InvokeHelper(0xC5, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {&p0, &p1});
    return result;
}

IDispatch* CQVXExcel_Worksheet::GetPageSetup() {
    IDispatch* result{};
    InvokeHelper(0x3E6, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

// A single value goes into every cell of the range, while a two-dimensional array fills the cells
// one by one. Excel interprets strings, so one starting with "=" becomes a formula.
void CQVXExcel_Range::SetValue(const VARIANT& value) {
    DispArg p(value);
    InvokeHelper(0x6, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

void CQVXExcel_Range::SetWrapText(const VARIANT& value) {
    DispArg p(value);
    InvokeHelper(0x114, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

IDispatch* CQVXExcel_Range::GetRows() {
    IDispatch* result{};
    InvokeHelper(0x102, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

// Excel accepts this only for whole rows or columns, such as the range from GetRows. Row heights
// depend on text, wrapping and column width, so call it after those are set.
void CQVXExcel_Range::AutoFit() {
    InvokeHelper(0xED, DISPATCH_METHOD, VT_EMPTY, nullptr, {});
}

IDispatch* CQVXExcel_Range::GetBorders() {
    IDispatch* result{};
    InvokeHelper(0x1B3, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

IDispatch* CQVXExcel_Range::GetFont() {
    IDispatch* result{};
    InvokeHelper(0x92, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

IDispatch* CQVXExcel_Range::GetInterior() {
    IDispatch* result{};
    InvokeHelper(0x81, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {});
    return result;
}

// A variant because Excel answers Null when the columns of the range differ in width. The unit is
// characters of the standard font, not points as in Word.
COleVariant CQVXExcel_Range::GetColumnWidth() {
    COleVariant result;
    InvokeHelper(0xF2, DISPATCH_PROPERTYGET, VT_VARIANT, &result, {});
    return result;
}

void CQVXExcel_Range::SetColumnWidth(const VARIANT& value) {
    DispArg p(value);
    InvokeHelper(0xF2, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

// Removes borders, font, fill and wrapping together and leaves the values, so it must come before
// the setters for those.
void CQVXExcel_Range::ClearFormats() {
    InvokeHelper(0x70, DISPATCH_METHOD, VT_EMPTY, nullptr, {});
}

// The argument is an Excel border constant naming an edge or the inside lines, not a running
// position.
IDispatch* CQVXExcel_Borders::GetItem(int32_t a0) {
    DispArg p0(a0);
    IDispatch* result{};
    InvokeHelper(0xAA, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {&p0});
    return result;
}

COleVariant CQVXExcel_Border::GetLineStyle() {
    COleVariant result;
    InvokeHelper(0x77, DISPATCH_PROPERTYGET, VT_VARIANT, &result, {});
    return result;
}

// Style and weight influence each other in Excel, so setting one can change the other. Read the
// border back if both values matter.
void CQVXExcel_Border::SetLineStyle(const VARIANT& value) {
    DispArg p(value);
    InvokeHelper(0x77, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

COleVariant CQVXExcel_Border::GetWeight() {
    COleVariant result;
    InvokeHelper(0x78, DISPATCH_PROPERTYGET, VT_VARIANT, &result, {});
    return result;
}

void CQVXExcel_Border::SetWeight(const VARIANT& value) {
    DispArg p(value);
    InvokeHelper(0x78, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

// A colour number holds red in the lowest byte, then green, then blue; pure red is 255.
COleVariant CQVXExcel_Interior::GetColor() {
    COleVariant result;
    InvokeHelper(0x63, DISPATCH_PROPERTYGET, VT_VARIANT, &result, {});
    return result;
}

void CQVXExcel_Interior::SetColor(const VARIANT& value) {
    DispArg p(value);
    InvokeHelper(0x63, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

// The palette index and the colour describe the same fill, so the one written last wins.
COleVariant CQVXExcel_Interior::GetColorIndex() {
    COleVariant result;
    InvokeHelper(0x61, DISPATCH_PROPERTYGET, VT_VARIANT, &result, {});
    return result;
}

void CQVXExcel_Interior::SetColorIndex(const VARIANT& value) {
    DispArg p(value);
    InvokeHelper(0x61, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

COleVariant CQVXExcel_Interior::GetPattern() {
    COleVariant result;
    InvokeHelper(0x5F, DISPATCH_PROPERTYGET, VT_VARIANT, &result, {});
    return result;
}

void CQVXExcel_Interior::SetPattern(const VARIANT& value) {
    DispArg p(value);
    InvokeHelper(0x5F, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

COleVariant CQVXExcel_Interior::GetPatternColor() {
    COleVariant result;
    InvokeHelper(0x64, DISPATCH_PROPERTYGET, VT_VARIANT, &result, {});
    return result;
}

void CQVXExcel_Interior::SetPatternColor(const VARIANT& value) {
    DispArg p(value);
    InvokeHelper(0x64, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

// The pattern has its own colour pair, apart from the cell fill. This corresponds to Word's
// foreground index.
COleVariant CQVXExcel_Interior::GetPatternColorIndex() {
    COleVariant result;
    InvokeHelper(0x62, DISPATCH_PROPERTYGET, VT_VARIANT, &result, {});
    return result;
}

void CQVXExcel_Interior::SetPatternColorIndex(const VARIANT& value) {
    DispArg p(value);
    InvokeHelper(0x62, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

// Null when the cells differ, so check the variant's type before converting it to the integer
// field of QVXDefSettings. The other font getters behave alike.
COleVariant CQVXExcel_Font::GetBold() {
    COleVariant result;
    InvokeHelper(0x60, DISPATCH_PROPERTYGET, VT_VARIANT, &result, {});
    return result;
}

void CQVXExcel_Font::SetBold(const VARIANT& value) {
    DispArg p(value);
    InvokeHelper(0x60, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

COleVariant CQVXExcel_Font::GetItalic() {
    COleVariant result;
    InvokeHelper(0x65, DISPATCH_PROPERTYGET, VT_VARIANT, &result, {});
    return result;
}

void CQVXExcel_Font::SetItalic(const VARIANT& value) {
    DispArg p(value);
    InvokeHelper(0x65, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

COleVariant CQVXExcel_Font::GetSize() {
    COleVariant result;
    InvokeHelper(0x68, DISPATCH_PROPERTYGET, VT_VARIANT, &result, {});
    return result;
}

void CQVXExcel_Font::SetSize(const VARIANT& value) {
    DispArg p(value);
    InvokeHelper(0x68, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

COleVariant CQVXExcel_Font::GetName() {
    COleVariant result;
    InvokeHelper(0x6E, DISPATCH_PROPERTYGET, VT_VARIANT, &result, {});
    return result;
}

void CQVXExcel_Font::SetName(const VARIANT& value) {
    DispArg p(value);
    InvokeHelper(0x6E, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

// Header and footer texts contain codes starting with "&", such as "&P" for the page number. The
// getter returns the codes, not the printed text, so text can be replaced and written back without
// losing them.
std::string CQVXExcel_PageSetup::GetCenterFooter() {
    std::string result{};
    InvokeHelper(0x3F2, DISPATCH_PROPERTYGET, VT_BSTR, &result, {});
    return result;
}

void CQVXExcel_PageSetup::SetCenterFooter(const std::string& value) {
    DispArg p(value);
    InvokeHelper(0x3F2, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

std::string CQVXExcel_PageSetup::GetCenterHeader() {
    std::string result{};
    InvokeHelper(0x3F3, DISPATCH_PROPERTYGET, VT_BSTR, &result, {});
    return result;
}

void CQVXExcel_PageSetup::SetCenterHeader(const std::string& value) {
    DispArg p(value);
    InvokeHelper(0x3F3, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

// A variant, as Excel takes either a page count or False for no limit. It has effect only while
// the sheet's zoom is switched off.
void CQVXExcel_PageSetup::SetFitToPagesWide(const VARIANT& value) {
    DispArg p(value);
    InvokeHelper(0x3F6, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

std::string CQVXExcel_PageSetup::GetLeftFooter() {
    std::string result{};
    InvokeHelper(0x3F9, DISPATCH_PROPERTYGET, VT_BSTR, &result, {});
    return result;
}

void CQVXExcel_PageSetup::SetLeftFooter(const std::string& value) {
    DispArg p(value);
    InvokeHelper(0x3F9, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

std::string CQVXExcel_PageSetup::GetLeftHeader() {
    std::string result{};
    InvokeHelper(0x3FA, DISPATCH_PROPERTYGET, VT_BSTR, &result, {});
    return result;
}

void CQVXExcel_PageSetup::SetLeftHeader(const std::string& value) {
    DispArg p(value);
    InvokeHelper(0x3FA, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

std::string CQVXExcel_PageSetup::GetPrintTitleRows() {
    std::string result{};
    InvokeHelper(0x400, DISPATCH_PROPERTYGET, VT_BSTR, &result, {});
    return result;
}

// Expects a row address such as "$1:$2", which repeats rows 1 and 2 on each printed page; an empty
// string repeats none.
void CQVXExcel_PageSetup::SetPrintTitleRows(const std::string& value) {
    DispArg p(value);
    InvokeHelper(0x400, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

std::string CQVXExcel_PageSetup::GetRightFooter() {
    std::string result{};
    InvokeHelper(0x401, DISPATCH_PROPERTYGET, VT_BSTR, &result, {});
    return result;
}

void CQVXExcel_PageSetup::SetRightFooter(const std::string& value) {
    DispArg p(value);
    InvokeHelper(0x401, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}

std::string CQVXExcel_PageSetup::GetRightHeader() {
    std::string result{};
    InvokeHelper(0x402, DISPATCH_PROPERTYGET, VT_BSTR, &result, {});
    return result;
}

// A literal ampersand has to be doubled here as in the other header and footer setters: "A&&B"
// prints as A&B.
void CQVXExcel_PageSetup::SetRightHeader(const std::string& value) {
    DispArg p(value);
    InvokeHelper(0x402, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&p});
}
