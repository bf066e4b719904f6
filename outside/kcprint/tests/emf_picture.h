// Reading back the runtime's form pictures for tests: the texts with the
// look they were drawn in, the four-sided polylines with their pens, the
// fills and the lines of an EMF file.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/sjis.h"

namespace kcprinttest {

inline uint32_t U32(const std::string& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
inline int32_t I32(const std::string& b, size_t at) {
    return static_cast<int32_t>(U32(b, at));
}

struct Box {
    int32_t left, top, right, bottom;
    auto operator<=>(const Box&) const = default;
};

// How a text was drawn: its colour and the selected font's weight,
// underline, height and face (CP932).
struct Look {
    uint32_t color = 0;
    int32_t weight = 0, height = 0, escapement = 0;
    bool underline = false;
    std::string face;
};

struct Picture {
    std::multimap<std::pair<int32_t, int32_t>, std::string> texts;
    std::map<std::pair<int32_t, int32_t>, Look> looks;
    std::vector<Box> boxes;
    std::vector<Box> fills;
    std::vector<Box> lines;          // from a move to the line's end
    std::vector<uint32_t> linePens;  // the pen style of each line
    std::vector<uint32_t> boxPens;   // the pen style of each box
    int32_t right = 0, bottom = 0;

    explicit Picture(const std::string& emf) {
        if (emf.size() < 108) return;
        right = I32(emf, 16);
        bottom = I32(emf, 20);
        std::map<uint32_t, Look> fonts;
        std::map<uint32_t, uint32_t> pens;  // handle -> style
        uint32_t pen = 0;
        uint32_t align = 0;
        Look current;
        for (size_t at = 0; at + 8 <= emf.size();) {
            const uint32_t type = U32(emf, at), size = U32(emf, at + 4);
            if (size < 8 || at + size > emf.size()) break;
            if (type == 82) {
                Look& f = fonts[U32(emf, at + 8)];
                f.height = -I32(emf, at + 12);
                f.escapement = I32(emf, at + 20);
                f.weight = I32(emf, at + 28);
                f.underline = emf[at + 33] != 0;
                std::u16string face(32, u'\0');
                std::memcpy(face.data(), emf.data() + at + 40, 64);
                face.resize(face.find(u'\0'));
                f.face = platform::text::FromUtf16(face);
            } else if (type == 37 && fonts.count(U32(emf, at + 8))) {
                const Look& f = fonts[U32(emf, at + 8)];
                current.weight = f.weight;
                current.height = f.height;
                current.escapement = f.escapement;
                current.underline = f.underline;
                current.face = f.face;
            } else if (type == 24) {
                current.color = U32(emf, at + 8);
            } else if (type == 22) {
                align = U32(emf, at + 8);
            } else if (type == 27) {
                lines.push_back({I32(emf, at + 8), I32(emf, at + 12), 0, 0});
                linePens.push_back(pen);
            } else if (type == 54 && !lines.empty()) {
                lines.back().right = I32(emf, at + 8);
                lines.back().bottom = I32(emf, at + 12);
            } else if (type == 43) {
                fills.push_back({I32(emf, at + 8), I32(emf, at + 12), I32(emf, at + 16), I32(emf, at + 20)});
            } else if (type == 84) {
                const uint32_t count = U32(emf, at + 44), offset = U32(emf, at + 48);
                std::u16string text(count, u'\0');
                std::memcpy(text.data(), emf.data() + at + offset, count * 2);
                auto point = std::make_pair(I32(emf, at + 36), I32(emf, at + 40));
                // Text on its baseline: the point of its cell's top, as the
                // runtime placed it, is the ascent of the fixed metrics above.
                if ((align & 24) == 24) {
                    const int32_t cell = current.height > 0   ? current.height
                                         : current.height < 0 ? -current.height
                                                              : 16;
                    const double ascent = (cell * 7 + 4) / 8,
                                 angle = current.escapement / 10.0 * 3.14159265358979323846 / 180.0;
                    point.first -= static_cast<int32_t>(std::lround(ascent * std::sin(angle)));
                    point.second -= static_cast<int32_t>(std::lround(ascent * std::cos(angle)));
                }
                texts.emplace(point, platform::text::FromUtf16(text));
                looks[point] = current;
            } else if (type == 38) {
                pens[U32(emf, at + 8)] = U32(emf, at + 12);
            } else if (type == 37 && pens.count(U32(emf, at + 8))) {
                pen = pens[U32(emf, at + 8)];
            } else if (type == 4 && U32(emf, at + 24) == 5) {
                boxes.push_back({I32(emf, at + 28), I32(emf, at + 32), I32(emf, at + 44), I32(emf, at + 48)});
                boxPens.push_back(pen);
            }
            at += size;
        }
    }
    bool HasBox(const Box& b) const { return PenOf(b) >= 0; }
    // The style of the pen the box was drawn with; -1 for no such box.
    int PenOf(const Box& b) const {
        for (size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i] == b) return static_cast<int>(boxPens[i]);
        return -1;
    }
    // The texts drawn at one point.
    std::vector<std::string> At(int32_t x, int32_t y) const {
        std::vector<std::string> out;
        auto [from, to] = texts.equal_range({x, y});
        for (auto it = from; it != to; ++it) out.push_back(it->second);
        return out;
    }
};

}  // namespace kcprinttest
