// Excel's automation objects: the members the Excel writer calls, by DISPID.
#include "outside/office/excel_server.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "outside/office/excel_workbook.h"
#include "outside/office/soffice.h"
#include "platform/com/dispatch_object.h"
#include "platform/com/ole_variant.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

namespace office::excel {

using namespace platform::com;
namespace fs = std::filesystem;

namespace {

// Ends a call with an automation error; the default code is the one Excel gives for its general
// run-time error 1004. Being noreturn, it may stand as the last statement of a function that has
// to return a value.
[[noreturn]] void Fail(const std::string& description, SCODE sc = static_cast<SCODE>(0x800A03EC)) {
    throw ServerError{sc, description, 0, true};
}

// Paths are CP932 bytes, as the suite names its files.
std::string Path(const std::u16string& s) {
    return platform::text::FromUtf16(s);
}

// Base of all the objects here. Each registers its members by DISPID in its constructor, with
// lambdas that hold this and the model behind it. Objects reached from one another, such as range,
// font and border, share the same sheet, so a change through one is seen through the others.
class Obj : public DispatchObject {
public:
    explicit Obj(const char* name) : DispatchObject(std::string("Excel.") + name) {
        SetSource("Microsoft Excel");
    }
};

// A rectangle of cells, both corners included. The loops need r1 <= r2 and c1 <= c2, which the
// Range member sees to by sorting the corners. The shared pointer keeps the sheet alive even after
// its workbook has been closed.
struct Area {
    std::shared_ptr<Sheet> sheet;
    int r1, c1, r2, c2;
    template <class F>
    void Each(F f) const {
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c) f(r, c, sheet->At(r, c));
    }
    // The getters answer with the top left cell for the whole area, even where the cells differ.
    // The pointer is for immediate use and is not kept.
    Cell* First() const { return &sheet->At(r1, c1); }
};

// Reading takes the font of the first cell, writing changes the one attribute in every cell of the
// area and leaves the other attributes as they are.
class FontObj : public Obj {
public:
    explicit FontObj(Area a) : Obj("Font"), m_a(a) {
        Get(0x60, "Bold", [this](DispatchCall& c) { c.ResultBool(m_a.First()->look.font.bold); });
        // The argument is converted once, in the capture, before the first cell is touched. A
        // conversion that throws therefore leaves the area unchanged.
        Put(0x60, "Bold", [this](DispatchCall& c) { Set([v = c.Bool(0)](Font& f) { f.bold = v; }); });
        Get(0x65, "Italic", [this](DispatchCall& c) { c.ResultBool(m_a.First()->look.font.italic); });
        Put(0x65, "Italic", [this](DispatchCall& c) { Set([v = c.Bool(0)](Font& f) { f.italic = v; }); });
        Get(0x68, "Size", [this](DispatchCall& c) { c.ResultDouble(m_a.First()->look.font.size); });
        Put(0x68, "Size", [this](DispatchCall& c) {
            double v = c.Double(0);
            // Written as a negated range so that NaN, for which every comparison is false, is
            // refused too.
            if (!(v >= 1 && v <= 409)) Fail("Unable to set the Size property of the Font class");
            Set([v](Font& f) { f.size = v; });
        });
        Get(0x6E, "Name", [this](DispatchCall& c) { c.ResultStr(m_a.First()->look.font.name); });
        Put(0x6E, "Name", [this](DispatchCall& c) { Set([v = c.Str(0)](Font& f) { f.name = v; }); });
    }

private:
    template <class F>
    void Set(F f) {
        m_a.Each([&](int, int, Cell& cell) { f(cell.look.font); });
    }
    Area m_a;
};

// A cell's fill is a colour or a palette index together with a pattern. The setters keep these in
// step, since a colour is not seen in a cell without a pattern.
class InteriorObj : public Obj {
public:
    explicit InteriorObj(Area a) : Obj("Interior"), m_a(a) {
        Get(0x63, "Color", [this](DispatchCall& c) { c.ResultDouble(m_a.First()->look.interior.color); });
        Put(0x63, "Color", [this](DispatchCall& c) {
            double v = c.Double(0);
            // 16777215 is 0xFFFFFF, the largest colour of three bytes.
            if (!(v >= 0 && v <= 16777215)) Fail("Unable to set the Color property of the Interior class");
            Set([v](Interior& in) {
                in.color = static_cast<int>(v);
                // Zero is not an index that ColorIndex accepts, so it marks a fill whose colour
                // was given directly.
                in.colorIndex = 0;
                // -4142 is xlNone and 1 is xlSolid. A cell without a fill becomes solid; one that
                // already has a pattern keeps it.
                if (in.pattern == -4142) in.pattern = 1;
            });
        });
        Get(0x61, "ColorIndex",
            [this](DispatchCall& c) { c.ResultInt(m_a.First()->look.interior.colorIndex); });
        Put(0x61, "ColorIndex", [this](DispatchCall& c) {
            int v = c.Int(0);
            // Allowed are xlAutomatic (-4105), xlNone (-4142) and the 56 places of the palette.
            if (!(v == -4105 || v == -4142 || (v >= 1 && v <= 56)))
                Fail("Unable to set the ColorIndex property of the Interior class");
            Set([v](Interior& in) {
                in.colorIndex = v;
                // Choosing no colour takes the pattern away as well. Any other index gives a solid
                // fill to a cell that had none.
                if (v == -4142)
                    in.pattern = -4142;
                else if (in.pattern == -4142)
                    in.pattern = 1;
            });
        });
        Get(0x5F, "Pattern", [this](DispatchCall& c) { c.ResultInt(m_a.First()->look.interior.pattern); });
        // Sets the pattern alone; the colours stay as they were, so the order of setting a colour
        // and then a pattern matters: a colour set later turns xlNone back into solid.
        Put(0x5F, "Pattern",
            [this](DispatchCall& c) { Set([v = c.Int(0)](Interior& in) { in.pattern = v; }); });
        Get(0x64, "PatternColor",
            [this](DispatchCall& c) { c.ResultDouble(m_a.First()->look.interior.patternColor); });
        Put(0x64, "PatternColor", [this](DispatchCall& c) {
            double v = c.Double(0);
            if (!(v >= 0 && v <= 16777215))
                Fail("Unable to set the PatternColor property of the Interior class");
            // Unlike the fill colour, the pattern's colour does not switch a pattern on.
            Set([v](Interior& in) {
                in.patternColor = static_cast<int>(v);
                in.patternColorIndex = 0;
            });
        });
        Get(0x62, "PatternColorIndex",
            [this](DispatchCall& c) { c.ResultInt(m_a.First()->look.interior.patternColorIndex); });
        Put(0x62, "PatternColorIndex", [this](DispatchCall& c) {
            int v = c.Int(0);
            if (!(v == -4105 || v == -4142 || (v >= 1 && v <= 56)))
                Fail("Unable to set the PatternColorIndex property of the Interior class");
            Set([v](Interior& in) { in.patternColorIndex = v; });
        });
    }

private:
    template <class F>
    void Set(F f) {
        m_a.Each([&](int, int, Cell& cell) { f(cell.look.interior); });
    }
    Area m_a;
};

// xlEdgeLeft 7, xlEdgeTop 8, xlEdgeBottom 9, xlEdgeRight 10,
// xlInsideVertical 11, xlInsideHorizontal 12.
class BorderObj : public Obj {
public:
    // The edge must be from 7 to 12, which the Item member of Borders checks before it makes this
    // object.
    BorderObj(Area a, int edge) : Obj("Border"), m_a(a), m_edge(edge) {
        Get(0x77, "LineStyle", [this](DispatchCall& c) { c.ResultInt(Read().style); });
        Put(0x77, "LineStyle", [this](DispatchCall& c) {
            int v = c.Int(0);
            Write([v](Edge& e) { e.style = v; });
        });
        Get(0x78, "Weight", [this](DispatchCall& c) { c.ResultInt(Read().weight); });
        Put(0x78, "Weight", [this](DispatchCall& c) {
            int v = c.Int(0);
            // xlHairline 1, xlThin 2, xlMedium -4138 and xlThick 4 are the only weights.
            if (v != 1 && v != 2 && v != -4138 && v != 4)
                Fail("Unable to set the Weight property of the Border class");
            Write([v](Edge& e) {
                e.weight = v;
                // A weight given to an edge without a line draws a continuous one (xlContinuous,
                // 1); an existing style is kept.
                if (e.style == -4142) e.style = 1;
            });
        });
    }

private:
    Edge Read() {
        const Look& l = m_a.First()->look;
        switch (m_edge) {
            case 7: return l.left;
            case 8: return l.top;
            case 9: return l.bottom;
            case 10: return l.right;
            // An inside line is read from the first cell's side that faces its neighbour: the
            // right side here, the bottom for the horizontal ones in the default.
            case 11: return l.right;
            default: return l.bottom;
        }
    }
    template <class F>
    void Write(F f) {
        // An outer edge changes only the cells along that side of the area: for B2:D4 the left
        // edge touches column B alone. Cells outside the area are never changed.
        m_a.Each([&](int r, int c, Cell& cell) {
            Look& l = cell.look;
            switch (m_edge) {
                case 7:
                    if (c == m_a.c1) f(l.left);
                    break;
                case 10:
                    if (c == m_a.c2) f(l.right);
                    break;
                case 8:
                    if (r == m_a.r1) f(l.top);
                    break;
                case 9:
                    if (r == m_a.r2) f(l.bottom);
                    break;
                case 11:
                    // An inside line belongs to both cells that meet there. In A1:C1 the first
                    // cell gets a right side, the middle one both and the last a left side. An
                    // area one column wide has no such line and stays unchanged.
                    if (c < m_a.c2) f(l.right);
                    if (c > m_a.c1) f(l.left);
                    break;
                case 12:
                    if (r < m_a.r2) f(l.bottom);
                    if (r > m_a.r1) f(l.top);
                    break;
            }
        });
    }
    Area m_a;
    int m_edge;
};

class BordersObj : public Obj {
public:
    explicit BordersObj(Area a) : Obj("Borders"), m_a(a) {
        // Item takes the edge as its argument.
        AddMember(MemberKind::Get, 0xAA, "Item", 1, 1, [this](DispatchCall& c) {
            int e = c.Int(0);
            if (e < 7 || e > 12) Fail("Unable to get the Item property of the Borders class");
            c.ResultDispatch(new BorderObj(m_a, e));
        });
    }

private:
    Area m_a;
};

class RangeObj : public Obj {
public:
    explicit RangeObj(Area a) : Obj("Range"), m_a(a) {
        // The type of the variant decides the kind of the cell, not the look of its content: the
        // string "12" is stored as text. The value is built once and then copied to every cell of
        // the area.
        Put(0x6, "Value", [this](DispatchCall& c) {
            const VARIANT& v = c.Arg(0);
            CellValue value;
            if (v.vt == VT_BSTR) {
                std::u16string s = U16FromBstr(v.bstrVal);
                // A leading apostrophe keeps the rest as text and is not stored.
                if (!s.empty() && s[0] == u'\'') s.erase(0, 1);
                value = {CellValue::Text, s, 0};
                // Tested after the apostrophe is gone, so both an empty string and a lone
                // apostrophe leave the cell empty, while '007 is stored as the text 007.
                if (s.empty()) value.kind = CellValue::Empty;
            } else if (v.vt == VT_BOOL) {
                // VARIANT_TRUE is -1, so the truth value is turned into 1 or 0 rather than copied.
                value = {CellValue::Boolean, u"", v.boolVal ? 1.0 : 0.0};
            } else if (v.vt == VT_EMPTY || v.vt == VT_NULL) {
                value = {};
            } else {
                value = {CellValue::Number, u"", c.Double(0)};
            }
            m_a.Each([&](int, int, Cell& cell) { cell.value = value; });
        });
        // Wrapping does not change row heights by itself; it counts at the next AutoFit.
        Put(0x114, "WrapText", [this](DispatchCall& c) {
            bool w = c.Bool(0);
            m_a.Each([&](int, int, Cell& cell) { cell.look.wrap = w; });
        });
        // Rows is the same area again, as whole rows matter only to AutoFit, which works from the
        // first row to the last.
        Get(0x102, "Rows", [this](DispatchCall& c) { c.ResultDispatch(new RangeObj(m_a)); });
        // Measures the cells as they are at the call. Values, fonts, wrapping and column widths
        // have to be set before it, as nothing measures the rows again later.
        Method(0xED, "AutoFit", 0, 0, [this](DispatchCall&) { AutoFit(); });
        Get(0x1B3, "Borders", [this](DispatchCall& c) { c.ResultDispatch(new BordersObj(m_a)); });
        Get(0x92, "Font", [this](DispatchCall& c) { c.ResultDispatch(new FontObj(m_a)); });
        Get(0x81, "Interior", [this](DispatchCall& c) { c.ResultDispatch(new InteriorObj(m_a)); });
        // Widths in characters of the area's columns; a column never set has
        // the sheet's standard width.
        Get(0xF2, "ColumnWidth", [this](DispatchCall& c) {
            // Uses find, since operator[] would add an entry and the column would then pass for
            // one that was set. The first column answers for the area.
            auto it = m_a.sheet->columnWidths.find(m_a.c1);
            c.ResultDouble(it != m_a.sheet->columnWidths.end() ? it->second : kStandardWidth);
        });
        Put(0xF2, "ColumnWidth", [this](DispatchCall& c) {
            const double width = c.Double(0);
            if (!(width >= 0 && width <= 255))
                Fail("Unable to set the ColumnWidth property of the Range class");
            // The width belongs to the sheet's column, so it also holds for the rows outside this
            // area.
            for (int col = m_a.c1; col <= m_a.c2; ++col) m_a.sheet->columnWidths[col] = width;
        });
        // The cells keep their values and take the standard look.
        Method(0x70, "ClearFormats", 0, 0,
               [this](DispatchCall&) { m_a.Each([](int, int, Cell& cell) { cell.look = Look{}; }); });
    }

private:
    static constexpr double kStandardWidth = 8.38;
    // Row heights from the lines that the texts take: a wrapped text breaks
    // where its column ends, measured with the fixed-pitch metrics of the
    // suite's fonts (a half-width character half the font size wide, any
    // other the font size).
    void AutoFit() {
        // A row has one height for all its columns, so every cell of the sheet in that row counts,
        // not just those of the area.
        for (int r = m_a.r1; r <= m_a.r2; ++r) {
            // The least height in points, and that of a row without cells.
            double height = 13.5;
            for (auto& [rc, cell] : m_a.sheet->cells) {
                if (rc.first != r) continue;
                int lines = 1;
                // Only text can take several lines; numbers and other kinds count as one.
                if (cell.value.kind == CellValue::Text) {
                    const auto width = m_a.sheet->columnWidths.find(rc.second);
                    lines = LineCount(cell.value.text, cell.look.font.size,
                                      width != m_a.sheet->columnWidths.end() ? width->second : kStandardWidth,
                                      cell.look.wrap);
                }
                // The tallest cell decides. Two lines at 11 points need 2 * 15.95 + 2 = 33.9
                // points.
                height = std::max(height, lines * LineHeight(cell.look.font.size) + 2);
            }
            // Excel allows no row above 409 points.
            m_a.sheet->rowHeights[r] = std::min(409.0, height);
        }
    }
    // A line as the Japanese faces set it: their ascent and descent make
    // it nearly half as tall again as the font size.
    static double LineHeight(double size) { return size * 1.45; }
    // ASCII and the half-width punctuation and katakana, U+FF61 to U+FF9F.
    static bool HalfWidth(char16_t ch) { return ch < 0x80 || (ch >= 0xFF61 && ch <= 0xFF9F); }
    // Lines of a text in a column of the width in characters; unwrapped, one.
    // Each line break starts a line (a break at the end leaves an empty last
    // line); a line ends at the last blank or hyphen that fits, a word
    // wider than the column is broken where it ends, and a full-width
    // character may start a line anywhere.
    static int LineCount(const std::u16string& text, double size, double widthChars, bool wrap) {
        // Without wrapping even the line breaks in the text are not counted.
        if (!wrap) return 1;
        // A character of the standard font is 7 pixels wide, a pixel 3/4 point.
        const double room = std::max(std::round(widthChars * 7) * 0.75, size);
        int lines = 1;
        // The line's width, and that of its part after the last place
        // where it may break.
        double used = 0, tail = 0;
        // Goes through the text once and keeps only two widths, so no line has to be built.
        for (char16_t ch : text) {
            if (ch == u'\n') {
                ++lines;
                used = tail = 0;
                continue;
            }
            const bool half = HalfWidth(ch);
            const double w = half ? size / 2 : size;
            // A line may break before a full-width character, so nothing that stands before it has
            // to move with it.
            if (!half) tail = 0;
            // The small allowance keeps rounding in the sums from breaking a line that fits
            // exactly.
            if (used + w > room + 1e-9) {
                ++lines;
                // Moves the unfinished word to the new line. With "ab cdefgh" at 11 points in
                // 44.25, the h would reach 49.5; the tail "cdefg" of 27.5 goes down and the h
                // follows at 33. If the tail is the whole line there was no place to break, and
                // the word is cut here with the new line starting at 0.
                used = tail < used && tail + w <= room ? tail : 0;
                tail = used;
            }
            used += w;
            tail += w;
            // After a blank, a hyphen or a full-width character the line may break, so the tail
            // starts again.
            if (!half || ch == u' ' || ch == u'-') tail = 0;
        }
        return lines;
    }
    Area m_a;
};

class PageSetupObj : public Obj {
public:
    // Writes go straight to the page settings of the shared sheet, so every PageSetup object of
    // that sheet sees them.
    explicit PageSetupObj(std::shared_ptr<Sheet> s) : Obj("PageSetup"), m_sheet(std::move(s)) {
        Text(0x3F2, "CenterFooter", &PageSetup::centerFooter);
        Text(0x3F3, "CenterHeader", &PageSetup::centerHeader);
        Text(0x3F9, "LeftFooter", &PageSetup::leftFooter);
        Text(0x3FA, "LeftHeader", &PageSetup::leftHeader);
        Text(0x401, "RightFooter", &PageSetup::rightFooter);
        Text(0x402, "RightHeader", &PageSetup::rightHeader);
        Put(0x3F6, "FitToPagesWide", [this](DispatchCall& c) {
            const VARIANT& v = c.Arg(0);
            // A Boolean False, with which Excel turns the fitting off, is stored as 0; anything
            // else is read as a number of pages.
            int n = v.vt == VT_BOOL && !v.boolVal ? 0 : c.Int(0);
            if (n < 0 || n > 32767) Fail("Unable to set the FitToPagesWide property of the PageSetup class");
            m_sheet->page.fitToPagesWide = n;
        });
        Get(0x400, "PrintTitleRows", [this](DispatchCall& c) { c.ResultStr(m_sheet->page.printTitleRows); });
        Put(0x400, "PrintTitleRows", [this](DispatchCall& c) {
            std::u16string v = c.Str(0);
            // An empty string is accepted and takes the title rows away.
            if (!v.empty() && !ValidRows(v))
                Fail("Unable to set the PrintTitleRows property of the PageSetup class");
            m_sheet->page.printTitleRows = v;
        });
    }

private:
    // Accepts a row or a pair of rows, each with or without the dollar sign: "$1:$3", "1:3" and
    // "$2" pass, "$A:$B" does not. A second colon fails as a character that is no digit. Only the
    // form is checked, not the order of the rows.
    static bool ValidRows(const std::u16string& v) {
        size_t colon = v.find(u':');
        auto part = [](std::u16string p) {
            if (!p.empty() && p[0] == u'$') p.erase(0, 1);
            return !p.empty() && p.size() <= 7 &&
                   std::all_of(p.begin(), p.end(), [](char16_t ch) { return ch >= u'0' && ch <= u'9'; });
        };
        return colon == std::u16string::npos ? part(v)
                                             : part(v.substr(0, colon)) && part(v.substr(colon + 1));
    }
    // Registers the getter and the setter of one header or footer. The pointer to member picks the
    // field, so the six texts share this code and its limit of 255 UTF-16 units.
    void Text(DISPID id, const char* name, std::u16string PageSetup::*field) {
        Get(id, name, [this, field](DispatchCall& c) { c.ResultStr(m_sheet->page.*field); });
        Put(id, name, [this, field](DispatchCall& c) {
            std::u16string v = c.Str(0);
            if (v.size() > 255) Fail("The header or footer text is too long.");
            m_sheet->page.*field = v;
        });
    }
    std::shared_ptr<Sheet> m_sheet;
};

class WorksheetObj : public Obj {
public:
    explicit WorksheetObj(std::shared_ptr<Sheet> s) : Obj("Worksheet"), m_sheet(std::move(s)) {
        AddMember(MemberKind::Get, 0xC5, "Range", 1, 2, [this](DispatchCall& c) {
            int r1, c1, r2, c2;
            std::u16string first = c.Str(0);
            std::u16string last = c.IsMissing(1) ? first : c.Str(1);
            // "A1:B2" in the first argument alone.
            if (c.IsMissing(1) && first.find(u':') != std::u16string::npos) {
                // The end has to be taken before the next line cuts the first address down to its
                // beginning.
                last = first.substr(first.find(u':') + 1);
                first = first.substr(0, first.find(u':'));
            }
            // The row and column variables are uninitialized until both addresses have been
            // parsed, so they may be used only after this check.
            if (!ParseAddress(first, r1, c1) || !ParseAddress(last, r2, c2))
                Fail("Method 'Range' of object '_Worksheet' failed");
            // The corners may come in any order: "C3:A1" gives the same area as "A1:C3".
            c.ResultDispatch(new RangeObj(
                {m_sheet, std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)}));
        });
        Get(0x3E6, "PageSetup", [this](DispatchCall& c) { c.ResultDispatch(new PageSetupObj(m_sheet)); });
    }

private:
    std::shared_ptr<Sheet> m_sheet;
};

// A workbook opened as a file is printed, not read or written.
void NeedModel(const Workbook& wb) {
    // Called before the sheets are handed out and before a save. Printing does not call it, as it
    // can send the file itself.
    if (!wb.asFile.empty()) Fail("'" + wb.asFile + "' is open to be printed only.");
}

class SheetsObj : public Obj {
public:
    explicit SheetsObj(std::shared_ptr<Workbook> wb) : Obj("Sheets"), m_wb(std::move(wb)) {
        AddMember(MemberKind::Get, 0xAA, "Item", 1, 1, [this](DispatchCall& c) {
            const VARIANT& v = c.Arg(0);
            std::shared_ptr<Sheet> found;
            // A string is looked up as a sheet name without regard to case; any other type is read
            // as a position that counts from 1.
            if (v.vt == VT_BSTR) {
                std::u16string name = U16FromBstr(v.bstrVal);
                for (auto& s : m_wb->sheets)
                    if (platform::text::EqualsNoCase(Path(s->name), Path(name))) found = s;
            } else {
                int i = c.Int(0);
                if (i >= 1 && i <= static_cast<int>(m_wb->sheets.size())) found = m_wb->sheets[i - 1];
            }
            // 0x8002000B is DISP_E_BADINDEX, the error for a subscript outside the collection.
            if (!found) throw ServerError{static_cast<SCODE>(0x8002000B), "Subscript out of range", 0, false};
            c.ResultDispatch(new WorksheetObj(found));
        });
    }

private:
    std::shared_ptr<Workbook> m_wb;
};

// Shared by the application, the workbooks collection and each workbook object, so a workbook can
// still take itself off the list when the client has let go of the application object.
struct AppState {
    std::vector<std::shared_ptr<Workbook>> books;
    bool visible = true;
    bool quit = false;
};
using App = std::shared_ptr<AppState>;

// The model writes formats 51 and 54 itself; the others are made by converting a workbook it has
// written. Exceptions from the model or the converter become automation errors, so that the client
// gets their text.
void SaveWorkbook(Workbook& wb, const std::string& path, int format) {
    std::string error;
    switch (format) {
        case 51:
        case 54: {
            try {
                wb.Save(path, format == 54);
            } catch (const std::exception& e) {
                Fail(e.what());
            }
            break;
        }
        case -4143:
        case 56:
        case 57: {
            bool ok = false;
            try {
                // The callback writes the intermediate xlsx under the name it is given; the
                // converted file goes to path.
                ok = SaveAndConvert([&](const std::string& xlsx) { wb.Save(xlsx, false); }, "xlsx",
                                    format == 57 ? "pdf" : "xls", path, error);
            } catch (const std::exception& e) {
                Fail(e.what());
            }
            if (!ok) Fail(error);
            break;
        }
        default: Fail("This file format is not supported.");
    }
    // Reached only after a successful save, as Fail throws. A failed one leaves the old name,
    // which Close falls back on and PrintOut names its job after.
    wb.fullName = path;
}

class WorkbookObj : public Obj {
public:
    WorkbookObj(App app, std::shared_ptr<Workbook> wb)
        : Obj("Workbook"), m_app(std::move(app)), m_wb(std::move(wb)) {
        Get(0x1E5, "Sheets", [this](DispatchCall& c) {
            NeedModel(*m_wb);
            c.ResultDispatch(new SheetsObj(m_wb));
        });
        // SaveChanges, Filename, RouteWorkbook
        Method(0x115, "Close", 0, 3, [this](DispatchCall& c) {
            // Without SaveChanges the workbook is closed unsaved and without a question. A save
            // that fails throws before the list is changed, so the workbook stays open.
            if (c.BoolOr(0, false)) {
                NeedModel(*m_wb);
                std::string name = Path(c.StrOr(1, u""));
                // Without a Filename the workbook goes back to the file it was opened from or last
                // saved to.
                if (name.empty()) name = m_wb->fullName;
                if (!name.empty()) SaveWorkbook(*m_wb, name, 51);
            }
            auto& books = m_app->books;
            books.erase(std::remove(books.begin(), books.end(), m_wb), books.end());
        });
        // Filename, FileFormat, Password, WriteResPassword, ReadOnlyRecommended,
        // CreateBackup, AccessMode, ConflictResolution, AddToMru, ...
        Method(0x11C, "SaveAs", 0, 12, [this](DispatchCall& c) {
            NeedModel(*m_wb);
            std::string path = Path(c.StrOr(0, u""));
            if (path.empty()) Fail("A file name is needed.");
            // Without a FileFormat the workbook is saved as an xlsx, 51.
            SaveWorkbook(*m_wb, path, c.IntOr(1, 51));
        });
        // From, To, Copies, Preview, ActivePrinter, PrintToFile, Collate
        Method(0x389, "PrintOut", 0, 8, [this](DispatchCall& c) {
            // Index 4 is ActivePrinter in the list above; when it is missing the name is empty.
            std::string printer = PrinterWithoutPort(Path(c.StrOr(4, u"")));
            std::string error;
            bool ok = false;
            try {
                // A workbook opened as a file has no model to save, so the file itself is printed.
                // Any other is written to an xlsx first, with the changes not yet saved.
                if (!m_wb->asFile.empty()) {
                    ok = PrintWithSoffice(m_wb->asFile, printer, error);
                } else {
                    // The job is named after the workbook's file.
                    std::string job = fs::path(m_wb->fullName).stem().string();
                    // For a workbook saved as orders.xlsx the job is called orders; one that has
                    // no file yet gives an empty job name.
                    ok = SaveAndPrint([this](const std::string& xlsx) { m_wb->Save(xlsx, false); }, "xlsx",
                                      printer, error, job);
                }
            } catch (const std::exception& e) {
                Fail(e.what());
            }
            if (!ok) Fail(error);
        });
    }

private:
    App m_app;
    std::shared_ptr<Workbook> m_wb;
};

std::shared_ptr<Workbook> LoadFile(const std::string& path) {
    std::error_code ec;
    // With the error code a path that cannot be examined counts as missing instead of throwing a
    // file system exception.
    if (!fs::is_regular_file(platform::fs::NativePath(path), ec)) Fail("'" + path + "' could not be found.");
    try {
        return Workbook::Load(path);
    } catch (const std::exception& e) {
        Fail(e.what());
    }
}

// What Excel opens besides the workbooks the model reads: an HTML page, and
// a workbook of the older binary format (a compound file).
bool OpensAsItIs(const std::string& path) {
    const std::string ext = platform::text::ToLowerAscii(fs::path(path).extension().string());
    if (ext == ".htm" || ext == ".html") return true;
    static const char compound[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};
    char head[8] = {};
    std::ifstream in(platform::fs::NativePath(path), std::ios::binary);
    // A file shorter than eight bytes fails the read, so the comparison is skipped and the file
    // goes to the model.
    return in.read(head, sizeof head) && std::memcmp(head, compound, sizeof head) == 0;
}

std::shared_ptr<Workbook> OpenFile(const std::string& path) {
    std::error_code ec;
    // Checked before the content is looked at, so that a missing HTML page is reported at once and
    // not only when it is printed.
    if (!fs::is_regular_file(platform::fs::NativePath(path), ec)) Fail("'" + path + "' could not be found.");
    if (!OpensAsItIs(path)) return LoadFile(path);
    auto wb = std::make_shared<Workbook>();
    // Drops whatever sheets a new workbook starts with, since this one has no content in the
    // model.
    wb->sheets.clear();
    wb->fullName = path;
    // The mark that NeedModel and PrintOut go by; it stays empty for a workbook that was loaded.
    wb->asFile = path;
    return wb;
}

class WorkbooksObj : public Obj {
public:
    explicit WorkbooksObj(App app) : Obj("Workbooks"), m_app(std::move(app)) {
        Method(0xB5, "Add", 0, 1, [this](DispatchCall& c) {
            std::shared_ptr<Workbook> wb;
            // Only a string names a template file. A missing argument or any other type gives a
            // new workbook.
            if (c.IsMissing(0) || c.Arg(0).vt != VT_BSTR)
                wb = std::make_shared<Workbook>();
            else
                wb = LoadFile(Path(c.Str(0)));
            // A workbook made from a template must not keep the template's path, or a Close with
            // SaveChanges and no Filename would write over the template.
            wb->fullName.clear();
            m_app->books.push_back(wb);
            c.ResultDispatch(new WorkbookObj(m_app, wb));
        });
        Method(0x2AA, "Open", 1, 15, [this](DispatchCall& c) {
            // The full name stays set here, so Close can save back to the same file. Of the
            // arguments only the file name is read.
            auto wb = OpenFile(Path(c.Str(0)));
            m_app->books.push_back(wb);
            c.ResultDispatch(new WorkbookObj(m_app, wb));
        });
    }

private:
    App m_app;
};

class ApplicationObj : public Obj {
public:
    ApplicationObj() : Obj("Application"), m_app(std::make_shared<AppState>()) {
        Get(0x23C, "Workbooks", [this](DispatchCall& c) {
            // After Quit a client that still holds this object gets 0x800706BA, the RPC error for
            // a server that is not available, as if the process had gone.
            if (m_app->quit) Fail("The application has ended.", static_cast<SCODE>(0x800706BA));
            c.ResultDispatch(new WorkbooksObj(m_app));
        });
        Get(0x188, "Version", [](DispatchCall& c) { c.ResultStr(u"16.0"); });
        Put(0x22E, "Visible", [this](DispatchCall& c) { m_app->visible = c.Bool(0); });
        Method(0x12E, "Quit", 0, 0, [this](DispatchCall&) {
            // Drops the open workbooks without saving. A workbook object the client still holds
            // keeps its own model alive through its shared pointer.
            m_app->books.clear();
            m_app->quit = true;
        });
    }

private:
    App m_app;
};

}  // namespace

IDispatch* CreateApplication() {
    // Lets a test have the creation fail; the caller must be ready for a null pointer.
    if (platform::com::FaultInjection::TakeCreation("Excel.Application")) return nullptr;
    // Each call makes an application with a state of its own, so two of them share no workbooks.
    return new ApplicationObj;
}

}  // namespace office::excel
