// Folder listing in the manner of FindFirstFile/FindNextFile, with the
// Windows wildcard rules the suite's patterns were written for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/files.h"

namespace platform::fs {

// Windows wildcard match of one file name (CP932). "*" is any run of
// characters, "?" exactly one character (a double-byte character is one),
// anything else itself. As FindFirstFile does, a pattern ending in ".*" also
// matches the name without that extension (so "*.*" matches every name, with
// or without a dot), and a pattern ending in "." also matches names that have
// no dot ("*." lists names without an extension). ignoreCase folds ASCII
// letters only.
bool MatchWildcard(std::string_view pattern, std::string_view name, bool ignoreCase = true);

struct FindData {
    std::string name;  // the entry's name, no folder
    // The name on disk has no CP932 form (a character outside the code page,
    // bytes not valid on the file system): name is only its form for
    // messages ("?" for each such character), not a name to open by.
    bool noSystemName = false;
    bool isFolder = false;
    uint64_t size = 0;  // 0 for folders
    FileTime modified{};
    uint32_t attributes = 0;  // Attribute bits

    // "." or "..": the entries Windows lists for every folder but a drive root.
    bool IsDots() const { return name == "." || name == ".."; }
};

// Lists the entries of one folder that match a pattern. As on Windows the
// listing includes "." and ".." when the pattern matches them ("*", "*.*",
// "?"); Linux lists them for the root as well. The folder is read once at
// Open; entries come "." first, ".." second, then in ASCII-case-folded byte
// order of their names (ties in plain byte order), so runs are repeatable.
// An entry that vanishes between the read and its lookup is left out.
class Finder {
public:
    Finder() = default;
    Finder(Finder&&) noexcept = default;
    Finder& operator=(Finder&&) noexcept = default;
    Finder(const Finder&) = delete;
    Finder& operator=(const Finder&) = delete;

    // False when the folder cannot be read (err: the errno, ENOENT or ENOTDIR
    // for a missing folder). A folder with no match opens and yields nothing.
    bool Open(const std::string& folder, std::string_view pattern = "*", bool ignoreCase = true,
              int* err = nullptr);
    // The next match; false when there is none left.
    bool Next(FindData& out);
    void Close();

private:
    std::vector<FindData> m_entries;
    size_t m_next = 0;
};

// All matches of a pattern in a folder, in Finder's order. Empty, with err set,
// when the folder cannot be read.
std::vector<FindData> FindFiles(const std::string& folder, std::string_view pattern = "*",
                                bool ignoreCase = true, int* err = nullptr);

}  // namespace platform::fs
