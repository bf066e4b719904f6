// The folder and file names behind named mutexes and events.
#include "platform/sync/named_object.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace platform::sync {

namespace {

// mkdir -p with private folders; true when path is a folder afterwards.
bool MakePrivateFolders(const std::string& path) {
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        std::string level = path.substr(0, pos);
        if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder itself (not a link to one), ours and closed to others: 0 or
// the errno of the refusal.
int CheckPrivateFolder(const std::string& folder) {
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 0077) != 0) return EPERM;
    return 0;
}

}  // namespace

std::string ObjectFolder(int* err) {
    auto fail = [&](int e) {
        if (err) *err = e;
        return std::string();
    };
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        std::string folder = std::string(runtime) + "/qv-mirvel";
        if (!MakePrivateFolders(folder)) return fail(errno ? errno : ENOTDIR);
        // The runtime folder is the user's own, but what is in it is checked
        // as in /tmp: a link could lead the locks anywhere.
        if (int e = CheckPrivateFolder(folder)) return fail(e);
        if (err) *err = 0;
        return folder;
    }
    // Shared /tmp: only a real folder of our own, closed to others, will do.
    std::string folder = "/tmp/qv-mirvel-" + std::to_string(::geteuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return fail(errno);
    if (int e = CheckPrivateFolder(folder)) return fail(e);
    if (err) *err = 0;
    return folder;
}

std::string ObjectFileName(std::string_view name, std::string_view suffix) {
    std::string out;
    for (unsigned char c : name) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                     c == '-' || c == '_';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    constexpr size_t kMaxStem = 200;
    if (out.size() > kMaxStem) {
        // FNV-1a of the whole name keeps long names apart once cut.
        uint64_t h = 1469598103934665603ull;
        for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
        char buf[18];
        std::snprintf(buf, sizeof buf, "~%016llX", static_cast<unsigned long long>(h));
        out.resize(kMaxStem - 17);
        while (!out.empty() && out.back() == '%') out.pop_back();
        if (out.size() >= 2 && out[out.size() - 2] == '%') out.resize(out.size() - 2);
        out += buf;
    }
    out.append(suffix);
    return out;
}

}  // namespace platform::sync
