// The boundary between the system's names and the file system's: inside the
// system a path is CP932 like every string; on disk it is in the character
// set of the locale (UTF-8 when the locale names none).
#pragma once

#include <string>
#include <string_view>

namespace platform::fs {

// The file system's character set for a locale (LC_ALL, else LC_CTYPE, else
// LANG, as the C library reads them): "CP932" for a Shift-JIS locale, the
// locale's own set when the converter knows it, else "UTF-8".
std::string NameEncodingFor(const char* lcAll, const char* lcCtype, const char* lang);

// A system name or path (CP932) in the file system's set. False (and native
// empty) when it has no form there: bytes that are not CP932.
bool ToNativeName(std::string_view system, std::string_view encoding, std::string& native);

// A name or path the file system gave, in CP932. False when it has no exact
// CP932 form: a character outside the code page, bytes not valid in the
// set, or a character that would come back as another ("¥" as "\"). system
// then holds the name for messages, each such character as "?".
bool FromNativeName(std::string_view native, std::string_view encoding, std::string& system);

// The file system's character set of this process, as NameEncodingFor reads
// the locale at the first call.
const std::string& NameEncoding();

// What every call into the operating system is given for a system path. A
// path with no form on disk becomes "", so that the call fails (ENOENT)
// instead of reaching another file.
std::string NativePath(std::string_view systemPath);
inline std::string NativePath(const std::string& systemPath) {
    return NativePath(std::string_view(systemPath));
}
inline std::string NativePath(const char* systemPath) {
    return NativePath(std::string_view(systemPath));
}

// A name the operating system gave (a folder entry, a link's target), in the
// system's form: false when it has none, with its form for messages in
// system (see FromNativeName).
bool SystemName(std::string_view native, std::string& system);

// A path taken from outside the system (a program argument, the environment,
// the current folder, a file dialog) in the system's form; one with no exact
// form gives its form for messages, which names no file on disk.
std::string SystemPath(std::string_view native);

// A program's arguments in the system's form, in place (the converted texts
// live as long as the process). Called first thing in main.
void ArgumentsToSystem(int argc, char** argv);

}  // namespace platform::fs
