// Sections of a payroll form definition (plain index form: references count
// bytes from the start of the file), composed for the definition file
// builder and put into the writer's layout through qvscreenread.
#include "samples/payroll/forms/FormDefinitionWriter.h"

#include <cstdio>

#include "formdef/reader/fixture/MedFixture.h"
#include "formdef/reader/qvscreenread.h"
#include "platform/fs/input.h"
#include "platform/text/sjis.h"

namespace payroll_forms {

namespace {

constexpr uint32_t kHeader = 256;
constexpr uint32_t kNameEntry = 24;  // name table entries: 8-byte key, 16-byte text

// Big-endian bytes of one section.
struct Bytes {
    std::string b;
    void B(uint32_t v) { b.push_back(char(v & 0xFF)); }
    void W(uint32_t v) {
        B(v >> 8);
        B(v);
    }
    void Text(const std::string& s, size_t n, const std::string& pad) {
        std::string t = s;
        while (t.size() < n) t += pad;
        b += t.substr(0, n);
    }
    void End() { b += "\xFF\xFF"; }
    size_t size() const { return b.size(); }
};

uint8_t TextType(const std::string& cp932) {
    bool single = false, dbl = false;
    for (size_t i = 0; i < cp932.size(); i += platform::text::CharLen(cp932, i))
        (platform::text::CharLen(cp932, i) == 2 ? dbl : single) = true;
    return dbl && single ? 4 : dbl ? 3 : 2;
}

uint8_t FieldType(FieldKind k) {
    return k == FieldKind::Numeric ? 1 : k == FieldKind::Alnum ? 2 : 3;
}

// The record-table type of a field.
uint8_t RecordType(FieldKind k) {
    return k == FieldKind::Numeric ? 1 : k == FieldKind::Alnum ? 0 : 2;
}

const std::string& FullSpace() {
    return platform::text::sjis("　");
}

// One item of the field tables (sections 7, 9 and 10): a field or a text.
struct Entry {
    const FormItem* item;
    int group;
};

// The composed definition: its sections and header fields.
struct Layout {
    std::vector<std::pair<int, std::string>> sections;
    std::vector<std::pair<uint32_t, uint32_t>> bytes, words;  // header offset, value
    std::vector<std::pair<uint32_t, uint32_t>> expected;      // section field, file offset
};

Layout Compose(const FormDescription& form) {
    const bool print = form.IsPrint();
    const uint32_t recSize = print ? FormDefinitionWriter::kPrintRecord : FormDefinitionWriter::kScreenRecord;

    std::vector<Entry> entries;
    for (const FormItem& it : form.Items()) {
        if (it.type == FormItem::Repeat)
            for (const FormItem& f : it.fields) entries.push_back({&f, it.group});
        else
            entries.push_back({&it, it.group});
    }
    const uint32_t n = uint32_t(entries.size());
    const auto& groups = form.Groups();
    std::vector<std::vector<uint32_t>> members(groups.size());
    for (uint32_t i = 0; i < n; ++i) members[size_t(entries[i].group)].push_back(i);

    // Section offsets, in the order the sections follow each other.
    uint32_t pos = kHeader;
    const uint32_t s1 = form.Keys().empty() ? 0 : pos;
    pos += uint32_t(6 * form.Keys().size());
    const uint32_t s6 = pos;
    pos += uint32_t(8 * groups.size());
    const uint32_t s7 = pos;
    pos += 8 * n + 2;
    const uint32_t s9 = pos;
    pos += 16 * n + 2;
    const uint32_t s10 = pos;
    pos += recSize * n + 2;
    // The text pool: each text at an even place, an odd one followed by a space.
    Bytes pool;
    std::vector<uint32_t> textAt(n, 0);
    for (uint32_t i = 0; i < n; ++i) {
        const FormItem& it = *entries[i].item;
        if (it.type != FormItem::Text) continue;
        textAt[i] = uint32_t(pool.size());
        pool.b += it.text;
        if (it.text.size() % 2) pool.b += ' ';
    }
    const uint32_t s11 = pool.size() ? pos : 0;
    if (s11) pos += uint32_t(pool.size()) + 2;
    const uint32_t s12 = pos;
    std::vector<uint32_t> groupAt(groups.size());
    for (size_t g = 0; g < groups.size(); ++g) {
        groupAt[g] = pos;
        pos += uint32_t(8 + 4 * members[g].size() + 2);
    }
    pos += 2;
    // Sections from 64 on start at a multiple of 256 (the fill of the overflow
    // entry, which the reader and the writer put in front of them).
    const uint32_t s66 = (pos + 255) / 256 * 256;
    // References of the plain index form have 15 bits.
    if (s12 > 0x7FFF) throw DescriptionError(form.Name() + ": too many items for one definition");

    Layout out;
    auto add = [&](int s, Bytes& b) { out.sections.push_back({s, b.b}); };

    if (s1) {
        Bytes b;
        for (const FormKey& k : form.Keys()) {
            b.B(k.aid);
            b.B(0x80);  // the key sends the form's data
            b.Text(k.name, 4, " ");
        }
        add(1, b);
    }
    {
        Bytes b;
        for (size_t g = 0; g < groups.size(); ++g) {
            b.Text(groups[g].name, 6, " ");
            b.W(groupAt[g]);
        }
        add(6, b);
    }
    {
        Bytes b;
        for (uint32_t i = 0; i < n; ++i) {
            b.Text(entries[i].item->key, 6, " ");
            b.W(0x8000 | (s9 + 16 * i));  // bit 15: a data field or text of the form
        }
        b.End();
        add(7, b);
    }
    {
        Bytes b;
        for (uint32_t i = 0; i < n; ++i) {
            const FormItem& it = *entries[i].item;
            bool text = it.type == FormItem::Text;
            b.W(s10 + recSize * i);
            b.W(text ? s11 + textAt[i] : 0);
            b.W(uint32_t(it.line - 1));
            b.W(uint32_t(it.column - 1));
            b.W(uint32_t(it.Width()));
            b.W(uint32_t(text ? it.text.size() : it.Bytes()));
            b.W(i + 1);
            b.W(0);
        }
        b.End();
        add(9, b);
    }
    {
        Bytes b;
        for (uint32_t i = 0; i < n; ++i) {
            const FormItem& it = *entries[i].item;
            bool text = it.type == FormItem::Text;
            uint8_t cls = text ? 0x40 : (print || !it.input) ? 0x20 : 0x10;
            uint8_t type = text ? TextType(it.text) : FieldType(it.kind);
            b.B(recSize);
            b.B(0);  // colour: none
            b.B(cls | type);
            b.B(it.message ? 0x01 : 0x00);
            b.W(it.high ? 0x0800 : 0);  // display word: intensity
            b.B(0);
            b.B(0);
            uint32_t edit = it.edit == Edit::Comma ? 0xC000 : it.edit == Edit::ZeroSuppress ? 0x8000 : 0;
            b.W(edit);
            b.B(0);  // edit character
            b.B(0);  // decimal places
            if (print) {
                b.W(0);  // font word: standard size, face and writing
                b.W(0);
                b.W(0);
                b.W(0);
            } else {
                b.B(0);  // fill character
                b.B(0);
                b.W(it.right ? 0x0001 : 0);  // check word: right-justified input
            }
        }
        b.End();
        add(10, b);
    }
    if (s11) {
        pool.End();
        add(11, pool);
    }
    {
        Bytes b;
        for (size_t g = 0; g < groups.size(); ++g) {
            const FormGroup& gr = groups[g];
            b.W(uint32_t(8 + 4 * members[g].size() + 2));
            b.B(0);
            // A print group prints after line feeds (byte 3 bit 0, count in byte 4)
            // or at a line position (byte 6, from 0).
            b.B(print && gr.feed ? 0x01 : 0x00);
            b.B(print && gr.feed ? uint32_t(gr.lines) : 0);
            b.B(0);
            b.B(print && !gr.feed ? uint32_t(gr.lines - 1) : 0);
            b.B(0);
            for (uint32_t i : members[g]) {
                b.W(s7 + 8 * i);
                b.W(s9 + 16 * i);
            }
            b.End();
        }
        b.End();
        b.b.append(s66 - s12 - b.size(), '\xFF');
        add(12, b);
    }
    {
        // Name table: a head of (offset, count) pairs, then one chain per kind
        // of name in the head's order, each closed by the writer's fill.
        struct Chain {
            std::vector<std::pair<std::string, std::string>> names;  // key, text
        };
        Chain chains[6];
        chains[0].names.push_back({form.Name(), form.Title()});
        for (const FormKey& k : form.Keys()) chains[1].names.push_back({k.name, k.text});
        for (const FormItem& it : form.Items()) {
            if (it.type == FormItem::Text) continue;
            chains[2].names.push_back({it.key, it.name});
            for (const FormItem& f : it.fields) chains[2].names.push_back({f.key, f.name});
        }
        for (const FormGroup& g : groups) chains[3].names.push_back({g.name, g.text});
        Bytes head, body;
        uint32_t at = 32;
        for (const Chain& c : chains) {
            if (c.names.empty()) {
                head.W(0);
                head.W(0);
                continue;
            }
            head.W(at);
            head.W(uint32_t(c.names.size()));
            for (const auto& [key, text] : c.names) {
                body.Text(key, 8, " ");
                body.Text(text, 16, FullSpace());
            }
            at += kNameEntry * uint32_t(c.names.size());
            uint32_t fill = 8 - at % 4;  // the section starts at a multiple of 4
            if (fill == 8) fill = 4;
            body.b.append(fill, '\xFF');
            at += fill;
        }
        head.b.append(8, '\0');
        Bytes b;
        b.b = head.b + body.b;
        add(66, b);
    }
    {
        // Record table: the form record's fields in order, a repeated row as
        // an array group whose fields follow it one level down.
        Bytes b;
        auto field = [&](const FormItem& f, int level) {
            b.B(24);
            b.B(uint32_t(level));
            b.W(uint32_t(f.Bytes()));
            b.B(RecordType(f.kind));
            b.B(0x40);  // the entry has a field
            b.W(0);
            b.W(0);
            b.W(0);
            b.W(0);
            b.W(0);
            b.Text(f.key, 6, " ");
            b.W(0);
        };
        for (const FormItem& it : form.Items()) {
            if (it.type == FormItem::Field) field(it, 1);
            if (it.type != FormItem::Repeat) continue;
            b.B(24);
            b.B(1);
            b.W(uint32_t(it.RecordBytes() / it.count));
            b.B(16);    // group or array
            b.B(0x02);  // array group
            b.W(uint32_t(it.count));
            b.B(0);  // down
            b.B(0);
            b.W(uint32_t(it.step));  // lines from one row to the next
            b.W(0);
            b.W(0);
            b.Text(it.key, 6, " ");
            b.W(0);
            for (const FormItem& f : it.fields) field(f, 2);
        }
        b.End();
        add(68, b);
    }

    // Header.
    for (size_t i = 0; i < 8; ++i)
        out.bytes.push_back({uint32_t(i), uint8_t(i < form.Name().size() ? form.Name()[i] : ' ')});
    out.words.push_back({20, uint32_t(form.Lines())});
    out.words.push_back({22, uint32_t(form.Columns())});
    // Class: print form (bit 7); each item has its own control area of 5 bytes.
    out.bytes.push_back({28, print ? 0x8Au : 0x0Au});
    if (print) {
        out.bytes.push_back({36, 0x20});  // free form with item groups
        out.bytes.push_back({60, form.Paper()});
        out.bytes.push_back({61, form.Orientation()});
    } else {
        if (form.InputUsed()) {
            out.bytes.push_back({48, 0x80});
            out.bytes.push_back({49, form.InputLook()});
        }
        if (form.ErrorUsed()) {
            out.bytes.push_back({50, 0xE0});  // shown on the items in error
            out.bytes.push_back({51, form.ErrorLook()});
        }
    }
    out.words.push_back({72, n});
    if (s1) out.expected.push_back({140, s1});
    out.expected.push_back({160, s6});
    out.expected.push_back({164, s7});
    out.expected.push_back({176, s9});
    out.expected.push_back({180, s10});
    if (s11) out.expected.push_back({184, s11});
    out.expected.push_back({188, s12});
    out.expected.push_back({204, s66});
    return out;
}

std::string Hex(const std::string& bytes) {
    std::string s;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, " %02x", c);
        s += buf;
    }
    return s;
}

uint32_t Be32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
           uint32_t(uint8_t(b[at + 2])) << 8 | uint8_t(b[at + 3]);
}

std::string Text(const FormDescription& form, const Layout& l) {
    std::string t = "# " + form.Name() + "\nlevel 0\nkind 1\ncode 4\n";
    for (const auto& [off, v] : l.bytes) t += "byte " + std::to_string(off) + " " + std::to_string(v) + "\n";
    for (const auto& [off, v] : l.words) t += "word " + std::to_string(off) + " " + std::to_string(v) + "\n";
    for (const auto& [sec, bytes] : l.sections) t += "section " + std::to_string(sec) + Hex(bytes) + "\n";
    return t;
}

// What a code of the definition writer means.
std::string WriterCodeText(int code) {
    switch (code) {
        case -208: return "the output is a folder";
        case -225: return "the output is not a regular file";
        case -301: return "access to the output is denied";
        case -302: return "the output is in use by another program";
        case -305: return "the definition could not be written whole (the disk is full, or a write error)";
        case -307: return "the output is not a valid file";
        case -309: return "the output cannot be created in its folder";
        case -310: return "the output exists and may not be replaced";
        case -312: return "the output's folder was not found, or its name is not valid or too long";
        case -318: return "the output is read-only";
        case -321: return "the output could not be closed";
        case -322: return "the output could not be checked";
        case -353: return "the definition is larger than the writer's limit";
        default:
            return code <= -301 && code >= -324
                       ? "the output cannot be created (code " + std::to_string(code) + ")"
                       : "the definition writer failed (code " + std::to_string(code) + ")";
    }
}

}  // namespace

std::string FormDefinitionWriter::BuilderText(const FormDescription& form) {
    return Text(form, Compose(form));
}

void FormDefinitionWriter::Write(const FormDescription& form, const std::string& path) {
    // Only a regular file is replaced, never what a link points to.
    if (std::string why; !platform::fs::CheckOutputFile(path, &why))
        throw DescriptionError(form.Name() + ": " + path + ": cannot write: " + why);
    Layout l = Compose(form);
    std::string file;
    try {
        file = medfixture::Build(Text(form, l));
    } catch (const medfixture::FixtureError& e) {
        throw DescriptionError(form.Name() + ": " + e.what());
    }
    // The builder places the sections where the references expect them.
    for (const auto& [field, at] : l.expected)
        if (Be32(file, field) != at)
            throw DescriptionError(form.Name() + ": section field " + std::to_string(field) +
                                   " is not at its place");

    tagMEDSECT sects[FCR_SECT_ENTRIES] = {};
    tagMEDBLOCK blocks[FCR_BLOCK_ENTRIES] = {};
    tagMEMORYPB mem = {};
    tagMSGPB msg = {};
    tagINMEDPB in = {};
    mem.sections = sects;
    mem.blocks = blocks;
    mem.buildTables = 1;
    mem.addressMode = 1;
    mem.releaseMode = 2;
    msg.quiet = 1;
    in.name = file.data();
    in.halfSubst = "?";
    in.fullSubst = "\x81\x48";
    in.targetCode = 4;
    in.openMode = 1;
    in.rawSection25 = 1;
    in.rawSection26 = 1;
    in.readMode = 2;
    in.handle = uint32_t(file.size());
    int rc = fcrmain(&in, &mem, &msg, 1);
    if (rc < 0)
        throw DescriptionError(form.Name() + ": the definition does not read back (" + std::to_string(rc) +
                               ")");

    // The definition writer replaces the file only with a complete one,
    // through a temporary file of its own.
    std::string name = path;
    tagINMEDPB outBlock = in;
    outBlock.name = name.data();
    outBlock.sourceCode = 4;
    outBlock.sourceFamily = 2;
    outBlock.targetCode = 4;
    outBlock.targetFamily = 2;
    outBlock.readMode = 0;
    outBlock.handle = 0;
    outBlock.searchFlags = 1;  // the definition of an earlier build is replaced
    mem.writerMode = 0;
    mem.buildTables = 1;
    rc = fcwmain(&outBlock, &mem, &msg, 1);
    fcmfree(&mem, &msg, 2);
    if (rc < 0) throw DescriptionError(form.Name() + ": " + path + ": cannot write: " + WriterCodeText(rc));
}

}  // namespace payroll_forms
