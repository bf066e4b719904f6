// Test helper: reads the text and line records of an EMF page back, with the
// font and pen in use, so that tests check drawing independent of pixels.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/emf_records.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace probe {

struct Text {
    int x, y;
    std::string utf8;
    int fontHeight;
    int escapement;
    // The distance from each character's origin to the next one's.
    std::vector<int> advances = {};
};
struct Poly {
    std::vector<std::pair<int, int>> points;
    int penWidth;
    int penStyle;
};
struct Page {
    std::vector<Text> texts;
    std::vector<Poly> polylines;
    int lines = 0;  // LineTo records
    int fills = 0;  // rectangles (FillRect)
    int bounds[4] = {0, 0, 0, 0};
    bool valid = false;
    int Count(const std::string& utf8) const {
        int n = 0;
        for (const Text& t : texts) n += t.utf8 == utf8;
        return n;
    }
    const Text* Find(const std::string& utf8) const {
        for (const Text& t : texts)
            if (t.utf8 == utf8) return &t;
        return nullptr;
    }
};

// Where a text stands on the page against another: "above" or "below" it
// when their lines do not overlap (text positions are the tops of the
// lines), else "beside" it when it starts further right.
inline std::string SideOf(const Text& text, const Text& other) {
    if (text.y + text.fontHeight <= other.y) return "above";
    if (text.y >= other.y + other.fontHeight) return "below";
    return text.x > other.x ? "beside" : "over";
}

inline Page Read(const std::string& path) {
    Page page;
    std::string d = qvtest::ReadFile(path);
    auto u32 = [&](size_t off) {
        uint32_t v = 0;
        if (off + 4 <= d.size()) std::memcpy(&v, d.data() + off, 4);
        return v;
    };
    auto i32 = [&](size_t off) { return static_cast<int>(u32(off)); };
    std::map<uint32_t, std::pair<int, int>> fonts;  // handle -> height, escapement
    std::map<uint32_t, std::pair<int, int>> pens;   // handle -> width, style
    std::pair<int, int> font{16, 0}, pen{0, 0};
    size_t pos = 0;
    uint32_t records = 0;
    bool sawEof = false;
    while (pos + 8 <= d.size()) {
        uint32_t type = u32(pos), size = u32(pos + 4);
        if (size < 8 || size % 4 || pos + size > d.size()) return page;
        ++records;
        using namespace platform::gdi::emf;
        if (type == EMR_HEADER) {
            for (int i = 0; i < 4; ++i) page.bounds[i] = i32(pos + 8 + 4 * i);
        } else if (type == EMR_EXTCREATEFONTINDIRECTW) {
            fonts[u32(pos + 8)] = {-i32(pos + 12), i32(pos + 20)};
        } else if (type == EMR_CREATEPEN) {
            pens[u32(pos + 8)] = {i32(pos + 16), i32(pos + 12)};
        } else if (type == EMR_SELECTOBJECT) {
            uint32_t h = u32(pos + 8);
            if (fonts.count(h)) font = fonts[h];
            if (pens.count(h)) pen = pens[h];
            if (h == (kStockObjectFlag | 7)) pen = {0, 0};
            if (h == (kStockObjectFlag | 8)) pen = {0, 5};
        } else if (type == EMR_EXTTEXTOUTW) {
            uint32_t n = u32(pos + 44), off = u32(pos + 48);
            std::u16string s;
            for (uint32_t i = 0; i < n; ++i) {
                uint16_t c;
                std::memcpy(&c, d.data() + pos + off + 2 * i, 2);
                s.push_back(static_cast<char16_t>(c));
            }
            Text text{i32(pos + 36), i32(pos + 40), platform::text::Utf16ToUtf8(s), font.first, font.second};
            const uint32_t offDx = u32(pos + 72);
            if (offDx && offDx + 4 * uint64_t(n) <= size)
                for (uint32_t i = 0; i < n; ++i) text.advances.push_back(i32(pos + offDx + 4 * i));
            page.texts.push_back(text);
        } else if (type == EMR_POLYLINE) {
            Poly p{{}, pen.first, pen.second};
            uint32_t n = u32(pos + 24);
            for (uint32_t i = 0; i < n; ++i)
                p.points.push_back({i32(pos + 28 + 8 * i), i32(pos + 32 + 8 * i)});
            page.polylines.push_back(p);
        } else if (type == EMR_LINETO) {
            ++page.lines;
        } else if (type == EMR_RECTANGLE) {
            ++page.fills;
        } else if (type == EMR_EOF) {
            sawEof = true;
        }
        pos += size;
    }
    page.valid = sawEof && pos == d.size() && u32(48) == d.size() && u32(52) == records;
    return page;
}

}  // namespace probe
