// Line reading shared by the project and team-environment readers: the
// "Key=value" and "[Section name]" lines of our text formats.
#pragma once

#include <string>
#include <vector>

namespace outside::qvprojapi {

// One meaningful line: a section head or a key and its value (both trimmed).
struct TextLine {
    int number = 0;
    bool section = false;
    std::string key;    // section kind, or the key
    std::string value;  // section name, or the value
};

enum class TextStatus { ok, open, format };

// Reads the file: its first meaningful line must be the signature, blank
// lines and lines starting with ";" or "#" are skipped; lines end in LF or
// CR LF. Every other line is a section head "[Kind Name]" or "Key=value".
TextStatus ReadTextFile(const std::string& path, const char* signature, std::vector<TextLine>& lines);

// A path of the file made absolute against the folder of the file itself.
std::string ResolveAgainst(const std::string& file, const std::string& path);

// ASCII case folding only: trail bytes of double-byte names stay as they are.
bool SameName(const std::string& a, const std::string& b);

}  // namespace outside::qvprojapi
