// Folder listing and the Windows wildcard rules of file searches.
#include "platform/fs/find.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

namespace platform::fs {

namespace {

// Only a to z change and no locale is consulted, so bytes of 0x80 and above come back as they are.
char FoldAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether the characters at p[pi] and n[ni] (plen and nlen bytes) are equal.
bool SameChar(std::string_view p, size_t pi, size_t plen, std::string_view n, size_t ni, size_t nlen,
              bool ignoreCase) {
    // A single-byte and a double-byte character never match. Double-byte characters are compared
    // byte for byte even with ignoreCase, because their trail byte may have the value of an ASCII
    // letter.
    if (plen != nlen) return false;
    if (plen == 1) return ignoreCase ? FoldAscii(p[pi]) == FoldAscii(n[ni]) : p[pi] == n[ni];
    return p.compare(pi, plen, n, ni, nlen) == 0;
}

// "*" and "?" over whole characters; backtracks to the last star only, which
// is enough because a later star can absorb anything an earlier one could.
bool MatchPlain(std::string_view p, std::string_view n, bool ignoreCase) {
    size_t pi = 0, ni = 0;
    // starP is the last star met and starN the place in the name where its run currently ends.
    // With "*ab" on "aab", b fails against the second a, so the star takes one character and the
    // match restarts at 1 and succeeds.
    size_t starP = std::string_view::npos, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == '*') {
            starP = pi++;
            starN = ni;
            continue;
        }
        if (pi < p.size()) {
            size_t plen = text::CharLen(p, pi);
            size_t nlen = text::CharLen(n, ni);
            // For "?" plen is 1 while nlen may be 2, so each side advances by its own length.
            if (p[pi] == '?' || SameChar(p, pi, plen, n, ni, nlen, ignoreCase)) {
                pi += plen;
                ni += nlen;
                continue;
            }
        }
        if (starP == std::string_view::npos) return false;
        pi = starP + 1;
        // Stepping by whole characters keeps the retry from starting on a trail byte.
        starN = text::NextChar(n, starN);
        ni = starN;
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    // Stars left at the end match an empty run; any other remainder means the name was too short.
    return pi == p.size();
}

// The final plain comparison orders names that differ only in case, such as "A.TXT" before
// "a.txt", so their order does not depend on the folder's.
bool EntryLess(const FindData& a, const FindData& b) {
    auto rank = [](const std::string& n) { return n == "." ? 0 : n == ".." ? 1 : 2; };
    int ra = rank(a.name), rb = rank(b.name);
    if (ra != rb) return ra < rb;
    int c = text::CompareNoCase(a.name, b.name);
    if (c != 0) return c < 0;
    return a.name < b.name;
}

}  // namespace

bool MatchWildcard(std::string_view pattern, std::string_view name, bool ignoreCase) {
    if (MatchPlain(pattern, name, ignoreCase)) return true;
    // "*.*" fails on "README" for want of a dot, then matches as "*". Testing bytes is enough
    // here, since a CP932 trail byte is 0x40 or higher and cannot be a dot.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
        return MatchPlain(pattern.substr(0, pattern.size() - 2), name, ignoreCase);
    if (!pattern.empty() && pattern.back() == '.' && name.find('.') == std::string_view::npos)
        return MatchPlain(pattern.substr(0, pattern.size() - 1), name, ignoreCase);
    return false;
}

bool Finder::Open(const std::string& folder, std::string_view pattern, bool ignoreCase, int* err) {
    // Dropping the old listing first means a failed Open leaves nothing for Next to return.
    Close();
    DIR* dir = ::opendir(folder.empty() ? "." : NativePath(folder).c_str());
    if (!dir) {
        if (err) *err = errno;
        return false;
    }
    int dfd = ::dirfd(dir);
    while (dirent* ent = ::readdir(dir)) {
        std::string name;
        // The pattern is tested on the converted name, but the lookups below use the raw d_name,
        // the only spelling sure to reach the entry.
        const bool convertible = SystemName(ent->d_name, name);
        if (!MatchWildcard(pattern, name, ignoreCase)) continue;
        struct stat st;
        // The first lookup follows links. When a link's target is missing, the second describes
        // the link itself, so it is still listed.
        if (::fstatat(dfd, ent->d_name, &st, 0) != 0 &&
            ::fstatat(dfd, ent->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        FindData data;
        data.name = name;
        data.noSystemName = !convertible;
        data.isFolder = S_ISDIR(st.st_mode);
        data.size = data.isFolder ? 0 : static_cast<uint64_t>(st.st_size);
        data.modified = FileTime(std::chrono::duration_cast<FileTime::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
        uint32_t attrs = data.isFolder ? static_cast<uint32_t>(attrDirectory) : 0u;
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attrs |= attrReadOnly;
        // attrNormal stands alone: mode 0644 on a file gives 0x80, 0444 gives 0x01, and a folder
        // with 0555 gives 0x11.
        data.attributes = attrs ? attrs : static_cast<uint32_t>(attrNormal);
        m_entries.push_back(std::move(data));
    }
    ::closedir(dir);
    std::sort(m_entries.begin(), m_entries.end(), EntryLess);
    if (err) *err = 0;
    return true;
}

bool Finder::Next(FindData& out) {
    if (m_next >= m_entries.size()) return false;
    out = m_entries[m_next++];
    return true;
}

void Finder::Close() {
    m_entries.clear();
    m_next = 0;
}

std::vector<FindData> FindFiles(const std::string& folder, std::string_view pattern, bool ignoreCase,
                                int* err) {
    Finder finder;
    std::vector<FindData> out;
    // A failed Open and a folder without matches both return an empty vector; only err tells them
    // apart.
    if (!finder.Open(folder, pattern, ignoreCase, err)) return out;
    FindData data;
    while (finder.Next(data)) out.push_back(data);
    return out;
}

}  // namespace platform::fs
