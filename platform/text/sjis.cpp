// CP932 string helpers: character stepping, ASCII-only case folding, search,
// trimming, formatting, and conversion: between CP932 and UTF-8 through the
// code chart that the build takes from glibc, the others through iconv.
#include "platform/text/sjis.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/text/cp932_tables.inc"
#include "platform/text/utf8.h"

namespace platform::text {

// A lead byte that ends the text counts as a character of one byte, so a step never goes past the
// end. The byte after a lead byte is not checked. Only a position at or past the end gives 0, so a
// loop that stays below s.size() moves on at every step.
size_t CharLen(std::string_view s, size_t pos) {
    if (pos >= s.size()) return 0;
    if (IsLeadByte(s[pos]) && pos + 1 < s.size()) return 2;
    return 1;
}

size_t NextChar(std::string_view s, size_t pos) {
    if (pos >= s.size()) return s.size();
    return pos + CharLen(s, pos);
}

// Walks from the start, because a trail byte can have the value of a lead byte or an ASCII letter
// and a look backwards cannot tell them apart. The cost grows with pos. For 61 82 A0 and pos 3, i
// takes 0, 1, 3 and the result is 1; pos 2, inside the pair, gives 1 too.
size_t PrevChar(std::string_view s, size_t pos) {
    if (pos == 0) return 0;
    if (pos > s.size()) pos = s.size();
    size_t i = 0, last = 0;
    while (i < pos) {
        last = i;
        i += CharLen(s, i);
    }
    return last;
}

bool IsCharBoundary(std::string_view s, size_t pos) {
    // The end of the text is a boundary, a position beyond it is not.
    if (pos == 0 || pos >= s.size()) return pos <= s.size();
    size_t i = 0;
    while (i < pos) i += CharLen(s, i);
    return i == pos;
}

size_t CharCount(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += CharLen(s, i)) ++n;
    return n;
}

namespace {
inline char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
inline char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Applies F to characters of one byte only. Trail bytes may have the values of ASCII letters:
// upper-casing each byte would turn the pair 83 61 into 83 41, another character.
template <char (*F)(char)>
std::string Fold(std::string_view s) {
    std::string out(s);
    for (size_t i = 0; i < out.size();) {
        size_t n = CharLen(out, i);
        if (n == 1) out[i] = F(out[i]);
        i += n;
    }
    return out;
}

// Compares the character runs at a and b, folding ASCII letters in
// single-byte characters only.
bool RunEquals(std::string_view a, size_t ai, std::string_view b, bool noCase) {
    // The caller must see to it that a holds b.size() bytes from ai on; FindImpl's loop condition
    // does so.
    for (size_t j = 0; j < b.size();) {
        size_t n = CharLen(b, j);
        if (n == 2) {
            if (a[ai + j] != b[j] || a[ai + j + 1] != b[j + 1]) return false;
            // the text must not split this character differently
            if (CharLen(a, ai + j) != 2) return false;
        } else {
            char x = a[ai + j], y = b[j];
            // Refuses a lone lead byte at the end of b against the first half of a whole pair in
            // a.
            if (CharLen(a, ai + j) != 1) return false;
            if (noCase ? UpperAscii(x) != UpperAscii(y) : x != y) return false;
        }
        j += n;
    }
    return true;
}

size_t FindImpl(std::string_view hay, std::string_view needle, size_t from, bool noCase) {
    // A start at the very end is allowed and finds only an empty needle; a start beyond it finds
    // nothing.
    if (from > hay.size()) return std::string_view::npos;
    // step to the first character start at or after from
    size_t i = 0;
    while (i < from) i += CharLen(hay, i);
    // An empty needle is found at the character start reached above: in 82 A0 41 with from 1 that
    // is 2, not 1.
    if (needle.empty()) return i <= hay.size() ? i : std::string_view::npos;
    // Steps by characters, so a needle of 5C is not found in the second byte of the pair 83 5C.
    for (; i + needle.size() <= hay.size(); i += CharLen(hay, i)) {
        if (RunEquals(hay, i, needle, noCase)) return i;
    }
    return std::string_view::npos;
}

bool IsSpace(char c) {
    // A fixed set that does not depend on the locale. The full-width space, 81 40, is not in it,
    // so the trim functions keep it.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
}  // namespace

std::string ToUpperAscii(std::string_view s) {
    return Fold<UpperAscii>(s);
}
std::string ToLowerAscii(std::string_view s) {
    return Fold<LowerAscii>(s);
}

// Gives -1, 0 or 1. Letters are compared in upper case, which sets their place among the signs:
// "a_" comes after "ab", because 5F is above 42. Bytes are compared unsigned, so double-byte
// characters come after ASCII.
int CompareNoCase(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        size_t na = CharLen(a, i), nb = CharLen(b, j);
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[j]);
        if (na == 1) x = static_cast<unsigned char>(UpperAscii(static_cast<char>(x)));
        if (nb == 1) y = static_cast<unsigned char>(UpperAscii(static_cast<char>(y)));
        if (x != y) return x < y ? -1 : 1;
        if (na == 2 && nb == 2) {
            unsigned char x2 = static_cast<unsigned char>(a[i + 1]),
                          y2 = static_cast<unsigned char>(b[j + 1]);
            if (x2 != y2) return x2 < y2 ? -1 : 1;
        } else if (na != nb) {
            // The first bytes are equal but only one side has a pair, as when a ends in a lone 82
            // and b goes on with 82 A0; the shorter character comes first.
            return na < nb ? -1 : 1;
        }
        i += na;
        j += nb;
    }
    // One text is the beginning of the other, and the longer one comes after it.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

size_t Find(std::string_view hay, std::string_view needle, size_t from) {
    return FindImpl(hay, needle, from, false);
}

size_t FindNoCase(std::string_view hay, std::string_view needle, size_t from) {
    return FindImpl(hay, needle, from, true);
}

size_t FindChar(std::string_view hay, char c, size_t from) {
    return FindImpl(hay, std::string_view(&c, 1), from, false);
}

// Scans forward and keeps the last hit. A search from the end could take the trail byte of 83 5C
// for a backslash.
size_t ReverseFindChar(std::string_view hay, char c) {
    size_t found = std::string_view::npos;
    for (size_t i = 0; i < hay.size(); i += CharLen(hay, i)) {
        if (CharLen(hay, i) == 1 && hay[i] == c) found = i;
    }
    return found;
}

// Needs no character stepping: none of the bytes skipped is a lead byte, so the scan stops at the
// start of a character.
std::string TrimLeft(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && IsSpace(s[i])) ++i;
    return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
    // A space byte can never be a trail byte (trail bytes are 0x40 and up),
    // so trimming from the end is safe.
    size_t n = s.size();
    while (n > 0 && IsSpace(s[n - 1])) --n;
    return std::string(s.substr(0, n));
}

std::string Trim(std::string_view s) {
    return TrimLeft(TrimRight(s));
}

// Cuts between characters, so the result can be a byte shorter than the limit: two pairs cut to 3
// bytes leave 2. A limit of 0 gives an empty string.
std::string TruncateBytes(std::string_view s, size_t maxBytes) {
    if (s.size() <= maxBytes) return std::string(s);
    size_t i = 0;
    while (i < s.size()) {
        size_t n = CharLen(s, i);
        if (i + n > maxBytes) break;
        i += n;
    }
    return std::string(s.substr(0, i));
}

std::string FormatV(const char* fmt, va_list ap) {
    va_list copy;
    // The first vsnprintf uses up its argument list, so it gets the copy and ap stays fresh for a
    // second pass.
    va_copy(copy, ap);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return std::string();
    // n does not count the closing zero: 255 characters still fit the small buffer, 256 need the
    // second pass.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    // The extra byte is for the zero vsnprintf writes; the resize below takes it off again.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, ap);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string Format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string s = FormatV(fmt, ap);
    va_end(ap);
    return s;
}

namespace {

// One conversion through iconv. Input that cannot be converted is replaced
// character by character with `replacement` (already in the target code).
// Converters are opened once per thread and code pair: opening one loads
// the character set's module each time.
class ConverterCache {
public:
    // Only converters that were opened are in the list, as Get does not store a failure; each is
    // closed once, when the owning cache goes away.
    ~ConverterCache() {
        for (const Entry& e : m_entries) iconv_close(e.cd);
    }
    // A converter in its initial state, or (iconv_t)-1.
    iconv_t Get(const char* to, const char* from) {
        for (const Entry& e : m_entries)
            if (e.to == to && e.from == from) {
                // An earlier conversion may have stopped in the middle of the text, so the
                // converter is reset before it is used again.
                iconv(e.cd, nullptr, nullptr, nullptr, nullptr);
                return e.cd;
            }
        iconv_t cd = iconv_open(to, from);
        if (cd != reinterpret_cast<iconv_t>(-1)) m_entries.push_back({to, from, cd});
        return cd;
    }

private:
    // Has no destructor that closes cd: entries are copied when the vector grows, and closing
    // there would end a converter still in use.
    struct Entry {
        std::string to;
        std::string from;
        iconv_t cd;
    };
    std::vector<Entry> m_entries;
};

// unit is the size of one input code unit in bytes: 1 for CP932 and UTF-8, 2 for UTF-16. When the
// converter cannot be opened the result is empty, the same as for empty input.
std::string Convert(const char* to, const char* from, const char* in, size_t inLen, size_t unit,
                    std::string_view replacement) {
    thread_local ConverterCache cache;
    iconv_t cd = cache.Get(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
    std::string out;
    out.reserve(inLen * 2 + 8);
    char buf[1024];
    char* ip = const_cast<char*>(in);
    size_t left = inLen;
    while (left > 0) {
        char* op = buf;
        size_t room = sizeof buf;
        size_t r = iconv(cd, &ip, &left, &op, &room);
        // What was converted before a stop goes out first, so that the replacement lands in the
        // right place.
        out.append(buf, static_cast<size_t>(op - buf));
        if (r == static_cast<size_t>(-1)) {
            // The buffer was merely full; it has been emptied, and ip and left already point at
            // the rest.
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: skip one input character and put the replacement
            size_t skip = unit;
            // Both bytes of a pair go together; otherwise the trail byte would be read again as a
            // character of its own.
            if (unit == 1 && left >= 2 && std::string_view(from) == "CP932" && IsLeadByte(*ip)) skip = 2;
            if (unit == 1 && std::string_view(from) == "UTF-8") {
                unsigned char c = static_cast<unsigned char>(*ip);
                skip = 1;
                // Skips the lead byte and only those continuation bytes that really follow. E3 81
                // 41 loses two bytes to one replacement and keeps the 41. A stray continuation
                // byte is below C0 and gets a replacement by itself.
                if (c >= 0xC0) {
                    size_t want = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
                    skip = 1;
                    while (skip < want && skip < left &&
                           (static_cast<unsigned char>(ip[skip]) & 0xC0) == 0x80)
                        ++skip;
                }
            }
            if (skip > left) skip = left;
            ip += skip;
            left -= skip;
            out.append(replacement);
        }
    }
    char* op = buf;
    size_t room = sizeof buf;
    // With no input, iconv writes out what the converter still holds and any closing shift
    // sequence, so this must come after the loop.
    iconv(cd, nullptr, nullptr, &op, &room);
    out.append(buf, static_cast<size_t>(op - buf));
    return out;
}

const std::string_view kUtf8Replacement = "\xEF\xBF\xBD";
const char16_t kUtf16Replacement[] = u"\uFFFD";

// Has to equal the mark that mkcp932 writes for a byte or pair without a character.
constexpr uint32_t kNoChar = 0xFFFF;

// Whether every byte is below 0x80, eight bytes at a time: such text is the
// same in CP932 and UTF-8.
bool IsAsciiText(std::string_view s) {
    const char* p = s.data();
    size_t n = s.size();
    // Gathers the bits of all bytes and tests the high ones once at the end, without stopping
    // early. Empty text counts as ASCII.
    uint64_t any = 0;
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        // Copied, because the text may start at an address not aligned for a uint64_t.
        std::memcpy(&w, p, 8);
        any |= w;
    }
    for (; n > 0; ++p, --n) any |= static_cast<unsigned char>(*p);
    return (any & 0x8080808080808080ull) == 0;
}

// The character of the CP932 text at i (kNoChar when it has none) and the
// bytes it takes: as glibc reads it, and where it cannot, as Convert steps
// over the bytes (a lead byte with the byte after it).
size_t DecodeCp932(std::string_view s, size_t i, uint32_t& c) {
    // i must be below s.size(). The single table is asked before the pairs, in the order in which
    // mkcp932 built them.
    const unsigned char b = static_cast<unsigned char>(s[i]);
    c = kCp932Single[b];
    if (c != kNoChar) return 1;
    const bool pair = i + 1 < s.size();
    if (pair && kCp932Row[b]) {
        // Row numbers count from 1, so 1 is taken off for the index.
        c = kCp932Pairs[kCp932Row[b] - 1][static_cast<unsigned char>(s[i + 1])];
        if (c != kNoChar) return 2;
    }
    // c is still kNoChar here, and the return value only tells how far to step.
    return pair && IsLeadByte(static_cast<char>(b)) ? 2 : 1;
}

// CP932 to UTF-8 by the chart; exact: false at the first byte without a character.
bool Cp932ToUtf8(std::string_view in, std::string& out, bool exact) {
    // in must not be a view of out, which is emptied before in is read.
    out.clear();
    if (IsAsciiText(in)) {
        out.assign(in);
        return true;
    }
    // A pair mostly becomes three bytes, hence one and a half times the size. Half-width katakana
    // grow from one byte to three, and then the string grows by itself.
    out.reserve(in.size() + in.size() / 2 + 8);
    for (size_t i = 0; i < in.size();) {
        const unsigned char b = static_cast<unsigned char>(in[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        uint32_t c = kNoChar;
        i += DecodeCp932(in, i, c);
        if (c == kNoChar) {
            // An exact conversion hands back no partial text. Otherwise each character that cannot
            // be read becomes one U+FFFD and the conversion goes on.
            if (exact) {
                out.clear();
                return false;
            }
            out.append(kUtf8Replacement);
        } else {
            AppendUtf8(out, c);
        }
    }
    return true;
}

// UTF-8 to CP932 by the chart, exactly: false for a sequence that is not
// UTF-8 (overlong, a surrogate, cut short) or a character with no CP932 form.
bool Utf8ToCp932Exact(std::string_view in, std::string& out) {
    out.clear();
    if (IsAsciiText(in)) {
        out.assign(in);
        return true;
    }
    out.reserve(in.size());
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const size_t n = in.size();
    for (size_t i = 0; i < n;) {
        uint32_t c = p[i];
        size_t len = 1;
        if (c >= 0x80) {
            // least is the smallest character that needs this many bytes; a smaller result below
            // means an overlong form.
            uint32_t least = 0;
            if (c >= 0xC2 && c <= 0xDF)
                len = 2, c &= 0x1F, least = 0x80;
            else if (c >= 0xE0 && c <= 0xEF)
                len = 3, c &= 0x0F, least = 0x800;
            else
                return out.clear(), false;  // the chart holds no character beyond U+FFFF
            if (i + len > n) return out.clear(), false;
            // Each continuation byte adds six bits: E3 81 82 starts as 3, then gives 0xC1, then
            // 0x3042.
            for (size_t k = 1; k < len; ++k) {
                if ((p[i + k] & 0xC0) != 0x80) return out.clear(), false;
                c = c << 6 | (p[i + k] & 0x3F);
            }
            // E0 80 80 comes to 0, below 0x800, and is refused; ED A0 80 comes to the surrogate
            // D800 and is refused too.
            if (c < least || (c >= 0xD800 && c <= 0xDFFF)) return out.clear(), false;
        }
        i += len;
        // With the low half zero the key is not above any entry of its character, so lower_bound
        // lands on that entry if there is one: 0x30420000 finds 0x304282A0. If there is none it
        // lands on a later character, and the upper halves differ.
        const uint32_t key = c << 16;
        const uint32_t* end = kCp932FromUnicode + std::size(kCp932FromUnicode);
        const uint32_t* at = std::lower_bound(kCp932FromUnicode, end, key);
        if (at == end || (*at & 0xFFFF0000u) != key) return out.clear(), false;
        const uint32_t code = *at & 0xFFFF;
        // The lead byte goes first: 0x82A0 is written as 82 A0, a code up to 0xFF as one byte.
        if (code > 0xFF) out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }
    return true;
}

}  // namespace

std::string ToUtf8(std::string_view cp932) {
    std::string out;
    // The return value can be ignored: without exact this conversion does not fail.
    Cp932ToUtf8(cp932, out, false);
    return out;
}

std::string FromUtf8(std::string_view utf8) {
    // Goes through iconv, not the chart, because Utf8ToCp932Exact gives up at the first character
    // without a CP932 form, while this puts a "?" and goes on.
    return Convert("CP932", "UTF-8", utf8.data(), utf8.size(), 1, "?");
}

std::u16string ToUtf16(std::string_view cp932) {
    std::string bytes = Convert("UTF-16LE", "CP932", cp932.data(), cp932.size(), 1,
                                std::string_view(reinterpret_cast<const char*>(kUtf16Replacement), 2));
    // Two bytes make one char16_t, low byte first, put together by value so that the host's byte
    // order does not matter.
    std::u16string out(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
}

namespace {
std::string Utf16Bytes(std::u16string_view s) {
    // Writes the low byte first, as the "UTF-16LE" that the callers name to Convert requires.
    std::string in(s.size() * 2, '\0');
    for (size_t i = 0; i < s.size(); ++i) {
        in[2 * i] = static_cast<char>(s[i] & 0xFF);
        in[2 * i + 1] = static_cast<char>(s[i] >> 8);
    }
    return in;
}
}  // namespace

std::string FromUtf16(std::u16string_view utf16) {
    std::string in = Utf16Bytes(utf16);
    // The unit of 2 makes Convert skip a whole 16-bit unit at a time, so the bytes after a bad one
    // stay in step.
    return Convert("CP932", "UTF-16LE", in.data(), in.size(), 2, "?");
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::string bytes = Convert("UTF-16LE", "UTF-8", utf8.data(), utf8.size(), 1,
                                std::string_view(reinterpret_cast<const char*>(kUtf16Replacement), 2));
    std::u16string out(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string in = Utf16Bytes(utf16);
    return Convert("UTF-8", "UTF-16LE", in.data(), in.size(), 2, kUtf8Replacement);
}

bool ConvertExact(std::string_view in, const char* from, const char* to, std::string& out) {
    // The names are compared letter by letter: "utf-8" in lower case does not take the chart but
    // goes on to iconv.
    if (std::strcmp(from, "CP932") == 0 && std::strcmp(to, "UTF-8") == 0) return Cp932ToUtf8(in, out, true);
    if (std::strcmp(from, "UTF-8") == 0 && std::strcmp(to, "CP932") == 0) return Utf8ToCp932Exact(in, out);
    out.clear();
    // A cache apart from the one in Convert, one for each thread, so no lock is needed.
    static thread_local ConverterCache cache;
    iconv_t cd = cache.Get(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    char buf[1024];
    char* ip = const_cast<char*>(in.data());
    size_t left = in.size();
    while (left > 0) {
        char* op = buf;
        size_t room = sizeof buf;
        const size_t r = iconv(cd, &ip, &left, &op, &room);
        out.append(buf, static_cast<size_t>(op - buf));
        // A sequence cut short at the end of the input is an error here as well. A full buffer is
        // not: the loop goes on with the rest.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            out.clear();
            return false;
        }
    }
    char* op = buf;
    size_t room = sizeof buf;
    iconv(cd, nullptr, nullptr, &op, &room);
    out.append(buf, static_cast<size_t>(op - buf));
    return true;
}

// Looks the text up by its content, not its address, and converts it on first use. utf8 must not
// be null. Each different text stays in memory until the process ends, so this suits a limited set
// of texts.
const std::string& sjis(const char* utf8) {
    // Process-wide cache owned here: entries are never removed, so the
    // references handed out stay valid for the life of the process.
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<std::string>> cache;
    // Held during the conversion too, so two threads that ask for the same new text get the same
    // string.
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(utf8);
    if (it == cache.end()) it = cache.emplace(utf8, std::make_unique<std::string>(FromUtf8(utf8))).first;
    return *it->second;
}

}  // namespace platform::text
