// Plays EMF records onto a cairo context: the objects, lines, arcs, fills
// and texts that the suite's metafile device context writes.
#include "outside/qvimgconv/emf_player.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <vector>

#include "outside/qvimgconv/include/qvimgconv.h"
#include "platform/fs/native_name.h"
#include "platform/gdi/emf_records.h"
#include "platform/gdi/gdi_types.h"
#include "platform/text/sjis.h"

namespace outside::qvimgconv {

namespace emf = platform::gdi::emf;
namespace gdi = platform::gdi;

namespace {

const char* const kTextFace = "Noto Sans Mono CJK JP";

// The header's fields that size the picture.
constexpr size_t kHeaderFrame = 24;
constexpr size_t kHeaderDevice = 72;
constexpr size_t kHeaderMillimeters = 80;
constexpr size_t kHeaderMicrometers = 100;

// The fixed part of each record the player reads, header included: a
// shorter record is a broken file, never read past its end.
size_t MinimumSize(uint32_t type) {
    switch (type) {
        case emf::EMR_SETBKMODE:
        case emf::EMR_SETTEXTALIGN:
        case emf::EMR_SETTEXTCOLOR:
        case emf::EMR_SETBKCOLOR:
        case emf::EMR_SELECTOBJECT:
        case emf::EMR_DELETEOBJECT: return 12;
        case emf::EMR_MOVETOEX:
        case emf::EMR_LINETO: return 16;
        case emf::EMR_CREATEBRUSHINDIRECT:
        case emf::EMR_RECTANGLE: return 24;
        case emf::EMR_CREATEPEN:
        case emf::EMR_POLYLINE:
        case emf::EMR_POLYGON: return 28;
        case emf::EMR_ARC: return 40;
        case emf::EMR_EXTTEXTOUTW: return 76;
        case emf::EMR_EXTCREATEFONTINDIRECTW: return 12 + emf::kLogFontSize;
        default: return 8;
    }
}

struct Object {
    enum Kind { Pen, Brush, Font } kind = Pen;
    uint32_t style = 0;  // pen or brush style
    int32_t width = 0;
    uint32_t color = 0;
    int32_t height = 16;
    int32_t escapement = 0;
    int32_t weight = 400;
};

// The stock objects as the metafile device context knows them; false for an
// index that names no pen, brush or font.
bool Stock(uint32_t index, Object* o) {
    switch (index) {
        case gdi::WHITE_BRUSH: *o = Object{Object::Brush, gdi::BS_SOLID, 0, 0xFFFFFF}; return true;
        case gdi::LTGRAY_BRUSH: *o = Object{Object::Brush, gdi::BS_SOLID, 0, 0xC0C0C0}; return true;
        case gdi::GRAY_BRUSH: *o = Object{Object::Brush, gdi::BS_SOLID, 0, 0x808080}; return true;
        case gdi::DKGRAY_BRUSH: *o = Object{Object::Brush, gdi::BS_SOLID, 0, 0x404040}; return true;
        case gdi::BLACK_BRUSH: *o = Object{Object::Brush, gdi::BS_SOLID, 0, 0}; return true;
        case gdi::NULL_BRUSH: *o = Object{Object::Brush, gdi::BS_NULL, 0, 0}; return true;
        case gdi::WHITE_PEN: *o = Object{Object::Pen, gdi::PS_SOLID, 0, 0xFFFFFF}; return true;
        case gdi::BLACK_PEN: *o = Object{Object::Pen, gdi::PS_SOLID, 0, 0}; return true;
        case gdi::NULL_PEN: *o = Object{Object::Pen, gdi::PS_NULL, 0, 0}; return true;
        case 10:
        case 11:
        case 12:
        case gdi::SYSTEM_FONT:
        case 14:
        case 16: *o = Object{Object::Font}; return true;
        case gdi::DEFAULT_GUI_FONT: *o = Object{Object::Font, 0, 0, 0, -12}; return true;
        default: return false;
    }
}

struct Pt {
    double x, y;
};

class Player {
public:
    Player(const std::string& b, cairo_t* cr, const CairoLibrary& lib) : m_b(b), m_cr(cr), m_lib(lib) {
        Stock(gdi::BLACK_PEN, &m_pen);
        Stock(gdi::WHITE_BRUSH, &m_brush);
        Stock(gdi::SYSTEM_FONT, &m_font);
        // Polygons fill in the alternate mode.
        m_lib.cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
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
        m_lib.cairo_set_source_rgb(m_cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                   ((c >> 16) & 0xFF) / 255.0);
    }
    bool NoPen() const { return m_pen.style == gdi::PS_NULL; }
    // A pen of width 0 or 1 draws a thin line, one unit wide, with the
    // device's line ends.
    bool ThinPen() const { return m_pen.width <= 1; }
    void Stroke();
    void FillPreserve() {
        if (m_brush.style == gdi::BS_NULL) return;
        Colour(m_brush.color);
        m_lib.cairo_fill_preserve(m_cr);
    }
    void OpenPath(std::vector<Pt> points);
    void Text(size_t pos, size_t size);

    const std::string& m_b;
    cairo_t* m_cr;
    const CairoLibrary& m_lib;
    std::map<uint32_t, Object> m_objects;
    Object m_pen, m_brush, m_font;
    // The current position: only MoveToEx, LineTo and texts drawn with
    // TA_UPDATECP use or move it.
    double m_x = 0, m_y = 0;
    uint32_t m_textColor = 0, m_bkColor = 0xFFFFFF, m_align = 0, m_bkMode = gdi::OPAQUE;
};

void Player::Stroke() {
    if (NoPen()) {
        m_lib.cairo_new_path(m_cr);
        return;
    }
    Colour(m_pen.color);
    double width = ThinPen() ? 1.0 : m_pen.width;
    // No line is thinner than a pixel of the bitmap.
    double dx = 1, dy = 0;
    m_lib.cairo_user_to_device_distance(m_cr, &dx, &dy);
    const double pixels = std::hypot(dx, dy);
    if (pixels > 0 && width * pixels < 1) width = 1 / pixels;
    m_lib.cairo_set_line_width(m_cr, width);
    // A wide pen has round ends and joins.
    m_lib.cairo_set_line_cap(m_cr, ThinPen() ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
    m_lib.cairo_set_line_join(m_cr, ThinPen() ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
    static const double kDash[] = {18, 6}, kDot[] = {3, 3}, kDashDot[] = {9, 6, 3, 6},
                        kDashDotDot[] = {9, 3, 3, 3, 3, 3};
    const double* dashes = nullptr;
    int count = 0;
    if (ThinPen()) {
        switch (m_pen.style) {
            case gdi::PS_DASH:
                dashes = kDash;
                count = 2;
                break;
            case gdi::PS_DOT:
                dashes = kDot;
                count = 2;
                break;
            case gdi::PS_DASHDOT:
                dashes = kDashDot;
                count = 4;
                break;
            case gdi::PS_DASHDOTDOT:
                dashes = kDashDotDot;
                count = 6;
                break;
            default: break;
        }
    }
    m_lib.cairo_set_dash(m_cr, dashes, count, 0);
    m_lib.cairo_stroke(m_cr);
    m_lib.cairo_set_dash(m_cr, nullptr, 0, 0);
}

// A line through the pixels of the points, as a path of its own. A thin pen
// covers the first point's pixel and stops before the last one's, as lines
// are drawn on the device.
void Player::OpenPath(std::vector<Pt> points) {
    m_lib.cairo_new_path(m_cr);
    if (points.size() < 2) return;
    auto pull = [](Pt& end, const Pt& towards) {
        const double dx = towards.x - end.x, dy = towards.y - end.y, d = std::hypot(dx, dy);
        if (d > 0) {
            end.x += dx / d / 2;
            end.y += dy / d / 2;
        }
    };
    if (ThinPen()) {
        const Pt second = points[1];
        const Pt before = points[points.size() - 2];
        pull(points.front(), Pt{2 * points.front().x - second.x, 2 * points.front().y - second.y});
        pull(points.back(), before);
    }
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0) {
            m_lib.cairo_move_to(m_cr, points[i].x + 0.5, points[i].y + 0.5);
        } else {
            m_lib.cairo_line_to(m_cr, points[i].x + 0.5, points[i].y + 0.5);
        }
    }
}

void Player::Text(size_t pos, size_t size) {
    uint32_t n = U32(pos + 44), offString = U32(pos + 48), options = U32(pos + 52);
    const int32_t clip[4] = {I32(pos + 56), I32(pos + 60), I32(pos + 64), I32(pos + 68)};
    uint32_t offDx = U32(pos + 72);
    if (offString + 2ull * n > size || (offDx != 0 && offDx + 4ull * n > size)) return;
    // With TA_UPDATECP the text starts at the current position and the
    // record's reference point is not used.
    const bool updateCp = (m_align & gdi::TA_UPDATECP) != 0;
    const double x = updateCp ? m_x : I32(pos + 36), y = updateCp ? m_y : I32(pos + 40);
    // The cell height of the fixed metric rule; no picture shows a text
    // taller than the largest bitmap.
    const int64_t cell = std::llabs(static_cast<int64_t>(m_font.height));
    const int height = cell == 0 ? 16 : static_cast<int>(std::min<int64_t>(cell, 20000));
    std::u16string text;
    std::vector<int32_t> dx;
    for (uint32_t i = 0; i < n; ++i) {
        uint16_t c;
        std::memcpy(&c, m_b.data() + pos + offString + 2 * i, 2);
        text.push_back(static_cast<char16_t>(c));
        // Without advances a character takes half the cell's height.
        dx.push_back(offDx ? I32(pos + offDx + 4 * i) : height / 2);
    }
    double total = 0;
    for (int32_t d : dx) total += d;
    const double angle = m_font.escapement / 10.0 * std::numbers::pi / 180.0;
    const unsigned horizontal = m_align & gdi::TA_CENTER;
    m_lib.cairo_save(m_cr);
    if ((options & (gdi::ETO_OPAQUE | gdi::ETO_CLIPPED)) && clip[2] > clip[0]) {
        m_lib.cairo_rectangle(m_cr, clip[0], clip[1], 1.0 * clip[2] - clip[0], 1.0 * clip[3] - clip[1]);
        if (options & gdi::ETO_OPAQUE) {
            Colour(m_bkColor);
            m_lib.cairo_fill_preserve(m_cr);
        }
        if (options & gdi::ETO_CLIPPED) m_lib.cairo_clip(m_cr);
        m_lib.cairo_new_path(m_cr);
    }
    m_lib.cairo_translate(m_cr, x, y);
    m_lib.cairo_rotate(m_cr, -angle);
    double left = 0, top = 0;
    if (horizontal == gdi::TA_CENTER) {
        left = -total / 2.0;
    } else if (horizontal == gdi::TA_RIGHT) {
        left = -total;
    }
    const double ascent = (height * 7 + 4) / 8;
    if ((m_align & gdi::TA_BASELINE) == gdi::TA_BASELINE) {
        top = -ascent;
    } else if (m_align & gdi::TA_BOTTOM) {
        top = -height;
    }
    if (m_bkMode == gdi::OPAQUE && total > 0) {
        m_lib.cairo_rectangle(m_cr, left, top, total, height);
        Colour(m_bkColor);
        m_lib.cairo_fill(m_cr);
    }
    PangoLayout* layout = m_lib.pango_cairo_create_layout(m_cr);
    // The monospaced face: its half-width glyphs are exactly half a
    // full-width one, so each fills the fixed advance the picture gives it.
    PangoFontDescription* desc = m_lib.pango_font_description_from_string(kTextFace);
    m_lib.pango_font_description_set_absolute_size(desc, height * PANGO_SCALE);
    m_lib.pango_font_description_set_weight(desc,
                                            m_font.weight >= 600 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    m_lib.pango_layout_set_font_description(layout, desc);
    Colour(m_textColor);
    double pen = left;
    for (size_t i = 0; i < text.size(); ++i) {
        std::string utf8 = platform::text::Utf16ToUtf8(text.substr(i, 1));
        m_lib.pango_layout_set_text(layout, utf8.c_str(), -1);
        double baseline = m_lib.pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE);
        m_lib.cairo_move_to(m_cr, pen, top + ascent - baseline);
        m_lib.pango_cairo_show_layout(m_cr, layout);
        pen += dx[i];
    }
    m_lib.pango_font_description_free(desc);
    m_lib.g_object_unref(layout);
    m_lib.cairo_restore(m_cr);
    // The glyphs were placed by moving to them; the path is not part of the
    // saved state, and a text leaves no point for the next figure.
    m_lib.cairo_new_path(m_cr);
    if (updateCp) {
        // Left-aligned text moves the position to its end, right-aligned to
        // its start; centred text leaves it.
        const double advance = horizontal == gdi::TA_CENTER  ? 0
                               : horizontal == gdi::TA_RIGHT ? -total
                                                             : total;
        m_x = x + advance * std::cos(angle);
        m_y = y - advance * std::sin(angle);
    }
}

bool Player::Run() {
    size_t pos = 0;
    while (pos + 8 <= m_b.size()) {
        uint32_t type = U32(pos), size = U32(pos + 4);
        if (size < MinimumSize(type) || pos + size > m_b.size()) return false;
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
                    if (!Stock(h & ~emf::kStockObjectFlag, &o)) break;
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
            case emf::EMR_LINETO: {
                const Pt from{m_x, m_y};
                m_x = at(8);
                m_y = at(12);
                OpenPath({from, Pt{m_x, m_y}});
                Stroke();
                break;
            }
            case emf::EMR_POLYLINE:
            case emf::EMR_POLYGON: {
                // Neither uses nor moves the current position.
                uint32_t n = U32(pos + 24);
                if (28ull + 8ull * n > size) return false;
                std::vector<Pt> points;
                for (uint32_t i = 0; i < n; ++i)
                    points.push_back(Pt{1.0 * at(28 + 8 * i), 1.0 * at(32 + 8 * i)});
                if (type == emf::EMR_POLYLINE) {
                    OpenPath(std::move(points));
                } else {
                    m_lib.cairo_new_path(m_cr);
                    for (const Pt& p : points) m_lib.cairo_line_to(m_cr, p.x + 0.5, p.y + 0.5);
                    m_lib.cairo_close_path(m_cr);
                    FillPreserve();
                }
                Stroke();
                break;
            }
            case emf::EMR_RECTANGLE: {
                // The right and bottom edges lie outside: the pen draws on
                // left..right-1 and top..bottom-1; without a pen the fill
                // covers one unit less.
                const double l = std::min(at(8), at(16)), t = std::min(at(12), at(20));
                const double r = std::max(at(8), at(16)), b = std::max(at(12), at(20));
                m_lib.cairo_new_path(m_cr);
                if (NoPen()) {
                    m_lib.cairo_rectangle(m_cr, l, t, r - l - 1, b - t - 1);
                } else {
                    m_lib.cairo_rectangle(m_cr, l + 0.5, t + 0.5, r - l - 1, b - t - 1);
                }
                FillPreserve();
                Stroke();
                break;
            }
            case emf::EMR_ARC: {
                // The ellipse fills the box without its right and bottom
                // edges; the arc is a figure of its own, counter-clockwise
                // from the start radial to the end radial.
                const double l = std::min(at(8), at(16)), t = std::min(at(12), at(20));
                const double r = std::max(at(8), at(16)), b = std::max(at(12), at(20));
                const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l - 1) / 2, ry = (b - t - 1) / 2;
                m_lib.cairo_new_path(m_cr);
                if (rx > 0 && ry > 0) {
                    double a0 = std::atan2((at(28) - cy) / ry, (at(24) - cx) / rx);
                    double a1 = std::atan2((at(36) - cy) / ry, (at(32) - cx) / rx);
                    m_lib.cairo_save(m_cr);
                    m_lib.cairo_translate(m_cr, cx, cy);
                    m_lib.cairo_scale(m_cr, rx, ry);
                    // Counter-clockwise on a y-down page is cairo's negative direction.
                    m_lib.cairo_arc_negative(m_cr, 0, 0, 1, a0, a1 == a0 ? a0 - 2 * std::numbers::pi : a1);
                    m_lib.cairo_restore(m_cr);
                    Stroke();
                }
                break;
            }
            case emf::EMR_EXTTEXTOUTW: Text(pos, size); break;
            default: break;
        }
        pos += size;
    }
    return true;
}

}  // namespace

int LoadEmf(const std::string& path, EmfPicture* picture) {
    std::ifstream in(platform::fs::NativePath(path), std::ios::binary);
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
    auto i32 = [&](size_t off) { return static_cast<int32_t>(u32(off)); };
    if (b.size() < 88 || u32(0) != emf::EMR_HEADER || u32(40) != emf::kSignature) return QVIMGCONV_BADFILE;
    if (u32(48) != b.size()) return QVIMGCONV_BADFILE;
    const uint32_t headerSize = u32(4);
    if (headerSize < 88) return QVIMGCONV_BADFILE;
    size_t pos = 0;
    uint32_t records = 0;
    bool eof = false;
    while (pos + 8 <= b.size()) {
        uint32_t size = u32(pos + 4);
        if (size < 8 || size % 4 || pos + size > b.size() || size < MinimumSize(u32(pos)))
            return QVIMGCONV_BADFILE;
        ++records;
        eof = u32(pos) == emf::EMR_EOF;
        pos += size;
    }
    if (!eof || pos != b.size() || records != u32(52)) return QVIMGCONV_BADFILE;
    for (int i = 0; i < 4; ++i) picture->bounds[i] = i32(8 + 4 * i);

    // The frame is in 0.01 mm of the reference device; the device's size in
    // pixels and in micrometres (or millimetres, in a header without the
    // extension) turn it into pixels.
    const double devW = i32(kHeaderDevice), devH = i32(kHeaderDevice + 4);
    double umW = 1000.0 * i32(kHeaderMillimeters), umH = 1000.0 * i32(kHeaderMillimeters + 4);
    if (headerSize >= kHeaderMicrometers + 8 && i32(kHeaderMicrometers) > 0 &&
        i32(kHeaderMicrometers + 4) > 0) {
        umW = i32(kHeaderMicrometers);
        umH = i32(kHeaderMicrometers + 4);
    }
    int32_t frame[4];
    for (int i = 0; i < 4; ++i) frame[i] = i32(kHeaderFrame + 4 * i);
    const bool hasFrame = frame[2] >= frame[0] && frame[3] >= frame[1] && devW > 0 && devH > 0 && umW > 0 &&
                          umH > 0 && (frame[2] > frame[0] || frame[3] > frame[1]);
    for (int i = 0; i < 4; ++i) {
        if (!hasFrame) {
            picture->frame[i] = picture->bounds[i];
            continue;
        }
        const double perPixel = (i % 2 == 0 ? umW / devW : umH / devH) / 10.0;
        const double px = std::round(frame[i] / perPixel);
        if (std::fabs(px) > 1e9) return QVIMGCONV_BADFILE;
        picture->frame[i] = static_cast<int32_t>(px);
    }
    return QVIMGCONV_OK;
}

bool PlayEmf(const EmfPicture& picture, cairo_t* cr, const CairoLibrary& lib) {
    return Player(picture.bytes, cr, lib).Run();
}

}  // namespace outside::qvimgconv
