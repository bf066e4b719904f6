// Build tool: writes the CP932 code chart of the C library's converter as
// C++ tables, so that programs convert between CP932 and UTF-8 without
// loading the converter (mkcp932 OUTPUT).
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/text/utf8.h"

namespace {

// Lies above the last Unicode code point, so it cannot be mistaken for a decoded character. In the
// written tables it becomes 0xFFFF.
constexpr uint32_t kNone = 0xFFFFFFFF;

// The one character a CP932 sequence converts to in full, else kNone.
uint32_t Decode(iconv_t cd, const std::string& bytes) {
    // Puts the shared converter back into its initial state, so that a sequence refused before
    // leaves nothing behind for this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char out[16];
    char* ip = const_cast<char*>(bytes.data());
    size_t left = bytes.size();
    char* op = out;
    size_t room = sizeof out;
    if (iconv(cd, &ip, &left, &op, &room) == static_cast<size_t>(-1) || left != 0) return kNone;
    // Exactly one UCS-4 unit is wanted: bytes that read as two characters give 8 bytes and count
    // as no sequence.
    if (op - out != 4) return kNone;
    uint32_t c = 0;
    // The lowest byte comes first: 42 30 00 00 becomes 0x3042.
    for (int i = 0; i < 4; ++i) c |= static_cast<uint32_t>(static_cast<unsigned char>(out[i])) << (8 * i);
    return c;
}

std::string Utf8(uint32_t c) {
    std::string s;
    platform::text::AppendUtf8(s, c);
    return s;
}

// The CP932 bytes a character converts to in full, empty when none.
std::string Encode(iconv_t cd, uint32_t c) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string in = Utf8(c);
    char out[16];
    char* ip = in.data();
    size_t left = in.size();
    char* op = out;
    size_t room = sizeof out;
    // Failure gives the empty string. U+0000 stays distinct from it, as it converts to one zero
    // byte.
    if (iconv(cd, &ip, &left, &op, &room) == static_cast<size_t>(-1) || left != 0) return {};
    return std::string(out, static_cast<size_t>(op - out));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkcp932 OUTPUT\n");
        return 2;
    }
    // The byte order is named in the code, so Decode can put the four bytes together the same way
    // on any host.
    iconv_t toUcs = iconv_open("UCS-4LE", "CP932");
    iconv_t fromUtf8 = iconv_open("CP932", "UTF-8");
    if (toUcs == reinterpret_cast<iconv_t>(-1) || fromUtf8 == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "mkcp932: the C library has no CP932 converter\n");
        return 1;
    }
    uint32_t single[256];
    std::vector<int> leads;
    std::vector<std::vector<uint32_t>> pairs;
    for (int b = 0; b < 256; ++b) {
        single[b] = Decode(toUcs, std::string(1, static_cast<char>(b)));
        // The converters built on these tables copy bytes below 0x80 unchanged, which is right
        // only while this holds.
        if (b < 0x80 && single[b] != static_cast<uint32_t>(b)) {
            std::fprintf(stderr, "mkcp932: byte 0x%02X is not ASCII in CP932\n", b);
            return 1;
        }
        // A byte that is a character by itself is not tried as the start of a pair; readers of the
        // tables must look at kCp932Single first.
        if (single[b] != kNone) continue;
        std::vector<uint32_t> row(256, kNone);
        bool any = false;
        for (int t = 0; t < 256; ++t) {
            row[t] = Decode(toUcs, std::string{static_cast<char>(b), static_cast<char>(t)});
            any = any || row[t] != kNone;
        }
        // A byte that begins no pair gets no row, and its entry in kCp932Row stays 0.
        if (!any) continue;
        leads.push_back(b);
        pairs.push_back(std::move(row));
    }
    // Every character of the chart is in the Basic Multilingual Plane.
    auto check = [](uint32_t c) { return c == kNone || (c < 0x10000 && (c < 0xD800 || c > 0xDFFF)); };
    for (uint32_t c : single)
        if (!check(c)) return std::fprintf(stderr, "mkcp932: U+%X is outside the plane\n", c), 1;
    for (const auto& row : pairs)
        for (uint32_t c : row)
            if (!check(c)) return std::fprintf(stderr, "mkcp932: U+%X is outside the plane\n", c), 1;
    // The other way: every character of the plane that has a CP932 form.
    std::vector<uint32_t> reverse;
    // Going upwards leaves the table sorted by character, which the binary search over it depends
    // on.
    for (uint32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string bytes = Encode(fromUtf8, c);
        if (bytes.empty()) continue;
        // The code has only the low 16 bits of an entry, so two bytes are the limit.
        if (bytes.size() > 2)
            return std::fprintf(stderr, "mkcp932: U+%X takes %zu bytes\n", c, bytes.size()), 1;
        uint32_t code = static_cast<unsigned char>(bytes[0]);
        if (bytes.size() == 2) code = code << 8 | static_cast<unsigned char>(bytes[1]);
        // U+3042 with the bytes 82 A0 becomes 0x304282A0.
        reverse.push_back(c << 16 | code);
    }
    iconv_close(toUcs);
    iconv_close(fromUtf8);

    // Opened only after all the checks above, so a chart that is refused leaves an existing output
    // file as it was.
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) return std::perror(argv[1]), 1;
    std::fprintf(out,
                 "// Written by mkcp932 from the C library's CP932 converter; not to be edited.\n"
                 "// kCp932Single: the character of each byte alone, 0xFFFF when it has none.\n"
                 "// kCp932Row: 1 + the row in kCp932Pairs of a byte that begins a pair, else 0.\n"
                 "// kCp932Pairs: the character of each pair, 0xFFFF when it has none.\n"
                 "// kCp932FromUnicode: character << 16 | CP932 code, in the order of the characters.\n");
    auto hex = [&](uint32_t c) { std::fprintf(out, "0x%04X,", c == kNone ? 0xFFFF : c); };
    std::fprintf(out, "constexpr uint16_t kCp932Single[256] = {");
    for (int b = 0; b < 256; ++b) {
        if (b % 16 == 0) std::fprintf(out, "\n");
        hex(single[b]);
    }
    std::fprintf(out, "\n};\nconstexpr uint8_t kCp932Row[256] = {");
    std::vector<int> rowOf(256, 0);
    // Rows count from 1 because 0 means "no row". Bytes below 0x80 all stand alone, so there are
    // at most 128 rows and the number fits uint8_t.
    for (size_t i = 0; i < leads.size(); ++i) rowOf[leads[i]] = static_cast<int>(i + 1);
    for (int b = 0; b < 256; ++b) std::fprintf(out, "%s%d,", b % 32 == 0 ? "\n" : "", rowOf[b]);
    std::fprintf(out, "\n};\nconstexpr uint16_t kCp932Pairs[%zu][256] = {", leads.size());
    for (const auto& row : pairs) {
        std::fprintf(out, "\n{");
        for (int t = 0; t < 256; ++t) {
            if (t % 16 == 0) std::fprintf(out, "\n");
            hex(row[t]);
        }
        std::fprintf(out, "},");
    }
    std::fprintf(out, "\n};\nconstexpr uint32_t kCp932FromUnicode[%zu] = {", reverse.size());
    for (size_t i = 0; i < reverse.size(); ++i)
        std::fprintf(out, "%s0x%08X,", i % 8 == 0 ? "\n" : "", reverse[i]);
    std::fprintf(out, "\n};\n");
    // Buffered output may be written only here, so a full disk can first show as a failed close.
    if (std::fclose(out) != 0) return std::perror(argv[1]), 1;
    return 0;
}
