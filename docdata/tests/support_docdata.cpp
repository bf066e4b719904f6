// Shared support of the document tests.
#include "support_docdata.h"

#include <cstdio>
#include <map>
#include <regex>

#include "foundation/common/QVXKeyword.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "request/CQVXOOpOutDocInfMap.h"
#include "writers/testing/CQVXOutputRecordProc.h"

namespace doctest {

// The archive is closed before the bytes are taken, so that whatever it still holds has reached
// the stream. Load is the counterpart and goes through the same Serialize method, with the
// archive's direction deciding between writing and reading.
std::string Store(platform::archive::Object& object) {
    platform::archive::MemoryStream mem;
    platform::archive::Archive ar(mem, platform::archive::Archive::store);
    object.Serialize(ar);
    ar.Close();
    return mem.Bytes();
}

// The object has to exist already and be of the class that was stored, since only its own
// Serialize is called and no class is chosen from the bytes.
void Load(platform::archive::Object& object, const std::string& bytes) {
    platform::archive::MemoryStream mem(bytes);
    platform::archive::Archive ar(mem, platform::archive::Archive::load);
    object.Serialize(ar);
}

// Low byte first: 0x1234 gives 34 12. The braces build the string from single characters, so zero
// bytes are kept.
std::string Word(uint16_t v) {
    return std::string{char(v & 0xFF), char(v >> 8)};
}

// Low byte first as in Word: 0x00012345 gives 45 23 01 00.
std::string Dword(uint32_t v) {
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}

// Puts the length in bytes before the text, in the shortest form that fits. Five bytes give 05,
// 300 bytes give FF 2C 01, and from 65534 on FF FF FF is followed by four length bytes. A length
// of 255 already needs the second form, FF FF 00, because FF alone marks a longer prefix.
std::string Str(const std::string& s) {
    std::string prefix;
    if (s.size() < 0xFF)
        prefix = std::string(1, char(s.size()));
    else if (s.size() < 0xFFFE)
        prefix = "\xFF" + Word(static_cast<uint16_t>(s.size()));
    else
        prefix = "\xFF" + Word(0xFFFF) + Dword(static_cast<uint32_t>(s.size()));
    return prefix + s;
}

// Thirteen bytes in all, with the number at offset 8. The zeros are made by count, since a literal
// would end at its first zero.
std::string BasePart(uint32_t number) {
    return Dword(1) + std::string(4, '\0') + Dword(number) + std::string(1, '\0');
}

std::string Hex(const std::string& bytes) {
    std::string out;
    // Unsigned, because a byte such as 0x82 would otherwise be negative where char is signed and
    // print as FFFFFF82. Each byte leaves a space behind it, the last one too.
    for (unsigned char c : bytes) out += platform::text::Format("%02X ", c);
    return out;
}

TestRequest::TestRequest() {
    m_view.SetOption(&m_request);
}

// Goes through a copy that is put back, so the other design document settings stay as they were.
void TestRequest::SetSpcOutputType(uint8_t type) {
    CQVXOOpOutSpcInf spc = m_request.GetOutputInf().GetSpcInf();
    spc.SetOutputType(type);
    m_request.GetOutputInfObject()->SetSpcInf(spc);
}

void TestRequest::SetListOptions(uint8_t fileNameOp, uint8_t copyNameOp) {
    CQVXOOpOutListInf list = m_request.GetOutputInf().GetListInf();
    list.SetOutFileNameOp(fileNameOp);
    list.SetOutCopyNameOp(copyNameOp);
    m_request.GetOutputInfObject()->SetListInf(list);
}

// Sets up one document with the given columns, in the order of keywordIds. The caller's setting is
// changed too, as it receives the keywords. Settings of other documents stay, because the current
// map is extended and put back.
void TestRequest::SetDocument(uint32_t number, CQVXOOpOutDocInf& setting,
                              const std::vector<std::string>& keywordIds) {
    // The columns carry the display names of the keyword table.
    std::map<std::string, std::string> names;
    for (int code = 1; code <= 144; ++code) {
        // Codes without a keyword are passed over, so gaps in the range do no harm.
        std::string id, name;
        if (GetKeywordName(code, id, name)) names[id] = name;
    }
    CQVXOOpKeywordArray keywords;
    // An id that the table does not know gets an empty display name, because the map creates the
    // missing entry.
    for (const std::string& id : keywordIds)
        keywords.Add(CQVXOOpKeyword(id.c_str(), names[id].c_str(), "", ""), false);
    setting.SetKeywords(keywords);
    CQVXOOpOutDocInfMap map = m_request.GetOutputInf().GetDocInfMap();
    map.SetDocInf(number, &setting);
    m_request.GetOutputInfObject()->SetDocInfMap(map);
    // Comes last, when the request already holds the map with the new keywords.
    m_view.SaveDocKeyword(number, 0);
}

void TestRequest::SetDocument(uint32_t number, const std::vector<std::string>& keywordIds) {
    CQVXOOpOutDocInf plain;
    SetDocument(number, plain, keywordIds);
}

void TestRequest::SetCommonCopies(uint8_t kind, const std::vector<std::string>& resources) {
    CQVXOOpExtractInf& extract = *m_request.GetExtractInfObject();
    // The old resources are removed first, so a second call replaces the list; an empty vector
    // leaves none.
    extract.SetCpyCommonKind(kind);
    extract.RemoveCpyCommonResource();
    for (const std::string& r : resources) extract.AppendCpyCommonResource(r);
}

// Looks at the pattern of digits only, not at whether the time is possible. The expression is
// static and so compiled once.
std::string MaskTime(const std::string& transcript) {
    static const std::regex time("\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}");
    return std::regex_replace(transcript, time, "<now>");
}

}  // namespace doctest

namespace doctest {

// Turns a page into plain text by running a small Python parser over it. The text is empty when
// Python cannot be run or the page is not valid in code page 932, because the script prints only
// at its end; expectations that look for a row then fail.
std::string HtmlTables(const std::string& path) {
    qvtest::TempDir dir;
    const std::string script = dir.file("tables.py");
    // Open tags are kept on a stack, and an end tag that does not fit the top adds an error line.
    // Void tags have no end tag and stay off it. A caption joins the line of its table, a link
    // adds its decoded target to the cell, and a cell holding just a line break counts as empty.
    qvtest::WriteFile(script, R"(import sys
from html.parser import HTMLParser
from urllib.parse import unquote
VOID = {"meta", "br", "hr", "img", "frame", "link", "input", "col", "base", "area"}
class Tables(HTMLParser):
    def __init__(self):
        super().__init__()
        self.out, self.stack, self.cell, self.row, self.caption, self.href = [], [], None, None, None, None
    def handle_starttag(self, tag, attrs):
        if tag not in VOID:
            self.stack.append(tag)
        if tag == "table":
            self.out.append("table")
        elif tag == "caption":
            self.caption = ""
        elif tag == "tr":
            self.row = []
        elif tag in ("td", "th"):
            self.cell, self.href = "", None
        elif tag == "br" and self.cell is not None:
            self.cell += "\n"
        elif tag == "a":
            self.href = dict(attrs).get("href")
    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1] != tag:
            self.out.append("error: end tag %s, open %s" % (tag, self.stack[-1:]))
            return
        self.stack.pop()
        if tag == "caption":
            self.out[-1] += " " + self.caption
            self.caption = None
        elif tag in ("td", "th"):
            text = "" if self.cell == "\n" else self.cell
            if self.href is not None:
                text += " -> " + unquote(self.href, encoding="utf-8")  # the file system's bytes
            self.row.append("[%s]" % text if tag == "th" else text)
            self.cell = None
        elif tag == "tr":
            self.out.append("  " + " | ".join(self.row))
    def handle_data(self, data):
        data = data.replace("\r", "").replace("\n", "")
        if self.cell is not None:
            self.cell += data
        elif self.caption is not None:
            self.caption += data
t = Tables()
t.feed(open(sys.argv[1], "rb").read().decode("cp932"))
t.close()
if t.stack:
    t.out.append("error: left open %s" % t.stack)
sys.stdout.write("\n".join(t.out) + "\n")
)");
    std::string command = "python3 '" + script + "' '" + path + "'";
    std::string out;
    // Reads until fread returns 0 and appends by count, so output longer than the buffer arrives
    // whole.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof(buffer), pipe)) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

std::string Output(CQVXDocData& doc, TestRequest& request) {
    CQVXOutputRecordProc writer;
    // A failed run is reported but its transcript is still returned, so the caller's comparison
    // shows how far the document got.
    EXPECT_EQ(doc.OutputIt(&writer, &request.View()), 1);
    return writer.GetTranscript();
}

// Builds a node without children; the keywords are added one by one and keep the order of the
// vector.
CQVXOOpOutSystemStruct SystemNode(const std::string& name, const std::vector<CQVXOOpKeyword>& keywords) {
    CQVXOOpOutSystemStruct node;
    node.SetName(name);
    CQVXOOpKeywordArray list;
    for (const CQVXOOpKeyword& k : keywords) list.Add(k, false);
    node.SetKeywords(list);
    return node;
}

}  // namespace doctest
