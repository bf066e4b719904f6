// The .reg text form of keys and values (UTF-8), shared by the hive files,
// import and export.
//
// Form: an optional header line, then sections "[ROOT\key\subkey]" each
// followed by its values: @= for the default value, "name"= otherwise, with
// "text" (REG_SZ), dword:0000000a (REG_DWORD), hex:01,02 (REG_BINARY) or
// hex(N):.. (any type N, raw bytes). Lines starting with ";" are comments; a
// hex list may continue on the next line after a trailing backslash. Quoted
// texts escape only \\ and \". Unlike an export of the Windows editor, hex(N)
// holds the value's bytes exactly as the API stores them (CP932 texts, not
// UTF-16): a REG_SZ whose bytes have no clean text form is written so.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/hive.h"

namespace platform::registry {

// "HKEY_LOCAL_MACHINE" etc.
const char* RootName(Root root);
// Long or short root name ("HKEY_CURRENT_USER", "HKCU"), without case.
bool ParseRootName(std::string_view name, Root* root);

// One section of a parsed text: a key and the values given for it.
struct RegTextSection {
    Root root = Root::LocalMachine;
    std::vector<std::string> path;  // CP932 levels below the root
    std::vector<HiveValue> values;
    int line = 0;
};

// Parses .reg text. On failure error reads "line N: why".
bool ParseRegText(std::string_view utf8, std::vector<RegTextSection>& sections, std::string& error);

// The header line that starts every written text, with its blank line.
std::string RegTextHeader();

// Appends the section of the key at path (CP932 levels) and, when
// withSubKeys is set, the sections of all keys below it. A key with neither
// values nor a path (a root without values) gets no section line of its own.
void AppendRegText(std::string& out, Root root, const std::vector<std::string>& path, const HiveKey& key,
                   bool withSubKeys);

}  // namespace platform::registry
