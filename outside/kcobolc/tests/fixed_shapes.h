// Test helper: a fixed-format source in the shapes real sources come in:
// lines ending at their last character, lines padded with blanks to column
// 72, and lines with sequence numbers in columns 1-6 and 73-80.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>

namespace kcobolc_test {

enum class Shape { Trimmed, Padded, Numbered };

inline const char* ShapeName(Shape s) {
    return s == Shape::Trimmed ? "Trimmed" : s == Shape::Padded ? "Padded" : "Numbered";
}
inline void PrintTo(Shape s, std::ostream* os) {
    *os << ShapeName(s);
}

// The text with every line's columns 7 to 72 (indicator and areas A and B)
// kept and set out in the shape; what columns 1-6 and 73 on held is
// dropped. Line ends stay as they were.
inline std::string Reshape(const std::string& text, Shape shape) {
    std::string out;
    unsigned number = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        const bool lf = end != std::string::npos;
        if (!lf) end = text.size();
        std::string line = text.substr(at, end - at);
        at = lf ? end + 1 : end;
        const bool cr = !line.empty() && line.back() == '\r';
        if (cr) line.pop_back();
        std::string area = line.size() > 6 ? line.substr(6, 66) : std::string();
        ++number;
        if (shape == Shape::Trimmed) {
            area.erase(area.find_last_not_of(' ') + 1);
            line = area.empty() ? std::string() : std::string(6, ' ') + area;
        } else {
            area.resize(66, ' ');
            char left[16], right[16];
            std::snprintf(left, sizeof left, "%06u", number * 10 % 1000000);
            std::snprintf(right, sizeof right, "%08u", number);
            line = shape == Shape::Padded ? std::string(6, ' ') + area : left + area + right;
        }
        out += line + (cr ? "\r" : "") + (lf ? "\n" : "");
    }
    return out;
}

}  // namespace kcobolc_test
