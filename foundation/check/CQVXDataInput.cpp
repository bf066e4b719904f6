// Folder path normalising, checking and creation. Both "/" and "\" separate
// levels; a trail byte 0x5C of a double-byte character never does. An
// absolute path plays the part of a drive path.
#include "foundation/check/CQVXDataInput.h"

#include <sys/stat.h>

#include <vector>

#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

namespace {

bool IsSep(char c) {
    return c == '\\' || c == '/';
}

// Start of the last character, or npos for an empty text.
size_t LastChar(const std::string& s) {
    return s.empty() ? std::string::npos : platform::text::PrevChar(s, s.size());
}

bool EndsWithSep(const std::string& s) {
    const size_t last = LastChar(s);
    return last != std::string::npos && platform::text::CharLen(s, last) == 1 && IsSep(s[last]);
}

// Position of the last separator character, npos when there is none.
size_t LastSep(const std::string& s) {
    size_t found = std::string::npos;
    for (size_t i = 0; i < s.size(); i = platform::text::NextChar(s, i))
        if (platform::text::CharLen(s, i) == 1 && IsSep(s[i])) found = i;
    return found;
}

bool IsFolder(const std::string& s) {
    struct stat st;
    return !s.empty() && ::stat(platform::fs::NativePath(s).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void CQVXDataInput::AddEndSeparator(std::string& str) {
    const size_t last = LastChar(str);
    if (last == std::string::npos || platform::text::CharLen(str, last) != 1 || IsSep(str[last])) return;
    str += '/';
}

int CQVXDataInput::IsEndSeparator(std::string& str) {
    return str.size() >= 2 && EndsWithSep(str) ? 1 : 0;
}

void CQVXDataInput::DeleteEndSeparator(std::string& str) {
    const bool root = !str.empty() && str[0] == '/';
    while (EndsWithSep(str)) str.pop_back();
    if (str.empty() && root) str = "/";
}

void CQVXDataInput::DeleteFrontRearSpace(std::string& str) {
    if (str.size() < 2) return;
    std::string prefix;
    if (str[1] == ':' && !platform::text::IsLeadByte(str[0])) {
        // drive path: the drive is the first level
    } else if (str[0] == '\\' && str[1] == '\\') {
        prefix = "\\\\";
    } else if (str[0] == '/') {
        prefix = "/";
    } else {
        return;
    }
    std::vector<std::string> levels;  // from the right
    std::string rest = str;
    for (;;) {
        const size_t sep = LastSep(rest);
        if (sep == std::string::npos) {
            if (!rest.empty()) levels.push_back(platform::text::Trim(rest));
            break;
        }
        std::string level = rest.substr(sep);
        rest.erase(sep);
        if (level.size() == 1) continue;  // only the separator
        size_t start = 0;
        while (start < level.size() && IsSep(level[start])) ++start;
        levels.push_back(platform::text::Trim(level.substr(start)));
    }
    std::string result = prefix;
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        if (it != levels.rbegin()) result += '/';
        result += *it;
    }
    if (!result.empty()) str = result;
}

int CQVXDataInput::DrvCheck(const std::string& str) {
    if (!str.empty() && str[0] == '/') return 1;
    if (str.size() < 2) return 0;
    return str[0] == '\\' && str[1] == '\\' ? 1 : 0;
}

long CQVXDataInput::FolderPathCheck(std::string& str) {
    std::string copy = str;
    DeleteEndSeparator(copy);
    DeleteFrontRearSpace(copy);
    // The exact name only: a wildcard in the text is no pattern here.
    if (!IsFolder(copy)) return -1;
    str = copy;
    return 0;
}

int CQVXDataInput::CreateFolder(std::string& str) {
    if (str.size() < 2) return 0;
    std::string copy = str;
    DeleteFrontRearSpace(copy);

    std::string path = copy;
    std::vector<std::string> cut;  // levels taken off, innermost first
    while (!platform::fs::MakeFolder(path)) {
        const size_t sep = LastSep(path);
        if (sep == std::string::npos) return 0;
        if (path.size() - sep > 1) cut.push_back(path.substr(sep));
        path.erase(sep);
    }
    int result = 1;
    for (auto it = cut.rbegin(); it != cut.rend(); ++it) {
        path += *it;
        if (!platform::fs::MakeFolder(path)) {
            result = 0;
            break;
        }
    }
    if (FolderPathCheck(copy) == 0) str = copy;
    return result;
}
