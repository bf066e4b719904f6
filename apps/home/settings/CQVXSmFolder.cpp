// Folder lists, the file-name check of the option pages and the checks of
// typed folder lists.
#include "apps/home/settings/CQVXSmFolder.h"

#include "apps/home/settings/CQVXSettingsHost.h"
#include "foundation/check/CQVXDataInput.h"
#include "foundation/check/CQVXNameCheck.h"
#include "foundation/check/CQVXUncPath.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"

namespace {
// Builds, searches and checks lists of folders held in one string. A list is either one bare
// folder or a run of quoted ones, such as "/a""/b", and a first character other than a quote marks
// the bare form. AddFolderToList extends a list and CheckFolderForList judges a candidate against
// it. CheckFolderList checks a whole typed list: it passes each folder to CheckListedFolder, which
// records it in m_lstFolder through RememberFolder. That record outlasts the call, so repeats are
// also found between lists checked with the same object.
constexpr char kQuote = '"';

std::string WithoutLeadingBlanks(const std::string& text) {
    const size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

// inner lies inside outer: outer is a leading part of inner and a separator
// character follows it (a trail byte 0x5C is no separator). Every other
// absolute folder lies inside the root.
bool Inside(const std::string& inner, const std::string& outer, bool caseBlind) {
    // A folder is not inside itself. Apart from the root, outer must come without a trailing
    // separator, because the byte after it has to be one: /a/b/c is inside /a/b, but /a/bc is not.
    if (outer.empty() || inner.size() <= outer.size()) return false;
    // The root ends in its own separator, so the test below would look one byte too far.
    if (outer == "/") return inner[0] == '/';
    const std::string_view lead(inner.data(), outer.size());
    if (caseBlind ? !platform::text::EqualsNoCase(lead, outer) : lead != outer) return false;
    const size_t at = outer.size();
    if (!platform::text::IsCharBoundary(inner, at) || platform::text::CharLen(inner, at) != 1) return false;
    return inner[at] == '/' || inner[at] == '\\';
}

// The form a listed folder is kept in: one trailing separator and the
// blanks around its levels removed; the root stays the root.
std::string Normalised(const std::string& folder) {
    std::string out;
    TrimLastSeparator(folder, out);
    if (out.empty() && !folder.empty() && folder[0] == '/') out.assign(1, '/');
    CQVXDataInput().DeleteFrontRearSpace(out);
    return out;
}
}  // namespace

CQVXSmFolder::CQVXSmFolder(CQVXSettingsHost* host, int caseBlind) : m_pHost(host), m_bCaseBlind(caseBlind) {}

void CQVXSmFolder::Tell(const char* id) const {
    if (m_pHost) m_pHost->ShowMessage(id);
}

std::string CQVXSmFolder::ComparisonForm(const std::string& folder) const {
    CQVXUncPath unc;
    std::string form = unc.GetRemoteConnectionPath(folder);
    // When no remote path comes back, the folder is compared as it was written.
    if (form.empty()) form = folder;
    return form;
}

bool CQVXSmFolder::SameFolder(const std::string& a, const std::string& b) const {
    const std::string ca = ComparisonForm(a), cb = ComparisonForm(b);
    return m_bCaseBlind ? platform::text::EqualsNoCase(ca, cb) : ca == cb;
}

bool CQVXSmFolder::Nests(const std::string& a, const std::string& b, bool caseBlind) {
    return Inside(a, b, caseBlind) || Inside(b, a, caseBlind);
}

// Returns 1 when the name can be opened or created in the temporary folder, otherwise 0.
int CQVXSmFolder::CanCreateFile(std::string name) {
    // The probe stays inside the temporary folder: the name is one file name.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return 0;
    const std::string path = platform::fs::TempFolder() + "/" + name;
    if (platform::fs::IsFolder(path)) return 0;
    {
        platform::fs::File file;
        // A file that is already there and opens for reading proves the name usable, and it is
        // left untouched.
        if (file.Open(path, platform::fs::File::modeRead | platform::fs::File::shareDenyNone)) return 1;
    }
    // Something exists but could not be opened; stopping here keeps modeCreate from overwriting
    // it.
    if (platform::fs::Exists(path)) return 0;
    platform::fs::File file;
    if (!file.Open(path, platform::fs::File::modeCreate | platform::fs::File::modeWrite)) return 0;
    file.Close();
    platform::fs::RemoveFile(path);
    return 1;
}

// Returns 0 when the folder is listed, 1 when it is not, and 2 on text outside the quotes, even a
// blank. A match found before such text still gives 0.
int CQVXSmFolder::FindFolderInList(std::string list, std::string folder) {
    bool open = false;
    std::string item;
    // Going byte by byte is sound here, since a quote (0x22) cannot be the second byte of a
    // Shift-JIS character.
    for (char c : list) {
        if (c == kQuote) {
            if (!open) {
                open = true;
                item.clear();
            } else {
                open = false;
                if (SameFolder(item, folder)) return 0;
            }
        } else if (open) {
            item += c;
        } else {
            return 2;
        }
    }
    return 1;
}

// Part 1 is the name after the last slash, any other part the folder before it: /a/b gives b and
// /a. Without a slash the whole text is the name and the folder is empty.
std::string CQVXSmFolder::SplitPath(std::string path, int part) {
    const size_t at = path.rfind('/');
    if (at == std::string::npos) return part == 1 ? path : std::string();
    return part == 1 ? path.substr(at + 1) : path.substr(0, at);
}

// Gives the first folder of a list: "/a""/b" gives /a. Bare text is trimmed; a quote that is never
// closed gives an empty result.
std::string CQVXSmFolder::Unquote(std::string list) {
    const size_t start = list.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    list.erase(0, start);
    if (list[0] != kQuote) return platform::text::Trim(list);
    const size_t end = list.find(kQuote, 1);
    if (end == std::string::npos) return {};
    return list.substr(1, end - 1);
}

// A refused folder leaves the list as it was, after a message; an empty folder is passed over
// without one.
std::string CQVXSmFolder::AddFolderToList(std::string list, std::string folder) {
    if (folder.empty()) return list;
    if (folder.size() > kMaxFolder) {
        Tell("MS_COM_0105");
        return list;
    }
    // The 4 stands for the quotes added when a bare folder becomes a quoted list: /a and /b, 2
    // bytes each, become "/a""/b" with 8.
    if (!list.empty() && list.size() + folder.size() + 4 > kMaxList) {
        Tell("MS_COM_ERR_0203");
        return list;
    }
    if (list.empty()) return folder;
    if (list[0] != kQuote) {
        if (SameFolder(list, folder)) {
            Tell("MS_DBM_ERR_0203");
            return list;
        }
        return std::string(1, kQuote) + list + kQuote + kQuote + folder + kQuote;
    }
    switch (FindFolderInList(list, folder)) {
        case 1: return list + kQuote + folder + kQuote;
        case 2: Tell("MS_ADM_0108"); return list;
        default: Tell("MS_DBM_ERR_0203"); return list;
    }
}

// Returns 0 for a new folder, 3 for a repeat and 6 when one of the two lies inside the other. Only
// a new folder is stored, and case counts.
uint8_t CQVXSmFolder::RememberFolder(std::string folder) {
    for (const std::string& known : m_lstFolder) {
        if (known == folder) return 3;
        if (Nests(known, folder, false)) return 6;
    }
    m_lstFolder.push_back(folder);
    return 0;
}

int CQVXSmFolder::IsUnderListedFolder(std::string list, std::string folder) {
    list = WithoutLeadingBlanks(list);
    // An empty list sets no limit, so every folder passes.
    if (list.empty()) return 1;
    if (list[0] != kQuote) return Inside(folder, list, false) ? 1 : 0;
    bool open = false;
    std::string item;
    for (char c : list) {
        if (c == kQuote) {
            open = !open;
            if (open) {
                item.clear();
            } else {
                // An exact match answers 0 and ends the search, even if a later entry contains the
                // folder. The bare form also gives 0 for an equal folder.
                if (item == folder) return 0;
                if (Inside(folder, item, false)) return 1;
            }
        } else if (open) {
            item += c;
        }
    }
    return 0;
}

// Returns 1 when the folder can be added, 0 when it is already listed, 4 when it nests with a
// listed one, 5 for a folder that is too long and 6 when the list would be.
uint8_t CQVXSmFolder::CheckFolderForList(std::string list, std::string folder) {
    list = WithoutLeadingBlanks(list);
    if (list.empty()) return folder.size() > kMaxFolder ? 5 : 1;
    const std::string form = ComparisonForm(folder);
    const bool caseBlind = m_bCaseBlind != 0;
    if (list[0] != kQuote) {
        if (list.size() + folder.size() + 4 > kMaxList) return 6;
        const std::string listed = ComparisonForm(list);
        if (SameFolder(listed, form)) return 0;
        return Nests(listed, form, caseBlind) ? 4 : 1;
    }
    // A quoted list grows by one pair of quotes only, hence 2 here and 4 above.
    if (list.size() + folder.size() + 2 > kMaxList) return 6;
    bool open = false;
    std::string item;
    for (char c : list) {
        if (c == kQuote) {
            open = !open;
            if (open) {
                item.clear();
            } else {
                const std::string listed = ComparisonForm(item);
                if (SameFolder(listed, form)) return 0;
                if (Nests(listed, form, caseBlind)) return 4;
            }
        } else if (open) {
            item += c;
            if (item.size() > kMaxFolder) return 5;
        }
    }
    return 1;
}

// Returns 0 for a good folder, 1 for a wildcard, 3 or 6 from RememberFolder, 7 when it is not
// under an allowed folder and 4 when it does not exist.
uint8_t CQVXSmFolder::CheckListedFolder(std::string& folder, std::string allowed) {
    if (CQVXNameCheck().FindWildCard(folder)) return 1;
    // Remembered and compared in the kept form, so that a trailing separator
    // or blanks around a level hide neither a repeat nor an allowed folder.
    const std::string normal = Normalised(folder);
    // Stored before the later checks, so a folder that fails with 7 or 4 stays remembered, and
    // checking it again with the same object gives 3.
    const uint8_t known = RememberFolder(normal);
    if (known != 0) return known;
    if (!IsUnderListedFolder(allowed, normal)) return 7;
    folder = normal;
    return IsFolderExist(folder) ? 0 : 4;
}

// Adds to the codes of CheckListedFolder: 1 also for an empty or badly quoted list, 5 for a folder
// that is too long and 8 when DrvCheck rejects a bare one.
uint8_t CQVXSmFolder::CheckFolderList(std::string& list, std::string allowed) {
    list = CQVXNameCheck().GetTrimName(list);
    if (list.empty()) return 1;
    if (list[0] != kQuote) {
        if (list.size() > kMaxFolder) return 5;
        if (!CQVXDataInput().DrvCheck(list)) return 8;
        return CheckListedFolder(list, allowed);
    }
    bool open = false;
    std::string item, rewritten;
    for (size_t i = 0; i < list.size(); i = platform::text::NextChar(list, i)) {
        const size_t len = platform::text::CharLen(list, i);
        if (len == 1 && list[i] == kQuote) {
            open = !open;
            if (open) {
                item.clear();
                continue;
            }
            // Blanks just inside the quotes are refused, while blanks between quoted folders are
            // skipped and dropped.
            if (item.empty() || item.front() == ' ' || item.back() == ' ') return 1;
            const uint8_t rc = CheckListedFolder(item, allowed);
            if (rc != 0) return rc;
            rewritten.append(1, kQuote).append(item).append(1, kQuote);
        } else if (open) {
            item.append(list, i, len);
            if (item.size() > kMaxFolder) return 5;
        } else if (list[i] != ' ') {
            return 1;
        }
    }
    if (open) return 1;
    // Replaced only after every folder has passed: "/a/" "/b" becomes "/a""/b".
    list = rewritten;
    return 0;
}
