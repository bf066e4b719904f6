// Name, id and quoted-list checks. Texts are CP932: a double-byte character
// is never taken apart, so its trail byte never counts as a separator or a
// forbidden character.
#include "foundation/check/CQVXNameCheck.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "foundation/check/CQVXDataInput.h"
#include "foundation/common/QVXPathFunc.h"
#include "foundation/message/CQVXMessageInformationMap.h"
#include "foundation/message/QVXCatalogueText.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

namespace {

// Checks names, ids and lists that a user typed. CheckDiscription, CheckWildCard and
// SomeFolderCheck share one path: a trimmed text that begins with a quote goes through
// ParseQuotedList, which hands each item to a lambda with that check's own rules; other text is
// judged as a single item. The list items are recorded by CheckAlready in m_arrNames, which lasts
// as long as the object, so a list checked twice with one object reports duplicates.
constexpr size_t kMaxItem = 256;

bool IsForbidden(char c) {
    // strchr also finds the terminator of its text, so without the first test a NUL byte would
    // count as forbidden.
    return c != '\0' && std::strchr("\\/:,;*?\"<>|", c) != nullptr;
}

bool HasBlankEnds(const std::string& s) {
    return !s.empty() && (s.front() == ' ' || s.back() == ' ');
}

// Walks a quoted list (the text trimmed and beginning with a quote): blanks
// between items, each item in quotes. onItem examines each closed item and
// answers 0 to go on.
template <class F>
uint8_t ParseQuotedList(const std::string& text, uint8_t tooLongCode, F onItem) {
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        if (text[i] != '"') return QVX_CHECK_SYNTAX;
        // A byte search is enough, because 0x22 is never the trail byte of a CP932 character. For
        // "ab" "c" the first round has i = 0 and close = 3, giving length 2, and goes on at 4.
        const size_t close = text.find('"', i + 1);
        const size_t length = (close == std::string::npos ? text.size() : close) - (i + 1);
        // Length is judged before the missing quote: an unclosed item of 300 bytes answers
        // tooLongCode, a short one QVX_CHECK_SYNTAX.
        if (length > kMaxItem) return tooLongCode;
        if (close == std::string::npos) return QVX_CHECK_SYNTAX;
        if (uint8_t rc = onItem(text.substr(i + 1, length))) return rc;
        i = close + 1;
    }
    return QVX_CHECK_OK;
}

// A folder in its normalised form: one trailing separator off (the root
// stays), then blanks and doubled separators removed level by level.
std::string NormaliseFolder(const std::string& folder) {
    std::string s;
    TrimLastSeparator(folder, s);
    // If trimming leaves nothing of a text that began with "/", the root is put back, since an
    // empty path would name no folder.
    if (s.empty() && !folder.empty() && folder[0] == '/') s.push_back('/');
    // Only drive, network and absolute paths are rewritten by this call; a relative one such as
    // "a//b" comes back unchanged.
    CQVXDataInput().DeleteFrontRearSpace(s);
    return s;
}

}  // namespace

CQVXNameCheck::~CQVXNameCheck() {
    m_arrNames.clear();
}

int CQVXNameCheck::CheckStrName(const std::string& str) {
    // Starting from true makes an empty text fail like one of blanks only. Any double-byte
    // character clears the flag.
    bool onlyBlanks = true;
    for (size_t i = 0; i < str.size(); i = platform::text::NextChar(str, i)) {
        if (platform::text::CharLen(str, i) != 1) {
            onlyBlanks = false;
            continue;
        }
        if (IsForbidden(str[i])) return 0;
        if (str[i] != ' ') onlyBlanks = false;
    }
    return onlyBlanks ? 0 : 1;
}

int CQVXNameCheck::CheckStrSysID(const std::string& str) {
    // char may be signed, so the cast is needed for the comparison with 0x80. An empty id passes.
    for (char c : str)
        if (static_cast<unsigned char>(c) >= 0x80 || c == ' ' || IsForbidden(c)) return 0;
    return 1;
}

int CQVXNameCheck::CheckStrKeyID(const std::string& str) {
    if (str.empty()) return 1;
    // Blanks are refused at the ends only, and "&" and "#" only in front: "a b" and "a#" pass.
    if (HasBlankEnds(str) || str[0] == '&' || str[0] == '#') return 0;
    for (char c : str)
        if (static_cast<unsigned char>(c) >= 0x80) return 0;
    return 1;
}

int CQVXNameCheck::CheckStrAlnum(const std::string& str) {
    for (char c : str) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!alnum) return 0;
    }
    return 1;
}

int CQVXNameCheck::FindWildCard(const std::string& str) {
    return str.find_first_of("*?") != std::string::npos ? 1 : 0;
}

int CQVXNameCheck::FindWQ(const std::string& str) {
    return str.find('"') != std::string::npos ? 1 : 0;
}

std::string CQVXNameCheck::GetTrimName(const std::string& str) {
    return platform::text::Trim(str);
}

std::string CQVXNameCheck::GetRealPath(const std::string& str) {
    // Resolved without entering the folder: the process's current folder is
    // left alone.
    struct stat st;
    // Execute permission on a folder is the right to enter it. The folder test is needed as well,
    // because realpath would also resolve a plain file.
    if (str.empty() || ::stat(platform::fs::NativePath(str).c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        ::access(platform::fs::NativePath(str).c_str(), X_OK) != 0)
        return str;
    char resolved[PATH_MAX];
    if (!::realpath(platform::fs::NativePath(str).c_str(), resolved)) return str;
    return platform::fs::SystemPath(resolved);
}

int CQVXNameCheck::CheckAlready(const std::string& str) {
    // Names are compared byte for byte, so "A" and "a" are two different names.
    if (std::find(m_arrNames.begin(), m_arrNames.end(), str) != m_arrNames.end()) return 0;
    m_arrNames.push_back(str);
    return 1;
}

uint8_t CQVXNameCheck::CheckDiscription(const std::string& str) {
    const std::string text = platform::text::Trim(str);
    if (text.empty()) return QVX_CHECK_SYNTAX;
    if (text[0] != '"') {
        // Length and characters are taken from the untrimmed text, so outer blanks count towards
        // the 256 bytes.
        if (str.size() > kMaxItem) return QVX_CHECK_TOOLONG;
        return CheckStrName(str) ? QVX_CHECK_OK : QVX_CHECK_BADCHAR;
    }
    return ParseQuotedList(text, QVX_CHECK_TOOLONG, [&](const std::string& item) -> uint8_t {
        if (item.empty() || HasBlankEnds(item)) return QVX_CHECK_SYNTAX;
        if (!CheckStrName(item)) return QVX_CHECK_BADCHAR;
        if (!CheckAlready(item)) return QVX_CHECK_DUPLICATE;
        return QVX_CHECK_OK;
    });
}

uint8_t CQVXNameCheck::CheckWildCard(const std::string& str) {
    const std::string text = platform::text::Trim(str);
    if (text.empty() || text[0] != '"') {
        // One pattern as typed: blanks around it are refused, not trimmed.
        if (HasBlankEnds(str) || FindWQ(str)) return QVX_CHECK_SYNTAX;
        return QVX_CHECK_OK;
    }
    // An item that is too long is reported as a syntax error, so this check answers only codes for
    // which CheckCondition has a message.
    return ParseQuotedList(text, QVX_CHECK_SYNTAX, [&](const std::string& item) -> uint8_t {
        if (item.empty() || HasBlankEnds(item)) return QVX_CHECK_SYNTAX;
        if (!CheckAlready(item)) return QVX_CHECK_DUPLICATE;
        return QVX_CHECK_OK;
    });
}

uint8_t CQVXNameCheck::SomeFolderCheck(std::string& str) {
    str = platform::text::Trim(str);
    if (str.empty()) return QVX_CHECK_SYNTAX;
    if (str[0] != '"') {
        if (str.size() > kMaxItem) return QVX_CHECK_TOOLONG;
        if (FindWildCard(str)) return QVX_CHECK_SYNTAX;
        // The caller's text is already normalised when the folder turns out to be missing; a
        // quoted list is replaced only after every item has passed.
        str = NormaliseFolder(str);
        return IsFolderExist(str) ? QVX_CHECK_OK : QVX_CHECK_NOFOLDER;
    }
    std::string rewritten;
    const uint8_t rc = ParseQuotedList(str, QVX_CHECK_TOOLONG, [&](const std::string& item) -> uint8_t {
        if (item.empty() || HasBlankEnds(item) || FindWildCard(item)) return QVX_CHECK_SYNTAX;
        if (!CheckAlready(item)) return QVX_CHECK_DUPLICATE;
        const std::string folder = NormaliseFolder(item);
        if (!IsFolderExist(folder)) return QVX_CHECK_NOFOLDER;
        // Items are joined without the blanks between them: "/a" "/b" becomes "/a""/b".
        rewritten += "\"" + folder + "\"";
        return QVX_CHECK_OK;
    });
    if (rc == QVX_CHECK_OK) str = rewritten;
    return rc;
}

bool CQVXNameCheck::CheckCondition(const std::string& label, const std::string& condition,
                                   const CQVXMessageInformationMap* catalogue) {
    // A new checker for each call keeps items of other conditions from counting as duplicates.
    CQVXNameCheck check;
    const uint8_t rc = check.CheckWildCard(condition);
    const char* id = rc == QVX_CHECK_SYNTAX      ? "MS_COM_0112"
                     : rc == QVX_CHECK_DUPLICATE ? "MS_COM_0113"
                                                 : nullptr;
    if (!id) return true;
    if (catalogue)
        catalogue->ShowMessageWindow(id, QVXFormatCatalogueText(catalogue->GetMessage(id), {label}));
    return false;
}
