// Path string helpers: pure text work on "/" paths, plus the process's
// current, program and temp folders.
#include "platform/fs/path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/fs/native_name.h"

namespace platform::fs {

namespace {

// The path without trailing separators; the root stays "/".
std::string_view TrimTrailing(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

}  // namespace

bool IsAbsolute(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

std::string Join(std::string_view a, std::string_view b) {
    if (a.empty() || IsAbsolute(b)) return std::string(b);
    if (b.empty()) return std::string(a);
    std::string out(a);
    // Neither part is empty here, so back() is defined, and b cannot start with "/", so "a" or
    // "a/" joined with "b" both give "a/b".
    if (out.back() != '/') out += '/';
    out.append(b);
    return out;
}

std::string DirName(std::string_view path) {
    path = TrimTrailing(path);
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    // The only separator is the leading one, as in "/x"; the general case below would cut at
    // length 0 and give "" instead of the root.
    if (slash == 0) return "/";
    std::string_view dir = path.substr(0, slash);
    // A run of separators before the last component leaves some behind: "a//b" is cut to "a/" and
    // trimmed to "a".
    return std::string(TrimTrailing(dir));
}

std::string FileName(std::string_view path) {
    path = TrimTrailing(path);
    if (path == "/") return {};
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Extension(std::string_view path) {
    std::string name = FileName(path);
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    return name.substr(dot);
}

std::string Stem(std::string_view path) {
    std::string name = FileName(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string ReplaceExtension(std::string_view path, std::string_view ext) {
    path = TrimTrailing(path);
    size_t slash = path.rfind('/');
    size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    // The last dot may belong to a folder. For "a.b/c" dot is 1 and start is 4, so nothing is cut
    // and ".txt" gives "a.b/c.txt".
    size_t dot = path.rfind('.');
    std::string out(dot == std::string_view::npos || dot < start ? path : path.substr(0, dot));
    out.append(ext);
    return out;
}

std::string Normalize(std::string_view path) {
    bool absolute = IsAbsolute(path);
    std::vector<std::string_view> parts;
    size_t pos = 0;
    // The bound includes path.size() so that a final part is handled like the others; "a/b" runs
    // with pos 0 and 2, then pos becomes 4 and the loop ends. Empty parts are skipped below.
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string_view::npos) slash = path.size();
        std::string_view part = path.substr(pos, slash - pos);
        pos = slash + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Only a real name is cancelled; a kept ".." must stay. "a/../../b" pushes and pops
            // "a", then keeps the second ".." and gives "../b", while "/a/../../b" drops it and
            // gives "/b".
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
                continue;
            }
            if (absolute) continue;  // nothing above the root
        }
        parts.push_back(part);
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '/';
        out.append(parts[i]);
    }
    // Reached when a relative path cancels out completely, as "a/.." does.
    if (out.empty()) out.push_back('.');
    return out;
}

std::string Absolute(std::string_view path, std::string_view base) {
    if (IsAbsolute(path)) return Normalize(path);
    // Join leaves out an empty part, so an empty base means the current folder itself.
    std::string root = IsAbsolute(base) ? std::string(base) : Join(CurrentFolder(), base);
    return Normalize(Join(root, path));
}

std::string CurrentFolder() {
    std::vector<char> buf(PATH_MAX);
    while (!getcwd(buf.data(), buf.size())) {
        // ERANGE only means that the buffer is too small, so it is doubled and the call repeated;
        // another error gives an empty result.
        if (errno != ERANGE) return {};
        buf.resize(buf.size() * 2);
    }
    return SystemPath(buf.data());
}

std::string ExecutablePath() {
    std::vector<char> buf(PATH_MAX);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        // readlink neither terminates the text nor reports truncation. A count equal to the buffer
        // size may be a cut path, so only a smaller one is accepted.
        if (static_cast<size_t>(n) < buf.size())
            return SystemPath(std::string_view(buf.data(), static_cast<size_t>(n)));
        buf.resize(buf.size() * 2);
    }
}

std::string ExecutableFolder() {
    std::string exe = ExecutablePath();
    return exe.empty() ? std::string() : DirName(exe);
}

std::string TempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    if (tmp && IsAbsolute(tmp)) {
        return SystemPath(TrimTrailing(tmp));
    }
    return "/tmp";
}

std::string UserTempFolder(int* err) {
    auto fail = [&](int e) {
        if (err) *err = e;
        return std::string();
    };
    const std::string folder = TempFolder() + "/qv-mirvel-" + std::to_string(::geteuid());
    const std::string native = NativePath(folder);
    // An existing name is no failure yet: the checks below decide whether it may be used.
    if (::mkdir(native.c_str(), 0700) != 0 && errno != EEXIST) return fail(errno);
    struct stat st;
    // lstat does not follow a link, so a link to a folder fails the S_ISDIR test below.
    if (::lstat(native.c_str(), &st) != 0) return fail(errno);
    // The mask 0077 covers the bits of group and others: mode 0750 leaves 0050 and is refused,
    // 0700 leaves 0.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 0077) != 0) return fail(EPERM);
    if (err) *err = 0;
    return folder;
}

}  // namespace platform::fs
