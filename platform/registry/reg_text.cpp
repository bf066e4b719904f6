// Reading and writing the .reg text form.
#include "platform/registry/reg_text.h"

#include <cstdint>

#include "platform/registry/registry.h"
#include "platform/text/sjis.h"

namespace platform::registry {

namespace {

// Turns a hive tree into .reg text and .reg text into a flat list of sections. Writing runs from
// AppendRegText through AppendSection, which recurses down the tree, to AppendValue, which picks
// the form of each value. Reading makes one Parser per text: its line loop hands bracketed lines
// to ParseSection, which appends a section, and other lines to ParseValue, which fills the section
// added last. Names and texts are CP932 in memory and UTF-8 in the text, so both directions
// convert.
struct RootInfo {
    Root root;
    const char* longName;
    const char* shortName;
};

// Serves both directions: writing takes the long name, parsing accepts either one. A root without
// a row here would be written with an empty name, which ParseSection refuses.
constexpr RootInfo kRoots[] = {
    {Root::LocalMachine, "HKEY_LOCAL_MACHINE", "HKLM"},
    {Root::CurrentUser, "HKEY_CURRENT_USER", "HKCU"},
    {Root::ClassesRoot, "HKEY_CLASSES_ROOT", "HKCR"},
};

const char kHeader[] = "Windows Registry Editor Version 5.00";
const char kHeader4[] = "REGEDIT4";

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// Drops '\r' at the end only, so lines ending in CRLF parse like those ending in LF. The result
// points into s and owns nothing.
std::string_view TrimSpace(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && (IsSpace(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Gives -1 for a character that is no hex digit; callers test for that before they use the number.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Escapes just the two characters that ParseQuoted unescapes: a\b is written as "a\\b". The text
// must already be UTF-8, because in CP932 a backslash byte can be the second half of a character
// and would be doubled by mistake.
void AppendQuoted(std::string& out, std::string_view utf8) {
    out += '"';
    for (char c : utf8) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
}

// A CP932 text that can be written between quotes and read back unchanged.
bool HasCleanTextForm(std::string_view text) {
    return IsStorableName(text);
}

void AppendHex(std::string& out, std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) out += ',';
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
}

// Tries the readable forms first and falls back to raw bytes, so that no value is lost. Text data
// 61 62 without its final NUL, for example, is written as hex(N):61,62, where N is the type in
// hex.
void AppendValue(std::string& out, const HiveValue& v) {
    if (v.name.empty())
        out += '@';
    else
        AppendQuoted(out, text::ToUtf8(v.name));
    out += '=';
    // The final NUL is left out of the quoted form because ParseValue adds it again. Data without
    // one must go out as hex, or reading it back would add a byte.
    if (v.type == REG_SZ && !v.data.empty() && v.data.back() == '\0') {
        std::string_view body(v.data.data(), v.data.size() - 1);
        if (body.find('\0') == std::string_view::npos && HasCleanTextForm(body)) {
            AppendQuoted(out, text::ToUtf8(body));
            out += '\n';
            return;
        }
    }
    if (v.type == REG_DWORD && v.data.size() == 4) {
        uint32_t n = 0;
        // The data holds the lowest byte first, so the loop starts at the highest: bytes 0a 00 00
        // 00 give 0000000a.
        for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(v.data[i]);
        out += text::Format("dword:%08x\n", n);
        return;
    }
    if (v.type == REG_BINARY)
        out += "hex:";
    else
        out += text::Format("hex(%x):", v.type);
    // Empty data leaves nothing after the colon, which ParseHexBytes reads back as empty.
    AppendHex(out, v.data);
    out += '\n';
}

void AppendSection(std::string& out, Root root, const std::vector<std::string>& path, const HiveKey& key,
                   bool withSubKeys) {
    // A key without values still gets its line, since that line is all that records that the key
    // exists.
    if (!path.empty() || !key.Values().empty()) {
        out += '[';
        out += RootName(root);
        for (const auto& level : path) {
            out += '\\';
            out += text::ToUtf8(level);
        }
        out += "]\n";
        for (const auto& v : key.Values()) AppendValue(out, v);
        out += '\n';
    }
    if (!withSubKeys) return;
    for (const auto& [folded, sub] : key.SubKeys()) {
        std::vector<std::string> subPath = path;
        // Uses the name as spelt in the key, not the folded one it is filed under.
        subPath.push_back(sub->Name());
        AppendSection(out, root, subPath, *sub, true);
    }
}

// Parser of one text; keeps the line number for messages.
class Parser {
public:
    Parser(std::string_view text, std::vector<RegTextSection>& sections, std::string& error)
        : m_text(text), m_sections(sections), m_error(error) {}

    // Stops at the first bad line; sections finished before it stay in the list.
    bool Run() {
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_text.remove_prefix(3);
        bool first = true;
        std::string_view line;
        while (NextLine(line)) {
            std::string_view t = TrimSpace(line);
            if (t.empty() || t.front() == ';') continue;
            // The header counts only as the first line that is neither blank nor a comment.
            // Further down it would reach ParseValue and be refused.
            if (first) {
                first = false;
                if (t == kHeader || t == kHeader4) continue;
            }
            bool ok = t.front() == '[' ? ParseSection(t) : ParseValue(t);
            if (!ok) return false;
        }
        return true;
    }

private:
    bool NextLine(std::string_view& line) {
        if (m_pos >= m_text.size()) return false;
        size_t end = m_text.find('\n', m_pos);
        if (end == std::string_view::npos) end = m_text.size();
        line = m_text.substr(m_pos, end - m_pos);
        // Steps over the newline, and one past the end when the last line has none; the >= test
        // above covers both. "a\nb" gives two lines, and a final newline adds no empty third.
        m_pos = end + 1;
        ++m_line;
        return true;
    }

    // Returns false so that callers can write "return Fail(...)". The line named is the last one
    // read, which for a continued hex list is not the line it began on.
    bool Fail(const std::string& why) {
        m_error = text::Format("line %d: %s", m_line, why.c_str());
        return false;
    }

    // A UTF-8 name or text in CP932; refused when it would not read back the same.
    bool ToCp932(std::string_view utf8, std::string& out, const char* what) {
        out = text::FromUtf8(utf8);
        if (text::ToUtf8(out) != utf8)
            return Fail(std::string(what) + " has characters that CP932 cannot hold");
        return true;
    }

    // Splits the text between the brackets at backslashes; the first part is the root, the others
    // are levels. [HKCU\Software\App] gives CurrentUser with the path Software, App, and [HKCU]
    // gives the root itself with an empty path.
    bool ParseSection(std::string_view t) {
        if (t.back() != ']') return Fail("a key line must end with ']'");
        // A lone "[" has already failed the test above, so there are at least two characters here.
        std::string_view body = t.substr(1, t.size() - 2);
        if (!body.empty() && body.front() == '-') return Fail("removing keys is not supported");
        RegTextSection section;
        section.line = m_line;
        size_t start = 0;
        bool haveRoot = false;
        while (true) {
            size_t sep = body.find('\\', start);
            std::string_view part = body.substr(start, sep == std::string_view::npos ? sep : sep - start);
            // Catches "[]" as well as doubled, leading and trailing backslashes.
            if (part.empty()) return Fail("empty key name in '" + std::string(body) + "'");
            if (!haveRoot) {
                if (!ParseRootName(part, &section.root))
                    return Fail("unknown root '" + std::string(part) + "'");
                haveRoot = true;
            } else {
                std::string name;
                // Converted only after the split, because a CP932 character may contain a
                // backslash byte.
                if (!ToCp932(part, name, "the key name")) return false;
                if (!IsStorableName(name)) return Fail("the key name has control characters");
                section.path.push_back(std::move(name));
            }
            if (sep == std::string_view::npos) break;
            start = sep + 1;
        }
        // Added only once the whole line has proved good, so no half-read section is left behind.
        m_sections.push_back(std::move(section));
        return true;
    }

    // A quoted text at the start of s; s moves past it.
    bool ParseQuoted(std::string_view& s, std::string& utf8) {
        utf8.clear();
        // Starts at 1 because s[0] is the opening quote.
        for (size_t i = 1; i < s.size(); ++i) {
            char c = s[i];
            if (c == '"') {
                s.remove_prefix(i + 1);
                return true;
            }
            if (c == '\\') {
                if (i + 1 >= s.size() || (s[i + 1] != '\\' && s[i + 1] != '"'))
                    return Fail("only \\\\ and \\\" may follow a backslash in a quoted text");
                c = s[++i];
            }
            utf8 += c;
        }
        return Fail("a quoted text is not closed");
    }

    bool ParseHexBytes(std::string_view s, std::string& bytes) {
        bytes.clear();
        s = TrimSpace(s);
        if (s.empty()) return true;
        size_t start = 0;
        // After a trailing comma start equals the size; that round must still run to see the empty
        // item and end the list. "1, 2,ff," gives the bytes 01 02 ff.
        while (start <= s.size()) {
            size_t comma = s.find(',', start);
            std::string_view item =
                TrimSpace(s.substr(start, comma == std::string_view::npos ? comma : comma - start));
            if (item.empty()) {
                if (comma == std::string_view::npos) break;  // a trailing comma
                return Fail("empty byte in a hex list");
            }
            if (item.size() > 2 || HexDigit(item[0]) < 0 || (item.size() == 2 && HexDigit(item[1]) < 0))
                return Fail("bad byte '" + std::string(item) + "' in a hex list");
            int b = HexDigit(item[0]);
            if (item.size() == 2) b = b * 16 + HexDigit(item[1]);
            bytes += static_cast<char>(b);
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        return true;
    }

    // Reads the name, the '=' and then one of the value forms. The value joins its section at the
    // very end, so a failing line adds nothing.
    bool ParseValue(std::string_view t) {
        if (m_sections.empty()) return Fail("a value before the first key");
        HiveValue value;
        std::string_view s = t;
        if (s.front() == '@') {
            s.remove_prefix(1);
        } else if (s.front() == '"') {
            std::string utf8;
            if (!ParseQuoted(s, utf8)) return false;
            if (!ToCp932(utf8, value.name, "the value name")) return false;
            if (!IsStorableName(value.name)) return Fail("the value name has control characters");
            // An empty name marks the default value inside a hive, so it may only be written as @.
            if (value.name.empty()) return Fail("an empty value name (write @ for the default value)");
        } else {
            return Fail("expected a key line, @= or \"name\"=");
        }
        s = TrimSpace(s);
        if (s.empty() || s.front() != '=') return Fail("expected '=' after the value name");
        s = TrimSpace(s.substr(1));
        if (!s.empty() && s.front() == '"') {
            std::string utf8;
            if (!ParseQuoted(s, utf8)) return false;
            if (!TrimSpace(s).empty()) return Fail("text after the closing quote");
            if (!ToCp932(utf8, value.data, "the text")) return false;
            value.data += '\0';
            value.type = REG_SZ;
        } else if (s.substr(0, 6) == "dword:") {
            std::string_view digits = TrimSpace(s.substr(6));
            // Eight digits are the most that fit into 32 bits; more would push the first ones out
            // of n.
            if (digits.empty() || digits.size() > 8) return Fail("a dword takes 1 to 8 hex digits");
            uint32_t n = 0;
            for (char c : digits) {
                if (HexDigit(c) < 0) return Fail("bad hex digit in a dword");
                n = n * 16 + HexDigit(c);
            }
            // Stores the lowest byte first, the reverse of the loop in AppendValue.
            for (int i = 0; i < 4; ++i) value.data += static_cast<char>((n >> (8 * i)) & 0xFF);
            value.type = REG_DWORD;
        } else if (s.substr(0, 3) == "hex") {
            s.remove_prefix(3);
            value.type = REG_BINARY;
            if (!s.empty() && s.front() == '(') {
                size_t close = s.find(')');
                // close counts from the '(', so 1 means "()" and 9 means eight digits, the most a
                // 32-bit type can take.
                if (close == std::string_view::npos || close == 1 || close > 9) return Fail("bad hex(type)");
                uint32_t type = 0;
                for (char c : s.substr(1, close - 1)) {
                    if (HexDigit(c) < 0) return Fail("bad hex(type)");
                    type = type * 16 + HexDigit(c);
                }
                value.type = type;
                s.remove_prefix(close + 1);
            }
            if (s.empty() || s.front() != ':') return Fail("expected ':' after hex");
            // A copy, because joined lines do not lie side by side in the text.
            std::string list(s.substr(1));
            // A list ending in a backslash goes on in the next line.
            while (true) {
                std::string_view l = TrimSpace(list);
                if (l.empty() || l.back() != '\\') break;
                list.assign(l.substr(0, l.size() - 1));
                std::string_view next;
                if (!NextLine(next)) return Fail("a hex list ends with a backslash at the end of the text");
                // "01,\" followed by "  02" becomes "01,02". The next line is taken as it is, so a
                // comment line cannot stand inside a list.
                list += TrimSpace(next);
            }
            if (!ParseHexBytes(list, value.data)) return false;
        } else if (s == "-") {
            return Fail("removing values is not supported");
        } else {
            return Fail("unknown value form");
        }
        // A name given twice is kept twice, in text order.
        m_sections.back().values.push_back(std::move(value));
        return true;
    }

    std::string_view m_text;
    std::vector<RegTextSection>& m_sections;
    std::string& m_error;
    size_t m_pos = 0;
    // Counted in NextLine, so that continuation lines are included.
    int m_line = 0;
};

}  // namespace

const char* RootName(Root root) {
    for (const auto& r : kRoots)
        if (r.root == root) return r.longName;
    return "";
}

// Writes *root only when a name matches.
bool ParseRootName(std::string_view name, Root* root) {
    for (const auto& r : kRoots) {
        if (text::EqualsNoCase(name, r.longName) || text::EqualsNoCase(name, r.shortName)) {
            *root = r.root;
            return true;
        }
    }
    return false;
}

// Clears both outputs first. When it returns false, sections may hold the part before the bad
// line, so callers must check the result before using them.
bool ParseRegText(std::string_view utf8, std::vector<RegTextSection>& sections, std::string& error) {
    sections.clear();
    error.clear();
    return Parser(utf8, sections, error).Run();
}

std::string RegTextHeader() {
    return std::string(kHeader) + "\n\n";
}

// Adds to out without a header; callers put RegTextHeader in front. The section lines come from
// path alone, so path must be the place where key really lies.
void AppendRegText(std::string& out, Root root, const std::vector<std::string>& path, const HiveKey& key,
                   bool withSubKeys) {
    AppendSection(out, root, path, key, withSubKeys);
}

}  // namespace platform::registry
