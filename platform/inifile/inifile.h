// Profile (INI) files read and written with the rules of the Windows profile
// functions: case-blind sections and keys, quote stripping, buffer limits.
#pragma once

#include <cstddef>
#include <string>

namespace platform::inifile {

// Value of a key, or the default when the key (or the file) is missing.
// Blanks around the value are dropped and one pair of enclosing double or
// single quotes is removed. A null key lists the section's key names, a null
// section the file's section names: each name ends with a NUL and the list
// with a second NUL. A value that does not fit is cut to size - 1 bytes (a
// double-byte character is never split) and size - 1 is returned; a list that
// does not fit ends with two NULs and size - 2 is returned. Otherwise the
// result is the number of bytes copied, without the terminating NUL.
unsigned long GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                      char* buffer, unsigned long size, const char* fileName);

// The same into a string; bufferSize plays the part of the caller's buffer.
std::string GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                    const char* fileName, unsigned long bufferSize = 4096);

// Decimal value of a key (leading sign and digits; anything else ends the
// number, no digits give 0); the default when the key is missing or empty.
int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName);

// Every "key=value" line of a section, each ending with a NUL, the list
// ending with a second NUL; truncation as for the list forms above.
unsigned long GetPrivateProfileSection(const char* section, char* buffer, unsigned long size,
                                       const char* fileName);

// The section names of the file, as for a null section above.
unsigned long GetPrivateProfileSectionNames(char* buffer, unsigned long size, const char* fileName);

// Sets a key in place, keeping the rest of the file (comments, order, other
// sections). A null value deletes the key, a null key the whole section.
// A missing file is created (CP932, CR LF). The file is replaced through a
// temporary file in its folder. False on failure, with errno saying why.
bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName);

}  // namespace platform::inifile
