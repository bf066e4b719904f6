// Support of the Excel writer tests.
#include "writers/tests/excel_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>

#include "platform/com/dispatch_object.h"
#include "platform/com/ole_variant.h"
#include "platform/text/sjis.h"
#include "writers/QVXDefSettings.h"

namespace fs = std::filesystem;
using platform::com::COleVariant;
using platform::text::sjis;

namespace exceltest {

// The path is worked out once, by the initializer of a static, and each later call returns the
// same string. A product template beside the build's bin folder wins; otherwise the generator
// fills a temporary folder that is held through a plain pointer, so that leaving the function does
// not end its life.
std::string TemplatePath() {
    static qvtest::TempDir* made = nullptr;
    static std::string path = [] {
        std::string bin = qvtest::BuildBinDir();
        std::string product = bin + "/../product-templates/EXCEL_DEFAULT.XLT";
        if (fs::exists(product)) return product;
        made = new qvtest::TempDir;  // kept for the whole test program
        std::string cmd = "'" + bin + "/qvofficetemplates' '" + made->str() + "' >/dev/null 2>&1";
        // A failed generator run marks the current test as failed but still returns the path. The
        // static then keeps that path, so later calls do not start the generator again.
        EXPECT_EQ(std::system(cmd.c_str()), 0) << "the template generator did not run";
        return made->file("EXCEL_DEFAULT.XLT");
    }();
    return path;
}

// Drives Excel itself: a new workbook is made from the template, the page setup of its first sheet
// is changed, and the result is saved under path. It returns void because ASSERT_TRUE needs to
// return from the function when Excel does not start.
void MakeTemplate(const std::string& path, const std::string& titleRows, const std::string& leftHeader,
                  const std::string& centerHeader, const std::string& rightHeader) {
    CQVXExcel_Application app;
    ASSERT_TRUE(app.CreateDispatch("Excel.Application"));
    CQVXExcel_Workbooks books(app.GetWorkbooks());
    // Add with a file name bases a new workbook on that file, so the shared template stays
    // unchanged for the other tests.
    CQVXExcel_Workbook book(books.Add(COleVariant(TemplatePath())));
    CQVXExcel_Sheets sheets(book.GetSheets());
    CQVXExcel_Worksheet sheet(sheets.GetItem(COleVariant(int16_t(1))));
    CQVXExcel_PageSetup page(sheet.GetPageSetup());
    // Set even when titleRows is empty, unlike the headers below; an empty text therefore takes
    // the title rows away instead of keeping those of the template.
    page.SetPrintTitleRows(titleRows);
    if (!leftHeader.empty()) page.SetLeftHeader(leftHeader);
    if (!centerHeader.empty()) page.SetCenterHeader(centerHeader);
    if (!rightHeader.empty()) page.SetRightHeader(rightHeader);
    COleVariant none, no(false), empty("");
    book.SaveAs(COleVariant(path), COleVariant(int32_t(54)), empty, empty, no, no, 0, COleVariant(int32_t(0)),
                no, none, none);
    book.Close(COleVariant(int16_t(0)), none, none);
}

CQVXOOpKeyword Keyword(const char* id, const char* name, const char* alias, const char* value) {
    return CQVXOOpKeyword(id, name, alias, value);
}

// The strings made by sjis are temporaries that live until the end of their statement, so their
// c_str() pointers hold while Keyword and Add run.
CQVXOOpKeywordArray ProgramColumns() {
    CQVXOOpKeywordArray columns;
    columns.Add(Keyword("NUMBER", "No."), false);
    columns.Add(Keyword("PROGRAM-ID", sjis("プログラムID").c_str()), false);
    columns.Add(Keyword("PROGRAM-CLASS", sjis("種別").c_str(), sjis("区分").c_str()), false);
    columns.Add(Keyword("NOTE", sjis("備考").c_str()), false);
    return columns;
}

// Builds the rows by number, from 1 to count. With count 3 the programs are PGM001 to PGM003: the
// third has the other program class, because 3 % 3 is 0, and the second has a note of two lines. A
// count of 0 gives no rows.
CQVXFmtStringDataArray ProgramRows(int count) {
    CQVXFmtStringDataArray rows;
    for (int i = 1; i <= count; ++i) {
        CQVXFmtStringMap row;
        row.AddString(40, "99");
        // At least three digits, padded with zeros: 3 gives PGM003 and 120 gives PGM120. The
        // printing tests look for these names in the PDF text.
        row.AddString(50, platform::text::Format("PGM%03d", i));
        row.AddString(54, i % 3 ? sjis("主プログラム") : sjis("副プログラム"));
        row.AddString(123, i == 2 ? sjis("一行目\n二行目") : std::string());
        rows.AddString(row);
    }
    return rows;
}

// Excel is started first, then the look is read from the template and handed to the writer, and
// the options are set last. A failed ASSERT leaves only this function, so the calling test goes on
// with a writer that is not fully set up.
void StartWriter(Writer& writer, int titleShading, int lineShading, int border) {
    ASSERT_EQ(writer.ExecExcel(), 1);
    QVXDefSettings settings;
    ASSERT_EQ(writer.GetDefaultSettings(TemplatePath(), settings), 1);
    writer.SetDefaultSettings(settings);
    writer.SetOption(titleShading, lineShading, border);
}

// Tries the import in a real interpreter and goes by the exit status, so true means that both
// Python and the module can be used. The output is dropped.
bool HasPython(const char* module) {
    if (!fs::exists("/usr/bin/python3")) return false;
    std::string cmd = std::string("/usr/bin/python3 -c 'import ") + module + "' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Walks through PATH without starting LibreOffice; an entry counts when it holds something named
// soffice.
bool HasSoffice() {
    const char* path = std::getenv("PATH");
    // getenv gives null when PATH is not set, and a string must not be built from null; the empty
    // text then leads to false.
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && fs::exists(dir + "/soffice")) return true;
    return false;
}

namespace {

// Prints one line per value: key, tab, text. Backslashes are doubled before line breaks become a
// backslash and n, so a cell of several lines stays on one line and can be restored exactly. An
// empty cell has no entry under its own name but still gets its fill, border and font entries; an
// unset style reads None.
const char* kReadSheet = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
def out(key, value):
    print(key + "\t" + str(value).replace("\\", "\\\\").replace("\n", "\\n"))
for row in ws.iter_rows():
    for c in row:
        if c.value is not None:
            out(c.coordinate, c.value)
        out(c.coordinate + ".fill", c.fill.patternType)
        b = c.border
        out(c.coordinate + ".border", ",".join(str(s.style) for s in (b.left, b.right, b.top, b.bottom)))
        out(c.coordinate + ".font", "%s,%s,%s,%s" % (c.font.b, c.font.i, c.font.sz, c.font.name))
for name, hf in (("header", ws.oddHeader), ("footer", ws.oddFooter)):
    for part in ("left", "center", "right"):
        out(name + "." + part, getattr(hf, part).text or "")
out("titles", ws.print_title_rows)
out("fit", ws.page_setup.fitToWidth)
)";

}  // namespace

// Puts the script into dir, runs it on the workbook and turns its lines into a map. Script and
// output have fixed names, so a second call with the same dir overwrites them. Error output goes
// into the same file, which puts a Python traceback into the failure message.
std::map<std::string, std::string> ReadSheet(const std::string& xlsx, const qvtest::TempDir& dir) {
    std::string script = dir.file("read_sheet.py"), out = dir.file("read_sheet.txt");
    qvtest::WriteFile(script, kReadSheet);
    std::string cmd = "/usr/bin/python3 '" + script + "' '" + xlsx + "' > '" + out + "' 2>&1";
    int rc = std::system(cmd.c_str());
    std::string text = qvtest::ReadFile(out);
    EXPECT_EQ(rc, 0) << text;
    std::map<std::string, std::string> sheet;
    std::stringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        size_t tab = line.find('\t');
        // Lines without a tab, such as most of a traceback, are no entries.
        if (tab == std::string::npos) continue;
        std::string value, raw = line.substr(tab + 1);
        // Undoes the script's escaping from left to right, two characters at a time after a
        // backslash. Two backslashes followed by n give one backslash and a plain n, not a line
        // break; replacing in separate passes would confuse the two.
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\' && i + 1 < raw.size()) {
                value += raw[i + 1] == 'n' ? '\n' : raw[i + 1];
                ++i;
            } else {
                value += raw[i];
            }
        }
        sheet[line.substr(0, tab)] = value;
    }
    return sheet;
}

// The private profile keeps the run apart from a LibreOffice that is already open, which would
// otherwise take over the call. Each argument is put in single quotes so that the shell passes it
// on as one word.
bool RunSoffice(const std::vector<std::string>& args, const qvtest::TempDir& dir) {
    std::string cmd =
        "soffice '-env:UserInstallation=file://" + dir.file("lo-profile") + "' --headless --norestore";
    for (const std::string& a : args) cmd += " '" + a + "'";
    cmd += " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

namespace {

// The texts of a PDF written by LibreOffice: each text object on a line,
// decoded through the fonts' Unicode maps.
const char* kPdfText = R"(
import re, sys, zlib
data = open(sys.argv[1], "rb").read()
objs = {}
for m in re.finditer(rb"(\d+) 0 obj(.*?)endobj", data, re.S):
    objs[int(m.group(1))] = m.group(2)
def stream(body):
    m = re.search(rb"stream\r?\n(.*)endstream", body, re.S)
    if not m:
        return None
    raw = m.group(1)
    if b"/FlateDecode" in body:
        try:
            return zlib.decompress(raw)
        except zlib.error:
            return None
    return raw
def cmap(text):
    width = 1
    cs = re.search(rb"begincodespacerange\s*<([0-9A-Fa-f]+)>", text)
    if cs:
        width = len(cs.group(1)) // 2
    table = {}
    for block in re.findall(rb"beginbfchar(.*?)endbfchar", text, re.S):
        for src, dst in re.findall(rb"<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>", block):
            table[int(src, 16)] = bytes.fromhex(dst.decode()).decode("utf-16-be", "replace")
    for block in re.findall(rb"beginbfrange(.*?)endbfrange", text, re.S):
        for lo, hi, dst in re.findall(rb"<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>", block):
            base = int(dst, 16)
            for i, code in enumerate(range(int(lo, 16), int(hi, 16) + 1)):
                table[code] = chr(base + i)
    return width, table
fonts = {}
for num, body in objs.items():
    m = re.search(rb"/ToUnicode\s+(\d+) 0 R", body)
    if m and int(m.group(1)) in objs:
        s = stream(objs[int(m.group(1))])
        if s:
            fonts[num] = cmap(s)
names = {}
for body in objs.values():
    for name, num in re.findall(rb"/(F\d+)\s+(\d+) 0 R", body):
        if int(num) in fonts:
            names[name] = fonts[int(num)]
def decode(hexstr, font):
    width, table = font
    raw = bytes.fromhex(re.sub(rb"\s", b"", hexstr).decode())
    return "".join(table.get(int.from_bytes(raw[i:i + width], "big"), "?") for i in range(0, len(raw), width))
out = []
for body in objs.values():
    if b"/Length" not in body or b"/ToUnicode" in body:
        continue
    s = stream(body)
    if not s or b"BT" not in s:
        continue
    font = None
    for bt in re.findall(rb"BT(.*?)ET", s, re.S):
        line = ""
        for tok in re.finditer(rb"/(F\d+)\s+[\d.]+\s+Tf|\[(.*?)\]\s*TJ|<([0-9A-Fa-f\s]*)>\s*Tj", bt, re.S):
            if tok.group(1):
                font = names.get(tok.group(1))
            elif font and tok.group(2) is not None:
                line += "".join(decode(h, font) for h in re.findall(rb"<([0-9A-Fa-f\s]*)>", tok.group(2)))
            elif font and tok.group(3) is not None:
                line += decode(tok.group(3), font)
        out.append(line)
print("\n".join(out))
)";

}  // namespace

// Works like ReadSheet, with a script that unpacks the streams and maps character codes back to
// text. A code that its font's map lacks comes out as a question mark. When the script fails, the
// returned text is its error output.
std::string PdfText(const std::string& pdf, const qvtest::TempDir& dir) {
    std::string script = dir.file("pdf_text.py"), out = dir.file("pdf_text.txt");
    qvtest::WriteFile(script, kPdfText);
    std::string cmd = "/usr/bin/python3 '" + script + "' '" + pdf + "' > '" + out + "' 2>&1";
    int rc = std::system(cmd.c_str());
    std::string text = qvtest::ReadFile(out);
    EXPECT_EQ(rc, 0) << text;
    return text;
}

int PdfPages(const std::string& pdf) {
    std::string bytes = qvtest::ReadFile(pdf);
    // The character after Page must not be an s, so the page tree node /Type /Pages is not
    // counted. The search runs over the raw bytes and sees only page objects that are not inside
    // compressed streams.
    static const std::regex page(R"(/Type\s*/Page[^s])");
    return static_cast<int>(
        std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator()));
}

// Cuts the list at its commas and registers one fault per entry. "Workbook.PrintOut" becomes
// object Excel.Workbook and member PrintOut with no kind, while an added ":put" would limit it to
// Put. Entries are not trimmed, so the list must have no blanks.
ScopedFault::ScopedFault(const std::string& members) {
    using platform::com::FaultInjection;
    using platform::com::MemberKind;
    // The text is what a test gets back as Excel's message; the printing test compares
    // GetPrintErrorText with it.
    platform::com::ServerError error{static_cast<platform::com::SCODE>(0x800A03EC), "injected fault", 0,
                                     true};
    size_t start = 0;
    while (start <= members.size()) {
        size_t end = members.find(',', start);
        std::string entry = members.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::optional<MemberKind> kind;
        if (size_t colon = entry.find(':'); colon != std::string::npos) {
            std::string k = entry.substr(colon + 1);
            // Any ending other than get or put counts as a method.
            kind = k == "get" ? MemberKind::Get : k == "put" ? MemberKind::Put : MemberKind::Method;
            // The ending is cut off before the dot is looked for, or it would become part of the
            // member name.
            entry.resize(colon);
        }
        size_t dot = entry.find('.');
        std::string object = entry.substr(0, dot);
        // Without a dot the member stays empty, as for "Application", where the object as a whole
        // is meant.
        std::string member = dot == std::string::npos ? std::string() : entry.substr(dot + 1);
        FaultInjection::Set("Excel." + object, member, kind, error);
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

// Clear is not told which faults this object set, so only one ScopedFault should live at a time.
ScopedFault::~ScopedFault() {
    platform::com::FaultInjection::Clear();
}

}  // namespace exceltest
