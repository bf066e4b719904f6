// The CSV cross-reference writer: every field in double quotes (quotes inside
// doubled), lines through the base text file, parts report.001.csv,
// report.002.csv ... when the lines per file are exceeded.
#include "writers/CQVXOutputCsvProc.h"

#include <cstdint>
#include <new>

#include "foundation/common/QVXKeyword.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/except/exceptions.h"
#include "platform/fs/files.h"
#include "platform/text/sjis.h"
#include "writers/CQVXCsvItemStringData.h"
#include "writers/CQVXCsvResultStringData.h"
#include "writers/CQVXCsvToCopyStringData.h"
#include "writers/CQVXHeaderInfo.h"
#include "writers/QVXWriterStrings.h"

namespace {

using platform::text::Format;

// Fields of the rows, in the order a kind writes them.
enum Field {
    // The first three values belong to item rows, the fCopy ones to to-copy rows; ItemField and
    // CopyField give an empty text for a value of the other group.
    fItemName,
    fItemKind,
    fItemDetail,
    fCopyKind,
    fCopyUser,
    fCopyFile,
};
// Columns taken from a result row; a kind lists those it needs in the order they are written.
enum ResultField { rUserName, rMethodKind, rPropertyName, rMethodName };

// Describes the columns of one table kind, so that the table writers need no code of their own for
// each kind.
struct KindInfo {
    int titleFull;
    int titleShort;
    // Columns with places: the item columns, the result fields, the definition place if the kind
    // has one, and the first use place. Kind 1 has 4 + 1 + 1 + 1 = 7.
    int fixedFull;
    // Columns without places: kind 1 has 4 + 1 = 5. Kinds 12 and 13 repeat the full count, since
    // their copy column stays.
    int fixedShort;
    // Equals fieldCount + 1 in each table row, the 1 being the running number.
    int itemCount;  // No included
    bool definePlace;
    int fieldCount;
    Field fields[3];
    // 0 for the to-copy kinds, which have no result rows.
    int resultCount;
    ResultField results[4];
};

// Kinds 1 to 11 take item rows, 12 and 13 to-copy rows; these have no
// places but their copies, and one title. Titles full and short, fixed
// columns full and short, item columns, definition place, item fields,
// result fields.
// clang-format off
const KindInfo kKinds[13] = {
    {27074, 27120,  7, 5, 4, true,  3, {fItemKind, fItemName, fItemDetail}, 1, {rUserName}},
    {27075, 27121, 10, 8, 4, true,  3, {fItemKind, fItemName, fItemDetail},
     4, {rUserName, rMethodKind, rPropertyName, rMethodName}},
    {27076, 27123,  5, 4, 3, false, 2, {fItemName, fItemKind},              1, {rUserName}},
    {27077, 27124,  7, 6, 3, false, 2, {fItemName, fItemKind},              3, {rUserName, rMethodKind, rMethodName}},
    {27078, 27125,  7, 5, 4, true,  3, {fItemName, fItemKind, fItemDetail}, 1, {rUserName}},
    {27079, 27126,  9, 7, 4, true,  3, {fItemName, fItemKind, fItemDetail}, 3, {rUserName, rMethodKind, rMethodName}},
    {27080, 27127,  6, 5, 4, false, 3, {fItemName, fItemKind, fItemDetail}, 1, {rUserName}},
    {27081, 27128,  8, 7, 4, false, 3, {fItemName, fItemKind, fItemDetail}, 3, {rUserName, rMethodKind, rMethodName}},
    {27082, 27129,  4, 3, 2, false, 1, {fItemName},                         1, {rUserName}},
    {27083, 27130,  5, 4, 3, false, 2, {fItemName, fItemKind},              1, {rUserName}},
    {27084, 27131,  5, 4, 3, false, 2, {fItemName, fItemKind},              1, {rUserName}},
    {27072, 27072,  4, 4, 3, false, 2, {fCopyUser, fCopyFile},              0, {}},
    {27073, 27073,  5, 5, 4, false, 3, {fCopyKind, fCopyUser, fCopyFile},   0, {}},
};
// clang-format on

constexpr int kFirstCopyKind = 12;

// Kinds count from 1 and the table from 0, so kind 12 reads kKinds[11]. Outside 1 to 13 the result
// is null, and callers must test for it or check the kind first.
const KindInfo* Kind(int kind) {
    return kind >= 1 && kind <= 13 ? &kKinds[kind - 1] : nullptr;
}

// This range and that of IsCopyKind lie within 1 to 13, which lets the callers dereference
// Kind(kind) without a null test.
bool IsItemKind(int kind) {
    return kind >= 1 && kind < kFirstCopyKind;
}
bool IsCopyKind(int kind) {
    return kind == 12 || kind == 13;
}

// A plain number, as a spreadsheet reads one: sign, digits, a decimal
// point, an exponent.
bool IsNumber(const std::string& text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Counts the digits on both sides of the point together, so "-.5" and "-5." both pass.
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    // A sign or a point alone, such as "-" or "+.", is not a number.
    if (!digits) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        size_t exponent = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++exponent;
        // An exponent needs a digit of its own: "-1e" and "-1e+" fail.
        if (!exponent) return false;
    }
    // Characters left over rule the text out: "-1+2" stops at the second sign.
    return i == text.size();
}

// A text that a spreadsheet would take as a formula (program IDs, file
// names and comments come from the user's sources): the leading quote makes
// it text. Numbers stay numbers.
bool ReadsAsFormula(const std::string& text) {
    if (text.empty()) return false;
    const char c = text[0];
    if (c != '=' && c != '+' && c != '-' && c != '@' && c != '\t' && c != '\r') return false;
    // A leading sign does not decide by itself: "-12.5" is a number and stays unmarked, while
    // "-A1" reads as a formula.
    return !IsNumber(text);
}

// A field in double quotes; a quote inside is doubled, so that the field
// reads back as it was.
std::string Quote(const std::string& text) {
    std::string out;
    // Room for the two outer quotes and the leading mark; doubled quotes may still make the text
    // grow.
    out.reserve(text.size() + 3);
    out += '"';
    // The mark goes inside the double quotes and so becomes part of the field: =A1 is written as
    // "'=A1".
    if (ReadsAsFormula(text)) out += '\'';
    for (char c : text) {
        // Going byte by byte also suits Shift-JIS text, whose second bytes start at 0x40, above
        // the quote's 0x22.
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// The separator stands between values, so an empty list gives an empty text. The header passes
// quote as false because it quotes its whole line afterwards.
std::string Join(const CQVXStringArray& values, bool quote, const char* separator) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += separator;
        out += quote ? Quote(values[i]) : values[i];
    }
    return out;
}

// The running number as the line's first field.
std::string Number(int number) {
    // The comma is included, so the item fields follow directly: 3 gives "3", with the comma
    // behind it.
    return Format("\"%d\",", number);
}

std::string ItemField(Field field, const CQVXCsvItemStringData& row) {
    switch (field) {
        case fItemName: return row.GetDataItemName();
        case fItemKind: return row.GetUseKind();
        case fItemDetail: return row.GetRecordName();
        default: return std::string();
    }
}

std::string CopyField(Field field, const CQVXCsvToCopyStringData& row) {
    switch (field) {
        case fCopyKind: return row.GetKind();
        case fCopyUser: return row.GetProgName();
        case fCopyFile: return row.GetFilename();
        default: return std::string();
    }
}

std::string ResultValue(ResultField field, const CQVXCsvResultStringData& result) {
    switch (field) {
        case rUserName: return result.GetProgName();
        case rMethodKind: return result.GetMethodKind();
        case rPropertyName: return result.GetPropertyName();
        case rMethodName: return result.GetMethodName();
    }
    return std::string();
}

}  // namespace

CQVXOutputCsvProc::CQVXOutputCsvProc() = default;

CQVXOutputCsvProc::~CQVXOutputCsvProc() = default;

void CQVXOutputCsvProc::SetOption(uint8_t tableForm, uint8_t lineNumberOption, int linesPerFile,
                                  int columnsPerLine) {
    m_byTableForm = tableForm;
    m_byLineNumberOption = lineNumberOption;
    // -1 means no limit. Other values below 1 become 1, so that a file can take at least one data
    // line.
    if (linesPerFile == -1)
        m_nLinesPerFile = 2147483647;
    else
        m_nLinesPerFile = linesPerFile < 1 ? 1 : linesPerFile;
    // Not raised to a minimum here, because the fixed columns depend on the kind; WriteTableOf
    // does that.
    m_nColumnsPerLine = columnsPerLine == -1 ? 2147483647 : columnsPerLine;
}

int CQVXOutputCsvProc::Create(const std::string& path, const std::string& templatePath) {
    // Clears what a former document left behind. A part number other than 0 would make
    // SaveAndCreate skip renaming the first file.
    m_nLineCount = 0;
    m_nPartNumber = 0;
    m_HeaderLines.clear();
    m_strFirstPath.clear();
    return CQVXOutputProc::Create(path, templatePath);
}

// Builds the five header lines and keeps them in m_HeaderLines, from which SaveAndCreate repeats
// them at the top of later parts. The parts thus show the same time, that of the first header.
int CQVXOutputCsvProc::EditHeader(const CQVXHeaderInfo& header) {
    try {
        std::string now;
        GetCurrentTimeString(now);
        CQVXStringArray lines;
        lines.Add(Quote(Format(QVXWriterString(27008).c_str(), header.m_strDocumentName.c_str(),
                               header.m_strToolName.c_str(), header.m_strVersionLevel.c_str(), now.c_str())));
        lines.Add(Quote(Format(QVXWriterString(27009).c_str(), header.m_strSystemName.c_str(),
                               header.m_strSystemID.c_str())));
        // Link kind 1 names the database file alone; other values add the subsystem's name and ID.
        if (header.m_byDBLinkKind == 1)
            lines.Add(Quote(Format(QVXWriterString(27011).c_str(), header.m_strDBFileName.c_str())));
        else
            lines.Add(Quote(Format(QVXWriterString(27010).c_str(), header.m_strDBFileName.c_str(),
                                   header.m_strSubSystemName.c_str(), header.m_strSubSystemID.c_str())));
        // The condition title depends on the document number; for a number that GetItem does not
        // know, the title is empty and the conditions are still written.
        lines.Add(Quote(Format(QVXWriterString(27012).c_str(), GetItem(1, header.m_dwDocumentNo).c_str(),
                               Join(header.m_ConditionCrs1, false, " ").c_str())));
        lines.Add(Quote(Format(QVXWriterString(27012).c_str(), GetItem(2, header.m_dwDocumentNo).c_str(),
                               Join(header.m_ConditionCrs2, false, " ").c_str())));
        // Assigned after the lines are built, so an exception while building them leaves the
        // former header in place.
        m_HeaderLines = lines;
    } catch (const platform::Exception&) {
        SetErrorCode(errWrite);
        return 0;
    } catch (const std::bad_alloc&) {
        SetErrorCode(errWrite);
        return 0;
    }
    return WriteHeaderText();
}

// Goes straight to WriteString, so header lines do not add to m_nLineCount; the lines per file
// limit counts data lines.
int CQVXOutputCsvProc::WriteHeaderText() {
    for (const std::string& line : m_HeaderLines)
        if (!WriteString(line, 1)) return 0;
    return 1;
}

int CQVXOutputCsvProc::WriteLineTitle(int kind) {
    const KindInfo* info = Kind(kind);
    // An unknown kind writes nothing and returns 0, which WriteTableOf treats as a failure.
    if (!info) return 0;
    return WriteString(QVXWriterString(WritesPlaces() ? info->titleFull : info->titleShort), 1);
}

// Finds the title of search condition 1 or 2 for a document. The number is built as CQVXHeaderInfo
// describes: 10230010 is group 102, category 3, serial 10, and its titles are strings 27040 and
// 27041. A value of which other than 1 gives the second title.
std::string CQVXOutputCsvProc::GetItem(int which, uint32_t documentNo) const {
    struct Titles {
        uint32_t documentNo;
        int first;
        int second;
    };
    static const Titles kTitles[] = {
        {10230010, 27040, 27041}, {10230020, 27043, 27041}, {10230030, 27044, 27041},
        {10230040, 27045, 27041}, {10230050, 27046, 27041}, {10230060, 27042, 27041},
        {10630010, 27040, 27047}, {10630020, 27043, 27047}, {10630030, 27044, 27047},
        {10630040, 27045, 27047}, {10630050, 27042, 27042}, {10930010, 27041, 27043},
        {10930020, 27047, 27043},
    };
    for (const Titles& t : kTitles)
        if (t.documentNo == documentNo) return QVXWriterString(which == 1 ? t.first : t.second);
    return std::string();
}

int CQVXOutputCsvProc::GetItemCount(int kind) const {
    const KindInfo* info = Kind(kind);
    return info ? info->itemCount : 0;
}

// Chooses by WritesPlaces() just as WriteLineTitle does, so that the data columns agree with the
// title line.
int CQVXOutputCsvProc::GetFixedCount(int kind) const {
    const KindInfo* info = Kind(kind);
    if (!info) return 0;
    return WritesPlaces() ? info->fixedFull : info->fixedShort;
}

// Gives the commas that bring a continuation line under the use place column. Kind 1 with places
// has 7 fixed columns and gets 5 commas; BreakValues puts one more before the value, which then
// falls in column 7.
void CQVXOutputCsvProc::GetDefaultString(int kind, std::string& buffer) const {
    int commas = GetFixedCount(kind) - 2;
    // Held at 0 because assign takes an unsigned count; an unknown kind arrives here with -2.
    buffer.assign(commas < 1 ? 0 : commas, ',');
}

// Gives the quoted item fields without the running number, which callers put in front. A kind
// outside 1 to 11 gives an empty text.
std::string CQVXOutputCsvProc::GetItemString(int kind, const CQVXCsvItemStringData& row) const {
    if (!IsItemKind(kind)) return std::string();
    const KindInfo& info = *Kind(kind);
    std::string out;
    for (int i = 0; i < info.fieldCount; ++i) {
        if (i) out += ',';
        out += Quote(ItemField(info.fields[i], row));
    }
    return out;
}

std::string CQVXOutputCsvProc::GetItemString(int kind, const CQVXCsvToCopyStringData& row) const {
    if (!IsCopyKind(kind)) return std::string();
    const KindInfo& info = *Kind(kind);
    std::string out;
    for (int i = 0; i < info.fieldCount; ++i) {
        if (i) out += ',';
        out += Quote(CopyField(info.fields[i], row));
    }
    return out;
}

// The values come back unquoted, since GetResultFixedString and BreakValues do the quoting;
// quoting here as well would double the marks.
CQVXStringArray CQVXOutputCsvProc::GetResultFixedStrings(int kind,
                                                         const CQVXCsvResultStringData& result) const {
    CQVXStringArray values;
    if (!IsItemKind(kind)) return values;
    const KindInfo& info = *Kind(kind);
    for (int i = 0; i < info.resultCount; ++i) values.Add(ResultValue(info.results[i], result));
    // A missing definition place keeps its column, empty, so that the use
    // places stay under their own title.
    if (info.definePlace && WritesPlaces())
        values.Add(result.GetDefineLineCount() > 0 ? result.GetDefineLine()[0] : std::string());
    return values;
}

std::string CQVXOutputCsvProc::GetResultFixedString(int kind, const CQVXCsvResultStringData& result) const {
    return Join(GetResultFixedStrings(kind, result), true, ",");
}

// Spreads values over lines of m_nColumnsPerLine columns. lead already fills count columns; after
// a full line the next one starts with next, which fills restart columns. With count and restart
// 6, a limit of 8 and three values, the first line takes two and the second takes one. Without
// values no line is added, not even lead.
void CQVXOutputCsvProc::BreakValues(const std::string& lead, int count, const std::string& next, int restart,
                                    const CQVXStringArray& values, std::vector<std::string>& lines) const {
    std::string line = lead;
    bool open = false;
    for (const std::string& value : values) {
        // At count 0 the line is still empty, so its first value takes no comma in front.
        if (count >= 1) line += ',';
        line += Quote(value);
        open = true;
        // Tested after the value is in, so a line takes at least one value and the loop moves on
        // even when count starts at the limit.
        if (++count >= m_nColumnsPerLine) {
            lines.push_back(line);
            line = next;
            count = restart;
            open = false;
        }
    }
    // open is false just after a full line, so values that end exactly at the limit leave no bare
    // continuation line behind.
    if (open) lines.push_back(line);
}

int CQVXOutputCsvProc::WriteDataLine(int kind, const std::string& line) {
    // Added in 64 bits, because the limit may be 2147483647 and an int sum could overflow. With a
    // limit of 100, the 101st line opens a new part.
    if (int64_t{m_nLineCount} + 1 > m_nLinesPerFile && !SaveAndCreate(kind)) return 0;
    if (!WriteString(line, 1)) return 0;
    ++m_nLineCount;
    return 1;
}

// Keeps the lines of a record together in one file. With a limit of 10 and 8 lines written, a
// record of 3 makes 11 and starts a new part. On an empty file no split is made, which would leave
// a part without data.
int CQVXOutputCsvProc::WriteRecord(int kind, const std::vector<std::string>& lines) {
    if (lines.empty()) return 1;
    // A record longer than a file is still written whole, into a file of its own.
    if (m_nLineCount > 0 && int64_t{m_nLineCount} + static_cast<int64_t>(lines.size()) > m_nLinesPerFile &&
        !SaveAndCreate(kind))
        return 0;
    for (const std::string& line : lines) {
        if (!WriteString(line, 1)) return 0;
        ++m_nLineCount;
    }
    return 1;
}

// Closes the current file and goes on in the next part, with header and title repeated. At the
// first split the single file becomes part 1, so report.csv turns into report.001.csv and writing
// continues in report.002.csv. A document that never reaches the limit keeps its plain name.
int CQVXOutputCsvProc::SaveAndCreate(int kind) {
    // The parts are put in place together when the document is complete.
    bool ok = EndTextFile() != 0;
    // Part number 0 means that the document has not been split yet, so this block runs once for a
    // document.
    if (ok && m_nPartNumber == 0) {
        std::string current = GetTargetPath();
        std::string first;
        ReplaceExtension(current, ".001.csv", first);
        // A first part left by an earlier run is kept like the document
        // itself, so that a failed document gets it back; the single file
        // of an earlier run goes when the parts are in place.
        ok = BackupFile(first) != 0;
        if (ok) {
            RenamePart(current, first);
            m_nPartNumber = 1;
            // Names of later parts are built from this path and not from the current part's, which
            // already carries a number.
            m_strFirstPath = current;
        }
    }
    if (ok) {
        std::string next;
        // The number has at least three digits: part 2 gives .002.csv, part 1000 gives .1000.csv.
        ReplaceExtension(m_strFirstPath, Format(".%03d.csv", m_nPartNumber + 1), next);
        // The parts are one document: the files kept for the earlier parts
        // stay tracked.
        ok = CreateTextFile(next) != 0;
        if (ok) {
            // Raised once the file exists, so a failure above leaves the number of the last part
            // created.
            ++m_nPartNumber;
            m_nLineCount = 0;
            ok = WriteHeaderText() && WriteLineTitle(kind);
        }
    }
    if (!ok) {
        // WriteTableOf sets errWrite just when no code is set, so this more exact code remains.
        SetErrorCode(errCsvSplit);
        return 0;
    }
    return 1;
}

// The common frame of both WriteCrossTable overloads: the title first, then the writer for the
// table form, with the overload picked by the type of rows. Exceptions end here as a result of 0.
template <class Rows>
int CQVXOutputCsvProc::WriteTableOf(int kind, const Rows& rows) {
    int result = 0;
    try {
        if (WriteLineTitle(kind)) {
            // The limit must leave room for the fixed columns: kind 2 with places needs 10, so a
            // limit of 8 becomes 10. The raised value stays in force for later tables.
            if (m_nColumnsPerLine < GetFixedCount(kind)) m_nColumnsPerLine = GetFixedCount(kind);
            switch (m_byTableForm) {
                case formNormal: result = WriteCrossTableNormal(kind, rows); break;
                case formOneToOne: result = WriteCrossTableOneToOne(kind, rows); break;
                case formOneToMany: result = WriteCrossTableOneToMany(kind, rows); break;
                // An unknown form keeps result at 0 and so ends as a failure below.
                default: break;
            }
        }
    } catch (const platform::Exception&) {
        result = 0;
    } catch (const std::bad_alloc&) {
        result = 0;
    }
    if (!result && GetErrorCode() == 0) SetErrorCode(errWrite);
    return result;
}

int CQVXOutputCsvProc::WriteCrossTable(int kind, const CQVXCsvItemStringDataArray& rows) {
    return WriteTableOf(kind, rows);
}

int CQVXOutputCsvProc::WriteCrossTable(int kind, const CQVXCsvToCopyStringDataArray& rows) {
    return WriteTableOf(kind, rows);
}

int CQVXOutputCsvProc::WriteNumberedRecord(int kind, int& number, const std::vector<std::string>& lines) {
    // A record without lines takes no number, so the numbering has no gaps.
    if (lines.empty()) return 1;
    // The callers have already put the old value into the first line, so this prepares the number
    // for the next record.
    ++number;
    return WriteRecord(kind, lines);
}

// Writes a numbered line for each use place, or for each result when places are off. An item whose
// two users have 3 and 1 places gives four lines with places and two without. Lines go out singly
// through WriteDataLine, so a split may fall between the places of one user.
int CQVXOutputCsvProc::WriteCrossTableNormal(int kind, const CQVXCsvItemStringDataArray& rows) {
    return WriteEachRow(kind, rows,
                        [&](const CQVXCsvItemStringData& row, const std::string& fields, int& number) {
                            const CQVXCsvResultStringDataArray& results = row.GetResultItems();
                            for (int j = 0; j < results.GetSize(); ++j) {
                                const CQVXCsvResultStringData& result = results.GetAt(j);
                                // The same for all places of a result; the number in front and the
                                // place behind are what differ.
                                std::string body = fields + ',' + GetResultFixedString(kind, result);
                                if (!WritesPlaces()) {
                                    if (!WriteDataLine(kind, Number(number++) + body)) return false;
                                    continue;
                                }
                                for (const std::string& place : result.GetUseLine())
                                    if (!WriteDataLine(kind, Number(number++) + body + ',' + Quote(place)))
                                        return false;
                            }
                            return true;
                        });
}

int CQVXOutputCsvProc::WriteCrossTableOneToOne(int kind, const CQVXCsvItemStringDataArray& rows) {
    // Columns in front of the first use place, number included: 6 for kind 1 with places. It
    // serves as restart too, so continued places stay under the same title.
    const int start = GetFixedCount(kind) - 1;
    std::string commas;
    GetDefaultString(kind, commas);
    return WriteEachRow(
        kind, rows, [&](const CQVXCsvItemStringData& row, const std::string& fields, int& number) {
            const CQVXCsvResultStringDataArray& results = row.GetResultItems();
            for (int j = 0; j < results.GetSize(); ++j) {
                const CQVXCsvResultStringData& result = results.GetAt(j);
                // The number stands on the first line of the record; continuation lines start with
                // bare commas, so their number column is empty.
                std::string lead = Number(number) + fields + ',' + GetResultFixedString(kind, result);
                std::vector<std::string> lines;
                if (WritesPlaces())
                    BreakValues(lead, start, commas, start, result.GetUseLine(), lines);
                else
                    lines.push_back(lead);
                // A result without use places brings no lines when places are on, and passes here
                // without using up a number.
                if (!WriteNumberedRecord(kind, number, lines)) return false;
            }
            return true;
        });
}

// Puts an item and its users into one numbered record. The fixed values of each result, followed
// by its use places, run on in a single list, so the columns no longer match the titles once the
// first user's values are past.
int CQVXOutputCsvProc::WriteCrossTableOneToMany(int kind, const CQVXCsvItemStringDataArray& rows) {
    return WriteEachRow(
        kind, rows, [&](const CQVXCsvItemStringData& row, const std::string& fields, int& number) {
            CQVXStringArray values;
            const CQVXCsvResultStringDataArray& results = row.GetResultItems();
            for (int j = 0; j < results.GetSize(); ++j) {
                const CQVXCsvResultStringData& result = results.GetAt(j);
                CQVXStringArray fixed = GetResultFixedStrings(kind, result);
                values.insert(values.end(), fixed.begin(), fixed.end());
                values.insert(values.end(), result.GetUseLine().begin(), result.GetUseLine().end());
            }
            std::vector<std::string> lines;
            // The lead fills the item columns, and continuation lines start at column 1. Kind 1
            // with a limit of 8 takes 4 values on the first line and 8 on each full line after it.
            BreakValues(Number(number) + fields, GetItemCount(kind), std::string(), 0, values, lines);
            return WriteNumberedRecord(kind, number, lines) != 0;
        });
}

// Writes a numbered line for each copy library; a row without copies writes nothing.
int CQVXOutputCsvProc::WriteCrossTableNormal(int kind, const CQVXCsvToCopyStringDataArray& rows) {
    return WriteEachRow(kind, rows,
                        [&](const CQVXCsvToCopyStringData& row, const std::string& fields, int& number) {
                            for (const std::string& copy : row.GetCopies())
                                if (!WriteDataLine(kind, Number(number++) + fields + ',' + Quote(copy)))
                                    return false;
                            return true;
                        });
}

int CQVXOutputCsvProc::WriteCrossTableOneToOne(int kind, const CQVXCsvToCopyStringDataArray& rows) {
    // Each copy is a record of its own: the one-to-one form is the normal one.
    return WriteCrossTableNormal(kind, rows);
}

int CQVXOutputCsvProc::WriteCrossTableOneToMany(int kind, const CQVXCsvToCopyStringDataArray& rows) {
    // The columns in front of the first copy: for kind 12 that is 4 - 1 = 3, the number, the user
    // and the file.
    const int start = GetFixedCount(kind) - 1;
    return WriteEachRow(
        kind, rows, [&](const CQVXCsvToCopyStringData& row, const std::string& fields, int& number) {
            std::vector<std::string> lines;
            // Continued copies start at column 1, as the empty next text and the restart of 0 say;
            // a row without copies gives no record.
            BreakValues(Number(number) + fields, start, std::string(), 0, row.GetCopies(), lines);
            return WriteNumberedRecord(kind, number, lines) != 0;
        });
}
