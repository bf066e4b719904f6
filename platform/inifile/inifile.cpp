// Profile (INI) files: lookups and in-place updates with the Windows rules.
// Files are CP932 bytes; names fold ASCII letters only, never trail bytes.
#include "platform/inifile/inifile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/fs/files.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

namespace platform::inifile {
namespace {

namespace txt = platform::text;

enum class Kind { Other, Section, Key };

struct Line {
    std::string raw;  // without its line end
    std::string eol;  // "\r\n", "\n" or "" for a last line without one
    Kind kind = Kind::Other;
    std::string name;   // section or key name, trimmed
    std::string value;  // key value, trimmed (quotes kept)
    bool hasEquals = false;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

void Classify(Line& line) {
    std::string_view s = TrimBlanks(line.raw);
    if (s.empty() || s.front() == ';') return;
    if (s.front() == '[') {
        s.remove_prefix(1);
        // The last ']' closes the name, so names that hold one survive.
        size_t close = s.rfind(']');
        if (close != std::string_view::npos) s = s.substr(0, close);
        line.kind = Kind::Section;
        line.name = std::string(TrimBlanks(s));
        return;
    }
    line.kind = Kind::Key;
    size_t eq = s.find('=');
    if (eq == std::string_view::npos) {
        line.name = std::string(s);
    } else {
        line.hasEquals = true;
        line.name = std::string(TrimBlanks(s.substr(0, eq)));
        line.value = std::string(TrimBlanks(s.substr(eq + 1)));
    }
}

std::vector<Line> Parse(std::string_view bytes) {
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t lf = bytes.find('\n', pos);
        Line line;
        if (lf == std::string_view::npos) {
            line.raw = std::string(bytes.substr(pos));
            pos = bytes.size();
        } else {
            size_t end = lf;
            line.eol = "\n";
            if (end > pos && bytes[end - 1] == '\r') {
                --end;
                line.eol = "\r\n";
            }
            line.raw = std::string(bytes.substr(pos, end - pos));
            pos = lf + 1;
        }
        Classify(line);
        lines.push_back(std::move(line));
    }
    return lines;
}

// Reads the whole file; nullopt with errno set when it cannot be read (EINVAL
// for what is no regular file: a FIFO would block, a device never end).
std::optional<std::string> ReadAll(const char* fileName) {
    std::string data;
    errno = 0;
    if (!platform::fs::ReadInputFile(fileName, data)) {
        if (errno == 0) errno = EINVAL;
        return std::nullopt;
    }
    return data;
}

std::vector<Line> Load(const char* fileName) {
    if (!fileName) return {};
    auto data = ReadAll(fileName);
    return data ? Parse(*data) : std::vector<Line>{};
}

// Index of the first header of the section, or npos.
size_t FindSection(const std::vector<Line>& lines, std::string_view section) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == Kind::Section && txt::EqualsNoCase(lines[i].name, section)) return i;
    return std::string::npos;
}

// One past the last line of the section whose header is at index head.
size_t SectionEnd(const std::vector<Line>& lines, size_t head) {
    size_t i = head + 1;
    while (i < lines.size() && lines[i].kind != Kind::Section) ++i;
    return i;
}

size_t FindKey(const std::vector<Line>& lines, size_t head, std::string_view key) {
    size_t end = SectionEnd(lines, head);
    for (size_t i = head + 1; i < end; ++i)
        if (lines[i].kind == Kind::Key && txt::EqualsNoCase(lines[i].name, key)) return i;
    return std::string::npos;
}

std::string StripQuotes(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return std::string(v.substr(1, v.size() - 2));
    return std::string(v);
}

// Copies a value into the caller's buffer with the Win32 truncation rule.
unsigned long CopyValue(std::string_view value, char* buffer, unsigned long size) {
    if (!buffer || size == 0) return 0;
    if (value.size() < size) {
        std::memcpy(buffer, value.data(), value.size());
        buffer[value.size()] = '\0';
        return static_cast<unsigned long>(value.size());
    }
    std::string cut = txt::TruncateBytes(value, size - 1);
    std::memcpy(buffer, cut.data(), cut.size());
    std::memset(buffer + cut.size(), 0, size - cut.size());
    return size - 1;
}

// Copies a NUL-separated list (each item already ends with NUL) and its
// closing NUL with the Win32 truncation rule of the list forms.
unsigned long CopyList(const std::string& list, char* buffer, unsigned long size) {
    if (!buffer || size == 0) return 0;
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    if (list.empty()) {
        buffer[0] = buffer[1] = '\0';
        return 0;
    }
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<unsigned long>(list.size());
    }
    // Cut at size - 2 bytes without splitting a double-byte character.
    size_t keep = size - 2;
    size_t safe = 0;
    while (safe < keep) {
        size_t next = txt::NextChar(list, safe);
        if (next > keep) break;
        safe = next;
    }
    std::memcpy(buffer, list.data(), safe);
    std::memset(buffer + safe, 0, size - safe);
    return size - 2;
}

std::string DefaultValue(const char* defaultValue) {
    std::string_view d = defaultValue ? defaultValue : "";
    while (!d.empty() && IsBlank(d.back())) d.remove_suffix(1);
    return std::string(d);
}

bool HasLineBreak(const char* s) {
    return s && std::strpbrk(s, "\r\n") != nullptr;
}

// Writes the bytes to a fresh file beside the target and renames it over.
bool ReplaceFile(const std::string& target, const std::string& bytes) {
    namespace fs = std::filesystem;
    fs::path path(platform::fs::NativePath(target));
    // Only a regular file or a new name is replaced; never what a symbolic
    // link names, nor the link, a FIFO or a device itself.
    if (const int refused = platform::fs::OutputFileError(target)) {
        errno = refused;
        return false;
    }
    struct stat st {};
    bool existed = ::stat(path.c_str(), &st) == 0;
    mode_t mode = existed ? (st.st_mode & 07777) : 0666;

    // A new file of an unpredictable name that fits beside any target.
    std::string systemTmp;
    const int fd = platform::fs::OpenTempBeside(target, systemTmp, existed ? 0600 : mode);
    if (fd < 0) return false;
    const std::string tmp = platform::fs::NativePath(systemTmp);
    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = err;
        return false;
    };
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        done += static_cast<size_t>(n);
    }
    if (existed && ::fchmod(fd, mode) != 0) return fail(errno);
    if (::fsync(fd) != 0) return fail(errno);
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        errno = err;
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        errno = err;
        return false;
    }
    return true;
}

}  // namespace

unsigned long GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                      char* buffer, unsigned long size, const char* fileName) {
    if (!buffer || size == 0) return 0;
    std::vector<Line> lines = Load(fileName);
    if (!section) {
        std::string list;
        for (const Line& l : lines)
            if (l.kind == Kind::Section) list += l.name + '\0';
        return CopyList(list, buffer, size);
    }
    size_t head = FindSection(lines, section);
    if (!key) {
        std::string list;
        if (head != std::string::npos) {
            size_t end = SectionEnd(lines, head);
            for (size_t i = head + 1; i < end; ++i)
                if (lines[i].kind == Kind::Key) list += lines[i].name + '\0';
        }
        return CopyList(list, buffer, size);
    }
    size_t at = head == std::string::npos ? std::string::npos : FindKey(lines, head, key);
    if (at == std::string::npos) return CopyValue(DefaultValue(defaultValue), buffer, size);
    return CopyValue(StripQuotes(lines[at].value), buffer, size);
}

std::string GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                    const char* fileName, unsigned long bufferSize) {
    if (bufferSize == 0) return {};
    std::string buffer(bufferSize, '\0');
    unsigned long n =
        GetPrivateProfileString(section, key, defaultValue, buffer.data(), bufferSize, fileName);
    if (!section || !key) {
        // Keep the NUL separators of a list, without its closing NUL.
        buffer.resize(n);
        return buffer;
    }
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName) {
    if (!section || !key) return defaultValue;
    char buffer[64];
    unsigned long n = GetPrivateProfileString(section, key, "", buffer, sizeof buffer, fileName);
    if (n == 0) return defaultValue;
    const char* p = buffer;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p++ - '0');
        if (v > static_cast<long long>(UINT_MAX)) v = UINT_MAX;  // keep the value bounded
    }
    // Values beyond int wrap as the Win32 UINT result does when callers cast it.
    return static_cast<int>(static_cast<unsigned>(negative ? -v : v));
}

unsigned long GetPrivateProfileSection(const char* section, char* buffer, unsigned long size,
                                       const char* fileName) {
    if (!buffer || size == 0) return 0;
    std::vector<Line> lines = Load(fileName);
    std::string list;
    size_t head = section ? FindSection(lines, section) : std::string::npos;
    if (head != std::string::npos) {
        size_t end = SectionEnd(lines, head);
        for (size_t i = head + 1; i < end; ++i) {
            const Line& l = lines[i];
            if (l.kind != Kind::Key) continue;
            list += l.hasEquals ? l.name + "=" + l.value : l.name;
            list += '\0';
        }
    }
    return CopyList(list, buffer, size);
}

unsigned long GetPrivateProfileSectionNames(char* buffer, unsigned long size, const char* fileName) {
    return GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, size, fileName);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName) {
    if (!fileName || !*fileName) {
        errno = EINVAL;
        return false;
    }
    if (!section) {
        if (!key && !value) return true;  // the Win32 cache flush; nothing is cached here
        errno = EINVAL;
        return false;
    }
    // A line break inside a name or value would split its line and corrupt the file.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) || (key && std::strchr(key, '='))) {
        errno = EINVAL;
        return false;
    }

    std::string data;
    if (auto read = ReadAll(fileName)) {
        data = std::move(*read);
    } else if (errno != ENOENT) {
        return false;
    }
    std::vector<Line> lines = Parse(data);

    // New lines follow the file's own line ends; new files get CR LF.
    std::string eol = "\r\n";
    for (const Line& l : lines)
        if (!l.eol.empty()) {
            eol = l.eol;
            break;
        }
    auto make = [&](std::string raw) {
        Line l;
        l.raw = std::move(raw);
        l.eol = eol;
        Classify(l);
        return l;
    };

    size_t head = FindSection(lines, section);
    if (!key) {
        if (head == std::string::npos) return true;
        lines.erase(lines.begin() + static_cast<long>(head),
                    lines.begin() + static_cast<long>(SectionEnd(lines, head)));
    } else if (!value) {
        if (head == std::string::npos) return true;
        size_t at = FindKey(lines, head, key);
        if (at == std::string::npos) return true;
        lines.erase(lines.begin() + static_cast<long>(at));
    } else if (head == std::string::npos) {
        if (!lines.empty() && lines.back().eol.empty()) lines.back().eol = eol;
        lines.push_back(make("[" + std::string(section) + "]"));
        lines.push_back(make(std::string(key) + "=" + value));
    } else {
        size_t at = FindKey(lines, head, key);
        if (at != std::string::npos) {
            // Keep the key's spelling in the file and the line's own end.
            std::string keep = lines[at].eol;
            Line l = make(lines[at].name + "=" + value);
            l.eol = keep;
            lines[at] = std::move(l);
        } else {
            size_t end = SectionEnd(lines, head);
            size_t after = head;
            for (size_t i = head + 1; i < end; ++i)
                if (lines[i].kind == Kind::Key) after = i;
            if (lines[after].eol.empty()) lines[after].eol = eol;
            lines.insert(lines.begin() + static_cast<long>(after + 1), make(std::string(key) + "=" + value));
        }
    }

    std::string out;
    out.reserve(data.size() + 64);
    for (const Line& l : lines) out += l.raw + l.eol;
    return ReplaceFile(fileName, out);
}

}  // namespace platform::inifile
