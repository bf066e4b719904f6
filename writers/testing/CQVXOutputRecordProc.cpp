// The recording writer of the tests.
#include "writers/testing/CQVXOutputRecordProc.h"

#include <algorithm>

#include "comment/flexcomment/CQVXFlexComment.h"
#include "platform/text/sjis.h"
#include "request/CQVXOOpKeywordArray.h"
#include "writers/CQVXCsvItemStringData.h"
#include "writers/CQVXCsvToCopyStringData.h"
#include "writers/CQVXFmtStringDataArray.h"
#include "writers/CQVXHeaderInfo.h"
#include "writers/CQVXStringDataArray.h"

using platform::text::Format;

// Stands in for a real writer by logging calls as text instead of producing a document. Each
// operation formats its arguments, and for tables or keyword lists a set of detail lines, then
// hands them to Record, which counts the call, appends to m_lines and decides the result. Failures
// planned with FailOn before the call make Record answer 0 and set the error code. GetTranscript
// then returns everything recorded, in call order, as UTF-8 text for comparison.
CQVXOutputRecordProc::CQVXOutputRecordProc() = default;
CQVXOutputRecordProc::~CQVXOutputRecordProc() = default;

// Each line ends with a newline, the last one included; with nothing recorded the result is empty.
std::string CQVXOutputRecordProc::GetTranscript() const {
    std::string out;
    for (const std::string& line : m_lines) out += line + "\n";
    return out;
}

// Occurrences count from 1 per operation name and add up over several calls: FailOn("Save", 2)
// lets the first Save succeed and fails the second. The count includes calls already made, so a
// number already passed has no effect.
void CQVXOutputRecordProc::FailOn(const std::string& operation, int occurrence) {
    m_failures[operation].push_back(occurrence);
}

std::string CQVXOutputRecordProc::Quote(const std::string& cp932) {
    std::string out = "\"";
    // Conversion has to come before escaping: in CP932 the second byte of a character can be 0x5C,
    // the backslash, and would be escaped by mistake. In UTF-8 the bytes of a multibyte character
    // are all 0x80 or above. The unsigned type keeps those bytes from turning negative and passing
    // the test for control characters.
    for (unsigned char c : platform::text::ToUtf8(cp932)) {
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default:
                // Other control characters become two hex digits, so 0x1B is written as \x1B and
                // the transcript stays one line per entry.
                if (c < 0x20 || c == 0x7F)
                    out += Format("\\x%02X", c);
                else
                    out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string CQVXOutputRecordProc::QuoteList(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (size_t i = 0; i < texts.size(); ++i) out += (i ? ", " : "") + Quote(texts[i]);
    return out + "]";
}

int CQVXOutputRecordProc::Record(const std::string& operation, const std::string& arguments,
                                 const std::vector<std::string>& details) {
    // Incremented before the lookup, so the first call is number 1, as FailOn expects.
    int n = ++m_calls[operation];
    const std::vector<int>& fails = m_failures[operation];
    bool fail = std::find(fails.begin(), fails.end(), n) != fails.end();
    // A failed call is still recorded, marked with " -> 0", and its details follow as usual.
    m_lines.push_back(operation + "(" + arguments + ")" + (fail ? " -> 0" : ""));
    for (const std::string& d : details) m_lines.push_back("  " + d);
    // Success leaves the error code alone, so an earlier failure stays visible through later
    // successful calls until Create or Open clears it.
    if (fail) SetErrorCode(errWrite);
    return fail ? 0 : 1;
}

std::vector<std::string> CQVXOutputRecordProc::KeywordLines(const CQVXOOpKeywordArray& keywords) {
    std::vector<std::string> lines;
    for (int i = 0; i < keywords.GetSize(); ++i) {
        const CQVXOOpKeyword& k = keywords.GetAt(i);
        lines.push_back(platform::text::ToUtf8(k.GetKeywordID()) + " name=" + Quote(k.GetKeywordName()) +
                        " alias=" + Quote(k.GetKeywordAlias()) + " value=" + Quote(k.GetKeywordValue()));
    }
    return lines;
}

int CQVXOutputRecordProc::Create(const std::string& path, const std::string& templatePath) {
    int r = Record("Create", Quote(path) + ", " + Quote(templatePath));
    // Only a successful call clears the code; after a planned failure the errWrite set by Record
    // has to remain.
    if (r) SetErrorCode(0);
    return r;
}

int CQVXOutputRecordProc::Open(const std::string& path, int readOnly) {
    int r = Record("Open", Quote(path) + ", " + std::to_string(readOnly));
    if (r) SetErrorCode(0);
    return r;
}

int CQVXOutputRecordProc::Close() {
    return Record("Close", "");
}

int CQVXOutputRecordProc::Save() {
    return Record("Save", "");
}

int CQVXOutputRecordProc::WriteString(const std::string& text, int newLine) {
    return Record("WriteString", Quote(text) + ", " + std::to_string(newLine));
}

int CQVXOutputRecordProc::WriteStringTitle(int kind) {
    return Record("WriteStringTitle", std::to_string(kind));
}

int CQVXOutputRecordProc::WriteImage(int captionKind, const std::string& picturePath, uint16_t pictureKind,
                                     int newLine) {
    return Record("WriteImage", Format("%d, ", captionKind) + Quote(picturePath) +
                                    Format(", %u, %d", static_cast<unsigned>(pictureKind), newLine));
}

int CQVXOutputRecordProc::WriteTable(int layout, const CQVXStringDataArray& rows) {
    std::vector<std::string> lines;
    for (int i = 0; i < rows.GetSize(); ++i) {
        std::string line = Format("[%d]", i);
        // A row without cells still yields its index, such as "[0]", so empty rows show up.
        for (const std::string& cell : rows.GetAt(i)) line += " " + Quote(cell);
        lines.push_back(line);
    }
    return Record("WriteTable", std::to_string(layout), lines);
}

int CQVXOutputRecordProc::WriteFmtTable(uint32_t documentNo, const CQVXOOpKeywordArray& columns,
                                        const CQVXFmtStringDataArray& rows) {
    // The column IDs form the first detail line, so they are recorded even when there are no rows.
    std::string ids = "keywords:";
    for (int i = 0; i < columns.GetSize(); ++i)
        ids += " " + platform::text::ToUtf8(columns.GetAt(i).GetKeywordID());
    std::vector<std::string> lines{ids};
    for (int i = 0; i < rows.GetSize(); ++i) {
        std::string line = Format("[%d]", i);
        for (const auto& [id, text] : rows.GetAt(i).GetCells())
            line += " " + platform::text::ToUtf8(id) + "=" + Quote(text);
        lines.push_back(line);
    }
    return Record("WriteFmtTable", std::to_string(documentNo), lines);
}

int CQVXOutputRecordProc::WriteCrossTable(int kind, const CQVXCsvItemStringDataArray& rows) {
    std::vector<std::string> lines;
    for (int i = 0; i < rows.GetSize(); ++i) {
        const CQVXCsvItemStringData& item = rows.GetAt(i);
        // The index makes the start of each item visible, since an item may be followed by several
        // result lines.
        lines.push_back(Format("[%d] ", i) + Quote(item.GetDataItemName()) + " " + Quote(item.GetUseKind()) +
                        " " + Quote(item.GetRecordName()));
        for (int j = 0; j < item.GetResultItemCount(); ++j) {
            const CQVXCsvResultStringData r = item.GetResultItem(j);
            // The two leading spaces add to the two from Record, so results stand four deep, below
            // their item.
            lines.push_back("  user " + Quote(r.GetProgName()) + " method " + Quote(r.GetMethodName()) +
                            " property " + Quote(r.GetPropertyName()) + " kind " + Quote(r.GetMethodKind()) +
                            " define " + QuoteList(r.GetDefineLine()) + " use " + QuoteList(r.GetUseLine()));
        }
    }
    return Record("WriteCrossTable", std::to_string(kind), lines);
}

// Shares its recorded name, and so its call count, with the other overload: one call of each makes
// this the second "WriteCrossTable" for FailOn.
int CQVXOutputRecordProc::WriteCrossTable(int kind, const CQVXCsvToCopyStringDataArray& rows) {
    std::vector<std::string> lines;
    for (int i = 0; i < rows.GetSize(); ++i) {
        const CQVXCsvToCopyStringData& row = rows.GetAt(i);
        lines.push_back(Format("[%d] ", i) + Quote(row.GetKind()) + " " + Quote(row.GetProgName()) + " " +
                        Quote(row.GetFilename()) + " copies " + QuoteList(row.GetCopies()));
    }
    return Record("WriteCrossTable", std::to_string(kind), lines);
}

int CQVXOutputRecordProc::WritePageSeparate() {
    return Record("WritePageSeparate", "");
}

int CQVXOutputRecordProc::EditHeaderFooter(const CQVXOOpKeywordArray& keywords) {
    return Record("EditHeaderFooter", "", KeywordLines(keywords));
}

int CQVXOutputRecordProc::EditHeader(const CQVXHeaderInfo& h) {
    // The document number goes into the argument list; these four lines are present even if their
    // fields are empty, which then appear as "".
    std::vector<std::string> lines{
        "name " + Quote(h.m_strDocumentName) + " tool " + Quote(h.m_strToolName) + " version " +
            Quote(h.m_strVersionLevel),
        "database " + Quote(h.m_strDBFileName) + " link " + std::to_string(h.m_byDBLinkKind),
        "system " + Quote(h.m_strSystemName) + " " + Quote(h.m_strSystemID) + " subsystem " +
            Quote(h.m_strSubSystemName) + " " + Quote(h.m_strSubSystemID),
        "conditions " + QuoteList(h.m_ConditionCrs1) + " " + QuoteList(h.m_ConditionCrs2),
    };
    return Record("EditHeader", std::to_string(h.m_dwDocumentNo), lines);
}

int CQVXOutputRecordProc::BackupFile(const std::string& path) {
    return Record("BackupFile", Quote(path));
}

int CQVXOutputRecordProc::RestoreFile() {
    return Record("RestoreFile", "");
}

// There is no result to return, but a planned failure still marks the transcript and sets the
// error code.
void CQVXOutputRecordProc::RemoveBackup() {
    Record("RemoveBackup", "");
}

void CQVXOutputRecordProc::SetOption(int titleShading, int lineShading, int border) {
    Record("SetOption", Format("%d, %d, %d", titleShading, lineShading, border));
}

int CQVXOutputRecordProc::ReplaceTextA(const CQVXOOpKeywordArray& keywords) {
    return Record("ReplaceTextA", "", KeywordLines(keywords));
}

uint32_t CQVXOutputRecordProc::PrintOut(const CQVXStringArray& documents, const std::string& printer) {
    // 0 as the base answers; 1 when the call was made to fail.
    return Record("PrintOut", Quote(printer) + ", " + QuoteList(documents)) ? 0 : 1;
}

int CQVXOutputRecordProc::WriteFlexCommentTable(const CQVXFlexComment* comment) {
    // A null comment counts as a call too and can be made to fail; "null" sets it apart from a
    // comment without lines.
    if (!comment) return Record("WriteFlexCommentTable", "null");
    std::vector<std::string> lines;
    int i = 0;
    for (const auto& line : comment->GetLineList()) {
        if (!line) continue;
        // The index advances only for lines that exist: a line, a null and another line are
        // numbered [0] and [1].
        std::string text = Format("[%d] kind %d", i++, line->GetKind());
        for (const auto& column : line->GetColumnList())
            if (column) text += " " + Quote(column->GetString());
        lines.push_back(text);
    }
    return Record("WriteFlexCommentTable", "", lines);
}

int CQVXOutputRecordProc::DeleteLastCharacter() {
    return Record("DeleteLastCharacter", "");
}

void CQVXOutputRecordProc::SetExtInfo(CQVXStringArray info) {
    Record("SetExtInfo", QuoteList(info));
}
