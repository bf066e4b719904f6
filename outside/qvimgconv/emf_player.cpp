// Plays EMF records onto a cairo context: the objects, lines, arcs, fills
// and texts that the suite's metafile device context writes.
#include "outside/qvimgconv/emf_player.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <vector>

#include "outside/qvimgconv/include/qvimgconv.h"
#include "platform/gdi/emf_records.h"
#include "platform/text/sjis.h"

namespace outside::qvimgconv {

namespace emf = platform::gdi::emf;

namespace {

const char* const kTextFace = "Noto Sans Mono CJK JP";

struct Object {
    enum Kind { Pen, Brush, Font } kind = Pen;
    uint32_t style = 0;  // pen or brush style
    int32_t width = 0;
    uint32_t color = 0;
    int32_t height = 16;
    int32_t escapement = 0;
    int32_t weight = 400;
};

Object Stock(uint32_t index) {
    Object o;
    switch (index) {
        case 0: return Object{Object::Brush, 0, 0, 0xFFFFFF};
        case 1: return Object{Object::Brush, 0, 0, 0xC0C0C0};
        case 2: return Object{Object::Brush, 0, 0, 0x808080};
        case 3: return Object{Object::Brush, 0, 0, 0x404040};
        case 4: return Object{Object::Brush, 0, 0, 0};
        case 5: return Object{Object::Brush, 1, 0, 0};
        case 6: return Object{Object::Pen, 0, 0, 0xFFFFFF};
        case 7: return Object{Object::Pen, 0, 0, 0};
        case 8: return Object{Object::Pen, 5, 0, 0};
        default: o.kind = Object::Font; return o;
    }
}

class Player {
public:
    Player(const std::string& b, cairo_t* cr) : m_b(b), m_cr(cr) {
        m_pen = Stock(7);
        m_brush = Stock(0);
        m_font = Stock(13);
    }
    bool Run();

private:
    uint32_t U32(size_t off) const {
        uint32_t v = 0;
        if (off + 4 <= m_b.size()) std::memcpy(&v, m_b.data() + off, 4);
        return v;
    }
    int32_t I32(size_t off) const { return static_cast<int32_t>(U32(off)); }
    void Colour(uint32_t c) {
        cairo_set_source_rgb(m_cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
    }
    void Stroke() {
        if (m_pen.style == 5) {
            cairo_new_path(m_cr);
            return;
        }
        Colour(m_pen.color);
        cairo_set_line_width(m_cr, m_pen.width <= 1 ? 1.0 : m_pen.width);
        cairo_stroke(m_cr);
    }
    void FillPreserve() {
        if (m_brush.style == 1) return;
        Colour(m_brush.color);
        cairo_fill_preserve(m_cr);
    }
    void Text(size_t pos, size_t size);

    const std::string& m_b;
    cairo_t* m_cr;
    std::map<uint32_t, Object> m_objects;
    Object m_pen, m_brush, m_font;
    double m_x = 0, m_y = 0;
    uint32_t m_textColor = 0, m_bkColor = 0xFFFFFF, m_align = 0, m_bkMode = 2;
};

void Player::Text(size_t pos, size_t size) {
    int32_t x = I32(pos + 36), y = I32(pos + 40);
    uint32_t n = U32(pos + 44), offString = U32(pos + 48), options = U32(pos + 52);
    int32_t clip[4] = {I32(pos + 56), I32(pos + 60), I32(pos + 64), I32(pos + 68)};
    uint32_t offDx = U32(pos + 72);
    if (offString + 2ull * n > size || (offDx != 0 && offDx + 4ull * n > size)) return;
    std::u16string text;
    std::vector<int32_t> dx;
    for (uint32_t i = 0; i < n; ++i) {
        uint16_t c;
        std::memcpy(&c, m_b.data() + pos + offString + 2 * i, 2);
        text.push_back(static_cast<char16_t>(c));
        dx.push_back(offDx ? I32(pos + offDx + 4 * i) : m_font.height / 2);
    }
    cairo_save(m_cr);
    if ((options & 0x6) && clip[2] > clip[0]) {
        cairo_rectangle(m_cr, clip[0], clip[1], clip[2] - clip[0], clip[3] - clip[1]);
        if (options & 0x2) {
            Colour(m_bkColor);
            cairo_fill_preserve(m_cr);
        }
        if (options & 0x4) cairo_clip(m_cr);
        cairo_new_path(m_cr);
    }
    const int height = std::abs(m_font.height) ? std::abs(m_font.height) : 16;
    int total = 0;
    for (int32_t d : dx) total += d;
    cairo_translate(m_cr, x, y);
    cairo_rotate(m_cr, -m_font.escapement / 10.0 * std::numbers::pi / 180.0);
    double left = 0, top = 0;
    if ((m_align & 6) == 6) {
        left = -total / 2.0;
    } else if (m_align & 2) {
        left = -total;
    }
    const double ascent = (height * 7 + 4) / 8;
    if ((m_align & 24) == 24) {
        top = -ascent;
    } else if (m_align & 8) {
        top = -height;
    }
    PangoLayout* layout = pango_cairo_create_layout(m_cr);
    // The monospaced face: its half-width glyphs are exactly half a
    // full-width one, so each fills the fixed advance the picture gives it.
    PangoFontDescription* desc = pango_font_description_from_string(kTextFace);
    pango_font_description_set_absolute_size(desc, height * PANGO_SCALE);
    pango_font_description_set_weight(desc, m_font.weight >= 600 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, desc);
    Colour(m_textColor);
    double pen = left;
    for (size_t i = 0; i < text.size(); ++i) {
        std::string utf8 = platform::text::Utf16ToUtf8(text.substr(i, 1));
        pango_layout_set_text(layout, utf8.c_str(), -1);
        double baseline = pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE);
        cairo_move_to(m_cr, pen, top + ascent - baseline);
        pango_cairo_show_layout(m_cr, layout);
        pen += dx[i];
    }
    pango_font_description_free(desc);
    g_object_unref(layout);
    cairo_restore(m_cr);
}

bool Player::Run() {
    size_t pos = 0;
    while (pos + 8 <= m_b.size()) {
        uint32_t type = U32(pos), size = U32(pos + 4);
        if (size < 8 || pos + size > m_b.size()) return false;
        auto at = [&](size_t off) { return I32(pos + off); };
        switch (type) {
            case emf::EMR_EOF: return true;
            case emf::EMR_CREATEPEN:
                m_objects[U32(pos + 8)] = Object{Object::Pen, U32(pos + 12), at(16), U32(pos + 24)};
                break;
            case emf::EMR_CREATEBRUSHINDIRECT:
                m_objects[U32(pos + 8)] = Object{Object::Brush, U32(pos + 12), 0, U32(pos + 16)};
                break;
            case emf::EMR_EXTCREATEFONTINDIRECTW: {
                Object f;
                f.kind = Object::Font;
                f.height = at(12);
                f.escapement = at(20);
                f.weight = at(28);
                m_objects[U32(pos + 8)] = f;
                break;
            }
            case emf::EMR_SELECTOBJECT: {
                uint32_t h = U32(pos + 8);
                Object o;
                if (h & emf::kStockObjectFlag) {
                    o = Stock(h & 0x7FFFFFFF);
                } else if (m_objects.count(h)) {
                    o = m_objects[h];
                } else {
                    break;
                }
                if (o.kind == Object::Pen) m_pen = o;
                if (o.kind == Object::Brush) m_brush = o;
                if (o.kind == Object::Font) m_font = o;
                break;
            }
            case emf::EMR_DELETEOBJECT: m_objects.erase(U32(pos + 8)); break;
            case emf::EMR_SETBKMODE: m_bkMode = U32(pos + 8); break;
            case emf::EMR_SETTEXTCOLOR: m_textColor = U32(pos + 8); break;
            case emf::EMR_SETBKCOLOR: m_bkColor = U32(pos + 8); break;
            case emf::EMR_SETTEXTALIGN: m_align = U32(pos + 8); break;
            case emf::EMR_MOVETOEX:
                m_x = at(8);
                m_y = at(12);
                break;
            case emf::EMR_LINETO:
                cairo_move_to(m_cr, m_x + 0.5, m_y + 0.5);
                m_x = at(8);
                m_y = at(12);
                cairo_line_to(m_cr, m_x + 0.5, m_y + 0.5);
                Stroke();
                break;
            case emf::EMR_POLYLINE:
            case emf::EMR_POLYGON: {
                uint32_t n = U32(pos + 24);
                if (28ull + 8ull * n > size) return false;
                for (uint32_t i = 0; i < n; ++i) {
                    double px = at(28 + 8 * i) + 0.5, py = at(32 + 8 * i) + 0.5;
                    if (i == 0) {
                        cairo_move_to(m_cr, px, py);
                    } else {
                        cairo_line_to(m_cr, px, py);
                    }
                }
                if (type == emf::EMR_POLYGON) {
                    cairo_close_path(m_cr);
                    FillPreserve();
                }
                Stroke();
                break;
            }
            case emf::EMR_RECTANGLE: {
                int32_t l = at(8), t = at(12), r = at(16), b = at(20);
                cairo_rectangle(m_cr, l, t, r - l - 1, b - t - 1);
                FillPreserve();
                Stroke();
                break;
            }
            case emf::EMR_ARC: {
                double l = at(8), t = at(12), r = at(16), b = at(20);
                double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
                if (rx > 0 && ry > 0) {
                    double a0 = std::atan2((at(28) - cy) / ry, (at(24) - cx) / rx);
                    double a1 = std::atan2((at(36) - cy) / ry, (at(32) - cx) / rx);
                    cairo_save(m_cr);
                    cairo_translate(m_cr, cx, cy);
                    cairo_scale(m_cr, rx, ry);
                    // Counter-clockwise on a y-down page is cairo's negative direction.
                    cairo_arc_negative(m_cr, 0, 0, 1, a0, a1 == a0 ? a0 - 2 * std::numbers::pi : a1);
                    cairo_restore(m_cr);
                    Stroke();
                }
                break;
            }
            case emf::EMR_EXTTEXTOUTW:
                if (size >= 76) Text(pos, size);
                break;
            default: break;
        }
        pos += size;
    }
    return true;
}

}  // namespace

int LoadEmf(const std::string& path, EmfPicture* picture) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return QVIMGCONV_NOFILE;
    std::ostringstream s;
    s << in.rdbuf();
    picture->bytes = s.str();
    const std::string& b = picture->bytes;
    auto u32 = [&](size_t off) {
        uint32_t v = 0;
        if (off + 4 <= b.size()) std::memcpy(&v, b.data() + off, 4);
        return v;
    };
    if (b.size() < 88 || u32(0) != emf::EMR_HEADER || u32(40) != emf::kSignature) return QVIMGCONV_BADFILE;
    if (u32(48) != b.size()) return QVIMGCONV_BADFILE;
    size_t pos = 0;
    uint32_t records = 0;
    bool eof = false;
    while (pos + 8 <= b.size()) {
        uint32_t size = u32(pos + 4);
        if (size < 8 || size % 4 || pos + size > b.size()) return QVIMGCONV_BADFILE;
        ++records;
        eof = u32(pos) == emf::EMR_EOF;
        pos += size;
    }
    if (!eof || pos != b.size() || records != u32(52)) return QVIMGCONV_BADFILE;
    for (int i = 0; i < 4; ++i) picture->bounds[i] = static_cast<int32_t>(u32(8 + 4 * i));
    return QVIMGCONV_OK;
}

bool PlayEmf(const EmfPicture& picture, cairo_t* cr) {
    return Player(picture.bytes, cr).Run();
}

}  // namespace outside::qvimgconv
