// Reading the environment file of a print job.
#include "env_file.h"

#include <fstream>
#include <iterator>

#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

namespace outside::kcprint {

namespace {
// The file holds a dozen short lines; anything far larger is not one.
constexpr std::streamoff kMaxFileSize = 1 << 20;
}  // namespace

// Entries of an earlier load stay as they were when this returns false, since Parse runs only
// after the whole file is read.
bool EnvFile::Load(const std::string& path) {
    std::ifstream in(platform::fs::NativePath(path), std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // The size is checked before the buffer is allocated; tellg gives -1 on failure.
    if (size < 0 || size > kMaxFileSize) return false;
    in.seekg(0, std::ios::beg);
    std::string text(static_cast<size_t>(size), '\0');
    if (!in.read(text.data(), size)) return false;
    Parse(text);
    return true;
}

void EnvFile::Parse(std::string_view text) {
    m_entries.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Without a blank this is npos, so the whole line becomes the keyword and the value stays
        // empty.
        const size_t blank = line.find_first_of(" \t");
        std::string key(line.substr(0, blank));
        // Skips empty lines and also lines that begin with a blank, whose keyword would be empty.
        if (key.empty()) continue;
        std::string value;
        if (blank != std::string_view::npos) {
            std::string_view rest = line.substr(blank);
            const size_t start = rest.find_first_not_of(" \t");
            rest = start == std::string_view::npos ? std::string_view() : rest.substr(start);
            if (!rest.empty() && rest.front() == '"') {
                rest.remove_prefix(1);
                // Blanks inside the quotes are kept and text behind the closing quote is dropped:
                // "a b " x gives a b with its trailing blank. Without a closing quote the value
                // runs to the line's end.
                value = std::string(rest.substr(0, rest.find('"')));
            } else {
                value = platform::text::TrimRight(rest);
            }
        }
        m_entries.emplace_back(std::move(key), std::move(value));
    }
}

std::optional<std::string> EnvFile::Get(std::string_view key) const {
    // Repeated keywords are all stored, but the first one wins here. A keyword without a value
    // gives an empty string, not nullopt.
    for (const auto& [k, v] : m_entries)
        if (platform::text::EqualsNoCase(k, key)) return v;
    return std::nullopt;
}

}  // namespace outside::kcprint
