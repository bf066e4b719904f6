// Line reading of the project-manager's text files.
#include "text_file.h"

#include <fstream>
#include <iterator>

#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"

namespace outside::qvprojapi {

namespace {

// Larger files are not project-manager files.
constexpr std::streamsize kMaxFileSize = 16 << 20;

}  // namespace

// Reads the whole file, then splits it into lines: the first line that is neither blank nor a
// comment must be the signature, and the rest become section or key lines. Unless the result is
// ok, lines may be partly filled.
TextStatus ReadTextFile(const std::string& path, const char* signature, std::vector<TextLine>& lines) {
    lines.clear();
    if (!platform::fs::IsFile(path)) return TextStatus::open;
    std::ifstream in(platform::fs::NativePath(path), std::ios::binary);
    if (!in) return TextStatus::open;
    std::string bytes;
    char chunk[4096];
    // The last, short read fails but still delivers bytes, which gcount shows: 10000 bytes come as
    // 4096, 4096 and 1808.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<size_t>(in.gcount()));
        if (static_cast<std::streamsize>(bytes.size()) > kMaxFileSize) return TextStatus::format;
    }
    if (in.bad()) return TextStatus::open;

    bool signed_ = false;
    int number = 0;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        // The last line needs no newline.
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        // Refused because the texts end up in C strings, which a NUL would cut short.
        if (line.find('\0') != std::string::npos) return TextStatus::format;
        line = platform::text::Trim(line);  // also drops the CR of CR LF
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (!signed_) {
            // Compared exactly, case included, unlike the keys, which go through SameName.
            if (line != signature) return TextStatus::format;
            signed_ = true;
            continue;
        }
        TextLine t;
        t.number = number;
        if (line.front() == '[') {
            // A "]" that is the trail byte of a double-byte character closes nothing.
            if (line.back() != ']' || !platform::text::IsCharBoundary(line, line.size() - 1))
                return TextStatus::format;
            const std::string inner = platform::text::Trim(line.substr(1, line.size() - 2));
            // Splits at the first space, so "[Team A B]" has the key "Team" and the value "A B".
            const size_t space = inner.find(' ');
            if (space == std::string::npos) return TextStatus::format;
            t.section = true;
            t.key = inner.substr(0, space);
            t.value = platform::text::Trim(inner.substr(space + 1));
            if (t.value.empty()) return TextStatus::format;
        } else {
            // "=" is never a trail byte, so a byte search finds the first one.
            const size_t eq = line.find('=');
            if (eq == std::string::npos) return TextStatus::format;
            t.key = platform::text::Trim(line.substr(0, eq));
            // May be empty; the callers decide whether that is an error.
            t.value = platform::text::Trim(line.substr(eq + 1));
            if (t.key.empty()) return TextStatus::format;
        }
        lines.push_back(std::move(t));
    }
    // A file that is empty or holds only blank lines and comments has shown no signature.
    return signed_ ? TextStatus::ok : TextStatus::format;
}

// The file's own path is made absolute first, so one given relative to the current folder works
// too. "src/a.cob" named in "/w/pay.prj" gives "/w/src/a.cob"; a full path is kept.
std::string ResolveAgainst(const std::string& file, const std::string& path) {
    const std::string folder =
        platform::fs::DirName(platform::fs::Absolute(file, platform::fs::CurrentFolder()));
    return platform::fs::Absolute(path, folder);
}

bool SameName(const std::string& a, const std::string& b) {
    return platform::text::EqualsNoCase(a, b);
}

}  // namespace outside::qvprojapi
