// Text that a program prints for a person. The system keeps its texts in
// Shift-JIS; on the console they are printed in UTF-8, unless the program
// was given --raw or the locale's character set is Shift-JIS, when the
// bytes go out as they are. Files the system writes for itself are never
// console text.
#pragma once

#include <string>
#include <string_view>

namespace platform::text {

// Takes every "--raw" before a "--" out of the arguments; true when one was
// given. The console's form follows (SetConsoleRaw).
bool TakeRawOption(int& argc, char** argv);
void SetConsoleRaw(bool raw);
// True when console text is converted to UTF-8.
bool ConsoleIsUtf8();
// The Shift-JIS text in the console's form.
std::string Console(std::string_view cp932);

// The locale's character set is Shift-JIS (LC_ALL, else LC_CTYPE, else
// LANG, as the C library reads them); a locale naming none is not.
bool LocaleIsShiftJis(const char* lcAll, const char* lcCtype, const char* lang);

}  // namespace platform::text
