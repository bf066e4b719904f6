// The definition's layout from the reader's converted image: the field name
// tables with their index entries and field definitions, the literal pool,
// the media definitions, the item groups and the record table. Every access
// is bounded by the section that holds it.
#include "definition_reader.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/module/library.h"
#include "reader_interface.h"

namespace outside::kcprint {

namespace {

// An access outside the image, or a table that does not end inside it.
struct Bad {};

constexpr int kMaxExtent = 512;
// A record this long, or this many field occurrences, is no form's.
constexpr size_t kMaxRecord = 1 << 20;
constexpr size_t kMaxSlots = 100000;
// Repeats of empty fields grow no record: the walk's own bound.
constexpr size_t kMaxVisits = 1 << 22;
constexpr uint32_t kNameEntry = 8;
constexpr uint32_t kRecordEntry = 24;

struct Span {
    const uint8_t* p = nullptr;
    uint32_t n = 0;

    explicit operator bool() const { return p != nullptr; }
    void Need(uint32_t off, uint32_t need) const {
        if (!p || off > n || need > n - off) throw Bad{};
    }
    uint8_t B(uint32_t off) const {
        Need(off, 1);
        return p[off];
    }
    uint16_t W(uint32_t off) const {
        Need(off, 2);
        return uint16_t(p[off] | p[off + 1] << 8);
    }
    Span From(uint32_t off) const {
        Need(off, 0);
        return Span{p + off, n - off};
    }
    std::string Text(uint32_t off, uint32_t len) const {
        Need(off, len);
        return std::string(reinterpret_cast<const char*>(p + off), len);
    }
    // A table of fixed entries ends at its 0xFFFF mark or with its section.
    bool AtEnd() const { return n < 2 || W(0) == 0xFFFF; }
};

class Image {
public:
    Image(const uint8_t* header, const reader::Section* sections, reader::SectionPointerFn secptr)
        : m_header(header), m_sections(sections), m_secptr(secptr) {
        if (m_sections[0].address == header && m_sections[0].length >= 256)
            m_headerLength = m_sections[0].length;
        m_limit = HD(16);
    }

    uint8_t HB(uint32_t off) const { return off < m_headerLength ? m_header[off] : 0; }
    uint16_t HW(uint32_t off) const { return uint16_t(HB(off) | HB(off + 1) << 8); }
    uint32_t HD(uint32_t off) const { return uint32_t(HW(off)) | uint32_t(HW(off + 2)) << 16; }
    bool Extended() const { return (HB(33) & 0x01) != 0; }

    // The section whose offset field is at field; empty when there is none.
    Span Section(uint32_t field) const {
        const uint32_t value = HD(field);
        if (value == 0) return {};
        const uint8_t* p = m_secptr ? m_secptr(m_header, value) : m_header + value;
        if (!p) return {};
        const reader::Section* found = nullptr;
        for (int e = 1; e < reader::kSections; ++e)
            if (m_sections[e].address == p && (!found || m_sections[e].length > found->length))
                found = &m_sections[e];
        if (!found) return Around(p);
        if (value >= m_limit || found->length > m_limit - value) throw Bad{};
        return Span{p, found->length};
    }
    // A position counted from the header's start.
    Span At(uint32_t position) const {
        if (position >= m_limit) throw Bad{};
        return Around(m_header + position);
    }
    Span Around(const uint8_t* p) const {
        if (p < m_header || uint32_t(p - m_header) >= m_limit) throw Bad{};
        for (int e = 0; e < reader::kSections; ++e) {
            const reader::Section& s = m_sections[e];
            if (!s.address || s.length == 0) continue;
            if (p >= s.address && p < s.address + s.length) {
                uint32_t end = uint32_t(s.address + s.length - m_header);
                end = std::min(end, m_limit);
                return Span{p, end - uint32_t(p - m_header)};
            }
        }
        throw Bad{};
    }

private:
    const uint8_t* m_header;
    const reader::Section* m_sections;
    reader::SectionPointerFn m_secptr;
    uint32_t m_headerLength = 256;
    uint32_t m_limit = 0;
};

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

// Screen colours: the codes of the colour byte's low six bits that name one
// of the seven basic colours. White stays black on the white page.
uint32_t ColorOf(uint8_t code) {
    auto rgb = [](uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; };
    switch (code) {
        case 8: return rgb(200, 0, 0);     // red
        case 16: return rgb(0, 140, 0);    // green
        case 7: return rgb(170, 130, 0);   // yellow
        case 15: return rgb(0, 0, 200);    // blue
        case 11: return rgb(200, 0, 160);  // pink
        case 3: return rgb(0, 140, 160);   // cyan
        default: return 0;
    }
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

class LayoutBuilder {
public:
    LayoutBuilder(const Image& img, FormLayout* out) : m_img(img), m_out(*out) {}

    bool Build() {
        const uint8_t kind = m_img.HB(13);
        // Form-design-product forms measure in lengths, not lines.
        if ((kind & 0x80) || (m_img.HB(12) & 0x0F) == 0x0C) return false;
        m_out.print = (m_img.HB(28) & 0x80) != 0;
        m_out.lines = m_img.HW(20);
        m_out.columns = m_img.HW(22);
        // A print form may give its length in units of a line.
        if (m_out.print && (m_img.HB(33) & 0x04) && m_img.HW(256) != 0) m_out.lines /= m_img.HW(256);
        if (m_out.lines < 1 || m_out.columns < 1) return false;
        m_out.lines = std::min(m_out.lines, kMaxExtent);
        m_out.columns = std::min(m_out.columns, kMaxExtent);
        if (m_out.print) Pitches();
        Items();
        Media();
        Groups();
        Records();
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
    bool Absolute() const { return m_out.print && (m_img.HB(56) & 0x20); }
    void ToLineAndColumn(int& line, int& column) const {
        const int y = line / 6, x = column / 6;
        int l = 0;
        while (l + 1 < m_out.lines && m_out.lineTops[l + 1] <= y) ++l;
        line = l;
        column = x / m_out.columnPitch[l];
    }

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
            if (Absolute()) ToLineAndColumn(it.line, it.column);
            const uint16_t length = index.W(10);
            if (it.cls == 0x40) {
                it.kind = LayoutItem::Literal;
                const uint16_t w1 = index.W(2);
                // On screens bit 15 names a check definition instead.
                if (length != 0 && (m_out.print || !(w1 & 0x8000))) {
                    const uint32_t v = m_out.print ? (w1 & 0x7FFFu) : w1;
                    const Span text = m_img.Extended() ? m_img.Section(184).From(2 * v) : m_img.At(v);
                    it.text = text.Text(0, length);
                }
                if (it.width == 0) it.width = TextColumns(it.text);
            } else {
                if (it.width == 0) it.width = length;
                if (it.type == 1) it.edit = def.W(8);
            }
            Looks(def, it);
            m_byEntry[e.p] = m_out.items.size();
            m_fieldByName.emplace(it.name, m_out.items.size());
            m_out.items.push_back(std::move(it));
        }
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
            it.ruled = media.B(2) == 4 || media.B(2) == 8;
            if (Absolute()) {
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

    struct Node {
        int level = 0;
        bool skip = false;
        size_t length = 0;
        int occurs = 1;
        int lineStep = 0, columnStep = 0;
        long item = -1;
        long next = -1, child = -1;
    };

    // A repeat's spacing: screens count lines and columns, print forms
    // 1/720 inch (a line of 6 an inch is 120, a column of 10 an inch 72).
    void Steps(const Span& e, Node& node) const {
        const int spacing = e.W(10) != 0 ? e.W(10) : e.W(12);
        const bool across = e.B(8) == 1;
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
        if (!m_nodes.empty()) Walk(0, 0, 0, offset, 0);
        m_out.recordSize = offset;
    }

    // Children first, then the node itself, as often as it occurs.
    void Walk(long first, int lineShift, int columnShift, size_t& offset, int depth) {
        if (depth > 64) throw Bad{};
        for (long n = first; n >= 0; n = m_nodes[size_t(n)].next) {
            const Node node = m_nodes[size_t(n)];
            for (int k = 0; k < node.occurs; ++k) {
                if (++m_visits > kMaxVisits) throw Bad{};
                const int lines = Far(lineShift + int64_t(k) * node.lineStep);
                const int columns = Far(columnShift + int64_t(k) * node.columnStep);
                if (node.child >= 0) Walk(node.child, lines, columns, offset, depth + 1);
                if (node.skip) continue;
                const size_t at = offset + m_prefix;
                offset = at + node.length;
                if (offset > kMaxRecord) throw Bad{};
                // An occurrence without its own place would cover the first.
                const bool placed = k == 0 || node.lineStep != 0 || node.columnStep != 0;
                if (node.item >= 0 && placed) {
                    if (m_out.slots.size() >= kMaxSlots) throw Bad{};
                    m_out.slots.push_back({size_t(node.item), at, node.length, lines, columns});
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

// The folder this runtime was loaded from, where the product's libraries lie.
std::string OwnFolder() {
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&ReadFormLayout), &info) || !info.dli_fname) return {};
    const std::string path(info.dli_fname);
    const size_t slash = path.rfind('/');
    if (path.empty() || path.front() != '/' || slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool ReadFormLayout(const std::string& path, FormLayout* layout) {
    const std::string folder = OwnFolder();
    platform::module::Library library;
    if (folder.empty() || !library.Load(folder, kReaderLibrary)) return false;
    auto read = library.GetProc<reader::ReadFn>("fcrmain");
    auto release = library.GetProc<reader::FreeFn>("fcmfree");
    auto secptr = library.GetProc<reader::SectionPointerFn>("fcrsecptr");
    if (!read || !release) return false;

    reader::Section sections[reader::kSectionEntries] = {};
    reader::Block blocks[reader::kBlockEntries] = {};
    reader::InputBlock input{};
    reader::MemoryBlock memory{};
    reader::MessageBlock message{};
    std::string name = path;
    input.name = name.data();
    input.halfSubst = "?";
    input.fullSubst = "\x81\x48";
    input.rawSection25 = 1;
    input.rawSection26 = 1;
    input.targetCode = 4;  // Shift-JIS
    input.readMode = 0;
    input.openMode = 1;  // read, shared
    input.targetFamily = 2;
    memory.buildTables = 1;
    memory.addressMode = 1;
    memory.releaseMode = 2;
    memory.sections = sections;
    memory.blocks = blocks;
    message.quiet = 1;
    if (read(&input, &memory, &message, 1) < 0) return false;

    FormLayout result;
    bool ok = false;
    const uint8_t* header = sections[reader::kReadSections].address;
    if (header && !(header[28] & 0x20)) {
        try {
            ok = LayoutBuilder(Image(header, sections + reader::kReadSections, secptr), &result).Build();
        } catch (const Bad&) {
            ok = false;
        }
    }
    reader::MessageBlock freeMessage{};
    freeMessage.quiet = 1;
    release(&memory, &freeMessage, 2);
    if (ok) *layout = std::move(result);
    return ok;
}

}  // namespace outside::kcprint
