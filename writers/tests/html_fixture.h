// Shared pieces of the HTML writer tests: a writer that opens its protected
// helpers, a request with group folders, layout records, page reading and
// the structural check of written pages.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs/native_name.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "request/CQVXOOpOption.h"
#include "request/CQVXOOpOutSystemStruct.h"
#include "request/CQVXOOpOutSystemStructInf.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXHeaderInfo.h"
#include "writers/CQVXOutputHtmlProc.h"
#include "writers/CQVXTableItem.h"

namespace htmltest {

using platform::text::sjis;

// The writer with its helpers in reach.
class Peer : public CQVXOutputHtmlProc {
public:
    using CQVXOutputHtmlProc::GetLinkData;
    using CQVXOutputHtmlProc::GetLinkKeyword;
    using CQVXOutputHtmlProc::GetValue;
    using CQVXOutputHtmlProc::IsRegistLinkDocument;
    using CQVXOutputHtmlProc::IsUseLink;
    using CQVXOutputHtmlProc::WriteLayoutHeadings;
    using CQVXOutputHtmlProc::WriteLayoutTable;
    // The references that Meta, Body, SavedRows and MainProgram return point at the writer's own
    // members, so a result changes with later calls on the writer and must not be used after it is
    // gone.
    const std::string& Meta() const { return m_strTemplateMeta; }
    const std::map<std::string, std::string>& Body() const { return m_TemplateBody; }
    int SavedLayout() const { return m_nSavedLayout; }
    const CQVXStringDataArray& SavedRows() const { return m_SavedRows; }
    const std::string& MainProgram() const { return m_strMainProgram; }
};

// The template that the product's template generator writes.
inline const char* kTemplate =
    "<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" "
    "CONTENT=\"text/html;charset=x-sjis\">\r\n</HEAD>\r\n"
    "<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\" LINK=\"#0000FF\" VLINK=\"#800080\" ALINK=\"#FF0000\">\r\n"
    "</BODY>\r\n</HTML>\r\n";

inline CQVXHeaderInfo Header(const std::string& name) {
    CQVXHeaderInfo h;
    h.m_strDocumentName = name;
    h.m_strToolName = sjis("ドキュメント");
    h.m_strVersionLevel = "V5.0L10";
    return h;
}

// A page with the clock lines of its head made constant.
inline std::string StripClock(std::string page) {
    // Each key ends with the opening quote of the content value, so adding the key's length puts
    // the position on the value's first character. Only the first match of a key is changed, and a
    // page without it keeps its text.
    for (const char* key : {"BALDORE_GenerateDate\" content=\"", "BALDORE_GenerateTime\" content=\""}) {
        size_t at = page.find(key);
        if (at == std::string::npos) continue;
        at += std::string(key).size();
        size_t end = page.find('"', at);
        page.replace(at, end - at, "-");
    }
    return page;
}

// The page as UTF-8 with LF line ends, for reading in tests.
inline std::string Text(const std::string& path) {
    std::string bytes = qvtest::ReadFile(path), out;
    // A CR is dropped only when an LF follows directly: "a\r\nb\rc" becomes "a\nb\rc". This can
    // run on the bytes before the conversion, as neither CR nor LF occurs as the second byte of a
    // Shift_JIS character.
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) out += bytes[i];
    return platform::text::ToUtf8(out);
}

// Lines between the body start tag and the page foot.
inline std::vector<std::string> BodyLines(const std::string& path) {
    std::string t = Text(path);
    size_t start = t.find("<BODY");
    // Reading starts on the line after the one that holds the tag. Without a body tag it starts at
    // the top of the page, and so it does when no line end follows the tag, because npos + 1 wraps
    // to 0.
    start = start == std::string::npos ? 0 : t.find('\n', start) + 1;
    size_t end = t.rfind("</BODY>");
    if (end == std::string::npos) end = t.size();
    std::vector<std::string> lines;
    size_t pos = start;
    while (pos < end) {
        size_t lf = t.find('\n', pos);
        // A last line without an LF is cut at the page foot. Empty lines are kept, so "a\n\nb"
        // before the foot gives "a", "" and "b", while an LF right before the foot adds no empty
        // line.
        if (lf == std::string::npos || lf > end) lf = end;
        lines.push_back(t.substr(pos, lf - pos));
        pos = lf + 1;
    }
    return lines;
}

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    // The last line gets its LF too, so a non-empty expected text must end with "\n"; no lines
    // give "".
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// A layout block from (heading, width) pairs given as UTF-8 heading texts
// through string ids; ids are the caller's.
struct Entry {
    int heading;
    int width;
};
inline QVXTableBlock Block(std::initializer_list<Entry> entries) {
    // The block starts zeroed, so places behind the given entries stay 0. The list must fit into
    // nHeading and nWidth, since c is not checked against their size.
    QVXTableBlock b{};
    int c = 0;
    for (const Entry& e : entries) {
        b.nHeading[c] = e.heading;
        b.nWidth[c] = e.width;
        ++c;
    }
    return b;
}
inline QVXTableLayout Layout(int caption, int columns, int style, std::initializer_list<QVXTableBlock> blocks,
                             int spanRecord = 0) {
    QVXTableLayout l{};
    l.nCaption = caption;
    l.nColumns = columns;
    l.nStyle = style;
    // The flag is derived from the record: 7 sets the flag to 1 and the info to 7, while 0 means
    // no span and so cannot be asked for as a span record.
    l.nSpanFlag = spanRecord ? 1 : 0;
    l.nSpanInfo = spanRecord;
    int b = 0;
    for (const QVXTableBlock& block : blocks) l.blocks[b++] = block;
    l.nBlocks = b;
    return l;
}

// Group folders below the storage folder, system SYS linked as a whole.
struct Request {
    // r is declared before v, so it is built first and destroyed last; v is given its address in
    // the constructor.
    CQVXOOpOption r;
    CQVXRefOption v;
    explicit Request(const std::string& storage, std::initializer_list<uint32_t> kinds = {},
                     uint8_t style = 1) {
        r.GetExtractInfObject()->SetOuputStyle(style);
        // c is a local copy. The storage settings reach r only through SetCommonInf below, and the
        // other common settings go back as they were read.
        CQVXOOpOutCommonInf c = r.GetOutputInf().GetCommonInf();
        c.SetStorageStyle(2);
        c.SetStorage(storage);
        r.GetOutputInfObject()->SetCommonInf(c);
        // Unlike the common settings, this structure is built new and not read from r, so SYS is
        // the one system added to it.
        CQVXOOpOutSystemStructInf s;
        s.SetDBLinkKind(1);
        CQVXOOpOutSystemStruct sys;
        sys.SetName("SYS");
        sys.SetStructKind(1);
        s.AddSystem(sys, 0);
        r.GetOutputInfObject()->SetSystemStructInf(s);
        // The map is keyed by the kind without its last five digits: 300012 / 100000 gives 3. With
        // no kinds given, nothing is added.
        for (uint32_t kind : kinds) r.GetDocTableMapObject()->AddDocumentKind(kind / 100000, kind);
        v.SetOption(&r);
    }
};

// The tables of a page (UTF-8, as Text gives it) as a reader sees them:
// rows of cell texts, tags dropped, a <BR> a line feed, entities replaced,
// the cell trimmed; a cell that spans columns fills each of them.
inline std::vector<std::vector<std::vector<std::string>>> Tables(const std::string& page) {
    auto cellText = [](std::string html) {
        // Line feeds of the source go first, so that only a <BR> makes one: "x<BR>\ny" reads as
        // "x\ny", not with two breaks.
        html.erase(std::remove(html.begin(), html.end(), '\n'), html.end());
        static const std::pair<std::string, std::string> entities[] = {
            {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", " "}};
        std::string out;
        for (size_t i = 0; i < html.size();) {
            if (html[i] == '<') {
                if (html.compare(i, 4, "<BR>") == 0) out += '\n';
                const size_t end = html.find('>', i);
                // A tag that is not closed drops the rest of the cell.
                i = end == std::string::npos ? html.size() : end + 1;
                continue;
            }
            bool entity = false;
            // Replaced text is not scanned again, so "&amp;lt;" reads as "&lt;" and not as "<". An
            // ampersand that starts none of these entities is copied as it stands.
            for (const auto& [name, text] : entities)
                if (html.compare(i, name.size(), name) == 0) {
                    out += text;
                    i += name.size();
                    entity = true;
                    break;
                }
            if (!entity) out += html[i++];
        }
        // The trim runs after the replacement, so leading &nbsp; indents vanish and a cell with
        // just a <BR> reads as "". The npos test is needed because substr would throw for a blank
        // cell.
        const size_t first = out.find_first_not_of(" \t\n");
        return first == std::string::npos ? std::string()
                                          : out.substr(first, out.find_last_not_of(" \t\n") - first + 1);
    };
    std::vector<std::vector<std::vector<std::string>>> tables;
    for (size_t at = page.find("<TABLE"); at != std::string::npos; at = page.find("<TABLE", at + 1)) {
        // A table ends at the first end tag after its start, so nested tables are not told apart.
        // When the end tag is missing, find gives npos and min turns it into the page size.
        const size_t end = std::min(page.find("</TABLE>", at), page.size());
        std::vector<std::vector<std::string>> table;
        // npos is the largest size_t, so the comparison with end also stops the loop when no
        // further row exists.
        for (size_t tr = page.find("<TR", at); tr < end; tr = page.find("<TR", tr + 1)) {
            const size_t trEnd = std::min(page.find("</TR>", tr), end);
            std::vector<std::string> row;
            // The search for "<T" meets data and heading cells in page order; other tags that
            // begin so are skipped by the test below.
            for (size_t cell = page.find("<T", tr + 3); cell < trEnd; cell = page.find("<T", cell + 1)) {
                const bool data = page.compare(cell, 3, "<TD") == 0;
                if (!data && page.compare(cell, 3, "<TH") != 0) continue;
                const size_t open = page.find('>', cell);
                const size_t close = page.find(data ? "</TD>" : "</TH>", open);
                if (open == std::string::npos || close == std::string::npos) break;
                const std::string tag = page.substr(cell, open - cell);
                int span = 1;
                // The 8 is the length of "COLSPAN=". The number must follow unquoted: COLSPAN=3
                // puts the text into the row three times, and a value that atoi reads as 0 counts
                // as 1.
                if (const size_t s = tag.find("COLSPAN="); s != std::string::npos)
                    span = std::max(1, std::atoi(tag.c_str() + s + 8));
                const std::string text = cellText(page.substr(open + 1, close - open - 1));
                for (int i = 0; i < span; ++i) row.push_back(text);
                // Going on from the end tag keeps markup inside the cell from being taken for
                // further cells.
                cell = close;
            }
            table.push_back(row);
            tr = trEnd;
        }
        tables.push_back(table);
        at = end;
    }
    return tables;
}

// Runs the structural check of the pages (start and end tags balance, no
// stray end tag, attribute quotes closed); "" when they pass, else the
// findings.
inline std::string CheckWellFormed(const std::vector<std::string>& pages) {
    qvtest::TempDir dir;
    const std::string script = dir.file("check.py");
    // The parser hands over tag names in lower case, hence the lower-case VOID set, whose tags
    // need no end tag. A mismatched end tag leaves the stack as it is, so one fault can bring
    // several findings. Bytes that are not valid cp932 raise an error and end the script.
    qvtest::WriteFile(script, R"(import sys
from html.parser import HTMLParser
VOID = {"meta", "br", "hr", "img", "frame", "link", "input", "col", "base", "area"}
class Check(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=False)
        self.stack, self.errors = [], []
    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if value is not None and ('"' in value or '<' in value or '>' in value):
                self.errors.append("odd value %s=%r at %s" % (name, value, self.getpos()))
        if tag not in VOID:
            self.stack.append((tag, self.getpos()))
    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1][0] != tag:
            self.errors.append("end tag %s at %s, open %s" % (tag, self.getpos(), self.stack[-1:] ))
            return
        self.stack.pop()
out = []
for path in sys.argv[1:]:
    text = open(path, "rb").read().decode("cp932")
    c = Check()
    c.feed(text)
    c.close()
    if c.rawdata:
        c.errors.append("unparsed rest %r" % c.rawdata[:40])
    if c.stack:
        c.errors.append("left open %s" % c.stack)
    out += ["%s: %s" % (path, e) for e in c.errors]
print("\n".join(out))
)");
    std::string cmd = "python3 '" + script + "'";
    for (const std::string& p : pages) cmd += " '" + platform::fs::NativePath(p) + "'";
    std::string result;
    if (FILE* f = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, f)) result.append(buf, n);
        // Findings leave the exit status at 0 and show only in the text. Another status means that
        // the script broke off, for example on an unreadable page, or that the shell found no
        // python3; the added line then keeps the result from being "".
        if (pclose(f) != 0) result += "\n(check failed to run)";
    } else {
        result = "(python3 not started)";
    }
    while (!result.empty() && result.back() == '\n') result.pop_back();
    return result;
}

}  // namespace htmltest
