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

}  // namespace platform::fs
