// The batch option file: its keys, reading it into the option values, the
// checks of the values before anything is generated, and the decoding of the
// document codes.
#include <sys/stat.h>

#include <array>
#include <fstream>
#include <sstream>

#include "apps/common/QVXBatchOptionTables.h"
#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "foundation/check/CQVXNameCheck.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/fs/files.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"

using platform::text::sjis;
using QVXBatchOptions::DesignCategory;
using QVXBatchOptions::ExamineCode;
using QVXBatchOptions::kCategories;
using QVXBatchOptions::kExamineCodes;
using QVXBatchOptions::kKeys;

// BatchOptionKey reads kKeys at n - 1 for n up to kBatchOptionCount, so a shorter table would be
// read past its end and a longer one would hold keys that are never found.
static_assert(QVXBatchOptions::kKeyCount == CQVFILELINKApp::kBatchOptionCount);

namespace {

// Keys whose values are folders: kept as written, since names on this file
// system keep their case.
bool IsFolderKey(int n) {
    // The numbers are the 1-based key numbers that BatchOption and BatchOptionKey take. A folder
    // key missing from this list would have its value upper-cased by SetOptionValue and could then
    // name a different folder.
    return n == 3 || n == 7 || n == 8 || n == 12 || n == 14 || n == 16 || n == 84 || n == 88;
}

// Keys whose values become paths or parts of file names: the folders, the
// system id (its management file's name) and the name patterns of the
// common sources.
bool IsPathOrNameKey(int n) {
    // Keys 10, 85 and 89 are refused for control bytes like the folders but, unlike them, are
    // still upper-cased.
    return IsFolderKey(n) || n == 10 || n == 85 || n == 89;
}

// A NUL would cut the path where the system opens it, and no other control
// byte belongs in a name typed on one line. CP932 trail bytes are never
// below 0x40, so the test holds for every byte.
bool HoldsControlByte(const std::string& value) {
    // The bytes are read as unsigned: with a signed char, each byte from 0x80 up would be negative
    // and count as below 0x20, so Japanese folder names would be refused.
    for (unsigned char c : value)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

// Whether option file bytes are UTF-8 rather than Shift-JIS: a UTF-8
// byte-order mark, or bytes beyond ASCII that all form valid UTF-8
// sequences (Shift-JIS text with the keys' characters never does).
bool IsUtf8OptionText(const std::string& bytes) {
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return true;
    // Pure ASCII reads the same in both encodings, so it returns false here and causes neither a
    // conversion nor a note in the log.
    bool wide = false;
    // Steps from lead byte to lead byte. The UTF-8 bytes E3 83 89 have a lead of length 3 and two
    // valid trail bytes, so wide becomes true. The same character in Shift-JIS is 83 68, and 83
    // cannot start a UTF-8 sequence, so the answer is false at once.
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        size_t n = 0;
        if (c < 0x80)
            n = 1;
        else if (c >= 0xC2 && c <= 0xDF)
            n = 2;
        else if (c >= 0xE0 && c <= 0xEF)
            n = 3;
        else if (c >= 0xF0 && c <= 0xF4)
            n = 4;
        else
            return false;
        // A sequence cut off by the end of the file is not valid, and the test also keeps the loop
        // below within the string.
        if (i + n > bytes.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        // After E0 a second byte below A0 would be an overlong form, and after ED one from A0 up
        // would be a surrogate; UTF-8 allows neither.
        if (n == 3) {
            const unsigned char d = static_cast<unsigned char>(bytes[i + 1]);
            if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0)) return false;
        }
        wide = wide || n > 1;
        i += n;
    }
    return wide;
}

// The leading decimal digits; 0 without digits.
long DecimalPrefix(const std::string& value) {
    // "12AB" gives 12 and "-5" gives 0. Callers that must refuse trailing text check the
    // characters first.
    long n = 0;
    for (char c : value) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        // Ends a very long row of digits early; the result is by then far above the bounds it is
        // compared with.
        if (n > 1000000000L) break;
    }
    return n;
}

// Compares the whole code, not its beginning, so "BA1" does not match "BA".
bool CodeIs(const std::string& code, std::initializer_list<const char*> codes) {
    for (const char* c : codes)
        if (platform::text::EqualsNoCase(code, c)) return true;
    return false;
}

}  // namespace

// Key numbers start at 1 while the table starts at 0. A number out of range gives an empty string.
// The result is a reference, so this relies on sjis handing back a string that outlives the call.
const std::string& CQVFILELINKApp::BatchOptionKey(int n) {
    static const std::string none;
    if (n < 1 || n > kBatchOptionCount) return none;
    return sjis(kKeys[n - 1]);
}

// Returns 1 when the value was stored. An unknown key and a refused value both give 0, which
// ReadOptionFile treats as a wrong line. A key given twice keeps its last value.
int CQVFILELINKApp::SetOptionValue(const std::string& key, const std::string& value) {
    for (int n = 1; n <= kBatchOptionCount; ++n) {
        if (!platform::text::EqualsNoCase(BatchOptionKey(n), key)) continue;
        // Such a value is a damaged line, as one with an unknown key.
        if (IsPathOrNameKey(n) && HoldsControlByte(value)) return 0;
        // Upper case here lets the later checks compare with "ON", "ALL" or "SEL" by plain
        // equality, however the file was typed.
        BatchOption(n) = IsFolderKey(n) ? value : platform::text::ToUpperAscii(value);
        return 1;
    }
    return 0;
}

// Returns 1 once the values are read, checked and, if asked for, logged. Each failure sets
// m_nExitCode (6 unreadable, 5 not opened, 1 wrong content) and calls WriteBatchLog itself before
// it returns 0. The code has to be set first, as the summary and the stderr line are made from it.
int CQVFILELINKApp::ReadOptionFile(int addSettingsToLog) {
    // Only a regular file is read: a FIFO would hold the run, a device never
    // end. Either is a file that cannot be read, as a folder is.
    if (!platform::fs::CheckInputFile(m_strOptionFile) && platform::fs::Exists(m_strOptionFile) &&
        !platform::fs::IsFolder(m_strOptionFile)) {
        m_nExitCode = 6;
        WriteBatchLogResult("MS_CDX_ERR_0003", m_strOptionFile, "", "", "", "", 1, 1);
        WriteBatchLog();
        return 0;
    }
    std::ifstream in(platform::fs::NativePath(m_strOptionFile), std::ios::binary);
    if (!in.is_open()) {
        // No result block is recorded for this case. If the log is still empty,
        // ReportFailureWithoutLog forms the message for code 5 from the file name.
        m_nExitCode = 5;
        WriteBatchLog();
        return 0;
    }

    // The name up to ".OPT"; the path keeps its case here, so the search is
    // made without case.
    const std::string name = platform::fs::FileName(m_strOptionFile);
    // The search runs on an upper-case copy and the position is used in the original: "job1.opt"
    // gives 4 and so the base "job1". Without ".OPT" the base is empty.
    const size_t opt = platform::text::ToUpperAscii(name).find(".OPT");
    m_strOptionFileBase = opt == std::string::npos ? std::string() : name.substr(0, opt);

    std::string bytes;
    {
        char buf[8192];
        // The last read usually fills only part of the buffer and fails, but gcount still tells
        // what arrived. A file of 10000 bytes gives 8192, then 1808, then 0, which ends the loop.
        // Testing the read alone would lose the 1808.
        while (in.read(buf, sizeof buf) || in.gcount() > 0)
            bytes.append(buf, static_cast<size_t>(in.gcount()));
    }
    // bad() tells a real read error from the plain end of the file, which sets only the eof and
    // fail bits.
    if (in.bad()) {
        m_nExitCode = 6;
        WriteBatchLogResult("MS_CDX_ERR_0003", m_strOptionFile, "", "", "", "", 1, 1);
        WriteBatchLog();
        return 0;
    }
    // The format is Shift-JIS; a file saved as UTF-8 (with or without its
    // byte-order mark) is read as well, and the log says so once.
    if (IsUtf8OptionText(bytes)) {
        // The mark has to go before the conversion, or it would stick to the first line and make
        // its key unknown.
        if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
        bytes = platform::text::FromUtf8(bytes);
        // The flag is a member, so reading the file again in the same run adds no second note.
        if (!m_bOptionFileUtf8Noted) {
            m_bOptionFileUtf8Noted = 1;
            WriteBatchLogResult("MS_CDX_WAR_0002", m_strOptionFile, "", "", "", "", 1, 0);
            m_bReportNormalEnd = 0;
        }
    }

    bool wrongLine = false;
    std::istringstream text(bytes);
    std::string line;
    while (std::getline(text, line)) {
        // getline removes only the line feed; the carriage return of a Windows line end would
        // otherwise become part of the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = platform::text::TrimLeft(line);
        if (line.empty() || line.compare(0, 2, "//") == 0) continue;
        const size_t eq = line.find('=');
        // The split is at the first '=', so a value may itself contain one: "K=a=b" gives key "K"
        // and value "a=b". Blanks before the key are gone by now, but blanks around the '=' are
        // not removed here.
        if (eq == std::string::npos || !SetOptionValue(line.substr(0, eq), line.substr(eq + 1))) {
            wrongLine = true;
            break;
        }
    }
    // Reading stopped at the first wrong line, so the values of the lines before it are stored but
    // have not been through CheckOptions.
    if (wrongLine) {
        m_nExitCode = 1;
        WriteBatchLogResult("MS_CDX_ERR_0004", m_strOptionFile, "", "", "", "", 1, 1);
        WriteBatchLog();
        return 0;
    }

    const std::string& code = BatchOption(17);
    // The two keys that switch program and class definitions on have different numbers in each
    // document group. A code of another group leaves both at 0 and the step below is skipped.
    int programKey = 0, classKey = 0;
    if (!code.empty() && code[0] == 'A') programKey = 21, classKey = 22;
    if (!code.empty() && code[0] == 'B') programKey = 37, classKey = 38;
    if (!code.empty() && code[0] == 'C') programKey = 55, classKey = 56;
    if (programKey) {
        // The kind is 1 for program, 2 for class and 3 for both; with neither ON it keeps its
        // former value. It must be set before CheckOptions, because ParseDocumentCode uses it to
        // choose the column for C codes.
        const bool program = BatchOption(programKey) == "ON";
        const bool cls = BatchOption(classKey) == "ON";
        if (program && cls)
            m_nDefinitionKind = 3;
        else if (program)
            m_nDefinitionKind = 1;
        else if (cls)
            m_nDefinitionKind = 2;
    }

    // The failed check has already recorded its block, so only the exit code and the writing of
    // the log are left.
    if (!CheckOptions()) {
        m_nExitCode = 1;
        WriteBatchLog();
        return 0;
    }
    // Comes after the checks, so the settings are listed only for a run whose options were
    // accepted.
    if (addSettingsToLog) AddBatchLogSettings();
    return 1;
}

namespace {

// The failure record of a check: the key and the detail's catalogue text,
// with the inserts the detail takes (the bounds of a range).
void RecordCheckFailure(CQVFILELINKApp& app, const std::string& keyName, const char* detailId,
                        const std::vector<std::string>& inserts = {}) {
    std::string detail = app.m_pMessageMap ? app.m_pMessageMap->GetMessage(detailId) : std::string();
    // Only a detail with inserts is formatted; the others are used as the catalogue gives them.
    if (!inserts.empty()) detail = QVXFormatCatalogueText(detail, inserts);
    app.WriteBatchLogResult("MS_CDX_ERR_0005", keyName, detail, "", "", "", 2, 1);
}

}  // namespace

int CQVFILELINKApp::CheckOptionRequired(const std::string& value, const std::string& keyName) {
    if (!value.empty()) return 1;
    RecordCheckFailure(*this, keyName, "MS_CDX_DTL_0001");
    return 0;
}

// Accepts a value that equals one of the words for its kind. An empty value is refused first and
// with its own message, even for a kind without a list.
int CQVFILELINKApp::CheckOptionValueList(int kind, const std::string& value, const std::string& keyName) {
    struct List {
        std::initializer_list<const char*> values;
        const char* detail;
    };
    // The rows stand in the order of the kinds, starting at 1: kind 6 is lists[5], so list(4, 6)
    // in CheckOptions requires ON or OFF for key 4. New rows go at the end, and the bound of 9
    // below has to grow with them.
    static const List lists[] = {
        {{"0"}, "MS_CDX_DTL_0009"},
        {{"1"}, "MS_CDX_DTL_0010"},
        {{"2"}, "MS_CDX_DTL_0011"},
        {{"1", "2"}, "MS_CDX_DTL_0012"},
        {{"1", "2", "3"}, "MS_CDX_DTL_0013"},
        {{"ON", "OFF"}, "MS_CDX_DTL_0014"},
        {{"ALL", "NEW"}, "MS_CDX_DTL_0015"},
        {{"W", "S"}, "MS_CDX_DTL_0016"},
        {{"SEL", "NEW", "NON"}, "MS_CDX_DTL_0017"},
    };
    if (value.empty()) {
        RecordCheckFailure(*this, keyName, "MS_CDX_DTL_0001");
        return 0;
    }
    if (kind < 1 || kind > 9) return 1;
    const List& list = lists[kind - 1];
    for (const char* v : list.values)
        if (value == v) return 1;
    RecordCheckFailure(*this, keyName, list.detail);
    return 0;
}

// Kinds 1 and 4 compare a number; kinds 2 and 3 compare the length in bytes, where a double-byte
// character counts as two. The numeric kinds see only the leading digits, so "250X" would pass as
// 250; CheckOptions therefore runs the digit check on the same key first.
int CQVFILELINKApp::CheckOptionRange(int kind, const std::string& value, const std::string& keyName) {
    bool ok = true;
    const char* detail = "MS_CDX_DTL_0002";
    // The message names the bounds that this check uses.
    std::vector<std::string> bounds;
    switch (kind) {
        case 1:
            ok = DecimalPrefix(value) >= 100 && DecimalPrefix(value) <= 32767;
            bounds = {"100", "32767"};
            break;
        case 2:
            ok = !value.empty() && value.size() <= 30;
            detail = "MS_CDX_DTL_0018";
            break;
        case 3:
            ok = !value.empty() && value.size() <= 14;
            detail = "MS_CDX_DTL_0019";
            break;
        case 4:
            ok = DecimalPrefix(value) >= 1 && DecimalPrefix(value) <= 1000;
            bounds = {"1", "1000"};
            break;
        default: break;
    }
    if (ok) return 1;
    RecordCheckFailure(*this, keyName, detail, bounds);
    return 0;
}

// Kind 1 allows digits, 2 letters, 3 both, and 4 leaves the decision to the system id check. Only
// ASCII letters and digits count, whatever the locale, so a byte of a Japanese character fails
// kinds 1 to 3.
int CQVFILELINKApp::CheckOptionCharacters(int kind, const std::string& value, const std::string& keyName) {
    if (value.empty()) {
        RecordCheckFailure(*this, keyName, "MS_CDX_DTL_0001");
        return 0;
    }
    auto every = [&](auto pred) {
        for (unsigned char c : value)
            if (!pred(c)) return false;
        return true;
    };
    auto letter = [](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    auto digit = [](unsigned char c) { return c >= '0' && c <= '9'; };
    bool ok = true;
    const char* detail = "MS_CDX_DTL_0007";
    switch (kind) {
        case 1:
            ok = every(digit);
            detail = "MS_CDX_DTL_0003";
            break;
        case 2: ok = every(letter); break;
        case 3: ok = every([&](unsigned char c) { return letter(c) || digit(c); }); break;
        case 4: ok = CQVXNameCheck().CheckStrSysID(value) != 0; break;
        default: break;
    }
    if (ok) return 1;
    RecordCheckFailure(*this, keyName, detail);
    return 0;
}

int CQVFILELINKApp::CheckOptionWildcard(const std::string& value, const std::string& keyName) {
    if (value.empty()) {
        RecordCheckFailure(*this, keyName, "MS_CDX_DTL_0001");
        return 0;
    }
    // Only the two results below refuse the value, each with its own detail; any other result is
    // accepted.
    const uint8_t result = CQVXNameCheck().CheckWildCard(value);
    if (result == QVX_CHECK_SYNTAX) {
        RecordCheckFailure(*this, keyName, "MS_CDX_DTL_0021");
        return 0;
    }
    if (result == QVX_CHECK_DUPLICATE) {
        RecordCheckFailure(*this, keyName, "MS_CDX_DTL_0022");
        return 0;
    }
    return 1;
}

int CQVFILELINKApp::CheckOptionFolder(const std::string& path, const std::string& keyName) {
    struct stat st {};
    // stat follows links, so a link to a folder is accepted as one. A path that cannot be reached
    // and a path that is not a folder get different details.
    if (path.empty() || ::stat(platform::fs::NativePath(path).c_str(), &st) != 0) {
        RecordCheckFailure(*this, keyName, "MS_CDX_DTL_0004");
        return 0;
    }
    if (!S_ISDIR(st.st_mode)) {
        RecordCheckFailure(*this, keyName, "MS_CDX_DTL_0006");
        return 0;
    }
    return 1;
}

int CQVFILELINKApp::CheckOptionPathLength(const std::string& folder, const std::string& fileName,
                                          const std::string& keyName) {
    // The 1 stands for the separator between folder and file. With a file name of 24 bytes, a
    // folder of 234 bytes gives 259 and passes, while one of 235 gives 260 and is refused.
    if (folder.size() + 1 + fileName.size() < 260) return 1;
    RecordCheckFailure(*this, keyName, "MS_CDX_DTL_0008");
    return 0;
}

// Checks the keys in a fixed order and stops at the first failure, so the log gets one failure
// block per pass. Values needed later (split unit, update time file, batch database path) are set
// on the way, once the keys they come from have passed.
int CQVFILELINKApp::CheckOptions() {
    auto key = [](int n) -> const std::string& { return BatchOptionKey(n); };
    auto list = [&](int n, int kind) { return CheckOptionValueList(kind, BatchOption(n), key(n)) != 0; };
    auto folder = [&](int n) { return CheckOptionFolder(BatchOption(n), key(n)) != 0; };
    auto required = [&](int n) { return CheckOptionRequired(BatchOption(n), key(n)) != 0; };
    auto length = [&](int n, const std::string& file) {
        return CheckOptionPathLength(BatchOption(n), file, key(n)) != 0;
    };
    auto chars = [&](int n, int kind) { return CheckOptionCharacters(kind, BatchOption(n), key(n)) != 0; };
    auto range = [&](int n, int kind) { return CheckOptionRange(kind, BatchOption(n), key(n)) != 0; };
    auto wildcard = [&](int n) { return CheckOptionWildcard(BatchOption(n), key(n)) != 0; };

    // Cleared at the start, so a failure before key 8 has its turn sends the log to the temporary
    // folder.
    m_bResultFolderChecked = 0;
    if (!required(3) || !folder(3) || !list(4, 6) || !list(5, 7)) return 0;
    // The digit check goes first because the range check and DecimalPrefix would ignore text after
    // the digits.
    if (!chars(6, 1) || !range(6, 4)) return 0;
    m_nSplitUnit = static_cast<int>(DecimalPrefix(BatchOption(6)));

    // The name carries the base of the option file, so each option file has its own time file:
    // "job1" gives SAI_UPDATE_job1.TIME.
    const std::string timeFile = "SAI_UPDATE_" + m_strOptionFileBase + ".TIME";
    if (!required(7) || !folder(7) || !length(7, timeFile)) return 0;
    m_strUpdateTimeFile = platform::fs::Join(BatchOption(7), timeFile);

    // Set before the check itself, because from here on key 8 either holds a usable folder or is
    // empty. A bad folder is cleared, and WriteBatchLog then reports the failure on stderr. An
    // empty key 8 is no error here, but no log file is written for it.
    m_bResultFolderChecked = 1;
    if (!BatchOption(8).empty() && (!folder(8) || !length(8, "BATCH_YYYYMMDDHHMMSS.LOG"))) {
        BatchOption(8).clear();
        return 0;
    }

    if (!list(9, 9)) return 0;
    const std::string& select = BatchOption(9);
    // "SEL" and "NEW" both need a system id; "NEW" needs keys 11 to 13 as well. With "NON" none of
    // these keys is looked at.
    if ((select == "SEL" || select == "NEW") && (!chars(10, 4) || !range(10, 2))) return 0;
    if (select == "NEW") {
        if (!chars(11, 3) || !range(11, 3)) return 0;
        if (!required(12) || !folder(12) || !length(12, BatchOption(10) + ".SMF") || !list(13, 8)) return 0;
    }

    if (!required(14) || !folder(14) || !length(14, "BATCHTMP.DBM")) return 0;
    m_strBatchDbPath = platform::fs::Join(BatchOption(14), "BATCHTMP.DBM");
    if (!list(15, 4)) return 0;

    if (!required(16)) return 0;
    // This is the one folder that is created when it does not exist; the others must be there
    // already.
    if (!IsDirectory(BatchOption(16).c_str()) && !CreateFolder(BatchOption(16))) {
        const std::string detail =
            m_pMessageMap ? m_pMessageMap->GetMessage("MS_COM_ERR_0309") : std::string();
        WriteBatchLogResult("MS_CDX_ERR_0005", key(16), detail, "", "", "", 2, 1);
        return 0;
    }
    // Reserves room for a file name of 57 characters (48 + 5 + 4), so the folder may be at most
    // 201 bytes long.
    if (!length(16, std::string(48, 'X') + "00000.EXT")) return 0;

    if (!required(17)) return 0;
    // required(17) has just passed, so code[0] in the switch is a real character.
    const std::string& code = BatchOption(17);
    switch (code[0]) {
        case 'A': {
            // Each pair is a key number and its kind for CheckOptionValueList: {23, 5} requires 1,
            // 2 or 3 for key 23. An A value may hold several codes, so it is not parsed here as a
            // single code; AddBatchLogDocumentSettings takes it apart.
            const std::array<std::array<int, 2>, 16> checks = {{{18, 4},
                                                                {19, 2},
                                                                {20, 4},
                                                                {21, 6},
                                                                {22, 6},
                                                                {23, 5},
                                                                {24, 6},
                                                                {25, 6},
                                                                {26, 6},
                                                                {27, 6},
                                                                {28, 6},
                                                                {29, 4},
                                                                {30, 6},
                                                                {31, 6},
                                                                {32, 6},
                                                                {33, 4}}};
            for (const auto& c : checks)
                if (!list(c[0], c[1])) return 0;
            break;
        }
        case 'B': {
            // B and C allow exactly one code. It is parsed first, so a wrong code is reported
            // before the keys that depend on it.
            if (!ParseDocumentCode(code, key(17))) return 0;
            const std::array<std::array<int, 2>, 11> checks = {{{34, 1},
                                                                {35, 2},
                                                                {36, 4},
                                                                {37, 6},
                                                                {38, 6},
                                                                {39, 5},
                                                                {40, 6},
                                                                {41, 6},
                                                                {42, 6},
                                                                {43, 6},
                                                                {44, 4}}};
            for (const auto& c : checks)
                if (!list(c[0], c[1])) return 0;
            // Keys 45 to 51 each belong to one document and are checked only for that code; for
            // the others their values do not matter.
            if (CodeIs(code, {"BA1"}) && (!list(45, 4) || !list(46, 6))) return 0;
            if (CodeIs(code, {"BA2"}) && !list(47, 6)) return 0;
            if (CodeIs(code, {"BD1"}) && (!list(48, 6) || !list(49, 5))) return 0;
            if (CodeIs(code, {"BI1"}) && !list(50, 6)) return 0;
            if (CodeIs(code, {"BE1"}) && !list(51, 6)) return 0;
            if (!list(52, 6) || !list(53, 6) || !list(54, 1)) return 0;
            break;
        }
        case 'C': {
            if (!ParseDocumentCode(code, key(17))) return 0;
            if (!list(55, 6) || !list(56, 6) || !wildcard(57)) return 0;
            // The code groups here and below overlap, and a code has to pass each group it is in.
            // CA2, for example, needs keys 58 to 60 here, then 64 to 67, and later 71 to 73, 75
            // and 76.
            if (CodeIs(code, {"CA2", "CA4", "CA6", "CB2", "CB4", "CB5", "CC1", "CC2"}) &&
                (!list(58, 6) || !list(59, 6) || !list(60, 4)))
                return 0;
            if (CodeIs(code, {"CA1", "CB1"}) && (!list(61, 6) || !list(62, 6) || !list(63, 6))) return 0;
            if (CodeIs(code, {"CA2", "CB2"}) &&
                (!list(64, 6) || !list(65, 6) || !list(66, 6) || !list(67, 6)))
                return 0;
            if (CodeIs(code, {"CA3", "CB3"}) && (!list(68, 6) || !list(69, 6))) return 0;
            if (!wildcard(70)) return 0;
            // This condition is an exclusion: codes not named in it are checked, so a new C code
            // needs these keys unless it is added here.
            if (!CodeIs(code, {"CA6", "CB5"}) && (!list(71, 6) || !list(72, 6) || !list(73, 4))) return 0;
            // Key 74 allows 1 or 2 for CC1 and CC2, and also 3 for the other codes.
            if (!list(74, CodeIs(code, {"CC1", "CC2"}) ? 4 : 5)) return 0;
            if (!CodeIs(code, {"CA6", "CB5", "CC1", "CC2"}) && (!list(75, 6) || !list(76, 4))) return 0;
            if (!list(77, 1)) return 0;
            // Key 79 counts only while key 78 is ON, and must then be digits with a value from 100
            // to 32767. Keys 80 and 81 below work in the same way.
            if (!list(78, 6) || (BatchOption(78) == "ON" && (!chars(79, 1) || !range(79, 1)))) return 0;
            if (!list(80, 6) || (BatchOption(80) == "ON" && (!chars(81, 1) || !range(81, 1)))) return 0;
            if (!list(82, 6)) return 0;
            break;
        }
        default: break;
    }
    return 1;
}

// Decodes a single code and keeps what it found in members. A and B codes set the category and
// document names; C codes set the document name and two indexes but leave the category name alone.
// A refusal records the failure, returns 0 and leaves the results of the code before in place.
int CQVFILELINKApp::ParseDocumentCode(const std::string& code, const std::string& keyName) {
    auto refuse = [&](const char* detail) {
        RecordCheckFailure(*this, keyName, detail);
        return 0;
    };
    if (code.size() != 3) return refuse("MS_CDX_DTL_0005");
    const std::string upper = platform::text::ToUpperAscii(code);
    if (upper[0] == 'A' || upper[0] == 'B') {
        for (const DesignCategory& c : kCategories) {
            if (upper.compare(0, 2, c.code) != 0) continue;
            // The third character counts from '1': "BA3" gives index 2. A '0' gives -1 and a
            // letter at least 16, so both ends are tested before the table is read; a null entry
            // is a number without a document.
            const int doc = upper[2] - '1';
            if (doc < 0 || doc >= static_cast<int>(c.documents.size()) || !c.documents[doc])
                return refuse("MS_CDX_DTL_0005");
            m_strBatchCategoryName = sjis(c.category);
            m_strBatchDocumentName = sjis(c.documents[doc]);
            return 1;
        }
        return refuse("MS_CDX_DTL_0005");
    }
    if (upper[0] == 'C') {
        for (const ExamineCode& c : kExamineCodes) {
            if (upper != c.code) continue;
            // The kind picks the column in the next step, so it has to be 1 to 3. It comes from
            // the program and class keys that ReadOptionFile evaluates.
            if (m_nDefinitionKind < 1 || m_nDefinitionKind > 3) return refuse("MS_CDX_DTL_0020");
            const auto& index = c.index[m_nDefinitionKind - 1];
            // A negative index marks a document that does not exist for this kind of definition.
            // The code itself is known, hence a different detail from that of a wrong code.
            if (index[0] < 0) return refuse("MS_CDX_DTL_0020");
            m_strBatchDocumentName = sjis(c.document);
            m_nBatchCategoryIndex = index[0];
            m_nBatchDocumentIndex = index[1];
            return 1;
        }
    }
    // Reached by C codes that are not in the table and by codes with any other first letter.
    return refuse("MS_CDX_DTL_0005");
}
