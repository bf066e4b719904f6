// Reference formats, tokenising and COPY expansion of the COBOL front end.
#include "outside/kcobolc/preprocessor.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/text/sjis.h"

namespace fs = std::filesystem;
using platform::text::IsLeadByte;
using platform::text::ToUpperAscii;

namespace outside::kcobolc {

namespace {

constexpr size_t kMaxCopyDepth = 50;
constexpr size_t kMaxFileBytes = 256u * 1024 * 1024;

bool IsWordByte(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_' || c == '$' || c == '#' || c == '@' || c >= 0x80;
}

bool IsNumberText(const std::string& s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool digit = false, point = false;
    for (; i < s.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(s[i]))) {
            digit = true;
        } else if ((s[i] == '.' || s[i] == ',') && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

// Appends the literal's characters from t[i] up to its closing quote (a doubled
// quote stands for one) and moves i past it; false when the line ends first.
bool ScanLiteral(std::string_view t, size_t& i, char quote, std::string& text) {
    while (i < t.size()) {
        if (t[i] == quote) {
            if (i + 1 < t.size() && t[i + 1] == quote) {
                text += quote;
                i += 2;
                continue;
            }
            ++i;
            return true;
        }
        size_t n = IsLeadByte(t[i]) && i + 1 < t.size() ? 2 : 1;
        text.append(t.substr(i, n));
        i += n;
    }
    return false;
}

// Length of a ":TAG:" at pos (a partial-word placeholder of COPY REPLACING), 0 when none.
size_t TagLength(std::string_view t, size_t pos) {
    if (pos >= t.size() || t[pos] != ':') return 0;
    size_t k = pos + 1;
    while (k < t.size() && IsWordByte(static_cast<unsigned char>(t[k])) && t[k] != '-') ++k;
    return k > pos + 1 && k < t.size() && t[k] == ':' ? k + 1 - pos : 0;
}

// One line of the source after the reference format: its text area and indicator.
struct Line {
    char indicator = ' ';
    std::string_view text;
};

Line SplitLine(std::string_view raw, RefFormat fmt) {
    Line l;
    if (fmt == RefFormat::Free) {
        if (!raw.empty() && (raw[0] == '*' || raw[0] == '/')) {
            l.indicator = '*';
        } else if (!raw.empty() && raw[0] == '-') {
            l.indicator = '-';
            l.text = raw.substr(1);
        } else if (raw.size() >= 2 && (raw[0] == 'D' || raw[0] == 'd') && raw[1] == ' ') {
            l.indicator = 'D';
        } else {
            l.text = raw;
        }
        return l;
    }
    if (raw.size() < 7) return l;  // sequence area only
    l.indicator = raw[6];
    size_t end = fmt == RefFormat::Fixed ? std::min<size_t>(raw.size(), 72) : raw.size();
    // Do not cut a double-byte character at column 72.
    if (end < raw.size() && end > 7 && !platform::text::IsCharBoundary(raw, end)) --end;
    l.text = raw.substr(7, end > 7 ? end - 7 : 0);
    return l;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    bytes = ss.str();
    return bytes.size() <= kMaxFileBytes;
}

Preprocessor::Preprocessor(CopySearch search, RefFormat sourceFormat, RefFormat copyFormat,
                           Diagnostics& diags)
    : m_search(std::move(search)), m_sourceFormat(sourceFormat), m_copyFormat(copyFormat), m_diags(diags) {}

std::vector<Token> Preprocessor::tokenize(std::string_view bytes, RefFormat fmt, uint32_t copy) {
    std::vector<Token> out;
    if (bytes.find('\0') != std::string_view::npos) {
        m_diags.add('S', {copy, 1}, "the file is not a COBOL text (it holds NUL bytes)");
        return out;
    }
    bool pictureNext = false;
    bool openLiteral = false;  // a literal runs past the end of the previous line
    size_t openIndex = 0;
    uint32_t lineNo = 0;
    size_t pos = 0;
    while (pos < bytes.size() && !m_diags.tooMany()) {
        size_t eol = bytes.find('\n', pos);
        std::string_view raw =
            bytes.substr(pos, eol == std::string_view::npos ? bytes.size() - pos : eol - pos);
        pos = eol == std::string_view::npos ? bytes.size() : eol + 1;
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        if (!raw.empty() && raw.back() == '\x1a') raw.remove_suffix(1);
        Line line = SplitLine(raw, fmt);
        char ind = line.indicator;
        if (ind == '*' || ind == '/' || ind == 'D' || ind == 'd') continue;
        std::string_view t = line.text;
        size_t i = 0;
        bool continuation = ind == '-';
        if (openLiteral) {
            Token& lt = out[openIndex];
            size_t q = continuation ? t.find(lt.quote) : std::string_view::npos;
            if (q == std::string_view::npos) {
                m_diags.add('E', lt.place, "a nonnumeric literal is not terminated");
                openLiteral = false;
            } else {
                // The literal goes on after the quote of the continuation line.
                i = q + 1;
                bool closed = ScanLiteral(t, i, lt.quote, lt.text);
                if (!closed) {
                    if (fmt == RefFormat::Fixed) lt.text.append(65 - std::min<size_t>(65, t.size()), ' ');
                    continue;
                }
                openLiteral = false;
            }
        } else if (continuation && !out.empty()) {
            // A word broken over two lines: the first word of this line joins it.
            while (i < t.size() && t[i] == ' ') ++i;
            Token& prev = out.back();
            if (prev.kind == TokKind::Word) {
                size_t s = i;
                while (i < t.size() && IsWordByte(static_cast<unsigned char>(t[i]))) ++i;
                prev.text.append(t.substr(s, i - s));
                prev.upper = ToUpperAscii(prev.text);
                prev.numeric = IsNumberText(prev.text);
            }
        }
        while (i < t.size()) {
            unsigned char c = static_cast<unsigned char>(t[i]);
            if (c == ' ' || c == '\t' || c == '\f') {
                ++i;
                continue;
            }
            Token tok;
            tok.place = {copy, lineNo};
            bool atEnd = false;
            auto sepFollows = [&](size_t k) { return k >= t.size() || t[k] == ' ' || t[k] == '\t'; };
            if ((c == ',' || c == ';') && sepFollows(i + 1)) {
                ++i;
                continue;
            }
            if (c == '*' && i + 1 < t.size() && t[i + 1] == '>') break;  // floating comment
            if (pictureNext) {
                size_t s = i;
                while (i < t.size() && t[i] != ' ' && t[i] != '\t') ++i;
                size_t e = i;
                while (e > s && (t[e - 1] == '.' || t[e - 1] == ',' || t[e - 1] == ';')) --e;
                tok.text = std::string(t.substr(s, e - s));
                tok.upper = ToUpperAscii(tok.text);
                out.push_back(tok);
                if (e < i && t[e] == '.') {
                    Token p;
                    p.kind = TokKind::Period;
                    p.text = p.upper = ".";
                    p.place = tok.place;
                    out.push_back(p);
                }
                pictureNext = false;
                continue;
            }
            if (c == '"' || c == '\'') {
                tok.kind = TokKind::Literal;
                tok.quote = static_cast<char>(c);
                ++i;
                bool closed = ScanLiteral(t, i, tok.quote, tok.text);
                // A prefix word written just before the quote (X"...", N"...", NC"...").
                if (!out.empty() && out.back().kind == TokKind::Word && out.back().place == tok.place &&
                    out.back().quote == 'p') {
                    const std::string& u = out.back().upper;
                    if (u == "X" || u == "N" || u == "NX" || u == "NC" || u == "Z" || u == "B" || u == "G" ||
                        u == "H") {
                        tok.prefix = u;
                        out.pop_back();
                    }
                }
                out.push_back(tok);
                if (!closed) {
                    if (fmt == RefFormat::Fixed)
                        out.back().text.append(65 - std::min<size_t>(65, t.size()), ' ');
                    openLiteral = true;
                    openIndex = out.size() - 1;
                }
                continue;
            }
            if (c == '.' && (sepFollows(i + 1))) {
                tok.kind = TokKind::Period;
                tok.text = tok.upper = ".";
                out.push_back(tok);
                ++i;
                continue;
            }
            if (c == '(' || c == ')') {
                tok.kind = c == '(' ? TokKind::LParen : TokKind::RParen;
                tok.text = tok.upper = std::string(1, static_cast<char>(c));
                out.push_back(tok);
                ++i;
                continue;
            }
            bool signedNumber = (c == '+' || c == '-') && i + 1 < t.size() &&
                                (std::isdigit(static_cast<unsigned char>(t[i + 1])) || t[i + 1] == '.') &&
                                (i == 0 || t[i - 1] == ' ' || t[i - 1] == '(');
            if (IsWordByte(c) && c != '-' ? true
                                          : TagLength(t, i) || signedNumber ||
                                                (c == '.' && i + 1 < t.size() &&
                                                 std::isdigit(static_cast<unsigned char>(t[i + 1])))) {
                size_t s = i;
                if (signedNumber) ++i;
                while (i < t.size()) {
                    unsigned char d = static_cast<unsigned char>(t[i]);
                    if (d >= 0x80 && IsLeadByte(static_cast<char>(d)) && i + 1 < t.size()) {
                        i += 2;
                    } else if (d == ':' && (i == s || t[i - 1] == '-') && TagLength(t, i)) {
                        i += TagLength(t, i);
                    } else if (IsWordByte(d)) {
                        ++i;
                    } else if ((d == '.' || d == ',') && i + 1 < t.size() &&
                               std::isdigit(static_cast<unsigned char>(t[i + 1])) &&
                               IsNumberText(std::string(t.substr(s, i - s)) + "0")) {
                        ++i;  // decimal point inside a number
                    } else {
                        break;
                    }
                }
                tok.text = std::string(t.substr(s, i - s));
                tok.upper = ToUpperAscii(tok.text);
                tok.numeric = IsNumberText(tok.text);
                // Remember whether a quote follows at once (a literal prefix).
                if (i < t.size() && (t[i] == '"' || t[i] == '\'')) tok.quote = 'p';
                out.push_back(tok);
                if (tok.upper == "PIC" || tok.upper == "PICTURE") {
                    pictureNext = true;
                    // "PIC IS X": skip IS.
                    size_t k = i;
                    while (k < t.size() && t[k] == ' ') ++k;
                    if (k + 2 <= t.size() && ToUpperAscii(t.substr(k, 2)) == "IS" &&
                        (k + 2 == t.size() || t[k + 2] == ' ')) {
                        Token is;
                        is.text = std::string(t.substr(k, 2));
                        is.upper = "IS";
                        is.place = tok.place;
                        out.push_back(is);
                        i = k + 2;
                    }
                }
                continue;
            }
            // Operators.
            tok.kind = TokKind::Operator;
            size_t n = 1;
            if (i + 1 < t.size()) {
                std::string_view two = t.substr(i, 2);
                if (two == "==" || two == "<=" || two == ">=" || two == "**" || two == "<>") n = 2;
            }
            tok.text = tok.upper = std::string(t.substr(i, n));
            i += n;
            out.push_back(tok);
            (void)atEnd;
        }
    }
    if (openLiteral) m_diags.add('E', out[openIndex].place, "a nonnumeric literal is not terminated");
    if (copy == 0) m_sourceLines = lineNo;
    return out;
}

std::vector<Token> Preprocessor::run(const std::string& path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        m_diags.add('S', {0, 0}, "the source file cannot be read: " + path);
        return {};
    }
    return runText(path, bytes);
}

std::vector<Token> Preprocessor::runText(const std::string& path, std::string_view bytes) {
    m_mainDir = fs::path(path).parent_path().string();
    if (bytes.empty()) {
        m_diags.add('S', {0, 0}, "the source file is empty");
        return {};
    }
    std::vector<Token> out;
    std::vector<std::string> stack{fs::weakly_canonical(path).string()};
    expand(tokenize(bytes, m_sourceFormat, 0), out, stack, false);
    return out;
}

namespace {

bool SameToken(const Token& a, const Token& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == TokKind::Literal) return a.text == b.text && a.prefix == b.prefix;
    return a.upper == b.upper;
}

struct Replacement {
    std::vector<Token> from, to;
    int partial = 0;  // 1 LEADING, 2 TRAILING
};

std::string TokensText(const std::vector<Token>& v) {
    std::string s;
    for (const auto& t : v) {
        if (!s.empty()) s += ' ';
        if (t.kind == TokKind::Literal)
            s += t.prefix + t.quote + t.text + t.quote;
        else
            s += t.text;
    }
    return s;
}

std::vector<Token> ApplyReplacing(const std::vector<Token>& in, const std::vector<Replacement>& reps) {
    if (reps.empty()) return in;
    std::vector<Token> out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size();) {
        bool done = false;
        for (const auto& r : reps) {
            if (r.from.empty()) continue;
            if (r.partial) {
                const Token& t = in[i];
                const std::string& p = r.from[0].upper;
                if (t.kind == TokKind::Word && t.upper.size() > p.size()) {
                    bool lead = r.partial == 1 && t.upper.compare(0, p.size(), p) == 0;
                    bool trail =
                        r.partial == 2 && t.upper.compare(t.upper.size() - p.size(), p.size(), p) == 0;
                    if (lead || trail) {
                        Token n = t;
                        std::string rep = r.to.empty() ? "" : r.to[0].text;
                        n.text = lead ? rep + t.text.substr(p.size())
                                      : t.text.substr(0, t.text.size() - p.size()) + rep;
                        n.upper = ToUpperAscii(n.text);
                        out.push_back(n);
                        ++i;
                        done = true;
                        break;
                    }
                }
                continue;
            }
            if (r.from.size() == 1 && r.from[0].kind == TokKind::Word &&
                r.from[0].text.find(':') != std::string::npos) {
                // ==:TAG:== replaces the placeholder inside words.
                const Token& t = in[i];
                size_t at = t.kind == TokKind::Word ? t.upper.find(r.from[0].upper) : std::string::npos;
                if (at == std::string::npos) continue;
                Token n = t;
                std::string rep;
                for (const auto& x : r.to) rep += x.text;
                n.text = t.text.substr(0, at) + rep + t.text.substr(at + r.from[0].text.size());
                n.upper = ToUpperAscii(n.text);
                n.numeric = IsNumberText(n.text);
                out.push_back(n);
                ++i;
                done = true;
                break;
            }
            if (i + r.from.size() > in.size()) continue;
            bool match = true;
            for (size_t k = 0; k < r.from.size() && match; ++k) match = SameToken(in[i + k], r.from[k]);
            if (!match) continue;
            for (Token n : r.to) {
                n.place = in[i].place;
                out.push_back(n);
            }
            i += r.from.size();
            done = true;
            break;
        }
        if (!done) out.push_back(in[i++]);
    }
    return out;
}

}  // namespace

void Preprocessor::expand(std::vector<Token> in, std::vector<Token>& out, std::vector<std::string>& stack,
                          bool inSubSchema) {
    for (size_t i = 0; i < in.size();) {
        const Token& t = in[i];
        if (t.kind == TokKind::Word) {
            if (t.upper == "COPY") {
                i = copyStatement(in, i, out, stack, inSubSchema);
                continue;
            }
            if ((t.upper == "SUB-SCHEMA" || t.upper == "SUBSCHEMA") && i + 1 < in.size() &&
                in[i + 1].isWord("SECTION"))
                inSubSchema = true;
            else if (inSubSchema && i + 1 < in.size() &&
                     (in[i + 1].isWord("SECTION") || in[i + 1].isWord("DIVISION")))
                inSubSchema = false;
        }
        out.push_back(std::move(in[i]));
        ++i;
    }
}

size_t Preprocessor::copyStatement(const std::vector<Token>& in, size_t i, std::vector<Token>& out,
                                   std::vector<std::string>& stack, bool inSubSchema) {
    const SaiPlace at = in[i].place;
    ++i;
    SaiCopy copy;
    copy.place = at;
    if (i >= in.size() || (in[i].kind != TokKind::Word && in[i].kind != TokKind::Literal)) {
        m_diags.add('E', at, "COPY is not followed by a text name");
        return i;
    }
    copy.textName = in[i].text;
    ++i;
    if (i + 1 < in.size() && (in[i].isWord("OF") || in[i].isWord("IN"))) {
        copy.library = in[i + 1].text;
        i += 2;
    }
    if (i < in.size() && in[i].isWord("SUPPRESS")) {
        copy.suppress = true;
        ++i;
    }
    std::vector<Replacement> reps;
    if (i < in.size() && in[i].isWord("REPLACING")) {
        size_t startRep = i + 1;
        ++i;
        auto operand = [&](std::vector<Token>& into) -> bool {
            if (i >= in.size()) return false;
            if (in[i].kind == TokKind::Operator && in[i].text == "==") {
                ++i;
                while (i < in.size() && !(in[i].kind == TokKind::Operator && in[i].text == "=="))
                    into.push_back(in[i++]);
                if (i >= in.size()) return false;
                ++i;
                return true;
            }
            if (in[i].kind == TokKind::Period) return false;
            into.push_back(in[i++]);
            // An identifier operand may be qualified or subscripted: OF/IN name, ( ... ).
            while (i + 1 < in.size() && (in[i].isWord("OF") || in[i].isWord("IN"))) {
                into.push_back(in[i++]);
                into.push_back(in[i++]);
            }
            return true;
        };
        while (i < in.size() && in[i].kind != TokKind::Period) {
            Replacement r;
            if (in[i].isWord("LEADING")) {
                r.partial = 1;
                ++i;
            } else if (in[i].isWord("TRAILING")) {
                r.partial = 2;
                ++i;
            }
            if (!operand(r.from) || i >= in.size() || !in[i].isWord("BY")) {
                m_diags.add('E', at, "the REPLACING phrase of COPY is incomplete");
                break;
            }
            ++i;
            if (!operand(r.to)) {
                m_diags.add('E', at, "the REPLACING phrase of COPY is incomplete");
                break;
            }
            reps.push_back(std::move(r));
        }
        copy.replacing = TokensText(std::vector<Token>(in.begin() + startRep, in.begin() + i));
    }
    if (i < in.size() && in[i].kind == TokKind::Period) {
        ++i;
    } else {
        m_diags.add('E', at, "the COPY statement does not end with a period");
    }

    // The folder of the text that holds the statement is searched first.
    std::string fromDir = at.copy == 0 ? m_mainDir : m_copyDirs[at.copy - 1];
    uint8_t kind = 1;
    copy.path = findMember(copy.textName, copy.library, kind, fromDir);
    copy.kind = inSubSchema ? static_cast<uint8_t>(CopyKind::SubSchema) : kind;
    m_copies.push_back(copy);
    m_copyDirs.push_back(copy.path.empty() ? fromDir : fs::path(copy.path).parent_path().string());
    uint32_t index = static_cast<uint32_t>(m_copies.size());
    SaiCopy& rec = m_copies.back();
    if (rec.path.empty()) {
        m_diags.add('E', at, "the copy library member " + copy.textName + " is not found");
        return i;
    }
    if (kind == static_cast<uint8_t>(CopyKind::Screen) || kind == static_cast<uint8_t>(CopyKind::Form)) {
        rec.found = true;  // definition files are not COBOL text
        return i;
    }
    std::string canon = fs::weakly_canonical(rec.path).string();
    if (std::find(stack.begin(), stack.end(), canon) != stack.end()) {
        m_diags.add('E', at, "the copy library member " + copy.textName + " copies itself");
        return i;
    }
    if (stack.size() > kMaxCopyDepth) {
        m_diags.add('E', at, "COPY statements are nested too deeply");
        return i;
    }
    std::string bytes;
    if (!ReadWholeFile(rec.path, bytes)) {
        m_diags.add('E', at, "the copy library member cannot be read: " + rec.path);
        return i;
    }
    rec.found = true;
    stack.push_back(canon);
    expand(ApplyReplacing(tokenize(bytes, m_copyFormat, index), reps), out, stack, inSubSchema);
    stack.pop_back();
    return i;
}

namespace {

// A file in folder whose name equals name exactly, else one that differs only in case.
std::string FindInFolder(const std::string& folder, const std::string& name) {
    std::error_code ec;
    fs::path p = fs::path(folder.empty() ? "." : folder) / name;
    if (fs::is_regular_file(p, ec)) return p.string();
    std::string upper = ToUpperAscii(name);
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (ToUpperAscii(it->path().filename().string()) == upper && it->is_regular_file(ec))
            return it->path().string();
    }
    return {};
}

}  // namespace

std::string Preprocessor::findMember(const std::string& name, const std::string& library, uint8_t& kind,
                                     const std::string& fromDir) const {
    kind = 1;
    if (name.empty() || name.find('\0') != std::string::npos) return {};
    std::string lib = ToUpperAscii(library);
    const std::vector<std::string>* folders = &m_search.libFolders;
    const std::vector<std::string>* suffixes = &m_search.copySuffixes;
    std::vector<std::string> envFolders;
    if (lib == "XMDLIB") {
        folders = &m_search.formFolders;
        suffixes = &m_search.vkadSuffixes;
    } else if (lib == "XFDLIB") {
        folders = &m_search.fileFolders;
        suffixes = &m_search.ffdSuffixes;
        kind = 4;
    } else if (!library.empty()) {
        // Another library name may be an environment variable naming a folder.
        if (const char* v = std::getenv(library.c_str()); v && *v) envFolders.push_back(v);
    }
    std::vector<std::string> order;
    if (fs::path(name).is_absolute()) {
        order.push_back("");
    } else {
        for (const auto& f : envFolders) order.push_back(f);
        if (lib != "XMDLIB" && lib != "XFDLIB") order.push_back(fromDir);
        for (const auto& f : *folders) order.push_back(f);
    }
    std::vector<std::string> names{name};
    for (const auto& s : *suffixes)
        if (!s.empty()) names.push_back(name + "." + s);
    for (const auto& folder : order) {
        for (const auto& n : names) {
            std::string found =
                fs::path(n).is_absolute() ? (fs::is_regular_file(n) ? n : "") : FindInFolder(folder, n);
            if (found.empty()) continue;
            if (lib == "XMDLIB") {
                // Screen definitions are the "s" suffixes, form definitions the "p" ones.
                std::string ext = platform::text::ToLowerAscii(fs::path(found).extension().string());
                kind = (ext == ".pmd" || ext == ".pmu") ? 3 : 2;
                for (const auto& s : *suffixes)
                    if ("." + s == ext && !s.empty() && (s[0] == 'p' || s[0] == 'P')) kind = 3;
            }
            return found;
        }
    }
    if (lib == "XMDLIB") kind = 2;
    return {};
}

}  // namespace outside::kcobolc
