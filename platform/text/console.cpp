/*
 * Chooses the form of console text and converts it when that form is UTF-8. The --raw choice sits
 * in two flags shared by the whole process, while the locale is read from the environment again at
 * each query. TakeRawOption or SetConsoleRaw therefore has to run before the first text is
 * converted.
 */
#include "platform/text/console.h"

#include <cstdlib>
#include <cstring>

#include "platform/text/sjis.h"

namespace platform::text {

namespace {

bool g_raw = false;
bool g_set = false;

bool FromEnvironment() {
    return LocaleIsShiftJis(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

}  // namespace

bool LocaleIsShiftJis(const char* lcAll, const char* lcCtype, const char* lang) {
    // An empty variable counts as unset: LC_ALL="" falls through to LC_CTYPE.
    const char* name = lcAll && *lcAll ? lcAll : lcCtype && *lcCtype ? lcCtype : lang ? lang : "";
    const char* dot = std::strchr(name, '.');
    if (!dot) return false;
    // "ja_JP.Shift_JIS@x" gives "SHIFT_JIS" here and "SHIFTJIS" below.
    std::string set = ToUpperAscii(std::string_view(dot + 1).substr(0, std::strcspn(dot + 1, "@")));
    std::string plain;
    for (char c : set)
        if (c != '-' && c != '_') plain += c;
    return plain == "SJIS" || plain == "SHIFTJIS" || plain == "CP932" || plain == "WINDOWS31J" ||
           plain == "MS932";
}

bool TakeRawOption(int& argc, char** argv) {
    bool raw = false;
    int out = 1;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        if (options && std::strcmp(argv[i], "--") == 0) options = false;
        if (options && std::strcmp(argv[i], "--raw") == 0) {
            raw = true;
            continue;
        }
        argv[out++] = argv[i];
    }
    argc = out;
    // out never passes the old argc, so this slot exists.
    argv[argc] = nullptr;
    SetConsoleRaw(raw);
    return raw;
}

void SetConsoleRaw(bool raw) {
    g_raw = raw;
    g_set = true;
}

bool ConsoleIsUtf8() {
    return !(g_set && g_raw) && !FromEnvironment();
}

std::string Console(std::string_view cp932) {
    return ConsoleIsUtf8() ? ToUtf8(cp932) : std::string(cp932);
}

}  // namespace platform::text
