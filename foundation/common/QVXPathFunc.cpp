// Path, folder and work-file helpers. Paths are split as the C runtime's
// path splitting does, CP932-aware, so a trail byte 0x5C is never a separator.
#include "foundation/common/QVXPathFunc.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "platform/fs/find.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

namespace {

using platform::text::CharLen;
using platform::text::PrevChar;

// Takes paths apart and rebuilds them, tests, creates and clears folders on disk, and hands out
// unused work-picture names. Getting or replacing one part of a path works on the result of Split
// and never touches the disk. The disk helpers pass a path through NativePath before each system
// call. The only state kept between calls is the work-picture counter, which is guarded by a
// mutex.
bool IsSep(char c) { return c == '\\' || c == '/'; }

// Joined in this order, the four parts give the split path again. "C:\src\a.b.cbl" becomes "C:",
// "\src\", "a.b" and ".cbl".
struct PathParts {
    std::string drive, folder, base, ext;
};

// One forward pass remembers the last separator and the last dot after it; the parts are then cut
// at these two positions. A path ending in a separator has an empty base and extension.
PathParts Split(const std::string& path) {
    PathParts p;
    size_t pos = 0;
    if (path.size() >= 2 && path[1] == ':' && !platform::text::IsLeadByte(path[0])) {
        p.drive = path.substr(0, 2);
        pos = 2;
    }
    size_t lastSep = std::string::npos, lastDot = std::string::npos;
    for (size_t i = pos; i < path.size(); i += CharLen(path, i)) {
        if (CharLen(path, i) != 1) continue;
        if (IsSep(path[i])) {
            lastSep = i;
            // A dot before a separator belongs to a folder name, so "/src.old/main" has no
            // extension.
            lastDot = std::string::npos;
        } else if (path[i] == '.') {
            lastDot = i;
        }
    }
    size_t nameStart = pos;
    if (lastSep != std::string::npos) {
        p.folder = path.substr(pos, lastSep + 1 - pos);
        nameStart = lastSep + 1;
    }
    if (lastDot != std::string::npos) {
        p.base = path.substr(nameStart, lastDot - nameStart);
        p.ext = path.substr(lastDot);
    } else {
        p.base = path.substr(nameStart);
    }
    return p;
}

// True when the last character of s is a separator (not a trail byte).
bool EndsWithSep(const std::string& s) {
    if (s.empty()) return false;
    size_t last = PrevChar(s, s.size());
    return CharLen(s, last) == 1 && IsSep(s[last]);
}

// stat follows symbolic links, so a link to a folder counts as a folder.
bool StatIsDir(const std::string& p) {
    struct stat st;
    return !p.empty() && ::stat(platform::fs::NativePath(p).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Accepts "\\srv\share" and "\\srv\share\", but not "\\srv", "\\srv\" or "\\srv\share\sub".
bool IsShareRoot(const std::string& path) {
    // \\server\share with at most one separator after it
    if (path.size() < 2 || !IsSep(path[0]) || !IsSep(path[1])) return false;
    size_t i = 2, seps = 0;
    size_t segStart = 2;
    for (; i < path.size(); i += CharLen(path, i)) {
        if (CharLen(path, i) == 1 && IsSep(path[i])) {
            // A separator right at the start of a segment means an empty server or share name.
            if (i == segStart) return false;
            ++seps;
            segStart = i + 1;
            if (seps == 2) return i + 1 == path.size();
        }
    }
    return seps == 1 && segStart < path.size();
}

}  // namespace

// The result keeps its trailing separator, so a file name can be appended directly.
bool GetPathname(const std::string& path, std::string& out) {
    PathParts p = Split(path);
    out = p.drive + p.folder;
    return true;
}

bool GetFilename(const std::string& path, std::string& out) {
    PathParts p = Split(path);
    out = p.base + p.ext;
    return true;
}

bool GetBaseFilename(const std::string& path, std::string& out) {
    out = Split(path).base;
    return true;
}

bool GetExtension(const std::string& path, std::string& out) {
    out = Split(path).ext;
    return true;
}

bool ReplaceFilename(const std::string& path, const std::string& name, std::string& out) {
    PathParts p = Split(path);
    out = p.drive + p.folder + name;
    return true;
}

// With an empty folder AddLastSeparator leaves dir empty, and the result is the bare file name.
bool ReplacePathname(const std::string& path, const std::string& folder, std::string& out) {
    PathParts p = Split(path);
    std::string dir;
    AddLastSeparator(folder, dir, true);
    out = dir + p.base + p.ext;
    return true;
}

bool ReplaceBaseFilename(const std::string& path, const std::string& base, std::string& out) {
    PathParts p = Split(path);
    out = p.drive + p.folder + base + p.ext;
    return true;
}

// The extension is appended as given and must bring its own dot: "a.cbl" with ".cai" becomes
// "a.cai". An empty one removes the extension.
bool ReplaceExtension(const std::string& path, const std::string& ext, std::string& out) {
    PathParts p = Split(path);
    out = p.drive + p.folder + p.base + ext;
    return true;
}

// An empty path returns without writing to out, so callers that may pass one start with an empty
// out string. Path and out may be the same string, because the work is done on a copy.
void AddLastSeparator(const std::string& path, std::string& out, bool /*backslash*/) {
    if (path.empty()) return;
    std::string s = platform::text::TrimRight(path);
    if (!EndsWithSep(s)) s += '/';
    out = s;
}

// Removes one separator at most. "/" becomes empty, a case IsFolderExist has to handle for itself.
void TrimLastSeparator(const std::string& path, std::string& out) {
    std::string s = platform::text::TrimRight(path);
    if (EndsWithSep(s)) s.pop_back();
    out = s;
}

bool IsFileExist(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(platform::fs::NativePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsDirectory(const char* path) {
    if (!path) return false;
    std::string s(path);
    if (s.size() > 1 && EndsWithSep(s)) {
        // Keeps the separator after a colon, so "C:\" is looked up whole, while "/tmp/" is looked
        // up as "/tmp".
        size_t before = PrevChar(s, s.size() - 1);
        if (!(CharLen(s, before) == 1 && s[before] == ':')) s.pop_back();
    }
    return StatIsDir(s);
}

// Looks the path up without its trailing separator first; only when that fails are the file system
// root, a drive root and a share root tried in forms that keep one.
bool IsFolderExist(const std::string& path) {
    std::string s;
    TrimLastSeparator(path, s);
    if (StatIsDir(s)) return true;
    // The root folder: trimming its separator leaves nothing to look up.
    if (s.empty() && !path.empty() && IsSep(path[0])) return StatIsDir("/");
    bool driveRoot = path.size() <= 3 && path.size() >= 2 && path[1] == ':';
    if (driveRoot || IsShareRoot(path)) {
        std::string dir;
        AddLastSeparator(path, dir);
        return StatIsDir(dir);
    }
    return false;
}

// A subfolder counts as content too; only the dot entries are passed over. An empty pattern stands
// for "*.*".
bool IsFolderEmpty(const std::string& folder, const std::string& pattern) {
    if (folder.empty()) return false;
    std::string dir;
    AddLastSeparator(folder, dir);
    for (const platform::fs::FindData& entry : platform::fs::FindFiles(dir, pattern.empty() ? "*.*" : pattern))
        if (!entry.IsDots()) return false;
    return true;
}

// Creates the missing levels from the top down, because mkdir makes only one level per call.
// Levels already made stay in place when a later one fails.
bool CreateFolder(const std::string& path) {
    if (path.empty()) return false;
    if (IsDirectory(path.c_str())) return true;

    if (path.size() >= 2 && IsSep(path[0]) && IsSep(path[1])) {
        // A share path: there are no network shares here, so only the share
        // root itself can be answered, and nothing is created below it.
        size_t server = path.find_first_of("\\/", 2);
        if (server == std::string::npos || server == 2) return false;
        size_t shareEnd = path.find_first_of("\\/", server + 1);
        if (shareEnd == server + 1) return false;
        // The share name must not be empty: "//srv/share" gives true, "//srv/" gives false.
        if (shareEnd == std::string::npos || shareEnd + 1 == path.size()) return server + 1 < path.size();
        return false;
    }
    if (!IsSep(path[0])) return false;  // only absolute paths can be created

    size_t i = 1;
    for (;;) {
        if (i >= path.size()) return true;  // a trailing separator ends the walk
        // For "/a//b" the walk has already made "/a" when it stops here.
        if (IsSep(path[i])) return false;   // an empty level
        size_t j = i;
        while (j < path.size() && !(CharLen(path, j) == 1 && IsSep(path[j]))) j += CharLen(path, j);
        std::string level = path.substr(0, j);
        // Another process may create the level between the check and mkdir, so EEXIST is accepted
        // if the level is now a folder. A plain file of that name still fails.
        if (!StatIsDir(level) && ::mkdir(platform::fs::NativePath(level).c_str(), 0777) != 0 &&
            !(errno == EEXIST && StatIsDir(level)))
            return false;
        if (j >= path.size()) return true;
        i = j + 1;
    }
}

// Deletes matching files in this folder only and leaves subfolders alone. The result tells whether
// the listing worked, not whether each file could be deleted.
bool RemoveFiles(const std::string& folder, const std::string& pattern) {
    std::string dir;
    AddLastSeparator(folder, dir);
    // An empty folder name means the current folder.
    if (dir.empty()) dir = "./";
    int err = 0;
    for (const platform::fs::FindData& entry : platform::fs::FindFiles(dir, pattern, true, &err)) {
        if (entry.isFolder || entry.IsDots()) continue;
        std::string full = dir + entry.name;
        if (IsFileExist(full)) ::unlink(platform::fs::NativePath(full).c_str());
    }
    // A folder that does not exist holds nothing to delete, so this counts as success.
    return err == 0 || err == ENOENT || err == ENOTDIR;
}

void RemoveFolder(const std::string& folder) {
    if (IsFolderExist(folder) && IsFolderEmpty(folder, "*.*")) {
        std::string s;
        TrimLastSeparator(folder, s);
        ::rmdir(platform::fs::NativePath(s).c_str());
    }
}

// The files must go first, because RemoveFolder takes away only an empty folder. A folder that
// still holds a subfolder stays, and the result is true all the same.
bool DeleteWorkMetaFile(const std::string& folder) {
    RemoveFiles(folder, "*.*");
    RemoveFolder(folder);
    return true;
}

namespace {
// The work-picture counter: one per process, owned here.
std::mutex g_metaMutex;
// Only the number at which the next search starts; whether a name is free is decided by looking on
// the disk. Read and written under g_metaMutex.
unsigned g_metaCounter = 0;

const char* MetaPrefix(uint16_t kind) {
    switch (kind) {
        case QVX_META_MOD: return "MOD";
        case QVX_META_DSP: return "DSP";
        case QVX_META_SRL: return "SRL";
        case QVX_META_FRM: return "FRM";
        case QVX_META_CLS: return "CLS";
        case QVX_META_HVB: return "HVB";
        case QVX_META_DRE: return "DRE";
        case QVX_META_FRE: return "FRE";
        default: return nullptr;
    }
}
}  // namespace

// The name is not reserved, since no file is created here: it counts as taken only once the caller
// has written the file. The folder is made before the kind is checked, so it can exist even after
// an unknown kind returned false.
bool GetMetaFilename(const std::string& folder, uint16_t kind, std::string& out) {
    if (!IsFolderExist(folder) && !CreateFolder(folder)) return false;
    const char* prefix = MetaPrefix(kind);
    if (!prefix) return false;

    std::string dir;
    AddLastSeparator(folder, dir);
    std::lock_guard<std::mutex> lock(g_metaMutex);
    const unsigned start = g_metaCounter;
    // Kind 16 with number 12 in "/tmp/w" gives "/tmp/w/MOD12.emf".
    auto candidate = [&](unsigned n) { return platform::text::Format("%s%s%u.emf", dir.c_str(), prefix, n); };
    for (unsigned n = start; n < 100000; ++n) {
        std::string name = candidate(n);
        if (::access(platform::fs::NativePath(name).c_str(), F_OK) != 0) {
            out = name;
            // Moves on by one from the start of the search, not from the number found. With start
            // 7 and numbers 7 and 8 taken, the name gets 9 and the counter becomes 8. After 99999
            // it returns to 0.
            g_metaCounter = start + 1 >= 100000 ? 0 : start + 1;
            return true;
        }
    }
    // Covers the numbers below the start, so the two loops together try each number from 0 to
    // 99999 once.
    for (unsigned n = 0; n < start; ++n) {
        std::string name = candidate(n);
        if (::access(platform::fs::NativePath(name).c_str(), F_OK) != 0) {
            out = name;
            g_metaCounter = start + 1 >= 100000 ? 0 : start + 1;
            return true;
        }
    }
    // Here every number is taken and out is emptied; the two earlier failures leave it as it was.
    out.clear();
    return false;
}
