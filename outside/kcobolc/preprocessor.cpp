// Reference formats, tokenising, COPY expansion and REPLACE of the COBOL front end.
#include "outside/kcobolc/preprocessor.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "outside/kcobolc/keywords.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

namespace fs = std::filesystem;
using platform::text::IsLeadByte;
using platform::text::ToUpperAscii;

namespace outside::kcobolc {

namespace {

// The quote of a period after COPY X.. that the copy's expansion decides on.
constexpr char kEmptySentence = 'e';
constexpr size_t kMaxCopyDepth = 50;
constexpr size_t kMaxFileBytes = 256u * 1024 * 1024;
constexpr size_t kFixedTextArea = 65;  // columns 8 to 72

// Byte classes: 1 a byte of a word, 2 a digit, 4 a letter, 8 a lower-case
// letter, 16 a single-byte byte of a word, 32 one of those that is no digit.
constexpr uint8_t kAsciiWord = 16, kNotDigit = 32;
constexpr std::array<uint8_t, 256> kByteClass = [] {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        bool digit = c >= '0' && c <= '9', upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z';
        bool ascii = digit || upper || lower || c == '-' || c == '_' || c == '$' || c == '#' || c == '@';
        t[c] = static_cast<uint8_t>((ascii || c >= 0x80 ? 1 : 0) | (digit ? 2 : 0) |
                                    (upper || lower ? 4 : 0) | (lower ? 8 : 0) | (ascii ? kAsciiWord : 0) |
                                    (ascii && !digit ? kNotDigit : 0));
    }
    return t;
}();

inline bool IsDigit(unsigned char c) {
    return kByteClass[c] & 2;
}
inline bool IsAlpha(unsigned char c) {
    return kByteClass[c] & 4;
}
inline bool IsWordByte(unsigned char c) {
    return kByteClass[c] & 1;
}
// Whether any byte of s is 0x80 or above, tested eight bytes at a time.
bool HasHighByte(std::string_view s) {
    const char* p = s.data();
    size_t n = s.size();
    uint64_t any = 0;
    if (n < 8) {
        for (; n > 0; ++p, --n) any |= static_cast<unsigned char>(*p);
    } else {
        // The last eight bytes overlap the ones before them.
        std::memcpy(&any, p + n - 8, 8);
        for (; n >= 8; p += 8, n -= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            any |= w;
        }
    }
    return (any & 0x8080808080808080ull) != 0;
}

// The end of the run of single-byte word bytes from i, sixteen bytes a step
// while the text holds them; seen gets kLower where the run holds a
// lower-case letter and kNotDigit where it holds a byte that is no digit.
constexpr uint8_t kLower = 8;
[[gnu::always_inline]] inline size_t AsciiWordRun(std::string_view t, size_t i, uint8_t& seen) {
#if defined(__SSE2__)
    const auto range = [](__m128i x, char lo, char hi) {
        const __m128i d = _mm_sub_epi8(x, _mm_set1_epi8(lo));
        return _mm_cmpeq_epi8(_mm_subs_epu8(d, _mm_set1_epi8(static_cast<char>(hi - lo))),
                              _mm_setzero_si128());
    };
    const auto is = [](__m128i x, char c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(c)); };
    for (; i + 16 <= t.size();) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + i));
        const __m128i digit = range(x, '0', '9');
        const __m128i lower = range(x, 'a', 'z');
        const __m128i letter = range(_mm_or_si128(x, _mm_set1_epi8(0x20)), 'a', 'z');
        const __m128i marks = _mm_or_si128(_mm_or_si128(is(x, '-'), is(x, '_')),
                                           _mm_or_si128(_mm_or_si128(is(x, '$'), is(x, '#')), is(x, '@')));
        const __m128i notDigit = _mm_or_si128(letter, marks);
        const unsigned word = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(notDigit, digit)));
        const unsigned len = static_cast<unsigned>(std::countr_zero(~word | 0x10000u));
        const unsigned in = (1u << len) - 1;
        if (static_cast<unsigned>(_mm_movemask_epi8(lower)) & in) seen |= kLower;
        if (static_cast<unsigned>(_mm_movemask_epi8(notDigit)) & in) seen |= kNotDigit;
        i += len;
        if (len < 16) return i;
    }
#endif
    for (; i < t.size(); ++i) {
        const uint8_t cls = kByteClass[static_cast<unsigned char>(t[i])];
        if (!(cls & kAsciiWord)) break;
        seen |= cls;
    }
    return i;
}

// The first byte at or after i that is not a space (fixed-format lines are
// mostly spaces), sixteen bytes a step.
[[gnu::always_inline]] inline size_t SkipSpaces(std::string_view t, size_t i) {
#if defined(__SSE2__)
    const __m128i spaces = _mm_set1_epi8(' ');
    const auto others = [&](size_t at) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + at));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, spaces))) ^ 0xFFFFu;
    };
    for (; i + 16 <= t.size(); i += 16)
        if (const unsigned m = others(i)) return i + static_cast<size_t>(std::countr_zero(m));
    if (t.size() >= 16 && i < t.size()) {
        // The last sixteen bytes, of which those before i are already known to be spaces.
        const unsigned m = others(t.size() - 16) >> (i - (t.size() - 16));
        return m ? i + static_cast<size_t>(std::countr_zero(m)) : t.size();
    }
#endif
    while (i < t.size() && t[i] == ' ') ++i;
    return i;
}

// Where the text of a line ends: after its last byte that is not a space.
size_t TextEnd(std::string_view t) {
    size_t n = t.size();
#if defined(__SSE2__)
    const __m128i spaces = _mm_set1_epi8(' ');
    for (; n >= 16; n -= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + n - 16));
        const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, spaces))) ^ 0xFFFFu;
        if (m) return n - 16 + 32 - static_cast<size_t>(std::countl_zero(m));
    }
#endif
    while (n > 0 && t[n - 1] == ' ') --n;
    return n;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\f';
}

bool IsNumberText(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool digit = false, point = false;
    for (; i < s.size(); ++i) {
        if (IsDigit(static_cast<unsigned char>(s[i]))) {
            digit = true;
        } else if ((s[i] == '.' || s[i] == ',') && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

// Length of a ":TAG:" at pos (a partial-word placeholder of COPY REPLACING), 0 when none.
size_t TagLength(std::string_view t, size_t pos) {
    if (pos >= t.size() || t[pos] != ':') return 0;
    size_t k = pos + 1;
    while (k < t.size() && IsWordByte(static_cast<unsigned char>(t[k])) && t[k] != '-') ++k;
    return k > pos + 1 && k < t.size() && t[k] == ':' ? k + 1 - pos : 0;
}

// Sets upper, numeric and the word class of a word from its text.
void Classify(Token& t, TextPool& pool) {
    bool lower = false;
    for (size_t i = 0; i < t.text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(t.text[i]);
        if (IsLeadByte(c) && i + 1 < t.text.size()) {
            ++i;
        } else if (c >= 'a' && c <= 'z') {
            lower = true;
            break;
        }
    }
    t.upper = lower ? pool.keep(ToUpperAscii(t.text)) : t.text;
    if (t.kind != TokKind::Word) return;
    unsigned char first = t.text.empty() ? 0 : static_cast<unsigned char>(t.text[0]);
    t.numeric = (IsDigit(first) || first == '+' || first == '-' || first == '.') && IsNumberText(t.text);
    t.wordClass = IsAlpha(first) ? WordClassOf(t.upper) : 0;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c != prefix[i]) return false;
    }
    return true;
}

std::string_view TrimLeftView(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    return s.substr(i);
}

// The first word of a text, upper case (ASCII words only).
std::string FirstWordUpper(std::string_view t) {
    t = TrimLeftView(t);
    size_t k = 0;
    while (k < t.size() && IsWordByte(static_cast<unsigned char>(t[k])) &&
           static_cast<unsigned char>(t[k]) < 0x80)
        ++k;
    return ToUpperAscii(t.substr(0, k));
}

bool IsCommentParagraph(std::string_view upper) {
    return upper == "AUTHOR" || upper == "INSTALLATION" || upper == "DATE-WRITTEN" ||
           upper == "DATE-COMPILED" || upper == "SECURITY" || upper == "REMARKS";
}

// Words that end a comment-entry in free format (headers that begin a line).
bool IsHeaderWord(const std::string& w) {
    static const char* const kHeaders[] = {
        "PROGRAM-ID",   "CLASS-ID",       "METHOD-ID",    "FACTORY",      "OBJECT",        "FUNCTION-ID",
        "INTERFACE-ID", "AUTHOR",         "INSTALLATION", "DATE-WRITTEN", "DATE-COMPILED", "SECURITY",
        "REMARKS",      "IDENTIFICATION", "ID",           "ENVIRONMENT",  "DATA",          "PROCEDURE",
        "END",          "COPY",           "OPTIONS"};
    for (const char* h : kHeaders)
        if (w == h) return true;
    return false;
}

// Listing-control statements (EJECT, SKIP1-3, TITLE) that stand alone on their line.
bool IsListingLine(std::string_view t) {
    t = TrimLeftView(t);
    size_t k = 0;
    while (k < t.size() && k < 6 && t[k] != ' ' && t[k] != '.') ++k;
    const std::string_view w = t.substr(0, k);
    if (StartsWithNoCase(w, "TITLE") && k == 5) {
        std::string_view rest = TrimLeftView(t.substr(5));
        return !rest.empty() && (rest[0] == '"' || rest[0] == '\'');
    }
    const bool eject = k == 5 && StartsWithNoCase(w, "EJECT");
    const bool skip = k == 5 && StartsWithNoCase(w, "SKIP") && w[4] >= '1' && w[4] <= '3';
    if (!eject && !skip) return false;
    for (char c : t.substr(k))
        if (!IsBlank(c) && c != '.') return false;
    return true;
}

std::string Printable(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7F) return std::string("'") + c + "'";
    return platform::text::Format("0x%02X", u);
}

// Called when a COPY statement that starts at index start of the tokens is
// complete: replaces it with the text it brings in.
using CopyHook = std::function<void(TokenList& out, size_t start, bool inSubSchema)>;

// The state of tokenising one file.
class Lexer {
public:
    Lexer(TextPool& pool, Diagnostics& diags, uint32_t copy, RefFormat fmt, TokenList& out)
        : m_pool(pool), m_diags(diags), m_copy(copy), m_fmt(fmt), m_out(out) {}
    // COPY statements are expanded as they are read; a REPLACE sets sawReplace.
    void expandCopies(const CopyHook* hook, bool inSubSchema, bool* sawReplace) {
        m_hook = hook;
        m_inSubSchema = inSubSchema;
        m_sawReplace = sawReplace;
    }

    uint32_t run(std::string_view bytes);

private:
    // tabs, high: whether raw holds a tab, and a byte of 0x80 or above.
    void line(std::string_view raw, bool tabs, bool high);
    std::string_view expandTabs(std::string_view raw);
    bool directive(std::string_view t);
    bool nextContinues() const;
    bool continuesAfter(std::string_view t, size_t i) const;
    bool nextStartsWithDigit() const;
    size_t continueText(std::string_view t, size_t i);
    size_t continueLiteral(std::string_view t, bool continuation);
    size_t scanLiteral(std::string_view t, size_t i);
    [[gnu::always_inline]] size_t scanWord(std::string_view t, size_t i, bool signedNumber);
    [[gnu::noinline]] size_t scanWordRest(std::string_view t, size_t s, size_t i, uint8_t seen);
    [[gnu::always_inline]] size_t endWord(std::string_view t, size_t s, size_t i, uint8_t seen, bool other);
    [[gnu::noinline]] size_t actingWord(Token& tok, std::string_view t, size_t i);
    [[gnu::noinline]] std::string_view upperText(std::string_view text);
    size_t scanPicture(std::string_view t, size_t i);
    size_t scanExec(std::string_view t, size_t i);
    void closeLiteral();
    // Most tokens only go to the list; those the reading acts on, and every
    // token of a COPY statement, go through pushActing.
    [[gnu::always_inline]] void push(Token& tok) {
        m_execPending = false;
        if (!(tok.wordClass & wc::Lexer) && m_copyAt == std::string::npos) [[likely]] {
            m_out.push_back(tok);
            return;
        }
        pushActing(tok);
    }
    void pushActing(Token& tok);
    void endCopy();
    void copyEmptySentence();
    void includeMember();
    Token make(TokKind kind) const {
        Token t;
        t.kind = kind;
        t.place = {m_copy, m_line};
        return t;
    }

    TextPool& m_pool;
    Diagnostics& m_diags;
    uint32_t m_copy;
    RefFormat m_fmt;
    TokenList& m_out;
    uint32_t m_line = 0;
    size_t m_lineStart = 0;   // index in m_out of the line's first token
    std::string_view m_next;  // the line after the one being read
    bool m_hasNext = false;
    bool m_pictureNext = false;
    bool m_pictureOpen = false;  // the last token is a picture string that a continuation line goes on
    bool m_tabSeen = false;
    bool m_inId = false;          // inside an IDENTIFICATION DIVISION
    bool m_commentEntry = false;  // inside a comment-entry
    // A nonnumeric literal open at the end of the previous line.
    bool m_openLiteral = false;
    size_t m_literal = 0;  // its token index
    std::string m_acc;     // its text so far
    // A literal closed at the end of the text area: a continuation line that
    // begins with two quotes makes that quote the first of a doubled pair.
    bool m_closedAtEnd = false;
    // Free format: a literal followed by "-" at the end of its line.
    bool m_freeContinued = false;
    // EXEC ... END-EXEC.
    bool m_execPending = false;
    bool m_inExec = false;
    bool m_sql = false;
    bool m_into = false;
    int m_parens = 0;
    uint8_t m_parenUse = 1;
    size_t m_exec = 0;
    std::string m_lastWord;
    // EXEC SQL INCLUDE name: the member is brought in as a COPY member is.
    int m_execWords = 0;  // the words of the block so far
    std::string_view m_include;
    bool m_includeLiteral = false;
    // COPY statements.
    const CopyHook* m_hook = nullptr;
    bool m_inSubSchema = false;
    bool* m_sawReplace = nullptr;
    size_t m_copyAt = std::string::npos;  // the COPY word of the statement being read
    bool m_inPseudo = false;              // between == and ==
};

// What the reading of a line needs to know of its bytes: whether they hold
// a tab, and a byte of 0x80 or above (of a double-byte character).
struct LineBytes {
    std::string_view raw;
    bool tabs = false, high = false;
};

// The line that starts at pos (without its line end); pos moves past it. The
// line end and the tabs and high bytes before it are found in one pass,
// sixteen bytes a step.
#if defined(__x86_64__)
// The same thirty-two bytes a step, where the processor can.
[[gnu::target("avx2")]] size_t LineEndWide(const char* p, size_t eol, size_t n, unsigned& tabs,
                                           unsigned& high, bool& found) {
    const __m256i newline = _mm256_set1_epi8('\n'), tab = _mm256_set1_epi8('\t');
    for (; eol + 32 <= n; eol += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + eol));
        const unsigned nl = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, newline)));
        const unsigned t = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, tab)));
        const unsigned h = static_cast<unsigned>(_mm256_movemask_epi8(x));
        if (nl) {
            const unsigned before = (nl & (0u - nl)) - 1;
            tabs |= t & before, high |= h & before;
            found = true;
            return eol + static_cast<size_t>(std::countr_zero(nl));
        }
        tabs |= t, high |= h;
    }
    return eol;
}

bool CanReadWide() {
    static const bool can = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return can;
}
#endif

LineBytes TakeLine(std::string_view bytes, size_t& pos) {
    LineBytes l;
    const char* const p = bytes.data();
    const size_t n = bytes.size();
    size_t eol = pos;
    bool found = false;
#if defined(__SSE2__)
    const __m128i newline = _mm_set1_epi8('\n'), tab = _mm_set1_epi8('\t');
    unsigned tabs = 0, high = 0;
#if defined(__x86_64__)
    if (CanReadWide()) eol = LineEndWide(p, eol, n, tabs, high, found);
#endif
    for (; !found && eol + 16 <= n; eol += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + eol));
        const unsigned nl = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, newline)));
        unsigned t = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, tab)));
        unsigned h = static_cast<unsigned>(_mm_movemask_epi8(x));
        if (nl) {
            const unsigned before = (nl & (0u - nl)) - 1;  // the bytes before the first line end
            tabs |= t & before, high |= h & before;
            eol += static_cast<size_t>(std::countr_zero(nl));
            found = true;
            break;
        }
        tabs |= t, high |= h;
    }
    l.tabs = tabs != 0, l.high = high != 0;
#endif
    for (; !found && eol < n; ++eol) {
        const unsigned char c = static_cast<unsigned char>(p[eol]);
        if (c == '\n') {
            found = true;
            break;
        }
        l.tabs |= c == '\t', l.high |= c >= 0x80;
    }
    l.raw = std::string_view(p + pos, eol - pos);
    pos = found ? eol + 1 : n;
    if (!l.raw.empty() && l.raw.back() == '\r') l.raw.remove_suffix(1);
    if (!l.raw.empty() && l.raw.back() == '\x1a') l.raw.remove_suffix(1);
    return l;
}

uint32_t Lexer::run(std::string_view bytes) {
    size_t pos = 0;
    // Each line is read knowing the next, which may continue its last word.
    m_hasNext = pos < bytes.size();
    LineBytes next;
    if (m_hasNext) next = TakeLine(bytes, pos);
    m_next = next.raw;
    while (m_hasNext && !m_diags.tooMany()) {
        const LineBytes l = next;
        m_hasNext = pos < bytes.size();
        next = m_hasNext ? TakeLine(bytes, pos) : LineBytes{};
        m_next = next.raw;
        ++m_line;
        line(l.raw, l.tabs, l.high);
    }
    if (m_openLiteral) {
        m_diags.add('E', m_out[m_literal].place, "a nonnumeric literal is not terminated");
        closeLiteral();
    }
    if (m_inExec) {
        m_diags.add('E', m_out[m_exec].place, "END-EXEC is missing");
        Token e = make(TokKind::ExecEnd);
        e.text = e.upper = "END-EXEC";
        m_out.push_back(e);
    }
    if (m_copyAt != std::string::npos && m_hook) endCopy();
    return m_line;
}

// COPY X.. : the second period is an empty sentence after the statement,
// dropped when the text brought in ends with a period of its own.
void Lexer::copyEmptySentence() {
    m_diags.add('W', m_out[m_copyAt].place,
                "a second period follows the COPY statement: it is read as an empty sentence");
    Token p = make(TokKind::Period);
    p.text = p.upper = ".";
    push(p);
    p.quote = kEmptySentence;
    if (!m_hook || m_out.empty() || m_out.back().kind != TokKind::Period) m_out.push_back(p);
}

void Lexer::endCopy() {
    size_t at = m_copyAt;
    m_copyAt = std::string::npos;
    m_inPseudo = false;
    (*m_hook)(m_out, at, m_inSubSchema);
}

// EXEC SQL INCLUDE member END-EXEC: the member's text comes in before the
// block, as COPY member. brings it in; the block stays for the parse. The
// members the database's precompiler supplies are not looked for.
void Lexer::includeMember() {
    const SaiPlace at = m_out[m_exec].place;
    TokenList block(m_out.begin() + static_cast<std::ptrdiff_t>(m_exec), m_out.end(), m_out.get_allocator());
    m_out.resize(m_exec);
    const std::string upper = ToUpperAscii(m_include);
    if (!m_includeLiteral && (upper == "SQLCA" || upper == "SQLDA" || upper == "ORACA")) {
        m_diags.add('W', at,
                    "EXEC SQL INCLUDE " + std::string(m_include) +
                        ": the member is supplied by the database's precompiler and is not looked for");
    } else {
        Token copy = make(TokKind::Word);
        copy.text = "COPY";
        Classify(copy, m_pool);
        Token name = make(m_includeLiteral ? TokKind::Literal : TokKind::Word);
        name.text = m_include;
        if (m_includeLiteral)
            name.upper = name.text;
        else
            Classify(name, m_pool);
        Token period = make(TokKind::Period);
        period.text = period.upper = ".";
        for (Token* tok : {&copy, &name, &period}) {
            tok->place = at;
            push(*tok);
        }
    }
    m_out.insert(m_out.end(), block.begin(), block.end());
    m_include = {};
}

void Lexer::closeLiteral() {
    m_out[m_literal].text = m_pool.keep(m_acc);
    m_openLiteral = false;
}

void Lexer::pushActing(Token& tok) {
    const bool copyWord = (tok.wordClass & wc::Lexer) && tok.isWord("COPY");
    if (!m_hook) {
        // Only where a COPY statement ends is followed (for COPY X..).
        if (copyWord) {
            m_copyAt = m_out.size();
            m_inPseudo = false;
        } else if (m_copyAt != std::string::npos) {
            if (tok.kind == TokKind::Operator && tok.text == "==")
                m_inPseudo = !m_inPseudo;
            else if (tok.kind == TokKind::Period && !m_inPseudo)
                m_copyAt = std::string::npos;
        }
        m_out.push_back(tok);
        return;
    }
    if (copyWord && m_copyAt != std::string::npos) endCopy();  // the last one lacks its period
    m_out.push_back(tok);
    if (copyWord) {
        m_copyAt = m_out.size() - 1;
        m_inPseudo = false;
    } else if (m_copyAt != std::string::npos) {
        if (tok.kind == TokKind::Operator && tok.text == "==")
            m_inPseudo = !m_inPseudo;
        else if (tok.kind == TokKind::Period && !m_inPseudo)
            endCopy();
    } else if (tok.kind == TokKind::Word && (tok.wordClass & wc::Lexer)) {
        if (Eq(tok.upper, "REPLACE")) {
            *m_sawReplace = true;
        } else if ((Eq(tok.upper, "SECTION") || Eq(tok.upper, "DIVISION")) && m_out.size() >= 2) {
            const Token& prev = m_out[m_out.size() - 2];
            m_inSubSchema =
                Eq(tok.upper, "SECTION") && (prev.isWord("SUB-SCHEMA") || prev.isWord("SUBSCHEMA"));
        }
    }
}

// Compiler-directing lines of their own: >>directives and @OPTIONS. True when
// the line is taken up.
bool Lexer::directive(std::string_view t) {
    std::string_view s = TrimLeftView(t);
    if (s.size() >= 2 && s[0] == '>' && s[1] == '>') {
        std::string_view d = s.substr(2);
        if (StartsWithNoCase(d, "SOURCE")) {
            std::string rest = ToUpperAscii(d.substr(6));
            if (rest.find("FREE") != std::string::npos)
                m_fmt = RefFormat::Free;
            else if (rest.find("VARIABLE") != std::string::npos)
                m_fmt = RefFormat::Variable;
            else if (rest.find("FIXED") != std::string::npos)
                m_fmt = RefFormat::Fixed;
        } else if (!StartsWithNoCase(d, "D ") && d != "D" && !d.empty()) {
            m_diags.add('W', {m_copy, m_line},
                        "the compiler directive >>" + FirstWordUpper(d) + " is not applied");
        }
        return true;
    }
    return StartsWithNoCase(s, "@OPTIONS");
}

// Tabs stop every 8 columns; they are expanded before the columns are taken.
std::string_view Lexer::expandTabs(std::string_view raw) {
    std::string ex;
    for (char c : raw) {
        if (c == '\t')
            ex.append(8 - ex.size() % 8, ' ');
        else
            ex += c;
    }
    if (m_fmt == RefFormat::Fixed && !m_tabSeen) {
        m_tabSeen = true;
        m_diags.add('W', {m_copy, m_line},
                    "a tab is read as blanks up to the next tab stop (every 8 columns)");
    }
    return m_pool.keep(std::move(ex));
}

// Whether the next line is a continuation line.
bool Lexer::nextContinues() const {
    if (!m_hasNext) return false;
    if (m_fmt == RefFormat::Free) return !m_next.empty() && m_next[0] == '-';
    // A tab before column 7 leaves the indicator blank.
    return m_next.size() > 6 && m_next[6] == '-' && !std::memchr(m_next.data(), '\t', 6);
}

// Whether the text from i on is blank and the next line continues it: the
// last text of the line then joins the first of the next without a space.
bool Lexer::continuesAfter(std::string_view t, size_t i) const {
    return nextContinues() && SkipSpaces(t, i) == t.size();
}

// Whether the text of the next line begins with a digit.
bool Lexer::nextStartsWithDigit() const {
    std::string_view t = m_next.substr(std::min<size_t>(m_next.size(), m_fmt == RefFormat::Free ? 1 : 7));
    size_t k = t.find_first_not_of(" \t");
    return k != std::string_view::npos && IsDigit(static_cast<unsigned char>(t[k]));
}

void Lexer::line(std::string_view raw, bool tabs, bool high) {
    // Only a continuation line goes on with an open picture string.
    const bool pictureOpen = std::exchange(m_pictureOpen, false);
    bool tabbed = false;
    if (m_fmt != RefFormat::Free && tabs) {
        raw = expandTabs(raw);
        tabbed = true;
    }
    char ind = ' ';
    std::string_view t;
    if (m_fmt == RefFormat::Free) {
        if (!raw.empty() && (raw[0] == '*' || raw[0] == '/') &&
            !(raw.size() > 1 && raw[1] == '>' && raw[0] == '*')) {
            return;
        } else if (!raw.empty() && raw[0] == '-') {
            ind = '-';
            t = raw.substr(1);
        } else if (raw.size() >= 2 && (raw[0] == 'D' || raw[0] == 'd') && raw[1] == ' ') {
            return;
        } else {
            t = raw;
        }
    } else {
        if (raw.size() < 7) {
            if (directive(raw)) return;
            return;  // sequence area only
        }
        ind = raw[6];
        size_t end = m_fmt == RefFormat::Fixed ? std::min<size_t>(raw.size(), 72) : raw.size();
        // Do not cut a double-byte character at column 72 (only a line
        // with a byte of 0x80 or above can hold one).
        if (high && end < raw.size() && end > 7 && HasHighByte({raw.data() + 7, end - 7})) {
            size_t k = 7;  // the indicator before it is one byte
            while (k < end) k += IsLeadByte(raw[k]) ? 2 : 1;
            if (k > end) --end;
        }
        t = {raw.data() + 7, end > 7 ? end - 7 : 0};
        if (ind == '*' || ind == '/' || ind == 'D' || ind == 'd') return;
        if (tabbed && m_fmt == RefFormat::Fixed && raw.size() > 72 &&
            raw.find_first_not_of(' ', 72) != std::string_view::npos)
            m_diags.add(
                'W', {m_copy, m_line},
                "with its tabs expanded the line passes column 72: the text after column 72 is not read");
        if (ind != ' ' && ind != '-') {
            if (directive(raw)) return;
            if (ind == '\0' || ind == '\t') {
                ind = ' ';
            } else {
                m_diags.add('W', {m_copy, m_line},
                            "column 7 holds " + Printable(ind) +
                                ", which is not an indicator: the line is read as a "
                                "normal line");
                ind = ' ';
            }
        }
    }
    const bool continuation = ind == '-';
    if (!continuation && !m_openLiteral && !m_inExec) {
        const size_t first = SkipSpaces(t, 0);
        if (first == t.size()) return;  // a blank line
        const char c = t[first];
        if ((c == '>' || c == '@') && directive(t)) return;
        if (m_commentEntry) {
            bool ends = m_fmt == RefFormat::Free ? IsHeaderWord(FirstWordUpper(t)) : first < 4;
            if (!ends) return;
            m_commentEntry = false;
        }
        if ((c == 'E' || c == 'e' || c == 'S' || c == 's' || c == 'T' || c == 't') && IsListingLine(t))
            return;
    } else if (m_commentEntry && !m_openLiteral) {
        return;  // a continuation line inside a comment-entry
    }
    m_lineStart = m_out.size();
    size_t i = 0;
    if (m_openLiteral) {
        i = continueLiteral(t, continuation);
        if (m_openLiteral) return;
    } else if (m_closedAtEnd || m_freeContinued) {
        bool free = m_freeContinued;
        m_closedAtEnd = m_freeContinued = false;
        size_t q = t.find_first_not_of(' ');
        Token& lt = m_out[m_literal];
        if (free && q != std::string_view::npos && t[q] == lt.quote) {
            m_acc = std::string(lt.text);
            m_openLiteral = true;
            i = scanLiteral(t, q + 1);
            if (m_openLiteral) return;
        } else if (continuation && q != std::string_view::npos && q + 1 < t.size() && t[q] == lt.quote &&
                   t[q + 1] == lt.quote) {
            m_acc = std::string(lt.text);
            m_acc += lt.quote;
            m_openLiteral = true;
            i = scanLiteral(t, q + 2);
            if (m_openLiteral) return;
        } else if (continuation) {
            i = 0;
        }
    } else if (continuation && !m_out.empty() && !m_inExec) {
        m_pictureOpen = pictureOpen;
        i = continueText(t, 0);
    }
    // Only spaces follow the text's end: nothing is read there.
    const size_t end = TextEnd(t);
    while (i < end) {
        if (m_inExec) {
            i = scanExec(t, i);
            continue;
        }
        unsigned char c = static_cast<unsigned char>(t[i]);
        if (c == ' ') {
            i = SkipSpaces(t, i);
            continue;
        }
        // Most tokens are words that begin with a letter or digit.
        if ((kByteClass[c] & kAsciiWord) && c != '-' && !m_pictureNext) {
            i = scanWord(t, i, false);
            if (m_commentEntry) return;  // the rest of the line is the comment-entry
            continue;
        }
        if (c == '\t' || c == '\f') {
            ++i;
            continue;
        }
        auto sepFollows = [&](size_t k) { return k >= t.size() || t[k] == ' ' || t[k] == '\t'; };
        if ((c == ',' || c == ';') && sepFollows(i + 1)) {
            ++i;
            continue;
        }
        if (c == '*' && i + 1 < t.size() && t[i + 1] == '>') break;  // floating comment
        if (m_pictureNext) {
            i = scanPicture(t, i);
            continue;
        }
        if (c == '"' || c == '\'') {
            i = scanLiteral(t, i);
            continue;
        }
        if (c == '.' && m_copyAt != std::string::npos && !m_inPseudo && i + 1 < t.size() && t[i + 1] == '.' &&
            sepFollows(i + 2)) {
            copyEmptySentence();
            i += 2;
            continue;
        }
        if (c == '.' && (sepFollows(i + 1) || (i + 2 < t.size() && t[i + 1] == '=' && t[i + 2] == '='))) {
            Token p = make(TokKind::Period);
            p.text = p.upper = ".";
            push(p);
            ++i;
            continue;
        }
        if (c == '(' || c == ')') {
            Token p = make(c == '(' ? TokKind::LParen : TokKind::RParen);
            p.text = p.upper = c == '(' ? "(" : ")";
            push(p);
            ++i;
            continue;
        }
        bool signedNumber = (c == '+' || c == '-') && i + 1 < t.size() &&
                            (IsDigit(static_cast<unsigned char>(t[i + 1])) || t[i + 1] == '.') &&
                            (i == 0 || t[i - 1] == ' ' || t[i - 1] == '(');
        if ((IsWordByte(c) && c != '-') || TagLength(t, i) || signedNumber ||
            (c == '.' && i + 1 < t.size() && IsDigit(static_cast<unsigned char>(t[i + 1])))) {
            i = scanWord(t, i, signedNumber);
            if (m_commentEntry) return;  // the rest of the line is the comment-entry
            continue;
        }
        // Operators.
        Token op = make(TokKind::Operator);
        size_t n = 1;
        if (i + 1 < t.size()) {
            const std::string_view two(t.data() + i, 2);
            if (two == "==" || two == "<=" || two == ">=" || two == "**" || two == "<>") n = 2;
        }
        op.text = op.upper = std::string_view(t.data() + i, n);
        i += n;
        push(op);
    }
}

// The rest of a literal on a continuation line; returns where tokenising goes on.
size_t Lexer::continueLiteral(std::string_view t, bool continuation) {
    Token& lt = m_out[m_literal];
    size_t q = continuation || m_fmt == RefFormat::Free ? t.find_first_not_of(' ') : std::string_view::npos;
    if (q == std::string_view::npos || t[q] != lt.quote) {
        m_diags.add('E', lt.place, "a nonnumeric literal is not terminated");
        closeLiteral();
        return 0;
    }
    // The literal goes on after the quote of the continuation line.
    return scanLiteral(t, q + 1);
}

// Scans a literal from its opening quote at i (or, when m_openLiteral is set,
// its continuation from i); returns the index after it.
size_t Lexer::scanLiteral(std::string_view t, size_t i) {
    char quote;
    if (!m_openLiteral) {
        Token tok = make(TokKind::Literal);
        tok.quote = t[i];
        tok.text = {};
        // A prefix word written just before the quote (X"...", N"...", NC"...").
        if (m_out.size() > m_lineStart && m_out.back().kind == TokKind::Word && m_out.back().quote == 'p') {
            std::string_view u = m_out.back().upper;
            if (u == "X" || u == "N" || u == "NX" || u == "NC" || u == "Z" || u == "B" || u == "G" ||
                u == "H") {
                tok.prefix = u;
                m_out.pop_back();
            }
        }
        ++i;
        quote = tok.quote;
        // Fast path: the literal closes on this line without a doubled quote.
        const void* hit = i < t.size() ? std::memchr(t.data() + i, quote, t.size() - i) : nullptr;
        if (hit) {
            size_t k = static_cast<size_t>(static_cast<const char*>(hit) - t.data());
            if (k + 1 >= t.size() || t[k + 1] != quote) {
                tok.text = std::string_view(t.data() + i, k - i);
                push(tok);
                m_literal = m_out.size() - 1;
                if (k + 1 == t.size()) m_closedAtEnd = true;
                if (m_fmt == RefFormat::Free) {
                    std::string_view rest = TrimLeftView(t.substr(k + 1));
                    if (rest == "-") {
                        m_freeContinued = true;
                        return t.size();
                    }
                }
                return k + 1;
            }
        }
        push(tok);
        m_literal = m_out.size() - 1;
        m_acc.clear();
        m_openLiteral = true;
    } else {
        quote = m_out[m_literal].quote;
    }
    // Quote bytes are never trail bytes of a double-byte character.
    while (i < t.size()) {
        const void* hit = std::memchr(t.data() + i, quote, t.size() - i);
        if (!hit) break;
        size_t k = static_cast<size_t>(static_cast<const char*>(hit) - t.data());
        m_acc.append(t.substr(i, k - i));
        if (k + 1 < t.size() && t[k + 1] == quote) {
            m_acc += quote;
            i = k + 2;
            continue;
        }
        closeLiteral();
        if (k + 1 == t.size()) m_closedAtEnd = true;
        if (m_fmt == RefFormat::Free && TrimLeftView(t.substr(k + 1)) == "-") {
            m_freeContinued = true;
            return t.size();
        }
        return k + 1;
    }
    // Fixed format: an alphanumeric literal takes the blanks up to column 72
    // (a hexadecimal, boolean or national one does not, whether the line
    // holds those blanks or ends before them).
    std::string_view prefix = m_out[m_literal].prefix;
    const bool alphanumeric = prefix.empty() || prefix == "Z";
    std::string_view rest = t.substr(i);
    if (m_fmt == RefFormat::Fixed && !alphanumeric) rest = rest.substr(0, rest.find_last_not_of(' ') + 1);
    m_acc.append(rest);
    if (m_fmt == RefFormat::Fixed && alphanumeric)
        m_acc.append(kFixedTextArea - std::min(kFixedTextArea, t.size()), ' ');
    return t.size();
}

// A PICTURE character-string from i, or the rest of one that the previous
// line began (m_pictureOpen).
size_t Lexer::scanPicture(std::string_view t, size_t i) {
    const bool joined = m_pictureOpen;
    m_pictureOpen = false;
    size_t s = i;
    while (i < t.size() && t[i] != ' ' && t[i] != '\t' &&
           !(t[i] == '=' && i + 1 < t.size() && t[i + 1] == '='))
        ++i;
    std::string_view text(t.data() + s, i - s);
    if (!joined && i - s == 2 && (text[0] == 'I' || text[0] == 'i') && (text[1] == 'S' || text[1] == 's')) {
        Token is = make(TokKind::Word);  // PIC IS on a line of its own
        is.text = text;
        Classify(is, m_pool);
        push(is);
        return i;
    }
    if (joined) text = m_pool.keep(std::string(m_out.back().text) + std::string(text));
    // One comma, semicolon or period at its end is the separator after it
    // (PIC 9,999,. ends in a comma); a string that reaches the end of a line
    // that a continuation line follows goes on there.
    const bool open = continuesAfter(t, i);
    char separator = 0;
    if (!open && !text.empty() && (text.back() == '.' || text.back() == ',' || text.back() == ';')) {
        separator = text.back();
        text.remove_suffix(1);
    }
    Token tok = joined ? m_out.back() : make(TokKind::Word);
    tok.text = tok.upper = text;
    Classify(tok, m_pool);
    tok.wordClass = 0;
    tok.numeric = false;
    if (joined)
        m_out.back() = tok;
    else
        push(tok);
    m_pictureOpen = open;
    if (separator == '.') {
        Token p = make(TokKind::Period);
        p.text = p.upper = ".";
        push(p);
    }
    m_pictureNext = false;
    return i;
}

// The first text of a continuation line: it goes on from the last text of
// the previous line without a space (a word, a numeric literal, a picture
// string or a two-character operator). Returns where tokenising goes on.
size_t Lexer::continueText(std::string_view t, size_t i) {
    while (i < t.size() && t[i] == ' ') ++i;
    if (m_pictureOpen) return scanPicture(t, i);
    const Token prev = m_out.back();
    // A point before digits, or one that ends its line (the blanks up to
    // column 72 included) and goes on with digits on the next.
    auto pointBeforeDigits = [&](size_t k) {
        if (k + 1 < t.size() && t[k + 1] != ' ') return IsDigit(static_cast<unsigned char>(t[k + 1]));
        return continuesAfter(t, k + 1) && nextStartsWithDigit();
    };
    if (prev.kind == TokKind::Operator && prev.text.size() == 1 && i < t.size()) {
        // A sign at the end of the line: the number goes on here.
        if ((prev.text[0] == '+' || prev.text[0] == '-') &&
            (IsDigit(static_cast<unsigned char>(t[i])) || (t[i] == '.' && pointBeforeDigits(i)))) {
            size_t k = i;
            bool point = false;
            while (k < t.size() && (IsDigit(static_cast<unsigned char>(t[k])) ||
                                    ((t[k] == '.' || t[k] == ',') && !point && pointBeforeDigits(k)))) {
                point = point || !IsDigit(static_cast<unsigned char>(t[k]));
                ++k;
            }
            Token tok = prev;
            tok.kind = TokKind::Word;
            m_out.pop_back();
            tok.text = m_pool.keep(std::string(prev.text) + std::string(t.substr(i, k - i)));
            Classify(tok, m_pool);
            push(tok);
            m_lineStart = m_out.size() - 1;
            return k;
        }
        const char two[2] = {prev.text[0], t[i]};
        const std::string_view op(two, 2);
        if (op == "==" || op == "<=" || op == ">=" || op == "**" || op == "<>") {
            m_out.pop_back();
            Token o = prev;
            o.text = o.upper = m_pool.keep(op);
            push(o);
            return i + 1;
        }
        return i;
    }
    if (prev.kind != TokKind::Word) return i;
    // A numeric literal (with its sign) may go on with its decimal point,
    // also one that stands alone at the end of the line.
    bool digitsOnly = !prev.text.empty(), point = false;
    for (size_t k = 0; k < prev.text.size(); ++k) {
        const char c = prev.text[k];
        if (c == '.' || c == ',')
            point = true;
        else if (!IsDigit(static_cast<unsigned char>(c)) && !(k == 0 && (c == '+' || c == '-')))
            digitsOnly = false;
    }
    size_t s = i;
    while (i < t.size()) {
        unsigned char d = static_cast<unsigned char>(t[i]);
        if (IsDigit(d)) {
            ++i;
        } else if (d >= 0x80) {
            i += IsLeadByte(static_cast<char>(d)) && i + 1 < t.size() ? 2 : 1;
            digitsOnly = false;
        } else if (IsWordByte(d)) {
            digitsOnly = false;
            ++i;
        } else if ((d == '.' || d == ',') && digitsOnly && !point && pointBeforeDigits(i)) {
            point = true;
            ++i;
        } else {
            break;
        }
    }
    if (i == s) return i;
    // The joined word is read again as a whole (COPY, PICTURE, EXEC).
    Token tok = prev;
    m_out.pop_back();
    if (m_copyAt == m_out.size()) m_copyAt = std::string::npos;
    std::string joined(prev.text);
    joined.append(t.substr(s, i - s));
    tok.text = m_pool.keep(std::move(joined));
    Classify(tok, m_pool);
    tok.quote = i < t.size() && (t[i] == '"' || t[i] == '\'') ? 'p' : '"';
    push(tok);
    m_lineStart = m_out.size() - 1;
    m_pictureNext = (tok.wordClass & wc::Lexer) && (Eq(tok.upper, "PIC") || Eq(tok.upper, "PICTURE"));
    if ((tok.wordClass & wc::Lexer) && Eq(tok.upper, "EXEC")) m_execPending = true;
    return i;
}

// Most words are a run of single-byte word bytes: they are read inline; a
// word that goes on with another byte is read on by scanWordRest.
inline size_t Lexer::scanWord(std::string_view t, size_t i, bool signedNumber) {
    const size_t s = i;
    if (signedNumber) ++i;
    // seen: the classes of the single-byte bytes.
    uint8_t seen = 0;
    i = AsciiWordRun(t, i, seen);
    if (i < t.size()) {
        const unsigned char d = static_cast<unsigned char>(t[i]);
        // A point or comma goes on only with a number.
        if (d >= 0x80 || d == ':' || ((d == '.' || d == ',') && !(seen & kNotDigit))) [[unlikely]]
            return scanWordRest(t, s, i, seen);
    }
    return endWord(t, s, i, seen, false);
}

size_t Lexer::scanWordRest(std::string_view t, size_t s, size_t i, uint8_t seen) {
    // other: a byte of another kind.
    bool other = false, point = false;
    const size_t n = t.size();
    while (i < n) {
        uint8_t cls = kByteClass[static_cast<unsigned char>(t[i])];
        if (cls & kAsciiWord) {
            seen |= cls;
            ++i;
            continue;
        }
        const unsigned char d = static_cast<unsigned char>(t[i]);
        const bool digitsOnly = !other && !(seen & kNotDigit);
        if (d >= 0x80) {
            i += IsLeadByte(static_cast<char>(d)) && i + 1 < n ? 2 : 1;
            other = true;
        } else if (d == ':' && (i == s || t[i - 1] == '-') && TagLength(t, i)) {
            i += TagLength(t, i);
            other = true;
        } else if ((d == '.' || d == ',') && digitsOnly && !point && (i > s || d == '.') &&
                   ((i + 1 < n && IsDigit(static_cast<unsigned char>(t[i + 1]))) ||
                    (i > s && continuesAfter(t, i + 1) && nextStartsWithDigit()))) {
            point = true;  // decimal point inside a number
            ++i;
        } else {
            break;
        }
    }
    return endWord(t, s, i, seen, other);
}

// The word from s to i: its token, and what it changes in the reading.
inline size_t Lexer::endWord(std::string_view t, size_t s, size_t i, uint8_t seen, bool other) {
    const bool digitsOnly = !other && !(seen & kNotDigit), lower = (seen & kLower) != 0;
    Token tok = make(TokKind::Word);
    tok.text = std::string_view(t.data() + s, i - s);
    tok.upper = lower ? upperText(tok.text) : tok.text;
    const unsigned char lead = static_cast<unsigned char>(tok.text[0]);
    tok.numeric = digitsOnly && (IsDigit(lead) || IsDigit(static_cast<unsigned char>(tok.text.back())));
    if (IsAlpha(lead)) tok.wordClass = WordClassOf(tok.upper);
    // Remember whether a quote follows at once (a literal prefix).
    if (i < t.size() && (t[i] == '"' || t[i] == '\'')) tok.quote = 'p';
    if (m_execPending || (tok.wordClass & wc::Lexer) || m_copyAt != std::string::npos) [[unlikely]]
        return actingWord(tok, t, i);
    m_out.push_back(tok);
    return i;
}

std::string_view Lexer::upperText(std::string_view text) {
    return m_pool.keep(ToUpperAscii(text));
}

// A word the reading acts on, one after EXEC, or one inside a COPY statement.
size_t Lexer::actingWord(Token& tok, std::string_view t, size_t i) {
    const std::string_view u = tok.upper;
    // EXEC name ... END-EXEC: the block is kept out of the token stream.
    if (m_execPending) {
        m_execPending = false;
        if (!m_out.empty() && m_out.back().isWord("EXEC")) {
            Token& e = m_out.back();
            e.kind = TokKind::Exec;
            e.text = e.upper = u;
            m_exec = m_out.size() - 1;
            m_inExec = true;
            m_sql = u == "SQL" || u == "SQLIMS";
            m_into = false;
            m_parens = 0;
            m_execWords = 0;
            m_include = {};
            return i;
        }
    }
    const bool first = m_out.size() == m_lineStart;
    push(tok);
    if (!(tok.wordClass & wc::Lexer)) return i;
    if (Eq(u, "EXEC")) {
        m_execPending = true;
    } else if (Eq(u, "PIC") || Eq(u, "PICTURE")) {
        m_pictureNext = true;
        // "PIC IS X": skip IS.
        size_t k = i;
        while (k < t.size() && t[k] == ' ') ++k;
        if (k + 2 <= t.size() && (t[k] == 'I' || t[k] == 'i') && (t[k + 1] == 'S' || t[k + 1] == 's') &&
            (k + 2 == t.size() || t[k + 2] == ' ')) {
            Token is = make(TokKind::Word);
            is.text = t.substr(k, 2);
            Classify(is, m_pool);
            push(is);
            i = k + 2;
        }
    } else if (Eq(u, "DIVISION") && m_out.size() >= 2) {
        const Token& prev = m_out[m_out.size() - 2];
        if (prev.isWord("IDENTIFICATION") || prev.isWord("ID"))
            m_inId = true;
        else if (prev.isWord("ENVIRONMENT") || prev.isWord("DATA") || prev.isWord("PROCEDURE"))
            m_inId = false;
    } else if (Eq(u, "PROGRAM-ID") || Eq(u, "CLASS-ID") || Eq(u, "METHOD-ID") || Eq(u, "FUNCTION-ID")) {
        m_inId = true;
    } else if (first && m_inId && IsCommentParagraph(u)) {
        // AUTHOR. and the like: the paragraph and its free text up to the
        // next header in area A are comments.
        m_out.pop_back();
        m_commentEntry = true;
    }
    return i;
}

// Inside EXEC ... END-EXEC: host variables and the end of the block.
size_t Lexer::scanExec(std::string_view t, size_t i) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    if (c == '"' || c == '\'') {
        size_t k = t.find(static_cast<char>(c), i + 1);
        if (m_sql && m_execWords++ == 1 && m_lastWord == "INCLUDE" && k != std::string_view::npos) {
            m_include = m_pool.keep(t.substr(i + 1, k - i - 1));
            m_includeLiteral = true;
        }
        return k == std::string_view::npos ? t.size() : k + 1;
    }
    if ((m_sql && c == '-' && i + 1 < t.size() && t[i + 1] == '-') ||
        (c == '*' && i + 1 < t.size() && t[i + 1] == '>'))
        return t.size();
    if (c == '(') {
        ++m_parens;
        if (m_parens == 1)
            m_parenUse =
                m_lastWord == "INTO" || m_lastWord == "SET" || m_lastWord == "RESP" || m_lastWord == "RESP2"
                    ? 2
                    : 1;
        return i + 1;
    }
    if (c == ')') {
        if (m_parens > 0) --m_parens;
        return i + 1;
    }
    bool host =
        c == ':' && i + 1 < t.size() && IsWordByte(static_cast<unsigned char>(t[i + 1])) && t[i + 1] != '-';
    if (host || IsWordByte(c)) {
        size_t s = host ? i + 1 : i;
        size_t k = s;
        while (k < t.size()) {
            unsigned char d = static_cast<unsigned char>(t[k]);
            if (IsLeadByte(static_cast<char>(d)) && k + 1 < t.size())
                k += 2;
            else if (IsWordByte(d))
                ++k;
            else
                break;
        }
        // :STRUCT.FIELD names the field.
        while (host && k + 1 < t.size() && t[k] == '.' && IsWordByte(static_cast<unsigned char>(t[k + 1]))) {
            s = ++k;
            while (k < t.size() && IsWordByte(static_cast<unsigned char>(t[k]))) ++k;
        }
        std::string_view word = t.substr(s, k - s);
        std::string up = ToUpperAscii(word);
        if (!host && up == "END-EXEC") {
            Token e = make(TokKind::ExecEnd);
            e.text = e.upper = "END-EXEC";
            push(e);
            m_inExec = false;
            if (!m_include.empty()) includeMember();
            return k;
        }
        const bool cicsOperand = !host && !m_sql && m_parens > 0 && !IsDigit(c);
        if (host || cicsOperand) {
            Token h = make(TokKind::HostVar);
            h.text = word;
            h.upper = up == word ? word : m_pool.keep(std::move(up));
            h.hostUse = host ? (m_into ? 2 : 1) : m_parenUse;
            push(h);
        } else {
            if (m_sql && m_execWords++ == 1 && m_lastWord == "INCLUDE") {
                m_include = m_pool.keep(word);
                m_includeLiteral = false;
            }
            m_into = up == "INTO";
            m_lastWord = std::move(up);
        }
        return k;
    }
    return i + 1;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, FileId* id, std::string* why) {
    if (!platform::fs::ReadInputFile(path, bytes, kMaxFileBytes, why)) return false;
    struct stat st {};
    if (id && ::stat(platform::fs::NativePath(path).c_str(), &st) == 0)
        *id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    return true;
}

Preprocessor::Preprocessor(CopySearch search, RefFormat sourceFormat, RefFormat copyFormat,
                           Diagnostics& diags)
    : m_search(std::move(search)), m_sourceFormat(sourceFormat), m_copyFormat(copyFormat), m_diags(diags) {}

void Preprocessor::tokenize(std::string_view bytes, RefFormat fmt, uint32_t copy, TokenList& out) {
    lex(bytes, fmt, copy, out, nullptr, false);
}

// Tokenises one file into out; with a stack, COPY statements are expanded as they are met.
void Preprocessor::lex(std::string_view bytes, RefFormat fmt, uint32_t copy, TokenList& out,
                       std::vector<FileId>* stack, bool inSubSchema) {
    if (std::memchr(bytes.data(), '\0', bytes.size())) {
        m_diags.add(copy == 0 ? 'S' : 'E', {copy, 1}, "the file is not a COBOL text (it holds NUL bytes)");
        return;
    }
    Lexer lx(m_pool, m_diags, copy, fmt, out);
    CopyHook hook = [&](TokenList& toks, size_t start, bool sub) {
        TokenList stmt(toks.begin() + static_cast<std::ptrdiff_t>(start), toks.end());
        toks.resize(start);
        size_t used = copyStatement(stmt, 0, toks, *stack, sub);
        toks.insert(toks.end(), stmt.begin() + static_cast<std::ptrdiff_t>(std::min(used, stmt.size())),
                    stmt.end());
    };
    if (stack) lx.expandCopies(&hook, inSubSchema, &m_sawReplace);
    uint32_t lines = lx.run(bytes);
    if (copy == 0) m_sourceLines = lines;
}

TokenList Preprocessor::run(const std::string& path) {
    // Read into a block of the pool: the tokens' texts point into it.
    std::string why;
    char* bytes = nullptr;
    size_t size = 0;
    auto room = [&](size_t n) { return bytes = bytes ? m_pool.grow(bytes, n) : m_pool.block(n); };
    if (!platform::fs::ReadInputFile(path, room, size, kMaxFileBytes, &why)) {
        m_diags.add('S', {0, 0}, "the source file cannot be read: " + path + ": " + why);
        return {};
    }
    struct stat st {};
    if (::stat(platform::fs::NativePath(path).c_str(), &st) == 0)
        m_mainId = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    return runText(path, std::string_view(bytes, size));
}

TokenList Preprocessor::runText(const std::string& path, std::string_view bytes) {
    m_mainDir = fs::path(path).parent_path().string();
    if (bytes.empty()) {
        m_diags.add('S', {0, 0}, "the source file is empty");
        return {};
    }
    TokenList out;
    // Reserved memory that is never written costs nothing; growing costs a copy.
    out.reserve(bytes.size() / 4 + 1024);
    if (m_mainId == FileId{}) {
        struct stat st {};
        if (::stat(platform::fs::NativePath(path).c_str(), &st) == 0)
            m_mainId = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    }
    std::vector<FileId> stack;
    lex(bytes, m_sourceFormat, 0, out, &stack, false);
    if (m_sawReplace) replaceStatements(out);
    return out;
}

namespace {

bool SameToken(const Token& a, const Token& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == TokKind::Literal) return a.text == b.text && a.prefix == b.prefix;
    return a.upper == b.upper;
}

std::string TokensText(const TokenList& v, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to && i < v.size(); ++i) {
        const Token& t = v[i];
        if (!s.empty()) s += ' ';
        if (t.kind == TokKind::Literal) {
            s += t.prefix;
            s += t.quote;
            s += t.text;
            s += t.quote;
        } else {
            s += t.text;
        }
    }
    return s;
}

bool IsPseudoDelimiter(const Token& t) {
    return t.kind == TokKind::Operator && t.text == "==";
}

}  // namespace

// Applies replacements at in[i]; the number of tokens taken (0 when none matched).
static size_t ReplaceAt(const TokenList& in, size_t i, const std::vector<Replacement>& reps, TokenList& out,
                        TextPool& pool) {
    const Token& t = in[i];
    for (const auto& r : reps) {
        if (r.from.empty()) continue;
        if (r.partial) {
            const std::string_view p = r.from[0].upper;
            if (t.kind != TokKind::Word || t.upper.size() <= p.size()) continue;
            bool lead = r.partial == 1 && t.upper.compare(0, p.size(), p) == 0;
            bool trail = r.partial == 2 && t.upper.compare(t.upper.size() - p.size(), p.size(), p) == 0;
            if (!lead && !trail) continue;
            Token n = t;
            std::string rep = r.to.empty() ? "" : std::string(r.to[0].text);
            std::string text = lead ? rep + std::string(t.text.substr(p.size()))
                                    : std::string(t.text.substr(0, t.text.size() - p.size())) + rep;
            n.text = pool.keep(std::move(text));
            Classify(n, pool);
            out.push_back(n);
            return 1;
        }
        if (r.from.size() == 1 && r.from[0].kind == TokKind::Word &&
            r.from[0].text.find(':') != std::string::npos &&
            TagLength(r.from[0].text, 0) == r.from[0].text.size()) {
            // ==:TAG:== replaces the placeholder inside words.
            size_t at = t.kind == TokKind::Word ? t.upper.find(r.from[0].upper) : std::string::npos;
            if (at == std::string::npos) continue;
            Token n = t;
            std::string text(t.text.substr(0, at));
            for (const auto& x : r.to) text += x.text;
            text += t.text.substr(at + r.from[0].text.size());
            n.text = pool.keep(std::move(text));
            Classify(n, pool);
            out.push_back(n);
            return 1;
        }
        if (!SameToken(t, r.from[0]) || i + r.from.size() > in.size()) continue;
        bool match = true;
        for (size_t k = 1; k < r.from.size() && match; ++k) match = SameToken(in[i + k], r.from[k]);
        if (!match) continue;
        for (Token n : r.to) {
            n.place = t.place;
            out.push_back(n);
        }
        return r.from.size();
    }
    return 0;
}

TokenList Preprocessor::applyReplacing(const TokenList& in, const std::vector<Replacement>& reps) {
    if (reps.empty()) return in;
    TokenList out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size();) {
        size_t n = ReplaceAt(in, i, reps, out, m_pool);
        if (n)
            i += n;
        else
            out.push_back(in[i++]);
    }
    return out;
}

void Preprocessor::expand(const TokenList& in, TokenList& out, std::vector<FileId>& stack, bool inSubSchema) {
    for (size_t i = 0; i < in.size();) {
        const Token& t = in[i];
        if (t.kind == TokKind::Word) {
            if (t.upper == "COPY") {
                i = copyStatement(in, i, out, stack, inSubSchema);
                if (i < in.size() && in[i].kind == TokKind::Period && in[i].quote == kEmptySentence &&
                    !out.empty() && out.back().kind == TokKind::Period)
                    ++i;
                continue;
            }
            if (t.upper == "REPLACE") m_sawReplace = true;
            if ((t.upper == "SUB-SCHEMA" || t.upper == "SUBSCHEMA") && i + 1 < in.size() &&
                in[i + 1].isWord("SECTION"))
                inSubSchema = true;
            else if (inSubSchema && i + 1 < in.size() &&
                     (in[i + 1].isWord("SECTION") || in[i + 1].isWord("DIVISION")))
                inSubSchema = false;
        }
        out.push_back(t);
        ++i;
    }
}

namespace {

// Reads "==text==" or, when words is set, one word, literal or qualified name
// at in[i]; false when there is none.
bool ReplacingOperand(const TokenList& in, size_t& i, TokenList& into, bool words) {
    if (i >= in.size()) return false;
    if (IsPseudoDelimiter(in[i])) {
        ++i;
        while (i < in.size() && !IsPseudoDelimiter(in[i])) into.push_back(in[i++]);
        if (i >= in.size()) return false;
        ++i;
        return true;
    }
    if (!words || in[i].kind == TokKind::Period) return false;
    into.push_back(in[i++]);
    // An identifier operand may be qualified (OF/IN name), subscripted and
    // reference-modified: (1), (I + 1, 2), (1:2).
    while (i + 1 < in.size() && (in[i].isWord("OF") || in[i].isWord("IN"))) {
        into.push_back(in[i++]);
        into.push_back(in[i++]);
    }
    while (i < in.size() && in[i].kind == TokKind::LParen) {
        size_t k = i, depth = 0;
        for (; k < in.size() && in[k].kind != TokKind::Period; ++k) {
            if (in[k].kind == TokKind::LParen) ++depth;
            if (in[k].kind == TokKind::RParen && --depth == 0) break;
        }
        if (k >= in.size() || in[k].kind != TokKind::RParen) return false;
        into.insert(into.end(), in.begin() + static_cast<std::ptrdiff_t>(i),
                    in.begin() + static_cast<std::ptrdiff_t>(k + 1));
        i = k + 1;
    }
    return true;
}

// Reads the replacement phrases of COPY REPLACING or REPLACE up to the period.
bool ReplacingPhrases(const TokenList& in, size_t& i, std::vector<Replacement>& reps, bool words) {
    while (i < in.size() && in[i].kind != TokKind::Period) {
        Replacement r;
        if (in[i].isWord("LEADING")) {
            r.partial = 1;
            ++i;
        } else if (in[i].isWord("TRAILING")) {
            r.partial = 2;
            ++i;
        }
        if (!ReplacingOperand(in, i, r.from, words) || i >= in.size() || !in[i].isWord("BY")) return false;
        ++i;
        if (!ReplacingOperand(in, i, r.to, words)) return false;
        reps.push_back(std::move(r));
    }
    return true;
}

}  // namespace

namespace {

// A name on disk that has no CP932 form, for a message: its characters that
// have one as they are, the others as their bytes in \xNN form.
std::string NameForMessage(std::string_view native) {
    std::string out;
    for (size_t i = 0; i < native.size();) {
        const auto c = static_cast<unsigned char>(native[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + len > native.size()) len = 1;
        std::string one;
        if (platform::fs::SystemName(native.substr(i, len), one))
            out += one;
        else
            for (size_t k = 0; k < len; ++k)
                out += platform::text::Format("\\x%02X", static_cast<unsigned char>(native[i + k]));
        i += len;
    }
    return out;
}

}  // namespace

size_t Preprocessor::copyStatement(const TokenList& in, size_t i, TokenList& out, std::vector<FileId>& stack,
                                   bool inSubSchema) {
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
        if (!ReplacingPhrases(in, i, reps, true)) {
            m_diags.add('E', at, "the REPLACING phrase of COPY is incomplete");
            while (i < in.size() && in[i].kind != TokKind::Period) ++i;
        }
        copy.replacing = TokensText(in, startRep, i);
    }
    if (i < in.size() && in[i].kind == TokKind::Period) {
        ++i;
    } else {
        m_diags.add('E', at, "the COPY statement does not end with a period");
    }

    // The folder of the text that holds the statement is searched first.
    std::string fromDir = at.copy == 0 ? m_mainDir : m_copyDirs[at.copy - 1];
    uint8_t kind = 1;
    m_unnamedListed.clear();
    copy.path = findMember(copy.textName, copy.library, kind, fromDir);
    copy.kind = inSubSchema ? static_cast<uint8_t>(CopyKind::SubSchema) : kind;
    m_copies.push_back(copy);
    m_copyDirs.push_back(copy.path.empty() ? fromDir : fs::path(copy.path).parent_path().string());
    uint32_t index = static_cast<uint32_t>(m_copies.size());
    if (copy.path.empty()) {
        std::string searched;
        for (const std::string& dir : memberFolders(copy.textName, copy.library, fromDir))
            if (!dir.empty()) searched += (searched.empty() ? "" : ", ") + dir;
        m_diags.add('E', at,
                    "the copy library member " + copy.textName + " is not found" +
                        (searched.empty() ? std::string() : " in the folders " + searched));
        // A folder read for the member that holds files no COPY can name
        // says so, once a run.
        for (const std::string& dir : m_unnamedListed) {
            if (!m_unnamedWarned.insert(dir).second) continue;
            const FolderNames& listed = m_folders.at(dir);
            m_diags.add('W', at,
                        "the copy folder " + dir + " holds a file whose name has no Shift-JIS form: " +
                            NameForMessage(listed.unnamed) +
                            (listed.unnamedCount > 1
                                 ? platform::text::Format(" and %zu more", listed.unnamedCount - 1)
                                 : ""));
        }
        return i;
    }
    if (kind == static_cast<uint8_t>(CopyKind::Screen) || kind == static_cast<uint8_t>(CopyKind::Form)) {
        m_copies.back().found = true;  // definition files are not COBOL text
        return i;
    }
    const Member* member = memberText(copy.path);
    if (!member) {
        m_diags.add('E', at, "the copy library member cannot be read: " + copy.path);
        return i;
    }
    if (member->id == m_mainId || std::find(stack.begin(), stack.end(), member->id) != stack.end()) {
        m_diags.add('E', at, "the copy library member " + copy.textName + " copies itself");
        return i;
    }
    if (stack.size() > kMaxCopyDepth) {
        m_diags.add('E', at, "COPY statements are nested too deeply");
        return i;
    }
    m_copies.back().found = true;
    stack.push_back(member->id);
    if (reps.empty()) {
        lex(member->bytes, m_copyFormat, index, out, &stack, inSubSchema);
    } else {
        // The replacements apply to the member's own text, not to what it copies in turn.
        TokenList text;
        lex(member->bytes, m_copyFormat, index, text, nullptr, inSubSchema);
        expand(applyReplacing(text, reps), out, stack, inSubSchema);
    }
    stack.pop_back();
    return i;
}

// REPLACE statements: each one replaces what follows it until the next
// REPLACE (ALSO adds to the set in force, LAST OFF goes back one).
void Preprocessor::replaceStatements(TokenList& tokens) {
    TokenList out;
    out.reserve(tokens.size());
    std::vector<std::vector<Replacement>> stack;
    for (size_t i = 0; i < tokens.size();) {
        const Token& t = tokens[i];
        if (t.isWord("REPLACE") && i + 1 < tokens.size()) {
            const Token& n = tokens[i + 1];
            if (n.isWord("OFF") || n.isWord("LAST") || n.isWord("ALSO") || n.isWord("LEADING") ||
                n.isWord("TRAILING") || IsPseudoDelimiter(n)) {
                const SaiPlace at = t.place;
                size_t k = i + 1;
                if (tokens[k].isWord("LAST")) ++k;
                if (k < tokens.size() && tokens[k].isWord("OFF")) {
                    if (tokens[i + 1].isWord("LAST") && !stack.empty())
                        stack.pop_back();
                    else
                        stack.clear();
                    ++k;
                } else {
                    bool also = tokens[k].isWord("ALSO");
                    if (also) ++k;
                    std::vector<Replacement> reps;
                    if (!ReplacingPhrases(tokens, k, reps, false)) {
                        m_diags.add('E', at, "the REPLACE statement is incomplete");
                        while (k < tokens.size() && tokens[k].kind != TokKind::Period) ++k;
                    }
                    for (const auto& r : reps)
                        if (r.from.empty()) m_diags.add('W', at, "REPLACE names an empty text to replace");
                    if (also && !stack.empty()) {
                        std::vector<Replacement> both = stack.back();
                        both.insert(both.begin(), reps.begin(), reps.end());
                        stack.push_back(std::move(both));
                    } else {
                        stack.clear();
                        stack.push_back(std::move(reps));
                    }
                }
                if (k < tokens.size() && tokens[k].kind == TokKind::Period)
                    ++k;
                else
                    m_diags.add('E', at, "the REPLACE statement does not end with a period");
                i = k;
                continue;
            }
        }
        if (!stack.empty() && !stack.back().empty()) {
            size_t n = ReplaceAt(tokens, i, stack.back(), out, m_pool);
            if (n) {
                i += n;
                continue;
            }
        }
        out.push_back(t);
        ++i;
    }
    tokens.swap(out);
}

const Preprocessor::Member* Preprocessor::memberText(const std::string& path) {
    auto it = m_texts.find(path);
    if (it != m_texts.end()) return &it->second;
    Member m;
    if (!ReadWholeFile(path, m.bytes, &m.id)) return nullptr;
    return &m_texts.emplace(path, std::move(m)).first->second;
}

// Read only when a member is not found under its first candidate name as
// written and its other spellings are too many to look up one by one.
const Preprocessor::FolderNames& Preprocessor::folderNames(const std::string& dir) {
    auto it = m_folders.find(dir);
    if (it != m_folders.end()) return it->second;
    FolderNames names;
    if (DIR* d = ::opendir(platform::fs::NativePath(dir).c_str())) {
        while (const dirent* e = ::readdir(d)) {
            std::string n;
            if (!platform::fs::SystemName(e->d_name, n)) {
                // No COPY can name it; kept for the warning when a member is not found.
                if (e->d_type != DT_DIR && (names.unnamedCount++ == 0 || e->d_name < names.unnamed))
                    names.unnamed = e->d_name;
                continue;
            }
            if (e->d_type == DT_DIR || n == "." || n == "..") continue;
            names.offsets.push_back(static_cast<uint32_t>(names.pool.size()));
            names.pool.append(n);
            names.pool.push_back('\0');
        }
        ::closedir(d);
    }
    return m_folders.emplace(dir, std::move(names)).first->second;
}

// About as many looked-up spellings as a listing reads entries in an
// eighth of the time: a folder's size is near 20 bytes per entry.
uint64_t& Preprocessor::probeBudget(const std::string& dir) {
    auto it = m_probeBudgets.find(dir);
    if (it != m_probeBudgets.end()) return it->second;
    struct stat st;
    const uint64_t budget =
        ::stat(platform::fs::NativePath(dir).c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) / 160 : 0;
    return m_probeBudgets.emplace(dir, budget).first->second;
}

namespace {

constexpr uint64_t kTooMany = ~uint64_t{0};

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Where a name has ASCII letters that are characters of their own (trail
// bytes of double-byte characters are never folded).
std::vector<size_t> FoldedLetters(std::string_view name) {
    std::vector<size_t> at;
    for (size_t i = 0; i < name.size(); i = platform::text::NextChar(name, i))
        if (platform::text::CharLen(name, i) == 1 && IsAsciiLetter(name[i])) at.push_back(i);
    return at;
}

// The spellings of a name that differ from it only in ASCII letter case,
// kTooMany when there are too many to look up one by one.
uint64_t CaseSpellings(std::string_view name) {
    // A name that goes into a folder is never an entry of this one.
    if (name.find('/') != std::string_view::npos) return 0;
    const size_t letters = FoldedLetters(name).size();
    return letters > 20 ? kTooMany : (uint64_t{1} << letters) - 1;
}

// The first entry in byte order, not a folder, whose name differs from
// name only in ASCII case, looked up spelling by spelling: upper case
// sorts before lower, so counting with the first letter as the highest bit
// goes through them in byte order.
std::string FirstByCase(const std::string& dir, const std::string& name) {
    if (name.find('/') != std::string::npos) return {};
    const std::vector<size_t> at = FoldedLetters(name);
    std::string path = (fs::path(dir) / name).string();
    const size_t base = path.size() - name.size();
    const uint64_t count = uint64_t{1} << at.size();
    for (uint64_t mask = 0; mask < count; ++mask) {
        for (size_t k = 0; k < at.size(); ++k) {
            const bool lower = (mask >> (at.size() - 1 - k)) & 1;
            path[base + at[k]] = static_cast<char>(lower ? name[at[k]] | 0x20 : name[at[k]] & ~0x20);
        }
        if (path.compare(base, std::string::npos, name) == 0) continue;
        struct stat st;
        if (::lstat(platform::fs::NativePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
            return path.substr(base);
    }
    return {};
}

}  // namespace

// A member in one folder: the candidate names in order, each as written and
// then but for ASCII case (of several such names the first in byte order).
std::string Preprocessor::findInFolder(const std::string& folder, const std::vector<std::string>& names) {
    const std::string dir = folder.empty() ? "." : folder;
    auto pathOf = [&](std::string_view n) { return (fs::path(dir) / n).string(); };
    constexpr uint64_t kAnySize = ~uint64_t{0};
    // The first candidate there as written; only the names before it can
    // still win by case.
    size_t exact = names.size();
    for (size_t i = 0; i < names.size() && exact == names.size(); ++i)
        if (platform::fs::CheckInputFile(pathOf(names[i]), kAnySize)) exact = i;
    if (exact == 0) return pathOf(names[0]);
    std::vector<std::string> byCase(exact);
    // A large folder is not read for a few spellings: they are looked up by
    // name while that is cheaper than reading its names once.
    uint64_t spellings = 0;
    for (size_t i = 0; i < exact && spellings != kTooMany; ++i) {
        const uint64_t n = CaseSpellings(names[i]);
        spellings = n == kTooMany ? kTooMany : spellings + n;
    }
    if (uint64_t& budget = probeBudget(dir); !m_folders.count(dir) && spellings <= budget) {
        budget -= spellings;
        for (size_t i = 0; i < exact; ++i) byCase[i] = FirstByCase(dir, names[i]);
    } else {
        const FolderNames& listed = folderNames(dir);
        if (listed.unnamedCount) m_unnamedListed.push_back(dir);
        for (uint32_t at : listed.offsets) {
            const std::string_view n(listed.pool.data() + at);
            for (size_t i = 0; i < exact; ++i) {
                if (n.size() != names[i].size() || n == names[i] ||
                    !platform::text::EqualsNoCase(n, names[i]))
                    continue;
                if (byCase[i].empty() || n < byCase[i]) byCase[i] = n;
            }
        }
    }
    for (size_t i = 0; i < exact; ++i)
        if (!byCase[i].empty())
            if (std::string p = pathOf(byCase[i]); platform::fs::CheckInputFile(p, kAnySize)) return p;
    return exact < names.size() ? pathOf(names[exact]) : std::string{};
}

std::vector<std::string> Preprocessor::memberFolders(const std::string& name, const std::string& library,
                                                     const std::string& fromDir) const {
    if (fs::path(name).is_absolute()) return {""};
    const std::string lib = ToUpperAscii(library);
    std::vector<std::string> order;
    if (lib == "XMDLIB") return m_search.formFolders;
    if (lib == "XFDLIB") return m_search.fileFolders;
    // Another library name may be an environment variable naming a folder.
    if (!library.empty() && library.find('\0') == std::string::npos)
        if (const char* v = std::getenv(library.c_str()); v && *v)
            order.push_back(platform::fs::SystemPath(v));
    order.push_back(fromDir);
    order.insert(order.end(), m_search.libFolders.begin(), m_search.libFolders.end());
    return order;
}

std::string Preprocessor::findMember(const std::string& name, const std::string& library, uint8_t& kind,
                                     const std::string& fromDir) {
    std::string key = name + '\0' + library + '\0' + fromDir;
    auto cached = m_lookups.find(key);
    if (cached != m_lookups.end()) {
        kind = cached->second.second;
        return cached->second.first;
    }
    kind = 1;
    std::string found;
    auto finish = [&](std::string path) {
        m_lookups.emplace(key, std::make_pair(path, kind));
        return path;
    };
    if (name.empty() || name.find('\0') != std::string::npos) return finish({});
    std::string lib = ToUpperAscii(library);
    const std::vector<std::string>* suffixes = &m_search.copySuffixes;
    if (lib == "XMDLIB") {
        suffixes = &m_search.vkadSuffixes;
    } else if (lib == "XFDLIB") {
        suffixes = &m_search.ffdSuffixes;
        kind = 4;
    }
    const std::vector<std::string> order = memberFolders(name, library, fromDir);
    // The candidate names: the text name, then with each suffix in order.
    std::vector<std::string> names{name};
    for (const auto& s : *suffixes)
        if (!s.empty()) names.push_back(name + "." + s);
    for (const auto& folder : order) {
        if (folder.empty() && fs::path(name).is_absolute()) {
            for (const auto& n : names) {
                std::error_code ec;
                if (fs::is_regular_file(platform::fs::NativePath(n), ec)) {
                    found = n;
                    break;
                }
            }
        } else {
            found = findInFolder(folder, names);
        }
        if (found.empty()) continue;
        if (lib == "XMDLIB") {
            // Screen definitions are the "s" suffixes, form definitions the "p" ones.
            std::string ext = platform::text::ToLowerAscii(fs::path(found).extension().string());
            kind = (ext == ".pmd" || ext == ".pmu") ? 3 : 2;
            for (const auto& s : *suffixes)
                if ("." + s == ext && !s.empty() && (s[0] == 'p' || s[0] == 'P')) kind = 3;
        }
        return finish(found);
    }
    if (lib == "XMDLIB") kind = 2;
    return finish({});
}

}  // namespace outside::kcobolc
