// The comment scanner: reference-format line reading, the token reader, the
// structure reader and the comment file with its merge of two temporary files.
#include "comment/scanner/CQVXCommentScanner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "comment/scanner/qvcmtscan.h"
#include "platform/fs/files.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"

namespace {

// Token codes.
constexpr int kDivisionNames = 0x010000;
// The values up to kIdParagraphs are single bits, tested with "&", and a code may carry two of
// them: FACTORY, 0x060400, holds kHeads and kEndable. The codes from kDIVISION on have none of
// these bits and are compared as a whole, so a new code must keep them clear.
constexpr int kHeads = 0x020000;
constexpr int kEndable = 0x040000;
constexpr int kIdParagraphs = 0x080000;
constexpr int kDIVISION = 0x201000;
constexpr int kEND = 0x202000;
constexpr int kEXEC = 0x205000;
constexpr int kENDEXEC = 0x207000;
// Codes from here on are given by the token reader, not by the keyword table, apart from kWord,
// which also stands for a word the table lacks. Code 0 stays free: it marks the end of the source.
constexpr int kSeparator = 0x400001;
constexpr int kPeriod = 0x400002;
constexpr int kPseudo = 0x400003;
constexpr int kLParen = 0x400004;
constexpr int kRParen = 0x400005;
constexpr int kColon = 0x400006;
constexpr int kAmpersand = 0x400007;
constexpr int kArrow = 0x400008;
constexpr int kLiteral = 0x400009;
constexpr int kWord = 0x40000A;

// A reserved word and its token code. Two spellings may share a code, as IDENTIFICATION and ID do.
struct Keyword {
    const char* word;
    int code;
};
constexpr Keyword kKeywords[] = {
    {"IDENTIFICATION", 0x010100},
    {"ID", 0x010100},
    {"ENVIRONMENT", 0x010200},
    {"DATA", 0x010400},
    {"PROCEDURE", 0x010800},
    {"PROGRAM-ID", 0x020100},
    {"CLASS-ID", 0x020200},
    {"METHOD-ID", 0x021000},
    {"FACTORY", 0x060400},
    {"OBJECT", 0x060800},
    {"END", 0x202000},
    {"PROGRAM", 0x040100},
    {"CLASS", 0x040200},
    {"METHOD", 0x041000},
    {"DIVISION", 0x201000},
    {"SECTION", 0x203000},
    {"NOTE", 0x204000},
    {"EXEC", 0x205000},
    {"SQL", 0x206000},
    {"END-EXEC", 0x207000},
    {"AUTHOR", 0x080100},
    {"INSTALLATION", 0x080200},
    {"DATE-WRITTEN", 0x080400},
    {"DATE-COMPILED", 0x080800},
    {"SECURITY", 0x081000},
    {"REMARKS", 0x082000},
};

int LookUp(const std::string& word) {
    for (const Keyword& k : kKeywords)
        if (platform::text::CompareNoCase(word, k.word) == 0) return k.code;
    return kWord;
}

// 2 for a double-byte character (a lead byte with a valid second byte), else 1.
size_t CharBytes(std::string_view s, size_t pos) {
    // A lead byte at the very end of the text counts as a single byte, so adding the result to pos
    // cannot run past the end. The second byte may be an ASCII code: 83 5C is one character, not a
    // character and a backslash.
    if (pos + 1 >= s.size() || !platform::text::IsLeadByte(s[pos])) return 1;
    const auto t = static_cast<unsigned char>(s[pos + 1]);
    return (t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC) ? 2 : 1;
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}
bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The word at pos, compared without case, followed by a blank or the end.
bool WordAt(std::string_view s, size_t pos, std::string_view word) {
    // The position must not lie beyond the text, since the unsigned difference would wrap round
    // and pass this test.
    if (s.size() - pos < word.size()) return false;
    if (platform::text::CompareNoCase(s.substr(pos, word.size()), word) != 0) return false;
    const size_t after = pos + word.size();
    return after == s.size() || s[after] == ' ';
}

// Returns the text's length when blanks run to the end, so callers compare the result with size().
// Tabs need no test because ExpandTabs has replaced them before.
size_t FirstNonBlank(std::string_view s, size_t from = 0) {
    while (from < s.size() && s[from] == ' ') ++from;
    return from;
}

// The characters of a line with the columns they occupy (from 1).
struct Placed {
    // The byte offset and length say where the character lies in the string; the columns differ
    // from them once shift codes are counted.
    size_t byte;
    size_t bytes;
    int first;
    int last;
};
// Example with shift columns: in "A表B" the A is in column 1, the shift takes 2, the double-byte
// character 3 and 4, the shift back 5, and B is in 6. Without them B is in 4. The columns are
// worked out here because the codes themselves are not in the text.
std::vector<Placed> PlaceColumns(const std::string& line, bool shiftColumns) {
    std::vector<Placed> out;
    int col = 1;
    bool inDouble = false;
    for (size_t i = 0; i < line.size();) {
        const size_t n = CharBytes(line, i);
        if ((n == 2) != inDouble) {
            // A host shift code takes a column of its own.
            if (shiftColumns) ++col;
            inDouble = n == 2;
        }
        out.push_back({i, n, col, col + static_cast<int>(n) - 1});
        col += static_cast<int>(n);
        i += n;
    }
    return out;
}

std::string FormatRecord(int line, int kind, const std::string& text) {
    char head[64];
    if (text.empty())
        std::snprintf(head, sizeof head, "%06d,%08x,       0,", line, static_cast<unsigned>(kind));
    else
        std::snprintf(head, sizeof head, "%06d,%08x,%08zu,", line, static_cast<unsigned>(kind), text.size());
    std::string rec = head;
    rec += text;
    rec += "\r\n";
    return rec;
}

// The line number of a record: the digits before its first comma.
long long RecordLine(const std::string& rec) {
    return std::strtoll(rec.c_str(), nullptr, 10);
}

// One record a call, without its line end; false at the end.
bool ReadRecord(FILE* fp, std::string& rec) {
    rec.clear();
    // A file that could not be opened reads as an empty one. The flag below tells an empty record,
    // which still had its line end, from the end of the file.
    if (!fp) return false;
    int c;
    bool any = false;
    while ((c = std::fgetc(fp)) != EOF) {
        any = true;
        if (c == '\n') break;
        rec += static_cast<char>(c);
    }
    if (!rec.empty() && rec.back() == '\r') rec.pop_back();
    return any;
}

}  // namespace

CQVXCommentScanner::~CQVXCommentScanner() {
    // Streams are closed before the names are removed. Run leaves early on some failures, so the
    // clean-up is done here for whichever files exist by then.
    for (File* f : {&m_source, &m_tmpMarks, &m_tmpComments, &m_output})
        if (f->fp) std::fclose(f->fp);
    for (File* f : {&m_tmpMarks, &m_tmpComments})
        if (!f->path.empty()) ::unlink(platform::fs::NativePath(f->path).c_str());
    // The output is kept for a run that ended with 0; after a failure a half-written file is
    // removed.
    if (m_outputNamed && !m_succeeded) ::unlink(platform::fs::NativePath(m_output.path).c_str());
}

// Scans the source into two temporary files, one of structure marks and one of comments, and then
// merges them by line number into the output. Failures are kept as a status in the file concerned,
// so the steps run on and Decide picks the result.
int CQVXCommentScanner::Run(const char* source, const char* output, const char* format) {
    m_output.path = output;
    m_outputNamed = !m_output.path.empty();
    // Temporary names are created on the spot (O_EXCL), so that no other
    // process can take them between naming and opening.
    const std::string temp = platform::fs::TempFolder();
    m_tmpMarks.path = platform::fs::CreateTempFile(temp, "~QVCB_TMP");
    m_tmpComments.path = platform::fs::CreateTempFile(temp, "~QVCB_TMP");
    if (m_tmpMarks.path.empty() || m_tmpComments.path.empty()) return QVCMTSCAN_SETUP;

    // The first byte selects the line layout: 0x12 goes to PrepareFree, the others to
    // PrepareFixed, where 0x11 also cuts the line after column 72. Unknown values count as 0x10.
    // Bytes 0 to 2 are read without a length check, so the caller must supply three.
    m_form = format[0] == 0x11 || format[0] == 0x12 ? format[0] : 0x10;
    m_tabWidth = format[1] == 0x20 ? 4 : 8;
    m_shiftColumns = format[2] != 0x31;

    m_source.path = source;
    m_source.fp = std::fopen(platform::fs::NativePath(source).c_str(), "rb");
    // A folder opens for reading here but is no source.
    struct stat st;
    if (m_source.fp && (fstat(fileno(m_source.fp), &st) != 0 || !S_ISREG(st.st_mode))) {
        std::fclose(m_source.fp);
        m_source.fp = nullptr;
    }
    if (!m_source.fp) m_source.Fail(QVCMTSCAN_SRC_OPEN);
    WriteRecord(m_tmpMarks, 0, 0, "10100000");
    if (m_source.fp) Structure();
    CloseFile(m_source, QVCMTSCAN_SRC_CLOSE);
    // Both temporary files must be closed before Merge reopens them by name, or records still in
    // the stream buffers would be missing.
    CloseFile(m_tmpMarks, QVCMTSCAN_TMP_CLOSE);
    CloseFile(m_tmpComments, QVCMTSCAN_TMP_CLOSE);
    int result = Decide();
    // The merge, and with it the output file, waits for a scan without failure. The second Decide
    // then takes in what the merge itself ran into.
    if (result == 0) {
        Merge();
        result = Decide();
    }
    m_succeeded = result == 0;
    return result;
}

void CQVXCommentScanner::CloseFile(File& f, int failure) {
    if (!f.fp) return;
    // Buffered data may reach the disk only at this point, so a full disk can show up here after
    // successful writes. Clearing the pointer keeps the destructor from closing the stream twice.
    if (std::fclose(f.fp) != 0) f.Fail(failure);
    f.fp = nullptr;
}

int CQVXCommentScanner::Decide() const {
    // The order is the priority when several files failed: a source failure outranks the output's,
    // and that one the temporary files'.
    for (const File* f : {&m_source, &m_output, &m_tmpMarks, &m_tmpComments})
        if (f->status) return f->status;
    return 0;
}

void CQVXCommentScanner::WriteRecord(File& f, int line, int kind, const std::string& text) {
    // After a failure the file takes no more records, which keeps the first cause from being
    // followed by others. The file is opened by its first record.
    if (f.status) return;
    if (!f.fp) {
        f.fp = platform::fs::OpenOutputStream(f.path);
        if (!f.fp) {
            f.Fail(&f == &m_output ? QVCMTSCAN_OUT_OPEN : QVCMTSCAN_TMP_OPEN);
            return;
        }
    }
    const std::string rec = FormatRecord(line, kind, text);
    if (std::fwrite(rec.data(), 1, rec.size(), f.fp) != rec.size())
        f.Fail(&f == &m_output ? QVCMTSCAN_OUT_WRITE : QVCMTSCAN_TMP_WRITE);
}

void CQVXCommentScanner::WriteComment(int line, int kind, const std::string& text) {
    // Comment entries of the identification division hold free text, where
    // "*>" is no comment marker.
    if ((m_state & kCommentEntry) && kind != 0x2) return;
    WriteRecord(m_tmpComments, line, kind, text);
}

void CQVXCommentScanner::Merge() {
    // A temporary file that cannot be reopened counts as empty.
    FILE* marks = std::fopen(platform::fs::NativePath(m_tmpMarks.path).c_str(), "rb");
    FILE* comments = std::fopen(platform::fs::NativePath(m_tmpComments.path).c_str(), "rb");
    m_output.fp = platform::fs::OpenOutputStream(m_output.path);
    if (!m_output.fp) {
        m_output.Fail(QVCMTSCAN_OUT_OPEN);
    } else {
        std::string a, b;
        bool haveA = ReadRecord(marks, a), haveB = ReadRecord(comments, b);
        // After a write failure the loop goes on reading both files to their ends but puts nothing
        // more out.
        auto put = [&](const std::string& rec) {
            if (m_output.status) return;
            const std::string line = rec + "\r\n";
            if (std::fwrite(line.data(), 1, line.size(), m_output.fp) != line.size())
                m_output.Fail(QVCMTSCAN_OUT_WRITE);
        };
        while (haveA || haveB) {
            // Both inputs rise by line number, which lets one record of each be enough to choose
            // the next. When one file has ended, the other is copied through.
            if (haveA && (!haveB || RecordLine(a) < RecordLine(b))) {
                put(a);
                haveA = ReadRecord(marks, a);
            } else if (haveB && (!haveA || RecordLine(b) < RecordLine(a))) {
                put(b);
                haveB = ReadRecord(comments, b);
            } else {
                // A mark and a comment of one line: the mark's kind with the
                // comment's last kind digit, then the comment's length and text.
                const size_t line = a.find(',');
                // Eight past the comma is the last of the eight kind digits. A mark
                // "000012,00010100,..." and a comment "000012,00000004,00000003,ABC" give
                // "000012,00010104,00000003,ABC". This holds while a comment's kind fits in one
                // digit and the mark's last digit carries nothing.
                const size_t cut = line == std::string::npos ? a.size() : line + 8;
                const size_t lineB = b.find(',');
                const size_t from = lineB == std::string::npos ? b.size() : lineB + 8;
                put(a.substr(0, std::min(cut, a.size())) + b.substr(std::min(from, b.size())));
                haveA = ReadRecord(marks, a);
                haveB = ReadRecord(comments, b);
            }
        }
        CloseFile(m_output, QVCMTSCAN_OUT_CLOSE);
    }
    if (marks) std::fclose(marks);
    if (comments) std::fclose(comments);
}

// ---- Lines -----------------------------------------------------------------

bool CQVXCommentScanner::ReadPhysicalLine(std::string& out) {
    out.clear();
    if (m_eof || !m_source.fp) return false;
    int c;
    // Tells an empty line from the end of the source, and lets a last line without a line end
    // still come back.
    bool any = false;
    while ((c = std::fgetc(m_source.fp)) != EOF) {
        any = true;
        if (c == '\n') break;
        out += static_cast<char>(c);
    }
    // A read error ends the source as its end does.
    if (c == EOF) m_eof = true;
    // A CR goes away only as part of a CR LF pair; one that ends the source without an LF stays in
    // the text.
    if (!out.empty() && out.back() == '\r' && c == '\n') out.pop_back();
    return any;
}

std::string CQVXCommentScanner::ExpandTabs(const std::string& raw) const {
    std::string out;
    out.reserve(raw.size());
    for (char c : raw) {
        // A tab fills up to the next multiple of the width: with width 8, two bytes before it mean
        // six blanks, and eight bytes mean another eight.
        if (c == '\t')
            out.append(m_tabWidth - out.size() % m_tabWidth, ' ');
        else
            out += c;
    }
    return out;
}

bool CQVXCommentScanner::IsDirectingText(const std::string& text) const {
    const size_t p = FirstNonBlank(text);
    if (p >= text.size()) return false;
    for (const char* w : {"@OPTIONS", "PROCESS", "CBL", "*CONTROL", "*CBL", "EJECT", "TITLE"})
        if (WordAt(text, p, w)) return true;
    if (text.size() - p >= 4 &&
        platform::text::CompareNoCase(std::string_view(text).substr(p, 4), "SKIP") == 0) {
        size_t q = FirstNonBlank(text, p + 4);
        // "SKIP2" and "SKIP 2" both pass; "SKIP12" does not, because a blank or the end must
        // follow the single digit.
        if (q < text.size() && text[q] >= '1' && text[q] <= '3')
            return q + 1 == text.size() || text[q + 1] == ' ';
    }
    return false;
}

// Fixed and variable format: the working line (indicator first) of a source
// line; true when it is a directing line of the first kind.
bool CQVXCommentScanner::PrepareFixed(std::string& line, std::string& work) {
    std::vector<Placed> chars = PlaceColumns(line, m_shiftColumns);
    if (m_form == 0x11) {
        size_t keep = 0;
        while (keep < chars.size() && chars[keep].last <= 72) ++keep;
        if (keep < chars.size()) line.erase(chars[keep].byte);
        chars.resize(keep);
    }
    // Directing lines of the first kind: a word in columns 1 to 7.
    for (const Placed& c : chars) {
        if (line[c.byte] == ' ') continue;
        // The first character that is not blank decides, and it has to lie within the first seven
        // columns; a directing word further right is left to later tests.
        if (c.first <= 7 && (WordAt(line, c.byte, "PROCESS") || WordAt(line, c.byte, "CBL"))) return true;
        break;
    }
    for (const Placed& c : chars) {
        if (c.first < 7) continue;
        if (c.first == 7)
            for (const char* w : {"PROCESS", "CBL", "*CONTROL", "*CBL"})
                if (WordAt(line, c.byte, w)) return true;
        break;
    }
    // "000100*TEXT" becomes "*TEXT": the first character at column 7 or beyond starts the working
    // line. A line that ends before column 7 leaves it empty, and Classify records that as a blank
    // line.
    work.clear();
    for (const Placed& c : chars) {
        if (c.first <= 6) continue;
        // A column 7 held by a shift code or a double-byte character leaves
        // the indicator blank.
        work = c.first > 7 || c.bytes == 2 ? " " + line.substr(c.byte) : line.substr(c.byte);
        break;
    }
    return false;
}

// Free format: the working line (indicator first).
void CQVXCommentScanner::PrepareFree(std::string& line, std::string& work) {
    const bool continues = m_freeContinues;
    // The flag is taken and cleared ahead of the returns below, so a continuation applies to the
    // line directly after and to no later one.
    m_freeContinues = false;
    line.erase(0, FirstNonBlank(line));
    if (line.empty()) {
        work = " ";
        return;
    }
    // Inside an EXEC block a whole-line comment opens with "--" instead of "*>", and directing
    // words are ordinary text.
    const bool exec = (m_state & kExec) != 0;
    if (!exec && IsDirectingText(line)) {
        // A blank indicator and a lone comma: the token reader sees a separator, so the line gives
        // neither a word nor a blank-line comment record.
        work = " ,";
        return;
    }
    if (line.compare(0, 2, exec ? "--" : "*>") == 0) {
        work = "*" + line.substr(2);
        return;
    }
    if (line.compare(0, 3, ">>D") == 0 && (line.size() == 3 || line[3] == ' ')) {
        // Turned into the indicator of a debugging line, which Classify then handles alike for the
        // line formats.
        work = "D" + line.substr(3);
        return;
    }
    // A literal followed by "-" at the end of the line goes on in the next
    // line; the search ends at an inline comment.
    size_t limit = line.size(), lastClose = std::string::npos;
    bool inLiteral = false;
    char quote = 0;
    for (size_t i = 0; i < limit;) {
        const char c = line[i];
        if (inLiteral) {
            if (c == quote) {
                // A doubled quotation mark stands for one inside the literal, so both are passed
                // over and the literal stays open.
                if (i + 1 < limit && line[i + 1] == quote) {
                    i += 2;
                    continue;
                }
                inLiteral = false;
                lastClose = i;
                ++i;
                continue;
            }
            i += CharBytes(line, i);
            continue;
        }
        if (IsQuote(c)) {
            inLiteral = true;
            quote = c;
            ++i;
            continue;
        }
        const bool afterBlank = i == 0 || line[i - 1] == ' ';
        if (afterBlank && (line.compare(i, 2, "*>") == 0 || line.compare(i, 2, "--") == 0)) {
            limit = i;
            break;
        }
        if (c == ',' && line.compare(i + 1, 2, "--") == 0) {
            limit = i + 1;
            break;
        }
        i += CharBytes(line, i);
    }
    if (!inLiteral) {
        size_t end = limit;
        while (end > 0 && line[end - 1] == ' ') --end;
        if (end >= 2 && line[end - 1] == '-' && lastClose == end - 2) {
            // Both the closing quotation mark and the hyphen go. The line "AB"- is left as an open
            // "AB, and the next line gets the indicator "-", so ReadLiteral carries on there as it
            // does in the other formats.
            line.erase(end - 2, 2);
            m_freeContinues = true;
        }
    }
    work = (continues ? "-" : " ") + line;
}

std::optional<CQVXCommentScanner::Line> CQVXCommentScanner::ReadLine() {
    std::string raw;
    while (ReadPhysicalLine(raw)) {
        // Physical lines are counted from 1 whatever they hold, so that records point at the right
        // place in the source.
        const int number = ++m_lineNumber;
        std::string line = ExpandTabs(raw);
        std::string work;
        if (m_form == 0x12) {
            PrepareFree(line, work);
        } else if (PrepareFixed(line, work)) {
            work = " ,";
        }
        if (std::optional<Line> l = Classify(number, work)) return l;
    }
    return std::nullopt;
}

// The indicator's meaning; comment lines are written here. Every line comes
// back (emptied when it holds no code), so that continuation sees them all.
std::optional<CQVXCommentScanner::Line> CQVXCommentScanner::Classify(int number, const std::string& work) {
    Line l;
    l.number = number;
    // Blank lines are recorded as comments too, with length 0 when nothing stands behind the
    // indicator.
    if (work.empty()) {
        WriteComment(number, 0x2, std::string());
        return l;
    }
    char indicator = work[0];
    std::string text = work.substr(1);
    // The comma keeps the line from being taken as blank while giving no word. Free format has
    // made this test already in PrepareFree.
    if (indicator == ' ' && m_form != 0x12 && IsDirectingText(text)) text = ",";
    switch (indicator) {
        case '*':
        case '/': WriteComment(number, 0x2, text); return l;
        // Debugging lines come back empty and leave no comment record.
        case 'D':
        case 'd': return l;
        case '-':
            // A "-" line without text is returned as an ordinary empty line, so it ends a
            // continuation instead of passing it on.
            if (FirstNonBlank(text) < text.size()) {
                l.text = text;
                l.continuation = true;
            }
            return l;
        default: break;
    }
    const size_t p = FirstNonBlank(text);
    if (p >= text.size()) {
        WriteComment(number, 0x2, text);
        return l;
    }
    // A comment that begins the line is kind 2, like one marked by its indicator; NextToken writes
    // those behind code as kind 4.
    if (text.compare(p, 2, "*>") == 0 || ((m_state & kExec) && text.compare(p, 2, "--") == 0)) {
        WriteComment(number, 0x2, text.substr(p + 2));
        return l;
    }
    l.text = text;
    return l;
}

// ---- Tokens ----------------------------------------------------------------

const CQVXCommentScanner::Line* CQVXCommentScanner::PeekLine() {
    // The flag is separate from the line because an empty m_next can also mean that the source has
    // ended. The returned pointer holds until LoadLine moves the line away.
    if (!m_nextLoaded) {
        m_next = ReadLine();
        m_nextLoaded = true;
    }
    return m_next ? &*m_next : nullptr;
}

// Moves to the next line; false at the end of the source.
bool CQVXCommentScanner::LoadLine() {
    PeekLine();
    m_cur = std::move(m_next);
    m_next.reset();
    m_nextLoaded = false;
    m_pos = 0;
    return m_cur.has_value();
}

// Outside a literal, blanks that run to the end count as the line end.
bool CQVXCommentScanner::AtLineEnd() const {
    // There must be a current line; NextToken checks that before it comes here.
    return FirstNonBlank(m_cur->text, m_pos) >= m_cur->text.size();
}

// At a line end: when the next line continues this one, moves to its first
// non-blank character.
bool CQVXCommentScanner::GoOnToContinuation() {
    const Line* next = PeekLine();
    if (!next || !next->continuation) return false;
    LoadLine();
    // Blanks at the front of the continuation line are no part of the token, so "PROCE" and "
    // DURE" join to PROCEDURE.
    m_pos = FirstNonBlank(m_cur->text);
    return true;
}

bool CQVXCommentScanner::FollowedByBlankOrEnd(size_t pos) const {
    const std::string& t = m_cur->text;
    // The position is that of the sign itself. This is what keeps the comma of "1,5" inside its
    // word while "A, B" is separated.
    return pos + 1 >= t.size() || t[pos + 1] == ' ' || FirstNonBlank(t, pos + 1) >= t.size();
}

bool CQVXCommentScanner::EndsWord(size_t pos) const {
    const std::string& t = m_cur->text;
    const char c = t[pos];
    if (c == ' ' || IsQuote(c) || c == '&' || c == '(' || c == ')' || c == ':') return true;
    // A change of width ends the word: "ABC表" gives two tokens.
    if (CharBytes(t, pos) == 2) return true;
    if ((c == ',' || c == '.' || c == ';') && FollowedByBlankOrEnd(pos)) return true;
    // A hyphen by itself does not end a word, which keeps END-EXEC and PROGRAM-ID in one piece;
    // just the arrow does.
    if (t.compare(pos, 2, "->") == 0 || t.compare(pos, 2, "==") == 0) return true;
    return (m_state & kExec) && c == ',' && t.compare(pos + 1, 2, "--") == 0;
}

void CQVXCommentScanner::ReadLiteral(Token& t, char quote) {
    t.code = kLiteral;
    for (;;) {
        // The reference is taken anew in each round, because moving to a continuation line
        // replaces the line it points into.
        const std::string& s = m_cur->text;
        // Unlike for words, the real end of the line counts here: blanks before it belong to the
        // literal.
        if (m_pos >= s.size()) {
            // The literal goes on after the quotation mark that opens the
            // continuation line, or ends with its line.
            if (!GoOnToContinuation()) return;
            t.lastLine = m_cur->number;
            if (m_pos < m_cur->text.size() && m_cur->text[m_pos] == quote) ++m_pos;
            continue;
        }
        if (s[m_pos] == quote) {
            if (m_pos + 1 < s.size() && s[m_pos + 1] == quote) {
                t.text += quote;
                m_pos += 2;
                continue;
            }
            ++m_pos;
            return;
        }
        const size_t n = CharBytes(s, m_pos);
        t.text.append(s, m_pos, n);
        m_pos += n;
    }
}

void CQVXCommentScanner::ReadWordTail(Token& t, bool doubleByte) {
    for (;;) {
        // The keyword lookup comes after this loop, so a reserved word split over two lines is
        // still recognised.
        if (AtLineEnd()) {
            if (!GoOnToContinuation()) return;
            t.lastLine = m_cur->number;
            continue;
        }
        const std::string& s = m_cur->text;
        const size_t n = CharBytes(s, m_pos);
        if (doubleByte ? n != 2 : EndsWord(m_pos)) {
            // Letters directly before a quotation mark make a hexadecimal or
            // national literal.
            if (!doubleByte && IsQuote(s[m_pos]) && !t.text.empty()) {
                // X"0A" becomes one literal token with the text X0A. With a digit among the
                // characters, as in A1"B", the word ends and the literal is a token of its own.
                bool letters = true;
                for (char c : t.text) letters = letters && IsAsciiLetter(c);
                if (letters) {
                    const char quote = s[m_pos++];
                    ReadLiteral(t, quote);
                }
            }
            return;
        }
        t.text.append(s, m_pos, n);
        m_pos += n;
    }
}

CQVXCommentScanner::Token CQVXCommentScanner::NextToken() {
    for (;;) {
        Token t;
        if (!m_cur) return t;
        if (AtLineEnd()) {
            if (GoOnToContinuation()) continue;
            // A line end that is not continued gives a separator, so words on two lines stay
            // apart. At the end of the source the next call finds no current line and returns code
            // 0.
            t.code = kSeparator;
            t.firstLine = t.lastLine = m_cur->number;
            LoadLine();
            return t;
        }
        const std::string& s = m_cur->text;
        t.firstLine = t.lastLine = m_cur->number;
        const char c = s[m_pos];
        const bool exec = (m_state & kExec) != 0;
        if (c == ' ') {
            m_pos = FirstNonBlank(s, m_pos);
            t.code = kSeparator;
            return t;
        }
        // A comma or semicolon inside a word or number is not caught here and becomes part of the
        // word read below.
        if ((c == ',' || c == ';') &&
            (FollowedByBlankOrEnd(m_pos) || (exec && c == ',' && s.compare(m_pos + 1, 2, "--") == 0))) {
            ++m_pos;
            t.code = kSeparator;
            return t;
        }
        if (IsQuote(c)) {
            ++m_pos;
            ReadLiteral(t, c);
            return t;
        }
        if (c == '&' || c == '(' || c == ')' || c == ':') {
            ++m_pos;
            t.code = c == '&' ? kAmpersand : c == '(' ? kLParen : c == ')' ? kRParen : kColon;
            return t;
        }
        if (c == '.' && FollowedByBlankOrEnd(m_pos)) {
            ++m_pos;
            t.code = kPeriod;
            return t;
        }
        if (s.compare(m_pos, 2, "==") == 0) {
            m_pos += 2;
            t.code = kPseudo;
            return t;
        }
        if (s.compare(m_pos, 2, "*>") == 0 || (exec && s.compare(m_pos, 2, "--") == 0)) {
            WriteComment(m_cur->number, 0x4, s.substr(m_pos + 2));
            // The rest of the line is skipped, and the next round meets the line end, where a
            // continuation can still follow.
            m_pos = s.size();
            continue;
        }
        if (s.compare(m_pos, 2, "->") == 0) {
            m_pos += 2;
            t.code = kArrow;
            return t;
        }
        const bool doubleByte = CharBytes(s, m_pos) == 2;
        const size_t n = CharBytes(s, m_pos);
        t.text.assign(s, m_pos, n);
        m_pos += n;
        ReadWordTail(t, doubleByte);
        // ReadWordTail may have turned the word into a literal, whose code must stay. Words that
        // begin with a double-byte character cannot be reserved words and skip the table.
        if (t.code != kLiteral) t.code = doubleByte ? kWord : LookUp(t.text);
        return t;
    }
}

CQVXCommentScanner::Token CQVXCommentScanner::NextSignificant() {
    // There is room for one token. Structure puts one back only after fetching it here, when the
    // place has just been emptied.
    if (m_pushback) {
        Token t = std::move(*m_pushback);
        m_pushback.reset();
        return t;
    }
    Token t;
    do t = NextToken();
    while (t.code == kSeparator);
    return t;
}

// ---- Structure ---------------------------------------------------------------

void CQVXCommentScanner::Structure() {
    LoadLine();
    for (Token t = NextSignificant(); t.code != 0; t = NextSignificant()) {
        // Until END-EXEC the tokens are dropped, so words such as END or DATA inside the block
        // leave no mark.
        if (m_state & kExec) {
            if (t.code == kENDEXEC) m_state &= ~kExec;
            continue;
        }
        // A division name counts only with DIVISION behind it. Otherwise the second token goes
        // back and is judged on its own: in "DATA PROCEDURE DIVISION" the mark is for PROCEDURE.
        if (t.code & kDivisionNames) {
            Token u = NextSignificant();
            if (u.code == kDIVISION) {
                m_state &= ~kCommentEntry;
                WriteMark(t.firstLine + (u.firstLine - t.lastLine), t.code);
            } else {
                m_pushback = std::move(u);
            }
            continue;
        }
        if (t.code == kEND) {
            Token u = NextSignificant();
            if (u.code & kEndable) {
                m_state &= ~kCommentEntry;
                // Clearing the head bit tells an end from a start: FACTORY, 0x060400, is written
                // as 0x040400 after END, and as 0x020400 by the branch below when it stands alone.
                WriteMark(u.firstLine + (t.firstLine - t.lastLine), u.code & ~kHeads);
            } else {
                m_pushback = std::move(u);
            }
            continue;
        }
        if (t.code & kHeads) {
            m_state &= ~kCommentEntry;
            WriteMark(t.firstLine, t.code & ~kEndable);
            continue;
        }
        // Free text in a comment entry can hold EXEC or "==" without a meaning, so the tests below
        // are skipped until a division, an end mark or a head clears the state.
        if (m_state & kCommentEntry) continue;
        if (t.code & kIdParagraphs) m_state |= kCommentEntry;
        if (t.code == kEXEC) m_state |= kExec;
        if (t.code == kPseudo) {
            // Pseudo-text is skipped up to its closing delimiter.
            m_state |= kPseudoText;
            Token u;
            // Reading on here keeps the words of the pseudo-text away from the tests above, so a
            // division named in it gives no mark. Code 0 stops the loop when the closing delimiter
            // does not come.
            do u = NextSignificant();
            while (u.code != 0 && u.code != kPseudo);
            m_state &= ~kPseudoText;
        }
    }
}
