// The definition's layout from the reader's converted image: the field name
// tables with their index entries and field definitions, the literal pool,
// the media definitions, the item groups, the record table, the rectangle
// records, the font and colour tables and the overlay record. Every access
// is bounded by the section that holds it.
#include "layout_builder.h"

#include <algorithm>
#include <map>

namespace outside::kcprint {

namespace {

constexpr int kMaxExtent = 512;
// A record this long, or this many field occurrences, is no form's.
constexpr size_t kMaxRecord = 1 << 20;
constexpr size_t kMaxSlots = 100000;
// Repeats of empty fields grow no record: the walk's own bound.
constexpr size_t kMaxVisits = 1 << 22;
constexpr uint32_t kNameEntry = 8;
constexpr uint32_t kRecordEntry = 24;
// Lengths of the form-design product and of rectangle records count 1/1440
// inch; the picture of every print form has device units of 1/240 inch.
constexpr int kLengthsPerUnit = 6;
// The line a text of no size of its own stands on: 1/6 inch.
constexpr int kStandardLine = 240;
constexpr int kMaxOverlays = 10;

// Index entry of a field name table entry: plain form, a position from the
// header; extended form, twice the index into the field index.
Span IndexEntry(const Image& img, uint16_t indexWord) {
    const uint32_t v = indexWord & 0x7FFFu;
    Span s = img.Extended() ? img.Section(176).From(2 * v) : img.At(v);
    s.Need(0, 12);
    return s;
}

Span FieldDefinition(const Image& img, const Span& index) {
    const uint16_t w0 = index.W(0);
    Span s = img.Extended() ? img.Section(180).From(w0) : img.At(w0);
    s.Need(0, 12);
    return s;
}

Span MediaDefinition(const Image& img, uint16_t indexWord) {
    const uint32_t v = indexWord & 0x7FFFu;
    Span s = img.Extended() ? img.Section(192).From(2 * v) : img.At(v);
    s.Need(0, 16);
    return s;
}

// The literal text or the extra data that word 1 of an index entry names.
Span ExtraData(const Image& img, const Span& index, bool print) {
    const uint16_t w1 = index.W(2);
    const uint32_t v = print ? (w1 & 0x7FFFu) : w1;
    return img.Extended() ? img.Section(184).From(2 * v) : img.At(v);
}

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | g << 8 | b << 16;
}

// Screen colours: the codes of the colour byte's low six bits that name one
// of the seven basic colours. White stays black on the white page.
uint32_t ColorOf(uint8_t code) {
    switch (code) {
        case 8: return Rgb(200, 0, 0);     // red
        case 16: return Rgb(0, 140, 0);    // green
        case 7: return Rgb(170, 130, 0);   // yellow
        case 15: return Rgb(0, 0, 200);    // blue
        case 11: return Rgb(200, 0, 160);  // pink
        case 3: return Rgb(0, 140, 160);   // cyan
        default: return 0;
    }
}

// Colour codes of the form-design product: the basic colours, grey, and
// their dark shades 32 above them.
uint32_t DesignColorOf(uint8_t code) {
    if (code == 23) return Rgb(150, 150, 150);
    if (code == 55) return Rgb(90, 90, 90);
    if (code == 35 || code == 39 || code == 40 || code == 43 || code == 47 || code == 48) {
        const uint32_t c = ColorOf(uint8_t(code - 32));
        return (c >> 1) & 0x7F7F7Fu;
    }
    return ColorOf(code);
}

// A repetition's distance, kept where it cannot overflow: anything that far
// lies off every form.
int Far(int64_t distance) {
    constexpr int64_t kFar = 1 << 20;
    return static_cast<int>(std::clamp<int64_t>(distance, -kFar, kFar));
}

// Columns a CP932 text takes.
int TextColumns(const std::string& text) {
    return static_cast<int>(text.size());
}

// A name of the definition up to its first NUL.
std::string UpToNul(const std::string& bytes) {
    return bytes.substr(0, bytes.find('\0'));
}

class LayoutBuilder {
public:
    LayoutBuilder(const Image& img, FormLayout* out) : m_img(img), m_out(*out) {}

    bool Build() {
        // Forms of the form-design product measure in lengths, not lines.
        m_out.design = (m_img.HB(13) & 0x80) || (m_img.HB(12) & 0x0F) == 0x0C;
        m_out.print = m_out.design || (m_img.HB(28) & 0x80) != 0;
        if (m_out.design) {
            m_out.height = m_img.HW(20) / kLengthsPerUnit;
            m_out.width = m_img.HW(22) / kLengthsPerUnit;
            if (m_out.height < 1 || m_out.width < 1) return false;
            // The journal's extent is the header's, as for the placeholder.
            m_out.lines = std::clamp<int>(m_img.HW(20), 1, kMaxExtent);
            m_out.columns = std::clamp<int>(m_img.HW(22), 1, kMaxExtent);
        } else {
            m_out.lines = m_img.HW(20);
            m_out.columns = m_img.HW(22);
            // A print form may give its length in units of a line.
            if (m_out.print && (m_img.HB(33) & 0x04) && m_img.HW(256) != 0) m_out.lines /= m_img.HW(256);
            if (m_out.lines < 1 || m_out.columns < 1) return false;
            m_out.lines = std::min(m_out.lines, kMaxExtent);
            m_out.columns = std::min(m_out.columns, kMaxExtent);
            if (m_out.print) Pitches();
        }
        Items();
        Media();
        Groups();
        Records();
        if (m_out.print) Overlays();
        if (!m_out.print) SplitRules();
        return true;
    }

private:
    // Line heights of a print form by its line pitch table (6, 8 or 12 lines
    // an inch), column pitch 10 or 12 characters an inch; 1/240 inch.
    void Pitches() {
        const Span table = m_img.Section(64);
        const int standard = m_img.HB(63) == 1 ? 30 : 40;
        int top = 0;
        for (int line = 0; line < m_out.lines; ++line) {
            int height = standard;
            uint8_t pitch = 0;
            if (table && static_cast<uint32_t>(line) < table.n) {
                pitch = table.B(static_cast<uint32_t>(line));
                const int code = pitch & 0x0F;
                height = code == 1 ? 30 : code == 2 ? 20 : 40;
            }
            m_out.lineTops.push_back(top);
            m_out.columnPitch.push_back((pitch & 0x80) ? 20 : 24);
            top += height;
        }
        m_out.lineTops.push_back(top);
    }

    // Print forms with positions in dots: 1/1440 inch, to a line and a column.
    bool Absolute() const { return m_out.print && !m_out.design && (m_img.HB(56) & 0x20); }
    void ToLineAndColumn(int& line, int& column) const {
        const int y = line / kLengthsPerUnit, x = column / kLengthsPerUnit;
        int l = 0;
        while (l + 1 < m_out.lines && m_out.lineTops[l + 1] <= y) ++l;
        line = l;
        column = x / m_out.columnPitch[l];
    }

    // The line of a form-design-product text without a size: the form's
    // line pitch (header word 256), else 1/6 inch; 1/1440 inch.
    int DesignLine() const { return m_img.HW(256) != 0 ? m_img.HW(256) : kStandardLine; }

    // A split screen with ruled area borders: below the top fixed area's
    // last line, above the bottom fixed area's first line, right of the left
    // fixed area's last column (lines and columns from 1).
    void SplitRules() {
        if (m_img.HW(360) == 0 || m_img.HB(13) < 9 || !(m_img.HB(29) & 0x40)) return;
        const Span table = m_img.Section(308);
        for (Span e = table; table && !e.AtEnd(); e = e.From(12)) {
            e.Need(0, 12);
            const uint8_t kind = e.B(0);
            if (kind == 0x80 && e.W(8) > 0 && e.W(8) < m_out.lines)
                m_out.rules.push_back({false, e.W(8)});
            else if (kind == 0x40 && e.W(4) > 1 && e.W(4) <= m_out.lines)
                m_out.rules.push_back({false, e.W(4) - 1});
            else if (kind == 0x20 && e.W(10) > 0 && e.W(10) < m_out.columns)
                m_out.rules.push_back({true, e.W(10)});
        }
    }

    void Items() {
        const Span names = m_img.Section(164);
        for (Span e = names; names && !e.AtEnd(); e = e.From(kNameEntry)) {
            e.Need(0, kNameEntry);
            const uint16_t indexWord = e.W(6);
            if (!(indexWord & 0x8000)) continue;
            const Span index = IndexEntry(m_img, indexWord);
            const Span def = FieldDefinition(m_img, index);
            LayoutItem it;
            it.name = e.Text(0, 6);
            it.cls = def.B(2) & 0xF0;
            it.type = def.B(2) & 0x0F;
            it.line = index.W(4);
            it.column = index.W(6);
            it.width = index.W(8);
            const uint16_t length = index.W(10);
            if (it.cls == 0x40) {
                it.kind = LayoutItem::Literal;
                // On screens bit 15 names a check definition instead.
                if (length != 0 && (m_out.print || !(index.W(2) & 0x8000)))
                    it.text = ExtraData(m_img, index, m_out.print).Text(0, length);
                if (it.width == 0) it.width = TextColumns(it.text);
            } else {
                if (it.width == 0) it.width = length;
                if (it.type == 1) it.edit = def.W(8);
            }
            if (m_out.design) {
                if (!DesignItem(index, def, it)) continue;
            } else {
                if (Absolute()) ToLineAndColumn(it.line, it.column);
                if (m_out.print) it.rect = Rectangle(index, def, false);
                Looks(def, it);
            }
            m_byEntry[e.p] = m_out.items.size();
            m_fieldByName.emplace(it.name, m_out.items.size());
            m_out.items.push_back(std::move(it));
        }
    }

    // The rectangle record of a data item of the character types (word 1 of
    // its index entry) or of a literal (word 30 of its block), when the
    // record makes it a rectangle item.
    std::optional<RectFrame> Rectangle(const Span& index, const Span& def, bool design) const {
        const uint8_t cls = def.B(2) & 0xF0, type = def.B(2) & 0x0F;
        uint16_t ref = 0;
        if (cls == 0x20 && type >= 2 && type <= 4 && (index.W(2) & 0x8000))
            ref = index.W(2);
        else if (cls == 0x40 && def.B(0) >= 32 && (def.W(30) & 0x8000))
            ref = def.W(30);
        if (ref == 0) return std::nullopt;
        const Span area = m_img.Section(548);
        if (!area) return std::nullopt;
        const Span r = area.From(2u * (ref & 0x7FFFu));
        r.Need(0, 34);
        if (!(r.B(2) & 0x20)) return std::nullopt;
        RectFrame f;
        f.height = r.W(20) / kLengthsPerUnit;
        f.width = r.W(22) / kLengthsPerUnit;
        f.top = r.W(24) / kLengthsPerUnit;
        f.bottom = r.W(26) / kLengthsPerUnit;
        f.left = r.W(28) / kLengthsPerUnit;
        f.right = r.W(30) / kLengthsPerUnit;
        // Twentieths of a point are 1/1440 inch as well.
        f.lineHeight = r.W(32) / kLengthsPerUnit;
        // The form-design product aligns the lines (byte 18 bits 2-3: 0 to
        // the bottom, 8 to the top).
        f.bottomAligned = design && def.B(0) > 18 && (def.B(18) & 0x0C) == 0;
        return f;
    }

    // A form-design-product item's box: its top is its text's baseline less
    // the text's height, its width the area length; rectangle items and
    // range barcodes have a box of their own. Postal codes stand in the
    // medium's own frames and ID items on the back: neither is placed.
    bool DesignItem(const Span& index, const Span& def, LayoutItem& it) const {
        if (it.type == 6 || it.type == 8 || it.type == 9) return false;
        const uint8_t blockLength = def.B(0);
        const int size = blockLength >= 24 ? def.W(22) : 0;  // tenths of a point
        const int text = size != 0 ? 2 * size : DesignLine();
        int top = index.W(4), width = index.W(8), height = text;
        it.rect = Rectangle(index, def, true);
        if (it.type == 14 && it.cls != 0x40) {
            const Span extra = ExtraData(m_img, index, true);
            extra.Need(0, 6);
            height = extra.W(2);
            width = extra.W(4);
        } else if (!it.rect) {
            top = top - text + 2;
        }
        it.placed = true;
        it.y = top / kLengthsPerUnit;
        it.x = index.W(6) / kLengthsPerUnit;
        it.w = width / kLengthsPerUnit;
        it.h = std::max(1, height / kLengthsPerUnit);
        if (it.rect) {
            it.w = it.rect->width;
            it.h = std::max(1, it.rect->height);
        }
        it.textHeight = std::max(1, text / kLengthsPerUnit);
        // Special items carry neither colour nor font; barcodes no colour.
        if (it.cls == 0x10) return true;
        if (it.type != 14) it.color = DesignColor(def.B(6));
        if (blockLength > 15) {
            const uint8_t style = def.B(14);
            it.high = (style & 0x02) != 0;  // bold and bold italic
            it.underline = (style & 0x40) != 0;
            it.face = FontName(def.B(15));
        }
        return true;
    }

    // A colour byte of the form-design product: with bit 7 a number into the
    // colour table, else a colour code.
    uint32_t DesignColor(uint8_t value) const {
        if (!(value & 0x80)) return DesignColorOf(value & 0x3F);
        const Span table = m_img.Section(512);
        const uint32_t at = 4 + 4u * (value & 0x1F);
        if (!table || at + 4 > table.n) return 0;
        const uint32_t c = Rgb(table.B(at + 1), table.B(at + 2), table.B(at + 3));
        return c == Rgb(255, 255, 255) ? 0 : c;
    }

    // The font table: its byte size, then 4-byte entries of a font number
    // and the position of its NUL-terminated name.
    std::string FontName(uint8_t number) const {
        const Span table = m_img.Section(516);
        if (!table || table.n < 4) return {};
        const uint32_t size = std::min<uint32_t>(table.W(0), table.n);
        for (uint32_t at = 4; at + 4 <= size; at += 4) {
            if (table.B(at) != number) continue;
            const uint32_t pos = table.W(at + 2);
            if (pos >= table.n) return {};
            const uint32_t room = std::min<uint32_t>(table.n - pos, 64);
            return UpToNul(table.Text(pos, room));
        }
        return {};
    }

    void Looks(const Span& def, LayoutItem& it) const {
        if (m_out.print) {
            // Colour and underline of literals and of data items of the
            // character types, where the block carries them.
            const bool characters = it.cls == 0x40 || (it.cls == 0x20 && it.type >= 1 && it.type <= 4);
            if (characters) it.color = ColorOf(def.B(6) & 0x1F);
            const uint8_t length = def.B(0);
            if ((it.cls == 0x20 || it.cls == 0x40) && length > 14 && def.n > 14)
                it.underline = (def.B(14) & 0x40) != 0;
            return;
        }
        const uint16_t display = def.W(4);
        it.high = (display & 0x0C00) == 0x0800;
        it.dark = (display & 0x0C00) == 0x0C00;
        it.reverse = (display & 0x0100) != 0;
        it.underline = (display & 0x0200) != 0;
        const uint8_t color = def.B(1);
        if (color & 0x80) it.color = ColorOf(color & 0x3F);
    }

    void Media() {
        const Span names = m_img.Section(168);
        for (Span e = names; names && !e.AtEnd(); e = e.From(kNameEntry)) {
            e.Need(0, kNameEntry);
            const uint16_t indexWord = e.W(6);
            if (indexWord & 0x8000) continue;
            const Span media = MediaDefinition(m_img, indexWord);
            LayoutItem it;
            it.kind = LayoutItem::Media;
            it.name = e.Text(0, 6);
            it.line = media.W(4);
            it.column = media.W(6);
            it.rows = std::max<int>(1, media.W(8));
            it.width = std::max<int>(1, media.W(10));
            it.format = media.B(2);
            it.fileName = (media.B(3) & 0x01) != 0;
            if (m_out.design) {
                // Position and extent are lengths.
                it.placed = true;
                it.y = media.W(4) / kLengthsPerUnit;
                it.x = media.W(6) / kLengthsPerUnit;
                it.h = std::max(1, media.W(8) / kLengthsPerUnit);
                it.w = std::max(1, media.W(10) / kLengthsPerUnit);
                it.textHeight = std::max(1, DesignLine() / kLengthsPerUnit);
            } else if (Absolute()) {
                // Height and width are lengths as well: the area's far corner.
                int endLine = media.W(4) + media.W(8), endColumn = media.W(6) + media.W(10);
                ToLineAndColumn(it.line, it.column);
                ToLineAndColumn(endLine, endColumn);
                it.rows = std::max(1, endLine - it.line + 1);
                it.width = std::max(1, endColumn - it.column);
            }
            m_byEntry[e.p] = m_out.items.size();
            m_mediaByName.emplace(it.name, m_out.items.size());
            m_out.items.push_back(std::move(it));
        }
    }

    void Groups() {
        const Span table = m_img.Section(160);
        const Span defs = m_img.Section(188);
        const Span names = m_img.Section(164);
        for (Span e = table; table && !e.AtEnd(); e = e.From(kNameEntry)) {
            e.Need(0, kNameEntry);
            const uint16_t index = e.W(6);
            if (index & 0x8000) continue;
            LayoutGroup group;
            group.name = e.Text(0, 6);
            const uint32_t v = index & 0x7FFFu;
            const Span def = m_img.Extended() ? defs.From(2 * v) : m_img.At(v);
            // A partition of the form-design product starts at its
            // attribute word 4.
            if (m_out.design) group.top = def.W(8) / kLengthsPerUnit;
            for (Span m = def.From(28); m.W(0) != 0xFFFF; m = m.From(4)) {
                m.Need(0, 4);
                const uint16_t ref = m.W(0);
                const Span member = m_img.Extended() ? names.From(ref) : m_img.At(ref);
                auto it = m_byEntry.find(member.p);
                if (it != m_byEntry.end()) group.members.push_back(it->second);
            }
            m_out.groups.push_back(std::move(group));
        }
    }

    // The names of the overlays: a print form lists up to ten 8-byte names
    // while the record's length byte reaches them; a form of the form-design
    // product names one, of a length of its own when byte 1 bit 6 says so.
    void Overlays() {
        const Span r = m_img.Section(196);
        if (!r || r.n < 4) return;
        auto add = [&](const std::string& bytes) {
            const std::string name = UpToNul(bytes);
            if (!name.empty()) m_out.overlays.push_back(name);
        };
        if (m_out.design) {
            uint32_t length = 8;
            if (r.B(1) & 0x40) {
                if (r.W(2) <= 6) return;
                length = r.W(2) - 6u;
            }
            add(r.Text(4, std::min(length, r.n - 4)));
            return;
        }
        const uint32_t length = r.B(0);
        for (int k = 0; k < kMaxOverlays; ++k) {
            const uint32_t start = 4 + 8u * uint32_t(k);
            if (start + 4 >= length || start + 8 > r.n) break;
            add(r.Text(start, 8));
        }
    }

    struct Node {
        int level = 0;
        bool skip = false;
        size_t length = 0;
        int occurs = 1;
        int lineStep = 0, columnStep = 0;
        // Forms of the form-design product: occurrences fill a row (across)
        // or a column of perLine before the next, steps in device units.
        bool across = false;
        int perLine = 0;
        int stepX = 0, stepY = 0;
        long item = -1;
        long next = -1, child = -1;
    };

    // Where an occurrence stands from the first.
    struct Shift {
        int lines = 0, columns = 0, dx = 0, dy = 0;
        bool Zero() const { return lines == 0 && columns == 0 && dx == 0 && dy == 0; }
        Shift Plus(const Shift& s) const {
            return {Far(int64_t(lines) + s.lines), Far(int64_t(columns) + s.columns), Far(int64_t(dx) + s.dx),
                    Far(int64_t(dy) + s.dy)};
        }
    };

    Shift Occurrence(const Node& node, int k) const {
        if (!m_out.design) return {Far(int64_t(k) * node.lineStep), Far(int64_t(k) * node.columnStep), 0, 0};
        const int along = node.perLine > 0 ? k % node.perLine : k;
        const int next = node.perLine > 0 ? k / node.perLine : 0;
        const int h = node.across ? along : next, v = node.across ? next : along;
        return {0, 0, Far(int64_t(h) * node.stepX), Far(int64_t(v) * node.stepY)};
    }

    // A repeat's spacing: screens count lines and columns, print forms
    // 1/720 inch (a line of 6 an inch is 120, a column of 10 an inch 72).
    void Steps(const Span& e, Node& node) const {
        const bool across = e.B(8) == 1;
        if (m_out.design) {
            node.across = across;
            node.perLine = e.W(14);
            node.stepX = e.W(10) * 2 / kLengthsPerUnit;
            node.stepY = e.W(12) * 2 / kLengthsPerUnit;
            return;
        }
        const int spacing = e.W(10) != 0 ? e.W(10) : e.W(12);
        if (m_out.print) {
            const int units = spacing / 3;  // 1/240 inch
            if (across)
                node.columnStep = units / 24;
            else
                node.lineStep = units / 40;
        } else if (across) {
            node.columnStep = spacing;
        } else {
            node.lineStep = spacing;
        }
    }

    // Where a new entry goes: a sibling of an open node of its level, else
    // a child of the deepest last node.
    void Link(size_t added) {
        long n = 0;
        for (;;) {
            Node& node = m_nodes[size_t(n)];
            if (node.level == m_nodes[added].level) {
                while (m_nodes[size_t(n)].next >= 0) n = m_nodes[size_t(n)].next;
                m_nodes[size_t(n)].next = long(added);
                return;
            }
            if (node.next >= 0) {
                n = node.next;
            } else if (node.child >= 0) {
                n = node.child;
            } else {
                node.child = long(added);
                return;
            }
        }
    }

    void Records() {
        const Span table = m_img.Section(208);
        for (Span e = table; table && !e.AtEnd(); e = e.From(kRecordEntry)) {
            e.Need(0, kRecordEntry);
            const uint8_t type = e.B(4);
            if (type == 0xFF) continue;
            Node node;
            node.level = e.B(1);
            node.skip = type == 16;
            if (type == 0 || type == 1 || type == 2 || type == 32) node.length = e.W(2);
            node.occurs = std::max<int>(1, e.W(6));
            Steps(e, node);
            if (e.B(5) & 0x40) {
                const std::string name = e.Text(16, 6);
                auto f = m_fieldByName.find(name);
                if (f != m_fieldByName.end()) {
                    node.item = long(f->second);
                } else if (auto m = m_mediaByName.find(name); m != m_mediaByName.end()) {
                    node.item = long(m->second);
                }
            }
            m_nodes.push_back(node);
            if (m_nodes.size() > 1) Link(m_nodes.size() - 1);
        }
        const uint8_t b28 = m_img.HB(28);
        if ((b28 & 0x0A) == 0x08)
            m_prefix = 3;
        else if ((b28 & 0x0A) == 0x0A && !(b28 & 0x04))
            m_prefix = 5;
        size_t offset = 0;
        if (!m_nodes.empty()) Walk(0, Shift{}, offset, 0);
        m_out.recordSize = offset;
    }

    // Children first, then the node itself, as often as it occurs.
    void Walk(long first, const Shift& shift, size_t& offset, int depth) {
        if (depth > 64) throw Bad{};
        for (long n = first; n >= 0; n = m_nodes[size_t(n)].next) {
            const Node node = m_nodes[size_t(n)];
            for (int k = 0; k < node.occurs; ++k) {
                if (++m_visits > kMaxVisits) throw Bad{};
                const Shift own = Occurrence(node, k);
                const Shift at = shift.Plus(own);
                if (node.child >= 0) Walk(node.child, at, offset, depth + 1);
                if (node.skip) continue;
                const size_t start = offset + m_prefix;
                offset = start + node.length;
                if (offset > kMaxRecord) throw Bad{};
                // An occurrence without its own place would cover the first.
                const bool placed = k == 0 || !own.Zero();
                if (node.item >= 0 && placed) {
                    if (m_out.slots.size() >= kMaxSlots) throw Bad{};
                    m_out.slots.push_back(
                        {size_t(node.item), start, node.length, at.lines, at.columns, at.dx, at.dy});
                }
            }
        }
    }

    const Image& m_img;
    FormLayout& m_out;
    std::map<const uint8_t*, size_t> m_byEntry;  // name table entry -> item
    std::map<std::string, size_t> m_fieldByName;
    std::map<std::string, size_t> m_mediaByName;
    std::vector<Node> m_nodes;
    size_t m_prefix = 0;
    size_t m_visits = 0;
};

}  // namespace

bool BuildFormLayout(const Image& img, FormLayout* layout) {
    FormLayout result;
    if (!LayoutBuilder(img, &result).Build()) return false;
    *layout = std::move(result);
    return true;
}

}  // namespace outside::kcprint
