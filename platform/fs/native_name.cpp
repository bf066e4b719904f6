// Name conversion between CP932 and the file system's character set.
#include "platform/fs/native_name.h"

#include <iconv.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/text/sjis.h"

namespace platform::fs {

namespace {

constexpr const char* kSystemSet = "CP932";

bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Every set a locale names here keeps ASCII as it is, so ASCII names need no
// converter.
bool SameSet(std::string_view encoding) {
    return encoding == kSystemSet;
}

// Length of the UTF-8 sequence at pos, 1 for a byte that starts none.
size_t Utf8Len(std::string_view s, size_t pos) {
    const unsigned char c = static_cast<unsigned char>(s[pos]);
    const size_t want = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    size_t n = 1;
    while (n < want && pos + n < s.size() && (static_cast<unsigned char>(s[pos + n]) & 0xC0) == 0x80) ++n;
    return n == want ? n : 1;
}

// One piece of a native name in CP932, exactly and back again.
bool ExactPiece(std::string_view native, const std::string& encoding, std::string& system) {
    std::string back;
    return text::ConvertExact(native, encoding.c_str(), kSystemSet, system) &&
           text::ConvertExact(system, kSystemSet, encoding.c_str(), back) && back == native;
}

}  // namespace

std::string NameEncodingFor(const char* lcAll, const char* lcCtype, const char* lang) {
    const char* name = lcAll && *lcAll ? lcAll : lcCtype && *lcCtype ? lcCtype : lang ? lang : "";
    const char* dot = std::strchr(name, '.');
    if (!dot) return "UTF-8";
    const std::string set(dot + 1, std::strcspn(dot + 1, "@"));
    std::string plain;
    for (char c : text::ToUpperAscii(set))
        if (c != '-' && c != '_') plain += c;
    if (plain.empty() || plain == "UTF8") return "UTF-8";
    if (plain == "SJIS" || plain == "SHIFTJIS" || plain == "CP932" || plain == "WINDOWS31J" ||
        plain == "MS932")
        return kSystemSet;
    iconv_t cd = iconv_open(set.c_str(), kSystemSet);
    if (cd == reinterpret_cast<iconv_t>(-1)) return "UTF-8";
    iconv_close(cd);
    return set;
}

bool ToNativeName(std::string_view system, std::string_view encoding, std::string& native) {
    if (IsAscii(system) || SameSet(encoding)) {
        native.assign(system);
        return true;
    }
    return text::ConvertExact(system, kSystemSet, std::string(encoding).c_str(), native);
}

bool FromNativeName(std::string_view native, std::string_view encoding, std::string& system) {
    if (IsAscii(native) || SameSet(encoding)) {
        system.assign(native);
        return true;
    }
    const std::string set(encoding);
    if (ExactPiece(native, set, system)) return true;
    // The name for messages, character by character.
    system.clear();
    const bool utf8 = set == "UTF-8";
    for (size_t pos = 0; pos < native.size();) {
        const size_t n = utf8 ? Utf8Len(native, pos) : 1;
        std::string piece;
        if (static_cast<unsigned char>(native[pos]) < 0x80)
            system += native[pos];
        else if (utf8 && ExactPiece(native.substr(pos, n), set, piece))
            system += piece;
        else
            system += '?';
        pos += n;
    }
    return false;
}

const std::string& NameEncoding() {
    // Read once: the locale of a process does not change under it.
    static const std::string set =
        NameEncodingFor(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
    return set;
}

std::string NativePath(std::string_view systemPath) {
    std::string native;
    ToNativeName(systemPath, NameEncoding(), native);
    return native;
}

bool SystemName(std::string_view native, std::string& system) {
    return FromNativeName(native, NameEncoding(), system);
}

std::string SystemPath(std::string_view native) {
    std::string system;
    FromNativeName(native, NameEncoding(), system);
    return system;
}

void ArgumentsToSystem(int argc, char** argv) {
    // Owned here for the life of the process: argv points into it.
    static std::mutex mutex;
    static std::deque<std::string> texts;
    std::lock_guard<std::mutex> lock(mutex);
    for (int i = 0; i < argc; ++i) {
        if (!argv[i]) continue;
        std::string system = SystemPath(argv[i]);
        if (system == argv[i]) continue;
        texts.push_back(std::move(system));
        argv[i] = texts.back().data();
    }
}

}  // namespace platform::fs
