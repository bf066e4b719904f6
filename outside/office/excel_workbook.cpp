// Excel workbook model and its .xlsx form.
#include "outside/office/excel_workbook.h"

#include <cmath>
#include <cstdio>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

#include "outside/office/ooxml_package.h"

namespace office::excel {

// Converts an in-memory workbook to an .xlsx package and back, and translates between cell
// addresses and row and column numbers. Saving walks the sheets first, gathering distinct looks
// and texts as it meets cells, and then writes the style and string tables that the cell indexes
// point into. Loading runs the other way: it reads strings and styles first, so that each cell's
// index can be resolved while its sheet is parsed. The small mapping helpers come in pairs, one
// per direction, and the two sides of a pair must change together or a saved file will read back
// differently.
const Cell* Sheet::Find(int row, int col) const {
    auto it = cells.find({row, col});
    return it == cells.end() ? nullptr : &it->second;
}

// A new workbook starts with one sheet. Load also constructs through here, so it has to clear this
// sheet before adding those from the file.
Workbook::Workbook() {
    auto s = std::make_shared<Sheet>();
    s->name = u"Sheet1";
    sheets.push_back(s);
}

// Accepts an A1-style address with optional dollar signs, in either letter case, and gives
// one-based numbers: "$B$12" gives col 2 and row 12. The outputs are reset and then built up in
// place, so after a false return they may hold partial values and must not be used.
bool ParseAddress(const std::u16string& a, int& row, int& col) {
    size_t i = 0;
    col = 0;
    row = 0;
    if (i < a.size() && a[i] == u'$') ++i;
    size_t letters = 0;
    while (i < a.size() && ((a[i] >= u'A' && a[i] <= u'Z') || (a[i] >= u'a' && a[i] <= u'z'))) {
        // Letters are digits 1 to 26 in base 26, with no zero. OR-ing 0x20 lowers the case first,
        // so "AA" gives 1 and then 1 * 26 + 1 = 27.
        col = col * 26 + ((a[i] | 0x20) - u'a' + 1);
        ++i;
        // Stopping at the fourth letter, like the eighth digit below, keeps the running number far
        // from int overflow however long the input is.
        if (++letters > 3) return false;
    }
    if (i < a.size() && a[i] == u'$') ++i;
    size_t digits = 0;
    while (i < a.size() && a[i] >= u'0' && a[i] <= u'9') {
        row = row * 10 + (a[i] - u'0');
        ++i;
        if (++digits > 7) return false;
    }
    // Both parts must be present and nothing may follow them, so "A", "12" and "A1:B2" all fail.
    // The limits are the .xlsx grid, whose last column, 16384, is "XFD".
    return letters && digits && i == a.size() && col >= 1 && col <= 16384 && row >= 1 && row <= 1048576;
}

// The inverse of the letter part of ParseAddress. Zero or a negative column gives an empty string.
std::string ColumnName(int col) {
    std::string s;
    while (col > 0) {
        // Subtracting 1 before dividing makes up for the missing zero digit, and letters come out
        // last first. For 28, 27 % 26 = 1 gives "B", then 27 / 26 = 1 gives "A" in front of it, so
        // the result is "AB".
        s.insert(s.begin(), static_cast<char>('A' + (col - 1) % 26));
        col = (col - 1) / 26;
    }
    return s;
}

namespace {

const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Excel's default 56-colour palette, indexed by ColorIndex 1..56 (RGB).
const unsigned kPalette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// The model keeps colours with red in the lowest byte, while the file wants alpha, red, green,
// blue. 0x0000FF therefore becomes "FFFF0000", with the alpha always opaque.
std::string Argb(int bgr) {
    unsigned r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
    char buf[16];
    std::snprintf(buf, sizeof buf, "FF%02X%02X%02X", r, g, b);
    return buf;
}

// Undoes Argb: the mask drops the alpha byte, then red and blue change places while green stays.
// "FFFF0000" gives 0x0000FF. Text that is not hexadecimal parses as 0, which is black.
int BgrFromArgb(const std::string& argb) {
    unsigned v = static_cast<unsigned>(std::strtoul(argb.c_str(), nullptr, 16)) & 0xFFFFFF;
    return static_cast<int>(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
}

// One pairing of a model pattern code with its patternType name in the file.
struct PatternName {
    int code;
    const char* name;
};
// Searched by code when saving and by name when loading, so codes and names must each stay unique
// for a pattern to survive a round trip.
const PatternName kPatterns[] = {{1, "solid"},         {-4125, "mediumGray"},     {-4126, "darkGray"},
                                 {-4124, "lightGray"}, {-4128, "darkHorizontal"}, {-4166, "darkVertical"},
                                 {-4121, "darkDown"},  {-4162, "darkUp"},         {9, "darkGrid"},
                                 {16, "darkTrellis"},  {11, "lightHorizontal"},   {12, "lightVertical"},
                                 {13, "lightDown"},    {14, "lightUp"},           {15, "lightGrid"},
                                 {10, "lightTrellis"}, {17, "gray125"},           {18, "gray0625"}};

// A code that is not in the table is written as "none".
std::string PatternFor(int code) {
    for (auto& p : kPatterns)
        if (p.code == code) return p.name;
    return "none";
}

// An unknown name gives -4142, the code Load compares against to decide that a fill has no colours
// to read.
int PatternCode(const std::string& name) {
    for (auto& p : kPatterns)
        if (name == p.name) return p.code;
    return -4142;
}

// The file has one name for what the model splits into style and weight. Style 1 with weight -4138
// is "medium", and with a weight not listed here it is "thin". An empty result means no line, and
// Save then leaves out the style attribute.
std::string BorderStyle(const Edge& e) {
    switch (e.style) {
        case 1:
            return e.weight == 1 ? "hair" : e.weight == -4138 ? "medium" : e.weight == 4 ? "thick" : "thin";
        case -4115: return e.weight == -4138 ? "mediumDashed" : "dashed";
        case -4118: return "dotted";
        case -4119: return "double";
        case 4: return e.weight == -4138 ? "mediumDashDot" : "dashDot";
        case 5: return e.weight == -4138 ? "mediumDashDotDot" : "dashDotDot";
        case 13: return "slantDashDot";
        default: return "";
    }
}

// The inverse of BorderStyle. An empty name or "none" gives a default Edge.
Edge EdgeFrom(const std::string& s) {
    Edge e;
    if (s.empty() || s == "none") return e;
    // Style 1 is set before the names are compared, so "thin" and unknown names end up as a plain
    // line with the default weight of Edge. The dashed, dotted and double branches then replace
    // the style.
    e.style = 1;
    if (s == "hair")
        e.weight = 1;
    else if (s == "medium")
        e.weight = -4138;
    else if (s == "thick")
        e.weight = 4;
    else if (s == "dashed")
        e.style = -4115;
    else if (s == "mediumDashed")
        e.style = -4115, e.weight = -4138;
    else if (s == "dotted")
        e.style = -4118;
    else if (s == "double")
        e.style = -4119, e.weight = 4;
    else if (s == "dashDot")
        e.style = 4;
    else if (s == "mediumDashDot")
        e.style = 4, e.weight = -4138;
    else if (s == "dashDotDot")
        e.style = 5;
    else if (s == "mediumDashDotDot")
        e.style = 5, e.weight = -4138;
    else if (s == "slantDashDot")
        e.style = 13, e.weight = -4138;
    return e;
}

// Picks one of three forms for a colour. Indexes 1 to 56 are shifted by 7 because the file's
// matching palette entries start at 8, so 3 is written as 10. The two special codes become the
// system colours, 64 for foreground and 65 for background. Any other index, including the 0 that
// ColorIndexOf returns for a direct colour, makes bgr count.
void ColorNode(pugi::xml_node parent, const char* name, int index, int bgr, bool foreground) {
    auto c = parent.append_child(name);
    if (index >= 1 && index <= 56)
        c.append_attribute("indexed") = index + 7;
    else if (index == -4105 || index == -4142)
        c.append_attribute("indexed") = foreground ? 64 : 65;
    else
        c.append_attribute("rgb") = Argb(bgr).c_str();
}

std::string Escape(const std::u16string& s) {
    return Xml(s);
}

// The parts of a header or footer text: "&L...&C...&R...", "&&" a literal "&".
std::u16string JoinHeader(const std::u16string& l, const std::u16string& c, const std::u16string& r) {
    std::u16string out;
    // Empty sections get no code at all, so three empty texts give an empty string, which Save
    // tests to leave the element out.
    if (!l.empty()) out += u"&L" + l;
    if (!c.empty()) out += u"&C" + c;
    if (!r.empty()) out += u"&R" + r;
    return out;
}

// Takes apart what JoinHeader builds. Text is appended to l, c and r without clearing them, so the
// caller must pass empty strings.
void SplitHeader(const std::u16string& s, std::u16string& l, std::u16string& c, std::u16string& r) {
    std::u16string* cur = &c;  // text before any section code is centred
    for (size_t i = 0; i < s.size(); ++i) {
        // A lone "&" at the very end has no partner and falls through to be kept as ordinary text.
        if (s[i] == u'&' && i + 1 < s.size()) {
            char16_t k = s[i + 1];
            if (k == u'L' || k == u'C' || k == u'R') {
                cur = k == u'L' ? &l : k == u'C' ? &c : &r;
                ++i;
                continue;
            }
            *cur += s[i];
            *cur += k;
            // Both characters of a pair are consumed together. In "&&L" the second "&" would
            // otherwise be read with the "L" as the start of the left section. The pair is stored
            // unchanged, so JoinHeader can write it back as it is.
            ++i;
            continue;
        }
        *cur += s[i];
    }
}

// Builds the sheet part of a reference such as 'Sheet1'!$1:$2. Inside the quotes an apostrophe is
// doubled, since a single one would end the name.
std::string Quote(const std::u16string& sheet) {
    std::string n = Xml(sheet), q = "'";
    for (char ch : n) q += ch == '\'' ? std::string("''") : std::string(1, ch);
    return q + "'";
}

pugi::xml_node Root(pugi::xml_document& x, const char* name) {
    auto root = AppendRoot(x, name);
    root.append_attribute("xmlns") = kMain;
    root.append_attribute("xmlns:r") = kRel;
    return root;
}

}  // namespace

// Builds all parts in memory and writes them at the end. The sheets must come first, because their
// cells fill the look and string tables that styles.xml and sharedStrings.xml are made from.
void Workbook::Save(const std::string& path, bool asTemplate) const {
    OoxmlPackage pkg;
    // Styles: one cell format per distinct look.
    std::vector<Look> looks{Look{}};
    // Returns the position of a look, adding it when new. That position is the cell's style index,
    // so looks may only grow at the end. Index 0 is the default Look placed there up front. The
    // search is linear and runs once per cell, so its cost rises with the number of distinct
    // looks.
    auto lookIndex = [&](const Look& l) {
        for (size_t i = 0; i < looks.size(); ++i)
            if (looks[i] == l) return static_cast<int>(i);
        looks.push_back(l);
        return static_cast<int>(looks.size() - 1);
    };
    // The vector keeps the order in which texts were first met, which is their index in the file,
    // and the map finds that index again for repeats.
    std::vector<std::u16string> strings;
    std::map<std::u16string, int> stringIndex;

    std::ostringstream wbSheets, wbRels, types, names;
    for (size_t si = 0; si < sheets.size(); ++si) {
        const Sheet& sh = *sheets[si];
        pugi::xml_document x;
        // The worksheet schema is a fixed sequence, so the children have to be appended in the
        // order used here: sheetPr, cols, sheetData, pageMargins, pageSetup, headerFooter.
        auto ws = Root(x, "worksheet");
        auto pr = ws.append_child("sheetPr");
        pr.append_child("pageSetUpPr").append_attribute("fitToPage") = sh.page.fitToPage ? "1" : "0";
        // The cols element may not be empty, so it is created only when there is a width to store.
        if (!sh.columnWidths.empty()) {
            auto cols = ws.append_child("cols");
            for (auto& [c, w] : sh.columnWidths) {
                auto col = cols.append_child("col");
                col.append_attribute("min") = c;
                col.append_attribute("max") = c;
                col.append_attribute("width") = w;
                col.append_attribute("customWidth") = "1";
            }
        }
        auto data = ws.append_child("sheetData");
        // Regroups the cells by row, as the file nests them. The map puts rows in ascending order.
        // The pointers refer into sh.cells, which does not change during the save.
        std::map<int, std::vector<std::pair<int, const Cell*>>> rows;
        for (auto& [rc, cell] : sh.cells) rows[rc.first].push_back({rc.second, &cell});
        // Indexing alone creates an empty entry, so a row that has a height but no cells is still
        // written.
        for (auto& [r, h] : sh.rowHeights) rows[r];
        for (auto& [r, cells] : rows) {
            auto row = data.append_child("row");
            row.append_attribute("r") = r;
            if (auto h = sh.rowHeights.find(r); h != sh.rowHeights.end())
                row.append_attribute("ht") = h->second;
            for (auto& [c, cell] : cells) {
                auto xc = row.append_child("c");
                std::string ref = ColumnName(c) + std::to_string(r);
                xc.append_attribute("r") = ref.c_str();
                int s = lookIndex(cell->look);
                // A missing s attribute means style 0, so cells with the default look need none.
                if (s) xc.append_attribute("s") = s;
                switch (cell->value.kind) {
                    case CellValue::Text: {
                        // Repeated texts share one entry: cells holding "A", "B", "A" get the
                        // indexes 0, 1, 0.
                        auto it = stringIndex.find(cell->value.text);
                        int idx;
                        if (it == stringIndex.end()) {
                            idx = static_cast<int>(strings.size());
                            strings.push_back(cell->value.text);
                            stringIndex[cell->value.text] = idx;
                        } else {
                            idx = it->second;
                        }
                        xc.append_attribute("t") = "s";
                        xc.append_child("v").text() = idx;
                        break;
                    }
                    case CellValue::Number: xc.append_child("v").text() = cell->value.number; break;
                    case CellValue::Boolean:
                        xc.append_attribute("t") = "b";
                        xc.append_child("v").text() = cell->value.number != 0 ? "1" : "0";
                        break;
                    // The cell element has already been added with its style, so a formatted cell
                    // without a value keeps its look.
                    case CellValue::Empty: break;
                }
            }
        }
        // These margins are the same for each sheet and do not come from the model; Load does not
        // read them either.
        auto margins = ws.append_child("pageMargins");
        margins.append_attribute("left") = "0.7";
        margins.append_attribute("right") = "0.7";
        margins.append_attribute("top") = "0.75";
        margins.append_attribute("bottom") = "0.75";
        margins.append_attribute("header") = "0.3";
        margins.append_attribute("footer") = "0.3";
        auto ps = ws.append_child("pageSetup");
        ps.append_attribute("paperSize") = sh.page.paperSize;
        ps.append_attribute("fitToWidth") = sh.page.fitToPagesWide;
        ps.append_attribute("fitToHeight") = sh.page.fitToPagesTall;
        ps.append_attribute("orientation") = sh.page.landscape ? "landscape" : "portrait";
        std::u16string head = JoinHeader(sh.page.leftHeader, sh.page.centerHeader, sh.page.rightHeader);
        std::u16string foot = JoinHeader(sh.page.leftFooter, sh.page.centerFooter, sh.page.rightFooter);
        if (!head.empty() || !foot.empty()) {
            auto hf = ws.append_child("headerFooter");
            if (!head.empty()) hf.append_child("oddHeader").text() = Escape(head).c_str();
            if (!foot.empty()) hf.append_child("oddFooter").text() = Escape(foot).c_str();
        }
        std::string part = "sheet" + std::to_string(si + 1) + ".xml";
        pkg.Put("xl/worksheets/" + part, ToString(x));
        // sheetId and the relationship id count from 1, as does the part name, so the first sheet
        // is rId1 in sheet1.xml. The same rId has to appear in wbRels for the sheet to be found.
        wbSheets << "<sheet name=\"" << Escape(sh.name) << "\" sheetId=\"" << si + 1 << "\" r:id=\"rId"
                 << si + 1 << "\"/>";
        wbRels << "<Relationship Id=\"rId" << si + 1
               << "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                  "Target=\"worksheets/"
               << part << "\"/>";
        types
            << "<Override PartName=\"/xl/worksheets/" << part
            << "\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        // Repeated title rows are not stored in the worksheet part but as a reserved defined name
        // in workbook.xml.
        if (!sh.page.printTitleRows.empty()) {
            pugi::xml_document tmp;
            auto dn = tmp.append_child("definedName");
            dn.append_attribute("name") = "_xlnm.Print_Titles";
            // Unlike sheetId, this is the zero-based position of the sheet, and Load uses it
            // directly as an index.
            dn.append_attribute("localSheetId") = static_cast<int>(si);
            dn.text() = (Quote(sh.name) + "!" + Xml(sh.page.printTitleRows)).c_str();
            std::ostringstream o;
            // Saved without a declaration, because the result is a fragment that goes into the
            // middle of the workbook.xml text.
            tmp.save(o, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
            names << o.str();
        }
    }
    size_t n = sheets.size();

    // styles.xml
    pugi::xml_document st;
    auto ss = Root(st, "styleSheet");
    auto fonts = ss.append_child("fonts");
    auto fills = ss.append_child("fills");
    auto borders = ss.append_child("borders");
    // The one base format that the xfId of 0 refers to, both in each cell format and in the
    // "Normal" style below.
    ss.append_child("cellStyleXfs").append_child("xf");
    auto xfs = ss.append_child("cellXfs");
    // Two fills are reserved by the format.
    fills.append_child("fill").append_child("patternFill").append_attribute("patternType") = "none";
    fills.append_child("fill").append_child("patternFill").append_attribute("patternType") = "gray125";
    // Own fills are numbered from 2, after the reserved ones. Fonts and borders are written once
    // per look, so their ids equal the look's index, but fills are added only where needed: three
    // looks of which only the second is filled get the fill ids 0, 2, 0.
    int nfont = 0, nfill = 2, nborder = 0;
    for (const Look& l : looks) {
        auto f = fonts.append_child("font");
        if (l.font.bold) f.append_child("b");
        if (l.font.italic) f.append_child("i");
        f.append_child("sz").append_attribute("val") = l.font.size;
        f.append_child("name").append_attribute("val") = Xml(l.font.name).c_str();
        f.append_child("charset").append_attribute("val") = 128;
        const Interior& in = l.interior;
        int fillId = 0;
        // Pattern -4105 is ambiguous by itself: with colour index -4142 there is no fill, and with
        // any other index it is written as solid.
        bool noFill = in.pattern == -4142 || (in.pattern == -4105 && in.colorIndex == -4142);
        if (!noFill) {
            auto pf = fills.append_child("fill").append_child("patternFill");
            std::string type = in.pattern == -4105 ? "solid" : PatternFor(in.pattern);
            pf.append_attribute("patternType") = type.c_str();
            // In a solid fill the file takes the cell colour from fgColor. In the other patterns
            // fgColor colours the pattern and bgColor the cell behind it, so the two branches
            // place in.color differently.
            if (type == "solid") {
                ColorNode(pf, "fgColor", in.colorIndex, in.color, false);
            } else {
                ColorNode(pf, "fgColor", in.patternColorIndex, in.patternColor, true);
                ColorNode(pf, "bgColor", in.colorIndex, in.color, false);
            }
            fillId = nfill++;
        }
        auto b = borders.append_child("border");
        // The schema fixes this order of sides, with diagonal after them. A side without a line is
        // still written, as an empty element.
        for (auto [name, e] :
             {std::pair{"left", &l.left}, {"right", &l.right}, {"top", &l.top}, {"bottom", &l.bottom}}) {
            auto side = b.append_child(name);
            std::string style = BorderStyle(*e);
            if (!style.empty()) {
                side.append_attribute("style") = style.c_str();
                // Edge colours are not taken from the model: each line gets system colour 64, and
                // Load reads only the style.
                side.append_child("color").append_attribute("indexed") = 64;
            }
        }
        b.append_child("diagonal");
        auto xf = xfs.append_child("xf");
        xf.append_attribute("numFmtId") = 0;
        xf.append_attribute("fontId") = nfont++;
        xf.append_attribute("fillId") = fillId;
        xf.append_attribute("borderId") = nborder++;
        xf.append_attribute("xfId") = 0;
        if (l.wrap) {
            xf.append_attribute("applyAlignment") = 1;
            xf.append_child("alignment").append_attribute("wrapText") = 1;
        }
    }
    // The counts are set after the loop because the number of fills is known only then.
    fonts.append_attribute("count") = nfont;
    fills.append_attribute("count") = nfill;
    borders.append_attribute("count") = nborder;
    xfs.append_attribute("count") = static_cast<int>(looks.size());
    auto named = ss.append_child("cellStyles");
    named.append_attribute("count") = 1;
    auto normal = named.append_child("cellStyle");
    normal.append_attribute("name") = "Normal";
    normal.append_attribute("xfId") = 0;
    normal.append_attribute("builtinId") = 0;
    pkg.Put("xl/styles.xml", ToString(st));

    pugi::xml_document sst;
    auto sroot = Root(sst, "sst");
    sroot.append_attribute("count") = static_cast<int>(strings.size());
    sroot.append_attribute("uniqueCount") = static_cast<int>(strings.size());
    for (auto& s : strings) {
        auto t = sroot.append_child("si").append_child("t");
        // Without this, spaces at the start or end of a text may be dropped when the file is
        // opened.
        t.append_attribute("xml:space") = "preserve";
        t.text() = Xml(s).c_str();
    }
    pkg.Put("xl/sharedStrings.xml", ToString(sst));

    // definedNames has to follow sheets in the workbook schema, and it is left out when no sheet
    // has title rows.
    std::string wb =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<workbook xmlns=\"") +
        kMain + "\" xmlns:r=\"" + kRel + "\"><bookViews><workbookView/></bookViews><sheets>" +
        wbSheets.str() + "</sheets>" +
        (names.str().empty() ? "" : "<definedNames>" + names.str() + "</definedNames>") + "</workbook>";
    pkg.Put("xl/workbook.xml", wb);
    // Sheets use rId1 to rIdn, so styles and shared strings take the next two. With three sheets
    // they are rId4 and rId5, which cannot clash with a sheet.
    pkg.Put(
        "xl/_rels/workbook.xml.rels",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
            wbRels.str() + "<Relationship Id=\"rId" + std::to_string(n + 1) +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
            "Target=\"styles.xml\"/><Relationship Id=\"rId" +
            std::to_string(n + 2) +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
            "Target=\"sharedStrings.xml\"/></Relationships>");
    pkg.Put(
        "_rels/.rels",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"xl/workbook.xml\"/></Relationships>");
    // The content type of the main part is the only thing asTemplate changes; the other parts are
    // the same for a template and a workbook.
    pkg.Put("[Content_Types].xml",
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Types "
                        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                        "<Default Extension=\"rels\" "
                        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                        "vnd.openxmlformats-officedocument.spreadsheetml.") +
                (asTemplate ? "template" : "sheet") +
                ".main+xml\"/><Override PartName=\"/xl/styles.xml\" "
                "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                "<Override PartName=\"/xl/sharedStrings.xml\" "
                "ContentType=\"application/"
                "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>" +
                types.str() + "</Types>");
    // The path is used only here, after all parts are complete.
    pkg.Write(path);
}

// ---- loading --------------------------------------------------------------

namespace {

// Maps relationship ids to targets. A part that is absent or does not parse gives an empty map
// instead of an error.
std::map<std::string, std::string> Rels(const OoxmlPackage& pkg, const std::string& part) {
    std::map<std::string, std::string> out;
    pugi::xml_document x;
    if (pkg.Has(part) && x.load_string(pkg.Part(part).c_str()))
        for (auto r : x.first_child().children())
            out[r.attribute("Id").value()] = r.attribute("Target").value();
    return out;
}

// Reads a colour node into the model's index and, where the colour is known, sets bgr. Otherwise
// bgr keeps the caller's value. A missing node gives a different code for the pattern colour than
// for the cell colour.
int ColorIndexOf(const pugi::xml_node& c, bool foreground, int& bgr) {
    if (!c) return foreground ? -4105 : -4142;
    if (auto idx = c.attribute("indexed")) {
        int i = idx.as_int();
        // Undoes the shift by 7 in ColorNode. Indexed 10 looks up kPalette[2], 0xFF0000, which is
        // turned into 0x0000FF for bgr, and returns 3. Indexes outside 8 to 63, such as the system
        // colours 64 and 65, have no palette entry.
        if (i >= 8 && i <= 63) {
            unsigned rgb = kPalette[i - 8];
            bgr = static_cast<int>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
            return i - 7;
        }
        return -4105;
    }
    if (auto rgb = c.attribute("rgb")) {
        bgr = BgrFromArgb(rgb.value());
        // 0 lies outside the palette range and marks a direct colour, so ColorNode writes bgr as
        // rgb on the next save.
        return 0;
    }
    return -4105;
}

}  // namespace

// Throws std::runtime_error when the workbook part or a sheet part is absent or does not parse, or
// when there are no sheets. Absent strings or styles are tolerated, and cells then keep default
// values or looks.
std::shared_ptr<Workbook> Workbook::Load(const std::string& path) {
    OoxmlPackage pkg = OoxmlPackage::Read(path);
    pugi::xml_document wbx;
    if (!pkg.Has("xl/workbook.xml") || !wbx.load_string(pkg.Part("xl/workbook.xml").c_str()))
        throw std::runtime_error("not an Excel workbook: " + path);
    auto wb = std::make_shared<Workbook>();
    wb->sheets.clear();
    wb->fullName = path;
    auto rels = Rels(pkg, "xl/_rels/workbook.xml.rels");

    std::vector<std::u16string> strings;
    pugi::xml_document sx;
    if (pkg.Has("xl/sharedStrings.xml") && sx.load_string(pkg.Part("xl/sharedStrings.xml").c_str())) {
        for (auto si : sx.document_element().children("si")) {
            std::string t;
            // An item holds either one plain text or several formatted runs. The runs are joined
            // into one string and their formatting is dropped.
            if (auto direct = si.child("t")) t = direct.text().get();
            for (auto r : si.children("r")) t += r.child("t").text().get();
            // An item is added even when its text is empty, because cells refer to strings by
            // position.
            strings.push_back(U16(t));
        }
    }
    std::vector<Look> looks;
    pugi::xml_document stx;
    if (pkg.Has("xl/styles.xml") && stx.load_string(pkg.Part("xl/styles.xml").c_str())) {
        auto root = stx.document_element();
        std::vector<Font> fonts;
        for (auto f : root.child("fonts").children("font")) {
            Font font;
            // The bare element <b/> means bold, so a missing val counts as "1" and only an
            // explicit "0" turns it off. Italic works the same way.
            font.bold = f.child("b") && std::string(f.child("b").attribute("val").as_string("1")) != "0";
            font.italic = f.child("i") && std::string(f.child("i").attribute("val").as_string("1")) != "0";
            font.size = f.child("sz").attribute("val").as_double(11);
            if (auto n = f.child("name")) font.name = U16(n.attribute("val").value());
            fonts.push_back(font);
        }
        std::vector<Interior> fills;
        for (auto f : root.child("fills").children("fill")) {
            Interior in;
            auto pf = f.child("patternFill");
            std::string type = pf.attribute("patternType").as_string("none");
            in.pattern = PatternCode(type);
            if (type == "solid") {
                // Mirrors Save: for solid fills the cell colour is in fgColor, for other patterns
                // in bgColor.
                in.colorIndex = ColorIndexOf(pf.child("fgColor"), false, in.color);
            } else if (in.pattern != -4142) {
                in.patternColorIndex = ColorIndexOf(pf.child("fgColor"), true, in.patternColor);
                in.colorIndex = ColorIndexOf(pf.child("bgColor"), false, in.color);
            }
            fills.push_back(in);
        }
        // Look serves here only as a holder for four edges; its other members are not used.
        std::vector<Look> borderLooks;
        for (auto b : root.child("borders").children("border")) {
            Look l;
            l.left = EdgeFrom(b.child("left").attribute("style").value());
            l.right = EdgeFrom(b.child("right").attribute("style").value());
            l.top = EdgeFrom(b.child("top").attribute("style").value());
            l.bottom = EdgeFrom(b.child("bottom").attribute("style").value());
            borderLooks.push_back(l);
        }
        // The order of these formats matters, since a cell's s attribute is a position in looks.
        for (auto xf : root.child("cellXfs").children("xf")) {
            Look l;
            size_t fi = xf.attribute("fontId").as_uint(), fl = xf.attribute("fillId").as_uint(),
                   bi = xf.attribute("borderId").as_uint();
            // An id beyond its table leaves the default in place, so a bad reference costs the
            // formatting but does not stop the load.
            if (fi < fonts.size()) l.font = fonts[fi];
            // Fills 0 and 1 are the reserved ones, so they leave the default interior unchanged.
            if (fl < fills.size() && fl >= 2) l.interior = fills[fl];
            if (bi < borderLooks.size()) {
                l.left = borderLooks[bi].left;
                l.right = borderLooks[bi].right;
                l.top = borderLooks[bi].top;
                l.bottom = borderLooks[bi].bottom;
            }
            l.wrap = xf.child("alignment").attribute("wrapText").as_bool();
            looks.push_back(l);
        }
    }

    int index = 0;
    for (auto s : wbx.document_element().child("sheets").children("sheet")) {
        auto sh = std::make_shared<Sheet>();
        sh->name = U16(s.attribute("name").value());
        std::string rid;
        // The namespace prefix can differ between files, so the attribute is matched by its ":id"
        // ending part. "sheetId" has no colon and is not picked up.
        for (auto a : s.attributes())
            if (std::string(a.name()).find(":id") != std::string::npos) rid = a.value();
        std::string target = rels[rid];
        // Targets may be absolute or relative to the xl folder: "/xl/worksheets/sheet1.xml" loses
        // its slash and "worksheets/sheet1.xml" gets "xl/" in front.
        std::string part = target.rfind("/", 0) == 0 ? target.substr(1) : "xl/" + target;
        pugi::xml_document x;
        if (!pkg.Has(part) || !x.load_string(pkg.Part(part).c_str()))
            throw std::runtime_error("damaged workbook: " + path);
        auto ws = x.document_element();
        sh->page.fitToPage = ws.child("sheetPr").child("pageSetUpPr").attribute("fitToPage").as_bool();
        // One col element can cover a range, which is spread over single columns: min 1 and max 3
        // give three entries. The cap at 16384 bounds the loop when a file names a larger max.
        for (auto col : ws.child("cols").children("col"))
            for (int c = col.attribute("min").as_int(); c <= col.attribute("max").as_int() && c <= 16384; ++c)
                sh->columnWidths[c] = col.attribute("width").as_double();
        for (auto row : ws.child("sheetData").children("row")) {
            int r = row.attribute("r").as_int();
            if (auto ht = row.attribute("ht")) sh->rowHeights[r] = ht.as_double();
            for (auto c : row.children("c")) {
                int rr, cc;
                // The position comes from the cell's own address, and a cell whose address is
                // missing or malformed is skipped.
                if (!ParseAddress(U16(c.attribute("r").value()), rr, cc)) continue;
                Cell& cell = sh->At(rr, cc);
                size_t si = c.attribute("s").as_uint();
                if (si < looks.size()) cell.look = looks[si];
                // A cell without a type is a number. Only the stored value is read, not the
                // formula element, so a formula cell becomes its last saved result.
                std::string t = c.attribute("t").as_string("n");
                std::string v = c.child("v").text().get();
                if (t == "s") {
                    size_t k = std::strtoul(v.c_str(), nullptr, 10);
                    // An index past the string table leaves the cell's value untouched.
                    if (k < strings.size()) cell.value = {CellValue::Text, strings[k], 0};
                } else if (t == "inlineStr") {
                    cell.value = {CellValue::Text, U16(c.child("is").child("t").text().get()), 0};
                } else if (t == "str") {
                    cell.value = {CellValue::Text, U16(v), 0};
                } else if (t == "b") {
                    cell.value = {CellValue::Boolean, u"", v == "1" ? 1.0 : 0.0};
                } else if (!v.empty()) {
                    cell.value = {CellValue::Number, u"", std::atof(v.c_str())};
                }
            }
        }
        // Without this element the page keeps its defaults; the fallbacks below apply when the
        // element is there but lacks an attribute.
        if (auto ps = ws.child("pageSetup")) {
            sh->page.paperSize = ps.attribute("paperSize").as_int(9);
            sh->page.fitToPagesWide = ps.attribute("fitToWidth").as_int(1);
            sh->page.fitToPagesTall = ps.attribute("fitToHeight").as_int(1);
            sh->page.landscape = std::string(ps.attribute("orientation").value()) == "landscape";
        }
        if (auto hf = ws.child("headerFooter")) {
            SplitHeader(U16(hf.child("oddHeader").text().get()), sh->page.leftHeader, sh->page.centerHeader,
                        sh->page.rightHeader);
            SplitHeader(U16(hf.child("oddFooter").text().get()), sh->page.leftFooter, sh->page.centerFooter,
                        sh->page.rightFooter);
        }
        wb->sheets.push_back(sh);
        ++index;
    }
    // Runs after the sheet loop because localSheetId is an index into the finished wb->sheets.
    for (auto dn : wbx.document_element().child("definedNames").children("definedName")) {
        if (std::string(dn.attribute("name").value()) != "_xlnm.Print_Titles") continue;
        size_t sheet = dn.attribute("localSheetId").as_uint();
        if (sheet >= wb->sheets.size()) continue;
        std::string v = dn.text().get();
        // The last "!" is used because a quoted sheet name may contain one itself. It also picks
        // the second area of a pair: 'S'!$A:$B,'S'!$1:$2 gives $1:$2.
        size_t bang = v.rfind('!');
        std::string rows = bang == std::string::npos ? v : v.substr(bang + 1);
        size_t comma = rows.find(',');  // rows and columns: keep the rows
        if (comma != std::string::npos) rows = rows.substr(0, comma);
        wb->sheets[sheet]->page.printTitleRows = U16(rows);
    }
    // Keeps the rule set by the constructor that a workbook has at least one sheet.
    if (wb->sheets.empty()) throw std::runtime_error("workbook without sheets: " + path);
    return wb;
}

}  // namespace office::excel
