// CP932 (Shift-JIS, Windows variant) string helpers used by the whole suite.
// Strings are std::string of CP932 bytes; positions and lengths count bytes.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

// Lead byte of a double-byte character: 0x81-0x9F or 0xE0-0xFC.
constexpr bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
constexpr bool IsLeadByte(char c) { return IsLeadByte(static_cast<unsigned char>(c)); }

// Byte length (1 or 2) of the character starting at pos; a lead byte at the
// very end of the text counts as a one-byte character. 0 at or past the end.
size_t CharLen(std::string_view s, size_t pos);

// Start of the character after the one at pos (at most s.size()).
size_t NextChar(std::string_view s, size_t pos);

// Start of the character that ends just before pos, scanning from the start
// of the text so that trail bytes are never taken for lead bytes. 0 for pos 0.
size_t PrevChar(std::string_view s, size_t pos);

// True when pos is the start of a character (not a trail byte).
bool IsCharBoundary(std::string_view s, size_t pos);

// Number of characters (a double-byte character counts as one).
size_t CharCount(std::string_view s);

// ASCII-only case folding; trail bytes of double-byte characters are kept.
std::string ToUpperAscii(std::string_view s);
std::string ToLowerAscii(std::string_view s);

// Byte comparison, ASCII letters folded, trail bytes compared as they are.
// Result <0, 0, >0.
int CompareNoCase(std::string_view a, std::string_view b);
inline bool EqualsNoCase(std::string_view a, std::string_view b) { return CompareNoCase(a, b) == 0; }

// Search that only matches at character starts. npos when absent.
size_t Find(std::string_view hay, std::string_view needle, size_t from = 0);
size_t FindNoCase(std::string_view hay, std::string_view needle, size_t from = 0);
// The last character of the text equal to the byte c (a single-byte character).
size_t ReverseFindChar(std::string_view hay, char c);
// First single-byte character c at a character start, from pos.
size_t FindChar(std::string_view hay, char c, size_t from = 0);

// Trimming of ASCII white space (space, tab, CR, LF, VT, FF).
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
std::string Trim(std::string_view s);

// Cuts the text to at most maxBytes without splitting a double-byte character.
std::string TruncateBytes(std::string_view s, size_t maxBytes);

// printf-style formatting into a new string.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* fmt, va_list ap);

// Conversions. Characters that have no CP932 form become '?'; invalid
// input bytes become U+FFFD (to UTF-8/16) or '?' (to CP932). ToUtf8 uses no
// iconv converter (its chart is built in), so a program that only prints
// needs none.
std::string ToUtf8(std::string_view cp932);
std::string FromUtf8(std::string_view utf8);
std::u16string ToUtf16(std::string_view cp932);
std::string FromUtf16(std::u16string_view utf16);
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// The whole text from one iconv character set into another, without any
// replacement: false (and out empty) when a byte sequence is not valid in
// `from` or a character has no form in `to`. "CP932" to and from "UTF-8"
// go by the built-in chart.
bool ConvertExact(std::string_view in, const char* from, const char* to, std::string& out);

// A UTF-8 literal of the source converted once to CP932; the result lives for
// the whole process.
const std::string& sjis(const char* utf8);

}  // namespace platform::text
