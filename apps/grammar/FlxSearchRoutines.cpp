// Search-engine helpers shared by the editor's view and pattern dialogs.
#include "apps/grammar/FlxSearchRoutines.h"

#include "apps/grammar/CQVGRAMMARApp.h"
#include "platform/text/sjis.h"

namespace txt = platform::text;

namespace qvgrammar {

// Prepares the strings the grammar editor gives to the search engine and wraps the life of a
// search record. DecodeEscapes and NormaliseCharset rewrite user text, and BuildDeleteSearchString
// turns a removal rule into one search string. A record goes through InitSearchRecord,
// SetSearchString and CloseSearchRecord in that order, with failures shown at once.
// CheckSearchString runs the same steps on a private record and returns the message to its caller
// instead of showing it.
std::string DecodeEscapes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t len = txt::CharLen(text, i);
        if (len == 1 && text[i] == '\\' && i + 1 < text.size()) {
            const char c = text[i + 1];
            // Zero means an unknown escape: the backslash is then copied and the next character
            // handled by itself, so "\d" stays "\d". Pairs are consumed from the left, so two
            // backslashes and an "n" give one backslash and an "n", not a line feed.
            const char rep = c == '\\' ? '\\' : c == 't' ? '\t' : c == 'r' ? '\r' : c == 'n' ? '\n' : 0;
            if (rep) {
                out += rep;
                i += 2;
                continue;
            }
        }
        out.append(text, i, len);
        i += len;
    }
    return out;
}

// A hyphen is a plain member here, not a range: "0-9" becomes "09-". The set "a-]b" becomes
// "]ab-", and repeated brackets or hyphens shrink to one. A refused set leaves out untouched, and
// other keys get no message id.
bool NormaliseCharset(const std::string& set, const std::string& key, std::string& out,
                      std::string& messageId) {
    messageId.clear();
    if (txt::FindChar(set, '^') != std::string::npos) {
        if (key == "FieldDelimiter") messageId = "MS_GRM_ERR_0041";
        if (key == "DeletePattern") messageId = "MS_GRM_ERR_0042";
        return false;
    }
    const bool bracket = txt::FindChar(set, ']') != std::string::npos;
    const bool minus = txt::FindChar(set, '-') != std::string::npos;
    if (!bracket && !minus) {
        out = set;
        return true;
    }
    std::string rest;
    for (size_t i = 0; i < set.size();) {
        const size_t len = txt::CharLen(set, i);
        if (!(len == 1 && (set[i] == ']' || set[i] == '-'))) rest.append(set, i, len);
        i += len;
    }
    out = (bracket ? "]" : "") + rest + (minus ? "-" : "");
    return true;
}

int InitSearchRecord(tagZELFINDINFO* record) {
    *record = tagZELFINDINFO{};
    record->nMatchCase = 1;
    const int result = zelFindInit(record);
    if (!result) {
        const char* msg = zelFindGetMsg(record);
        GrammarApp().ShowMessageArg("MS_GRM_ERR_0044", msg ? msg : "");
    }
    return result;
}

int SetSearchString(tagZELFINDINFO* record, const std::string& text, int mode) {
    // Nothing to set counts as success, and a record already in error is passed over without a
    // second message.
    if (text.empty() || record->nErrorCode != 0) return 1;
    if (zelFindSetStr(record, text.c_str(), mode)) return 1;
    const char* msg = zelFindGetMsg(record);
    GrammarApp().ShowMessageArg("MS_GRM_ERR_0045", msg ? msg : "");
    return 0;
}

void CloseSearchRecord(tagZELFINDINFO* record) {
    if (record->nErrorCode == 0 && record->nHandle >= 0) zelFindClose(record);
}

bool CheckSearchString(const std::string& text, int mode, CheckFailure& failure) {
    tagZELFINDINFO record{};
    record.nMatchCase = 1;
    if (!zelFindInit(&record)) {
        const char* msg = zelFindGetMsg(&record);
        failure = {"MS_GRM_ERR_0044", msg ? msg : ""};
        return false;
    }
    bool ok = true;
    // An empty string passes without being given to the engine.
    if (!text.empty() && !zelFindSetStr(&record, text.c_str(), mode)) {
        const char* msg = zelFindGetMsg(&record);
        failure = {"MS_GRM_ERR_0045", msg ? msg : ""};
        ok = false;
    }
    // A refused string leaves the error word set while the slot is still
    // taken: it goes back all the same.
    record.nErrorCode = 0;
    zelFindClose(&record);
    return ok;
}

}  // namespace qvgrammar

namespace qvgrammar {

bool BuildDeleteSearchString(const std::string& place, const std::string& type, const std::string& pattern,
                             std::string& out, std::string& messageId) {
    messageId.clear();
    out.clear();
    const bool head = place == "HEAD" || place == "LINEHEAD";
    const bool tail = place == "TAIL" || place == "LINETAIL";
    const bool anywhere = place == "ANYWHERE";
    // An unknown place fails with out empty and no message id, which tells it apart from a refused
    // character set.
    if (!head && !tail && !anywhere) return false;
    if (type == "REGEXP") {
        out = head ? "^" + pattern : tail ? pattern + "$" : pattern;
    } else if (type == "CHARSET") {
        std::string set;
        if (!NormaliseCharset(pattern, "DeletePattern", set, messageId)) return false;
        // The set "-*" at the head becomes "^[*-]+". A type other than the two handled here
        // returns true with out left empty.
        out = head ? "^[" + set + "]+" : tail ? "[" + set + "]+$" : "[" + set + "]+";
    }
    return true;
}

}  // namespace qvgrammar
