// The HTML writer's pages: head and body from the template, pending plain
// text, titles, separators, frame pages, link tables, text conversion and the
// link rules of the list documents.
#include "writers/CQVXOutputHtmlProc.h"

#include <ctime>

#include "foundation/common/QVXKeyword.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/fs/file.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXHeaderInfo.h"
#include "writers/QVXWriterStrings.h"

namespace text = platform::text;
using text::Format;

namespace {

// These names must be in capitals: ReadTAGData turns each template line into capitals before
// searching it. They also become the keys of m_TemplateBody and so the attribute names that
// EditHeader writes.
const char* const kBodyAttributes[] = {"BACKGROUND", "BGCOLOR", "TEXT", "LINK", "ALINK", "VLINK"};

bool IsBlankChar(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Not empty and nothing but white space.
bool IsBlankText(const std::string& s) {
    // Empty text does not count as blank. LFtoBR adds a break after blank text, so an empty text
    // stays empty there while a text of two blanks gets a break.
    if (s.empty()) return false;
    for (char c : s)
        if (!IsBlankChar(c)) return false;
    return true;
}

// How a list document links its rows to the pages of the listed things.
struct LinkRule {
    // Document number of the list, the key that FindLinkRule searches for.
    uint32_t list;
    uint32_t enabling[3];  // target kinds whose request turns the links on; 0 unused
    int keyword;           // keyword code of the column that carries the links
    uint32_t target;       // kind of the linked page
    // Chooses the first name that GetLinkData passes to CreateHtmlFilename: an empty string, the
    // name from the cell, or the main program given by SetMainProgram.
    enum { nameEmpty, nameName, nameMain } first;
    bool baseName;   // the second name is the base file name of the name
    bool wholeText;  // the name is the whole cell text, not its first line
    const char* frame;
};

// Each row serves one list document and the numbers in the first column must stay unique, because
// FindLinkRule returns the first match. IsRegistLinkDocument derives the category from an enabling
// kind by dividing by 100000, so 210040 asks in category 2 and 1010010 in category 10.
const LinkRule kLinkRules[] = {
    {220010, {220020, 210040, 0}, 50, 210040, LinkRule::nameName, false, false, "main2"},
    {220020, {210010, 210020, 210030}, 50, 210010, LinkRule::nameMain, false, false, "main3"},
    {320010, {310010, 310020, 310030}, 90, 310010, LinkRule::nameEmpty, true, false, "main2"},
    {420010, {410010, 410020, 410030}, 90, 410010, LinkRule::nameEmpty, true, false, "main2"},
    {520010, {510010, 510020, 0}, 110, 510010, LinkRule::nameEmpty, false, false, "main2"},
    {620010, {610010, 610020, 0}, 60, 610010, LinkRule::nameEmpty, false, false, "main2"},
    {720010, {710010, 710020, 710030}, 50, 710010, LinkRule::nameEmpty, false, false, "main2"},
    {820010, {810010, 810020, 0}, 121, 810010, LinkRule::nameEmpty, true, false, "main2"},
    {920010, {910010, 910020, 0}, 121, 910010, LinkRule::nameEmpty, true, false, "main2"},
    // No target kind enables the subschema list's links.
    {920020, {0, 0, 0}, 122, 910010, LinkRule::nameEmpty, true, true, "main2"},
    {1020010, {1010010, 0, 0}, 130, 1010010, LinkRule::nameMain, false, false, "main2"},
};

// A null result means the list has no links. The callers then answer 0, an empty keyword or plain
// converted text.
const LinkRule* FindLinkRule(uint32_t list) {
    for (const LinkRule& r : kLinkRules)
        if (r.list == list) return &r;
    return nullptr;
}

// A name from the database made fit to stand as one folder of a reference,
// as the request's document naming makes the folder itself.
std::string FolderName(const std::string& name) {
    // The loop advances by whole characters because the second byte of a double-byte character can
    // equal the backslash. In the CP932 pair 83 5C the 5C must stay, while A/B becomes A_B.
    std::string out = name;
    for (size_t i = 0; i < out.size(); i += text::CharLen(out, i))
        if (text::CharLen(out, i) == 1 && (out[i] == '/' || out[i] == '\\')) out[i] = '_';
    return out;
}

bool IsAttributeNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Where the attribute called name starts in the tag, as an attribute and not
// as a part of a longer name or of a quoted value; npos when absent.
size_t FindAttribute(const std::string& tag, const std::string& name) {
    // A match counts when it stands outside double quotes, follows a blank and is not continued by
    // another name character. In BODY ALINK=RED LINK=BLUE the search for LINK first meets the end
    // of ALINK, rejects it because an A precedes it, and returns the later position.
    bool quoted = false;
    for (size_t i = 0; i < tag.size(); ++i) {
        char c = tag[i];
        if (c == '"') quoted = !quoted;
        if (quoted || tag.compare(i, name.size(), name) != 0) continue;
        if (i == 0 || !IsBlankChar(tag[i - 1])) continue;
        size_t end = i + name.size();
        // Rejects a longer name that merely begins with the wanted one, such as TEXT-X when TEXT
        // is sought.
        if (end < tag.size() && IsAttributeNameChar(tag[end])) continue;
        return i;
    }
    return std::string::npos;
}

// A template attribute value as it may stand in the BODY tag.
std::string AttributeValue(const std::string& value) {
    // GetValue hands over quoted values with their quotes. A value with exactly one enclosing pair
    // passes unchanged, since escaping it would turn its own quotes into character references.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"' &&
        value.find('"', 1) == value.size() - 1)
        return value;
    // One of these characters would end or garble an unquoted value, so the value is escaped and
    // quoted: A&B becomes "A&amp;B", while #FFFFFF stays bare.
    for (char c : value)
        if (c == '"' || c == '\'' || c == '<' || c == '>' || c == '&' || c == '=' || c == '`' ||
            IsBlankChar(c))
            return "\"" + CQVXOutputHtmlProc::EscapeText(value) + "\"";
    // An empty value is written as a pair of quotes. With nothing after the equals sign, a browser
    // would take the next attribute as the value.
    return value.empty() ? "\"\"" : value;
}

}  // namespace

CQVXOutputHtmlProc::CQVXOutputHtmlProc() = default;

// Images that still wait under temporary names belong to a page that was not finished, so they are
// dropped together with the collected text and the saved table.
CQVXOutputHtmlProc::~CQVXOutputHtmlProc() {
    DropPendingImages();
    m_PendingText.clear();
    ClearSavedTable();
}

// Works in one pass, so the ampersands it produces are not escaped again. A second call on the
// result would do that, giving &amp;amp; for one ampersand, so callers must pass raw text and
// escape it once.
std::string CQVXOutputHtmlProc::EscapeText(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t n = text::CharLen(s, i);
        if (n == 1) {
            switch (s[i]) {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '"': out += "&quot;"; break;
                default:
                    // Control characters have no place in a page, not even
                    // as references: they are left out. Tabs and line ends stay.
                    if ((static_cast<unsigned char>(s[i]) < 0x20 && s[i] != '\t' && s[i] != '\n' &&
                         s[i] != '\r') ||
                        s[i] == 0x7F)
                        break;
                    out += s[i];
                    break;
            }
        } else {
            out.append(s, i, n);
        }
        i += n;
    }
    return out;
}

std::string CQVXOutputHtmlProc::EncodeLink(const std::string& systemReference) {
    static const char hex[] = "0123456789ABCDEF";
    // A link names the file as the file system holds it: a browser reads
    // the name there in those bytes.
    const bool sameSet = platform::fs::NameEncoding() == "CP932";
    // Where file names are not held in CP932, the reference is first converted to the form used by
    // the file system. If the conversion yields nothing, the unconverted bytes are encoded
    // instead.
    const std::string native = sameSet ? systemReference : platform::fs::NativePath(systemReference);
    const std::string& reference = native.empty() ? systemReference : native;
    std::string out;
    for (size_t i = 0; i < reference.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(reference[i]);
        // Both bytes of a double-byte character are encoded: a trail byte
        // may be "\", which a browser would take for a separator.
        bool plain = ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~' || c == '/');
        // Applies to CP932 bytes alone. In another encoding each byte is judged by itself, and
        // bytes from 80 up fail the plain test anyway.
        if (sameSet && text::CharLen(reference, i) == 2) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
            // Moves on to the second byte and leaves it to the code below, with plain cleared so
            // that it is encoded even if it looks like a letter. The pair 83 41 gives %83%41, not
            // %83A.
            c = static_cast<unsigned char>(reference[++i]);
            plain = false;
        }
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Escaping must come first: LFtoBR inserts break tags and nbsp references, which EscapeText would
// otherwise turn into visible text.
std::string CQVXOutputHtmlProc::ConvertText(const std::string& text, int convertBlanks) const {
    return LFtoBR(EscapeText(text), convertBlanks);
}

std::string CQVXOutputHtmlProc::Grey(const std::string& cell, bool grey) {
    if (!grey) return cell;
    // The colour is inserted before the first closing bracket, so the cell must begin with its
    // opening tag and that tag must not contain the bracket in an attribute value. A cell without
    // the bracket comes back unchanged.
    size_t end = cell.find('>');
    if (end == std::string::npos) return cell;
    return cell.substr(0, end) + " BGCOLOR=#C0C0C0" + cell.substr(end);
}

int CQVXOutputHtmlProc::Create(const std::string& path, const std::string& templatePath) {
    // Each new document starts as an ordinary page. EditFrameHeader has to be called after Create,
    // or Close ends the frame page with a BODY end tag.
    m_bFramePage = 0;
    DropPendingImages();
    // The images placed by the previous Close are merely forgotten here, so a later RestoreFile
    // does not remove them.
    m_PlacedImages.clear();
    return CQVXOutputProc::Create(path, templatePath);
}

int CQVXOutputHtmlProc::Close() {
    // Without an open file the collected text has nowhere to go and is discarded. Otherwise the
    // order matters: the text is written inside the body, then the end tags, then the images take
    // their names, and last the base class closes the page. A failure before that last step
    // returns with the base Close not called.
    if (!IsFileOpen()) {
        m_PendingText.clear();
    } else if (!WriteStringText()) {
        SetErrorCode(errWrite);
        return 0;
    } else if (!CQVXOutputProc::WriteString(m_bFramePage ? "</HTML>" : "</BODY>\n</HTML>", 1)) {
        SetErrorCode(errClose);
        return 0;
    }
    // The images go first, so that no page stands without its images.
    if (!PlacePendingImages()) {
        SetErrorCode(errClose);
        return 0;
    }
    // The result is kept so that the image lists can be tidied after success and failure alike
    // before it is returned.
    const int closed = CQVXOutputProc::Close();
    // A page given up or not put in place shows none of them.
    if (!closed || GetPlacedFiles().empty()) RemovePlacedImages();
    DropPendingImages();
    return closed;
}

// Undoes the images as well as the page: the waiting ones are dropped and those placed by the last
// Close are removed before the base class restores the file.
int CQVXOutputHtmlProc::RestoreFile() {
    DropPendingImages();
    RemovePlacedImages();
    return CQVXOutputProc::RestoreFile();
}

// Makes the new document final. Once the list of placed images is cleared, RestoreFile no longer
// has a record of them to remove.
void CQVXOutputHtmlProc::RemoveBackup() {
    RemoveReplacedImages();
    m_PlacedImages.clear();
    CQVXOutputProc::RemoveBackup();
}

// Collects the text without writing, so it reports success here and a write error appears later,
// when WriteStringText puts the lines out. The line flag is ignored. Methods that write markup
// must call the base class version, or their tags would be collected and escaped as plain text.
int CQVXOutputHtmlProc::WriteString(const std::string& text, int) {
    m_PendingText.Add(text);
    return 1;
}

int CQVXOutputHtmlProc::WriteStringText() {
    if (m_PendingText.empty()) return 1;
    CQVXStringArray pending;
    // The swap empties the member before anything is written, so a failure halfway cannot make a
    // later call write the same lines again.
    pending.swap(m_PendingText);
    // A table of one cell centres the block as a whole, while PRE inside it keeps the blanks and
    // line ends of the text.
    for (const char* line : {"<P></P>", "<TABLE ALIGN=CENTER>", "<TR>", "<TD NOWRAP>", "<PRE>"})
        if (!CQVXOutputProc::WriteString(line, 1)) return 0;
    for (const std::string& line : pending)
        if (!CQVXOutputProc::WriteString(EscapeText(line), 1)) return 0;
    for (const char* line : {"</PRE>", "</TD>", "</TR>", "</TABLE>"})
        if (!CQVXOutputProc::WriteString(line, 1)) return 0;
    return 1;
}

int CQVXOutputHtmlProc::WriteStringTitle(int kind) {
    // The text is flushed before the kind is tested, so a call with an unknown kind still writes
    // the collected lines and then fails.
    if (!WriteStringText() || (kind != titleInheritance && kind != titleParameter)) {
        SetErrorCode(errWrite);
        return 0;
    }
    const std::string& title = QVXWriterString(kind == titleInheritance ? 27578 : 27564);
    if (!CQVXOutputProc::WriteString("<P></P>", 1) ||
        !CQVXOutputProc::WriteString(Format("<DIV ALIGN=CENTER>%s</DIV>", EscapeText(title).c_str()), 1)) {
        SetErrorCode(errWrite);
        return 0;
    }
    return 1;
}

int CQVXOutputHtmlProc::WritePageSeparate() {
    // The collected text is flushed first so that it stands above the rule and not below it.
    if (!WriteStringText() || !CQVXOutputProc::WriteString("<P></P>", 1) ||
        !CQVXOutputProc::WriteString("<HR WIDTH=\"100%\" ALIGN=CENTER>", 1) ||
        !CQVXOutputProc::WriteString("<P></P>", 1)) {
        SetErrorCode(errWrite);
        return 0;
    }
    return 1;
}

int CQVXOutputHtmlProc::EditCommHeader(const CQVXHeaderInfo& header) {
    // Sets the error code at the failing write, so the code below just returns 0.
    auto line = [this](const std::string& s) {
        if (CQVXOutputProc::WriteString(s, 1)) return true;
        SetErrorCode(errWrite);
        return false;
    };
    if (!line("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n\n<HTML>\n<HEAD>\n")) return 0;
    // The tag read by ReadTAGData replaces the built-in content type. It is written unescaped
    // because it is complete markup, and ReadTAGData must have run before the header is edited.
    if (m_strTemplateMeta.empty()) {
        if (!line("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=x-sjis\">\n")) return 0;
    } else if (!line(m_strTemplateMeta)) {
        return 0;
    }
    // The clock is read once for both entries, so date and time belong to the same moment even
    // around midnight.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[32], time[32];
    std::strftime(date, sizeof date, "%Y/%m/%d", &local);
    std::strftime(time, sizeof time, "%H:%M:%S", &local);
    if (!line(Format("<META NAME=\"BALDORE_GenerateDate\" content=\"%s\">", date)) ||
        !line(Format("<META NAME=\"BALDORE_GenerateTime\" content=\"%s\">", time)) ||
        !line(Format("<META NAME=\"BALDORE_name\" content=\"%s\">",
                     EscapeText(header.m_strToolName).c_str())) ||
        !line(Format("<META NAME=\"BALDORE_V/L\" content=\"%s\">",
                     EscapeText(header.m_strVersionLevel).c_str())) ||
        !line(Format("<TITLE>%s</TITLE>\n</HEAD>", EscapeText(header.m_strDocumentName).c_str())))
        return 0;
    return 1;
}

// Writes the shared head and then opens the body with the template's attributes, in the
// alphabetical order of the map. Without a prior ReadTAGData the BODY tag is bare. With BGCOLOR as
// #FFFFFF and an empty TEXT, it holds BGCOLOR=#FFFFFF TEXT="".
int CQVXOutputHtmlProc::EditHeader(const CQVXHeaderInfo& header) {
    if (!EditCommHeader(header)) {
        SetErrorCode(errWrite);
        return 0;
    }
    std::string body = "<BODY";
    for (const auto& [name, value] : m_TemplateBody) body += " " + name + "=" + AttributeValue(value);
    body += ">";
    if (!CQVXOutputProc::WriteString(body, 1)) {
        SetErrorCode(errWrite);
        return 0;
    }
    return 1;
}

int CQVXOutputHtmlProc::EditFrameHeader(const CQVXHeaderInfo& header) {
    int ok = EditCommHeader(header);
    // Tells Close that no body was opened, so that it writes the HTML end tag alone. The flag is
    // set even if the head failed.
    m_bFramePage = 1;
    if (!ok) SetErrorCode(errWrite);
    return ok;
}

void CQVXOutputHtmlProc::SetOption(int titleShading, int lineShading, int border) {
    m_nTitleShading = titleShading;
    m_nLineShading = lineShading;
    m_nBorder = border;
}

void CQVXOutputHtmlProc::SetExtInfo(CQVXStringArray info) {
    m_ExtInfo = std::move(info);
}

void CQVXOutputHtmlProc::SetCrossOption(uint8_t style, uint8_t flag, int linesPerPage, int maxColumns) {
    m_byCrossStyle = style;
    m_byCrossFlag = flag;
    // For both limits -1 means no limit and becomes the largest 32-bit value. Other line counts
    // below 1 are raised to 1, so 0 gives 1, while other column counts are stored as given.
    if (linesPerPage == -1) linesPerPage = 2147483647;
    m_nCrossLinesPerPage = linesPerPage < 1 ? 1 : linesPerPage;
    m_nCrossMaxColumns = maxColumns == -1 ? 2147483647 : maxColumns;
}

std::string CQVXOutputHtmlProc::GetValue(const std::string& tag) {
    size_t eq = tag.find('=');
    if (eq == std::string::npos) return {};
    size_t i = eq + 1;
    while (i < tag.size() && IsBlankChar(tag[i])) ++i;
    // A quoted value is returned with its quotes, which AttributeValue relies on. If the closing
    // quote is missing, the result is empty.
    if (i < tag.size() && tag[i] == '"') {
        size_t close = tag.find('"', i + 1);
        return close == std::string::npos ? std::string() : tag.substr(i, close - i + 1);
    }
    // An unquoted value ends at the next space, or at the closing bracket when it is the last one
    // in the tag. The text =RED LINK=BLUE yields RED.
    size_t end = tag.find(' ', i);
    if (end == std::string::npos) end = tag.find('>', i);
    return end == std::string::npos ? std::string() : tag.substr(i, end - i);
}

// Reads the whole template before parsing, so an error while opening or reading returns 0 and
// leaves the stored tags as they were.
int CQVXOutputHtmlProc::ReadTAGData(const std::string& templatePath) {
    std::string bytes;
    try {
        platform::fs::File file(templatePath, platform::fs::File::modeRead |
                                                  platform::fs::File::shareDenyWrite |
                                                  platform::fs::File::typeText);
        char buffer[4096];
        while (size_t n = file.Read(buffer, sizeof buffer)) bytes.append(buffer, n);
    } catch (const platform::Exception&) {
        return 0;
    }
    std::string pending;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t lf = bytes.find('\n', pos);
        std::string raw = bytes.substr(pos, lf == std::string::npos ? std::string::npos : lf - pos);
        pos = lf == std::string::npos ? bytes.size() : lf + 1;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Puts the kept start of an unfinished tag in front of this line. The conversion to
        // capitals lets tag and attribute names match in either case, and it affects the stored
        // values too.
        std::string line = text::ToUpperAscii(text::TrimLeft(pending + raw));
        pending.clear();
        size_t meta = line.find("<META");
        // At most one tag is taken from a line, and a META goes before a BODY.
        size_t body = meta == std::string::npos ? line.find("<BODY") : std::string::npos;
        size_t start = meta != std::string::npos ? meta : body;
        if (start == std::string::npos) continue;
        std::string rest = line.substr(start);
        size_t close = rest.find('>');
        if (close == std::string::npos) {
            // A tag that is still open is kept from its opening bracket and joined with the next
            // line. If the file ends first, it is dropped and the call still succeeds.
            pending = rest;
            continue;
        }
        std::string tag = rest.substr(0, close + 1);
        if (meta != std::string::npos) {
            // Other META tags are skipped, and of several with HTTP-EQUIV the last one stays.
            if (tag.find("HTTP-EQUIV") != std::string::npos) m_strTemplateMeta = tag;
            continue;
        }
        for (const char* name : kBodyAttributes) {
            size_t at = FindAttribute(tag, name);
            // An attribute the tag lacks is left alone, so a value stored by an earlier call
            // remains.
            if (at == std::string::npos) continue;
            std::string after = tag.substr(at + std::string(name).size());
            size_t i = 0;
            while (i < after.size() && IsBlankChar(after[i])) ++i;
            // A bare attribute has no value of its own: the "=" of the next
            // one is not its.
            m_TemplateBody[name] = i < after.size() && after[i] == '=' ? GetValue(after) : std::string();
        }
    }
    return 1;
}

int CQVXOutputHtmlProc::WriteDocumentTitle(const std::string& title) {
    if (title.empty()) return 1;
    // The string from the table serves as the format and gets the title as its one argument, so it
    // may hold no more than one %s. The title is escaped, but the rest of the string goes into the
    // page as it stands.
    std::string text = Format(QVXWriterString(27597).c_str(), EscapeText(title).c_str());
    return CQVXOutputProc::WriteString(Format("<P ALIGN=CENTER><STRONG>%s</STRONG></P>", text.c_str()), 1);
}

int CQVXOutputHtmlProc::WriteFormCaption(const std::string& caption) {
    // The caption stands in the table's one cell: text directly inside a
    // table would be moved out of it by the browser.
    return CQVXOutputProc::WriteString("<P></P>", 1) &&
           CQVXOutputProc::WriteString("<TABLE ALIGN=CENTER>", 1) &&
           CQVXOutputProc::WriteString(Format("<TR><TD>%s</TD></TR>", EscapeText(caption).c_str()), 1) &&
           CQVXOutputProc::WriteString("</TABLE>", 1);
}

// Belongs after EditFrameHeader, since EditHeader would already have opened a body. The two
// heights go to the first two WriteFrame calls, and WriteFrameEnd closes the set. None of these
// methods flushes collected text or sets an error code itself, so the caller must check the
// result.
int CQVXOutputHtmlProc::WriteFrameStart() {
    return CQVXOutputProc::WriteString("<FRAMESET ROWS=\"20%,80%\">", 1);
}

int CQVXOutputHtmlProc::WriteFrame(const std::string& source, const std::string& frameName) {
    return CQVXOutputProc::WriteString(
        Format("<FRAME SRC=\"%s\" NAME=\"%s\">", EncodeLink(source).c_str(), EscapeText(frameName).c_str()),
        1);
}

int CQVXOutputHtmlProc::WriteFrameEnd() {
    return CQVXOutputProc::WriteString("</FRAMESET>", 1);
}

// Opens the table and its single row. Each WriteLinkTableData call adds one cell to that row and
// WriteLinkTableEnd closes both, so the three must be called in this order.
int CQVXOutputHtmlProc::WriteLinkTableStart() {
    return CQVXOutputProc::WriteString("<TABLE ALIGN=CENTER WIDTH=100%>", 1) &&
           CQVXOutputProc::WriteString("<TR ALIGN=CENTER>", 1);
}

int CQVXOutputHtmlProc::WriteLinkTableData(const std::string& reference, const std::string& text,
                                           const std::string& target) {
    std::string href = EncodeLink(reference), shown = EscapeText(text);
    // With no target the attribute is left out, and the link opens in the frame that holds it.
    std::string anchor = target.empty() ? Format("<A HREF=\"%s\">%s</A>", href.c_str(), shown.c_str())
                                        : Format("<A HREF=\"%s\" target=\"%s\">%s</A>", href.c_str(),
                                                 EscapeText(target).c_str(), shown.c_str());
    return CQVXOutputProc::WriteString(Format("<TD>%s</TD>", anchor.c_str()), 1);
}

int CQVXOutputHtmlProc::WriteLinkTableEnd() {
    return CQVXOutputProc::WriteString("</TR>", 1) && CQVXOutputProc::WriteString("</TABLE>", 1);
}

std::string CQVXOutputHtmlProc::LFtoBR(const std::string& s, int convertBlanks) const {
    static const std::string kBreak = "<BR>\n";
    auto piece = [&](const std::string& p) { return convertBlanks ? ConvertSpace(p) : p; };
    // A single line of blanks gets a break so that its cell is not left without content. The break
    // is added before the blanks are converted, which is harmless because ConvertSpace changes
    // leading blanks alone.
    if (s.find('\n') == std::string::npos) return piece(IsBlankText(s) ? s + kBreak : s);
    std::string out;
    size_t pos = 0;
    for (size_t lf; (lf = s.find('\n', pos)) != std::string::npos; pos = lf + 1) {
        // Leaves out the carriage return of a CR LF pair. For a, CR, LF, b the line feed is at 2
        // and the end at 1, giving a, a break and then b. The test against pos keeps the look back
        // inside the current line.
        size_t end = lf > pos && s[lf - 1] == '\r' ? lf - 1 : lf;
        out += piece(s.substr(pos, end - pos)) + kBreak;
    }
    std::string rest = s.substr(pos);
    out += piece(rest);
    // Text that ends with a line feed leaves an empty rest, which is not blank, so no second break
    // follows.
    if (IsBlankText(rest)) out += kBreak;
    return out;
}

// Converts the blanks at the start of a line, which a browser would drop, and leaves those between
// words. Two blanks followed by "a b" give two nbsp references and "a b". A text that starts with
// a tab is returned unchanged.
std::string CQVXOutputHtmlProc::ConvertSpace(const std::string& s) const {
    if (s.empty() || s[0] != ' ') return s;
    size_t n = s.find_first_not_of(' ');
    if (n == std::string::npos) n = s.size();
    std::string out;
    for (size_t i = 0; i < n; ++i) out += "&nbsp;";
    return out + s.substr(n);
}

// One requested target kind is enough to turn the links on. Without a rule or a request option the
// answer is 0, and list 920020 also gets 0 because all its enabling kinds are unused.
int CQVXOutputHtmlProc::IsRegistLinkDocument(uint32_t listNo) const {
    const LinkRule* rule = FindLinkRule(listNo);
    if (!rule || !m_pRefOption) return 0;
    for (uint32_t kind : rule->enabling)
        if (kind != 0 && m_pRefOption->IsRegistDocument(GetCategoryNum(kind), kind)) return 1;
    return 0;
}

std::string CQVXOutputHtmlProc::GetLinkKeyword(uint32_t listNo) const {
    const LinkRule* rule = FindLinkRule(listNo);
    std::string id, label;
    if (rule && GetKeywordName(rule->keyword, id, label)) return id;
    return {};
}

int CQVXOutputHtmlProc::IsUseLink(uint32_t listNo, const std::string& value) const {
    // List 220020 alone decides row by row: its value must equal one of two strings, regardless of
    // case. Every other list links all its rows.
    if (listNo != 220020) return 1;
    for (int id : {27680, 27681}) {
        const std::string& kind = QVXWriterString(id);
        // The test for an empty string keeps an empty value from matching a string that has no
        // text.
        if (!kind.empty() && text::EqualsNoCase(kind, value)) return 1;
    }
    return 0;
}

std::string CQVXOutputHtmlProc::GetLinkData(uint32_t listNo, const std::string& cell,
                                            const std::string& extra) const {
    const LinkRule* rule = FindLinkRule(listNo);
    if (!rule) return ConvertText(cell);
    std::string name = cell;
    // The name ends at the first line break unless the rule takes the whole text. A cell with ABC
    // on its first line and a note below links to the page of ABC but still shows both lines.
    if (!rule->wholeText) name = cell.substr(0, cell.find_first_of("\r\n"));
    std::string second = name;
    if (rule->baseName) GetBaseFilename(name, second);
    std::string first = rule->first == LinkRule::nameName   ? name
                        : rule->first == LinkRule::nameMain ? m_strMainProgram
                                                            : std::string();
    std::string page, file;
    if (m_pRefOption) page = m_pRefOption->CreateHtmlFilename(rule->target, first, second, "htm", 2, extra);
    // Keeps the file part alone, because the link is relative to the folder of the list page and
    // not a full path.
    GetFilename(page, file);
    std::string reference =
        listNo == 220010 ? Format("./%s", Format("%s/%s", FolderName(name).c_str(), file.c_str()).c_str())
                         : Format("./%s", file.c_str());
    return Format("<A HREF=\"%s\" target=\"%s\">%s</A>", EncodeLink(reference).c_str(), rule->frame,
                  ConvertText(cell).c_str());
}
