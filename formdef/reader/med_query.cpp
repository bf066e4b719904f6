// Query interface over a read definition: constants, the drawing's name,
// items, groups and attribute names, every access bounded by the image.
#include <algorithm>
#include <cstring>

#include "formdef/reader/fcr_internal.h"

namespace fcr {

namespace {

// Indexed by function number. Slot 0 is filler, because LevelCheck rejects function 0 before it
// reads the table.
constexpr uint8_t kMaxLevel[6] = {0, 1, 3, 1, 2, 1};

// The image of one query: the header, its total size and section access.
struct Image {
    const uint8_t* h;
    uint32_t total;

    explicit Image(const uint8_t* header) : h(header) {
        uint32_t t;
        std::memcpy(&t, h + 16, 4);
        total = t;
    }
    // Reads beyond the header give 0, so a field that a shorter header lacks looks like a zero
    // count or length. With a 256-byte header, W(256) is 0 because 256 + 2 exceeds 256.
    uint16_t W(uint32_t off) const { return off + 2 <= HeaderLen() ? Get16(h + off, true) : 0; }
    uint8_t B(uint32_t off) const { return off < HeaderLen() ? h[off] : 0; }
    // Reads h directly and not through B or W, since both call this method and would recurse
    // without end.
    uint32_t HeaderLen() const {
        return (h[9] == 0 && fccIsPmdFile(h[13])) ? 1024 : (h[9] == 0 && h[13] <= 7) ? 256 : 384;
    }
    // Decides how references are followed: when set they are offsets into a section, otherwise
    // offsets from the start of the image. The record lookups below branch on it.
    bool Rel() const { return (h[33] & 0x01) != 0; }
    // Section start by its header field.
    const uint8_t* Sec(uint32_t field) const {
        // A section field past the header end, a zero offset and an offset beyond the image all
        // give null, so an optional section simply reads as absent.
        if (field + 4 > HeaderLen()) return nullptr;
        uint32_t v;
        std::memcpy(&v, h + field, 4);
        if (v == 0 || v >= total) return nullptr;
        return fcrsecptr(h, v);
    }
    // need bytes at p lie inside the image.
    bool In(const uint8_t* p, uint32_t need) const { return p && p >= h && uint64_t(p - h) + need <= total; }
    // A null base passes through as null, which lets callers nest At around Sec and test only the
    // final pointer.
    const uint8_t* At(const uint8_t* base, uint32_t off, uint32_t need) const {
        if (!base) return nullptr;
        const uint8_t* p = base + off;
        return In(p, need) ? p : nullptr;
    }
    uint16_t G(const uint8_t* p) const { return Get16(p, true); }
};

// Name table lookup: kind 0 definition, 1 items, 2 groups, 3 attributes, 4 drawing.
void Name(const Image& im, int kind, const uint8_t* key, int keyLen, char* buf) {
    // Every early return below leaves an empty string, so callers cannot tell a missing table from
    // a missing name.
    buf[0] = 0;
    const uint8_t* t = im.Sec(204);
    // 24 bytes cover the furthest pair read next: kind 4 uses words 10 and 11, which end at byte
    // 23.
    if (!t || !im.In(t, 24)) return;
    static const int kWord[5] = {0, 4, 6, 2, 10};
    // Each kind has two adjacent words, the offset of its first entry from the table start and a
    // count. Kind 3 starts at word 2, so they lie at bytes 4 and 6.
    uint16_t first = im.G(t + 2 * kWord[kind]), count = im.G(t + 2 * kWord[kind] + 2);
    // The count is tested only for zero. The walk ends at a match, at an entry starting with four
    // 0xFF bytes, or at the end of the image.
    if (count == 0) return;
    bool variable = im.h[158] == 192;
    const uint8_t* e = t + first;
    for (uint32_t guard = 0; guard < 65536; ++guard) {
        if (!im.In(e, 10) || GetBE32(e) == 0xFFFFFFFFu) return;
        // A variable entry holds its text length in byte 9 and the text from byte 10, so a length
        // of 5 makes 15 bytes. A fixed entry is 8 bytes plus a 16-byte name.
        uint32_t size = variable ? 10u + e[9] : 24u;
        if (!im.In(e, size)) return;
        // Kinds 0 and 4 take the first entry without comparing, which is why their callers may
        // pass a null key.
        if (kind == 0 || kind == 4 || std::memcmp(e, key, size_t(keyLen)) == 0) {
            if (variable) {
                // The variable form puts the length and entry byte 8 ahead of the text. The
                // caller's buffer must hold up to 258 bytes: 2 + 255 + the terminator. The fixed
                // form needs 17.
                buf[0] = char(e[9]);
                buf[1] = char(e[8]);
                std::memcpy(buf + 2, e + 10, e[9]);
                buf[2 + e[9]] = 0;
            } else {
                std::memcpy(buf, e + 8, 16);
                buf[16] = 0;
            }
            return;
        }
        e += size;
    }
}

// Gives 1 for a permitted level, 0 for level 0 or an unknown function, and -4 for a level above
// the maximum. Function 2 at level 4 gives -4. The entry points return anything but 1 unchanged.
int LevelCheck(uint8_t function, uint8_t level) {
    if (level == 0 || function < 1 || function > 5) return 0;
    return level > kMaxLevel[function] ? -4 : 1;
}

// Section-1 entries, section-21 and section-17 walks of the attribute names.
bool InSec1(const Image& im, const uint8_t* name4) {
    const uint8_t* s1 = im.Sec(140);
    for (uint32_t i = 0; s1 && i < im.B(136); ++i) {
        const uint8_t* e = im.At(s1, 6 * i, 6);
        if (e && std::memcmp(e + 2, name4, 4) == 0) return true;
    }
    return false;
}

// Looks for a name among the entries that start before both limit and upTo. Passing an entry's own
// offset as upTo finds only earlier duplicates; 0xFFFFFFFF leaves just limit in force.
bool InSec21(const Image& im, const uint8_t* name4, uint32_t limit, uint32_t upTo) {
    const uint8_t* s21 = im.Sec(148);
    uint32_t end = std::min(limit, upTo);
    for (uint32_t at = 0; s21 && at < end;) {
        const uint8_t* e = im.At(s21, at, 12);
        // A zero length byte must end the walk, because the step below would otherwise stay on the
        // same entry forever.
        if (!e || e[0] == 0 || GetBE32(e) == 0xFFFFFFFFu) break;
        // Only entries with bit 0x80 in byte 1 are compared by name; the others are merely stepped
        // over.
        if ((e[1] & 0x80) && std::memcmp(e + 8, name4, 4) == 0) return true;
        at += e[0];
    }
    return false;
}

bool InSec17(const Image& im, const uint8_t* name4, uint32_t upTo) {
    const uint8_t* s17 = im.Sec(304);
    uint32_t len = im.W(358);
    // The last two bytes of the section's length are not entries. A length of 14 gives an end of
    // 12, hence entries at 0 and 6.
    uint32_t end = std::min(upTo, len >= 2 ? len - 2 : 0);
    for (uint32_t at = 0; s17 && at + 6 <= end; at += 6) {
        const uint8_t* e = im.At(s17, at, 6);
        if (e && std::memcmp(e + 2, name4, 4) == 0) return true;
    }
    return false;
}

bool Special(uint8_t code) {
    return code == 0x7D || code == 0x7E || code == 0xE6 || code == 0x6D;
}

// The item record and directory entry of a section-7 or 8 entry.
const uint8_t* DirEntry(const Image& im, const uint8_t* e7) {
    uint16_t ref = im.G(e7 + 6);
    // With section-relative references the word counts two-byte units, so 5 means byte 10 of the
    // section. Otherwise it is an image offset whose top bit is masked off.
    if (im.Rel()) return im.At(im.Sec(176), uint32_t(ref) * 2, 16);
    return im.At(im.h, ref & 0x7FFFu, 16);
}

// Follows the first word of the directory entry. Only 20 bytes are checked, so a read at or beyond
// byte 20 needs its own check, as in ColumnWidth.
const uint8_t* ItemRecord(const Image& im, const uint8_t* dir) {
    uint16_t off = im.G(dir);
    if (im.Rel()) return im.At(im.Sec(180), off, 20);
    return im.At(im.h, off, 20);
}

// Print forms whose positions are in absolute units (1/1440 inch).
bool Absolute(const Image& im) {
    return (im.B(56) & 0x20) != 0;
}

// The line pitch byte of a line (from 1); 0 without a table.
uint8_t LinePitch(const Image& im, uint32_t line) {
    const uint8_t* p = line ? im.At(im.Sec(64), line - 1, 1) : nullptr;
    return p ? *p : 0;
}

// Position rule: an absolute line and column become a line (from 1) and a
// column in the line's pitch; -1 for a pitch value it does not know, with
// the values converted as far as it came.
int Position(const Image& im, uint16_t* line, uint16_t* column) {
    // Dividing by 6 turns 1/1440 inch into 1/240 inch, the unit of the heights 40, 30 and 20 and
    // of the column widths 24 and 20 below.
    uint32_t at = *line / 6u, col = *column / 6u;
    *line = uint16_t(at);
    *column = uint16_t(col);
    uint32_t lines = im.W(20);
    // The second test also guards the division against a zero divisor.
    if ((im.B(33) & 0x04) && im.W(256)) lines /= im.W(256);
    lines = std::min<uint32_t>(lines, 511);
    const uint8_t* table = im.Sec(64);
    uint32_t end = 0;
    for (uint32_t i = 0; i < lines; ++i) {
        uint8_t pitch = 0;
        uint32_t height = im.B(63) == 1 ? 30 : 40;
        if (table) {
            const uint8_t* p = im.At(table, i, 1);
            if (!p) return -1;
            pitch = *p;
            // The low four bits of the pitch byte choose the line height, while bit 0x80
            // separately chooses the column width below.
            switch (pitch & 0x0F) {
                case 0: height = 40; break;
                case 1: height = 30; break;
                case 2: height = 20; break;
                default: return -1;
            }
        }
        end = i == 0 ? height - 1 : end + height;
        if (end >= at) {
            *line = uint16_t(i + 1);
            *column = uint16_t(col / ((pitch & 0x80) ? 20u : 24u));
            return 0;
        }
    }
    return -1;
}

// Column width rule: the item's width in absolute units becomes a number of
// columns of its pitch (the item record's own pitch where it gives one).
void ColumnWidth(const Image& im, uint8_t attr, const uint8_t* rec, tagFRMDITM* it) {
    // it->line must already have gone through Position, because it serves here as an index into
    // the line table.
    uint32_t pitch = (LinePitch(im, it->line) & 0x80) ? 20 : 24;
    // This word lies just past the 20 bytes ItemRecord checked, so it is bounded separately; an
    // unreadable word counts as no own pitch.
    const uint8_t* w20 = im.At(rec, 20, 2);
    uint16_t own = w20 ? im.G(w20) : 0;
    if ((it->attrWord & 0x1000) && own) {
        pitch = ((im.B(71) & 0x01) ? 2400u : 240u) / own;
        // An own value larger than the dividend gives 0, which would divide by zero below, so the
        // default of 24 is used.
        if (pitch == 0) pitch = 24;
    }
    // Rounds up to whole columns: at pitch 24 a column is 144 units, so a width of 200 becomes
    // (200 + 143) / 144 = 2. Classes 14 and 15 keep their width unconverted.
    if ((attr & 0x0E) != 0x0E) it->r4 = uint16_t((uint32_t(it->r4) + 6 * pitch - 1) / (6 * pitch));
}

// Expects the details to be cleared beforehand, since it leaves fields untouched when the
// directory entry, the item record or a class-specific record cannot be read.
void Section7Details(const Image& im, uint8_t level, const uint8_t* e7, tagFRMDITM* it) {
    std::memcpy(it->name, e7, 6);
    const uint8_t* dir = DirEntry(im, e7);
    if (!dir) return;
    const uint8_t* rec = ItemRecord(im, dir);
    uint8_t attr = rec ? rec[2] : 0;
    uint8_t group = attr & 0xF0, cls = attr & 0x0F;
    it->type = attr;
    it->line = im.G(dir + 4);
    it->column = im.G(dir + 6);
    if (Absolute(im)) Position(im, &it->line, &it->column);
    it->w8 = im.G(dir + 8);
    it->w10 = im.G(dir + 10);
    it->w12 = im.G(dir + 12);
    uint16_t tref = im.G(dir + 2);
    // For these classes the top bit marks a reference into section 332, and the low 15 bits are
    // its offset, doubled for section-relative forms: 0x8005 then means byte 10.
    if ((group == 0x10 || group == 0x20) && cls >= 2 && cls <= 4 && (tref & 0x8000)) {
        uint32_t off = uint32_t(tref & 0x7FFF) * (im.Rel() ? 2 : 1);
        const uint8_t* r14 = im.At(im.Sec(332), off, 16);
        if (r14 && (r14[2] & 0x20)) {
            it->ind13 = r14[13];
            it->ind12 = r14[12];
        }
    }
    if (!rec) return;
    uint8_t b3 = rec[3];
    // Rearranges the record's flag bits, with three more from level 2 upward. A byte of 0xD0 gives
    // 0x11 at level 1 and 0x91 at level 2.
    uint8_t fb = uint8_t(((b3 & 0x80) ? 1 : 0) | ((b3 & 0x40) ? 0x10 : 0) | ((b3 & 0x08) ? 8 : 0));
    if (level >= 2)
        fb |= uint8_t(((b3 & 0x10) ? 0x80 : 0) | ((b3 & 0x01) ? 2 : 0) | ((b3 & 0x04) ? 0x40 : 0));
    if (group == 0x10 || group == 0x30) {
        it->flagByte = fb;
        it->r4 = im.G(rec + 4);
        it->r14 = im.G(rec + 14);
        it->b6 = rec[6];
        // The low half of byte 7 moves into the high byte, and its top bit becomes 2. A byte of
        // 0x83 gives 0x0302, plus 1 if r14 has any bit of 0x3300.
        it->flagWord =
            uint16_t(((it->r14 & 0x3300) ? 1 : 0) | ((rec[7] & 0x80) ? 2 : 0) | (rec[7] & 0x0F) * 256);
        it->r8 = im.G(rec + 8);
        it->b10 = rec[10];
        it->b11 = rec[11];
        it->b12 = rec[12];
    } else if (group == 0x20 || group == 0x40) {
        // Group 0x40 replaces the flags built above with a mapping that does not depend on the
        // level.
        if (group == 0x40)
            fb = uint8_t(((b3 & 0x80) ? 1 : 0) | ((b3 & 0x40) ? 0x10 : 0) | ((b3 & 0x08) ? 8 : 0) |
                         ((b3 & 0x10) ? 0x10 : 0) | ((b3 & 0x01) ? 1 : 0) | ((b3 & 0x04) ? 4 : 0));
        it->flagByte = fb;
        it->flagWord = uint16_t(((rec[7] & 0x80) ? 2 : 0) | (rec[7] & 0x0F) * 256);
        it->r4 = im.G(rec + 4);
        it->r8 = im.G(rec + 8);
        it->b6 = rec[6];
        it->b10 = rec[10];
        it->b11 = rec[11];
        it->attrWord = im.G(rec + 12);
        // Must run before the mask below, because ColumnWidth tests bit 0x1000 of attrWord and the
        // mask clears it.
        if (Absolute(im)) ColumnWidth(im, attr, rec, it);
        it->attrWord &= uint16_t(~uint16_t(0x1888));
        it->b16 = rec[16];
        if (!(im.h[13] & 0x80)) it->b17 = rec[17];
    }
    if (cls == 6 || cls == 7 || cls == 14) {
        // For these classes the same word refers to a text record, and all 16 bits count as the
        // offset; no top bit is masked off here.
        uint32_t off = im.Rel() ? uint32_t(tref) * 2 : tref;
        const uint8_t* text = im.Rel() ? im.At(im.Sec(184), off, 8) : im.At(im.h, off, 8);
        if (text) {
            if (cls == 6) {
                it->text1 = text[1];
                it->text2 = im.G(text + 2);
            } else if (cls == 7) {
                it->text1 = text[1];
                it->text4 = text[4];
                if (level < 3) {
                    it->text2 = im.G(text + 2);
                } else {
                    // From level 3 the high byte is translated to a number and the low byte kept:
                    // with text[5] at 0, 0x6002 becomes 18 * 256 + 2 = 0x1202. A high byte outside
                    // the table gives 0.
                    uint16_t w = im.G(text + 2);
                    uint8_t hi = uint8_t(w >> 8), v = 0;
                    if (text[5] == 0) {
                        switch (hi) {
                            case 0x30: v = 9; break;
                            case 0x40: v = 12; break;
                            case 0x60: v = 18; break;
                            case 0x80: v = 24; break;
                            case 0x90: v = 27; break;
                            case 0xA0: v = 30; break;
                            case 0xC0: v = 36; break;
                            default: v = 0;
                        }
                    } else {
                        v = text[5] == 16 ? 16 : 32;
                    }
                    it->text2 = uint16_t(v * 256 + (w & 0xFF));
                }
            } else {
                // Class 14 is reported under type 0x27, so a caller sees class 7 rather than the
                // class stored in the record.
                it->text1 = uint8_t(text[1] | 0xB0);
                it->text6 = text[6] % 8;
                it->type = 0x27;
            }
        }
    }
}

const uint8_t* Record13(const Image& im, const uint8_t* e8);

// Returns false with only the name and type set when the section-13 record is out of bounds. rec13
// is then null, so a caller must test the result before using it.
bool Section8Details(const Image& im, const uint8_t* e8, tagFRMDITM* it, const uint8_t** rec13) {
    std::memcpy(it->name, e8, 6);
    const uint8_t* r = Record13(im, e8);
    if (rec13) *rec13 = r;
    it->type = 0x2E;
    if (!r) return false;
    it->flag1 = 0;
    it->flag2 = 0;
    it->ind13 = r[2];
    it->ind12 = r[3];
    it->line = im.G(r + 4);
    it->column = im.G(r + 6);
    if (Absolute(im)) Position(im, &it->line, &it->column);
    it->b10 = r[10];
    it->b11 = r[8];
    // The later fields are copied only if byte 0 of the record exceeds 12; otherwise they keep the
    // values the caller cleared.
    if (r[0] > 12) {
        it->b16 = r[16];
        it->r14 = im.G(r + 14);
        it->w12 = im.G(r + 12);
    }
    return true;
}

// Returns 1 when the form or item does not meet the conditions below, 2 for the first entry of a
// name and 3 when an entry before index has the same name. An unreadable record counts as 1.
int Dup(const Image& im, const uint8_t* e7, uint32_t index) {
    const uint8_t* dir = DirEntry(im, e7);
    const uint8_t* rec = dir ? ItemRecord(im, dir) : nullptr;
    if (!((im.h[36] & 0xA0) == 0xA0 && (im.h[28] & 0x01) && rec && (rec[3] & 0x04))) return 1;
    const uint8_t* s7 = im.Sec(164);
    for (uint32_t i = 0; i < index; ++i) {
        const uint8_t* e = im.At(s7, 8 * i, 8);
        if (e && std::memcmp(e, e7, 6) == 0) return 3;
    }
    return 2;
}

// An unreadable entry gives group 0, so it is not filtered out as group 0x40.
uint8_t ItemGroup(const Image& im, const uint8_t* e7) {
    const uint8_t* dir = DirEntry(im, e7);
    const uint8_t* rec = dir ? ItemRecord(im, dir) : nullptr;
    return rec ? rec[2] & 0xF0 : 0;
}

// The partitions of a print form: the area from header byte 39 to header
// byte 42, its first part up to the boundary.
struct Partitions {
    bool on;
    uint32_t from, boundary, to;

    explicit Partitions(const Image& im) {
        on = (im.B(36) & 0xF0) == 0x40;
        from = im.B(39);
        boundary = from + (im.B(41) ? im.B(40) / im.B(41) : 0);
        to = im.B(42);
    }
    bool Skipped(uint32_t line) const { return on && line >= boundary && line < to; }
    bool InArea(uint32_t line) const { return on && line >= from && line < to; }
    uint8_t Partition(uint32_t line) const { return on && line >= from && line < boundary ? 2 : 1; }
};

// The line of a section-7 item or a section-8 record, for the partitions.
uint32_t LineOf(const Image& im, const uint8_t* withLineAt4) {
    if (!withLineAt4) return 0;
    uint16_t line = im.G(withLineAt4 + 4), column = im.G(withLineAt4 + 6);
    if (Absolute(im)) Position(im, &line, &column);
    return line;
}

const uint8_t* Record13(const Image& im, const uint8_t* e8) {
    uint16_t ref = im.G(e8 + 6);
    // The 18 checked bytes cover the furthest fields read from the record, the word at 14 and byte
    // 16.
    return im.Rel() ? im.At(im.Sec(192), uint32_t(ref) * 2, 18) : im.At(im.h, ref & 0x7FFFu, 18);
}

void ClearDetails(tagFRMDITM* it) {
    // Stops at nextList because the walk state starts there and must survive from call to call. A
    // detail field placed behind it would not be cleared, and a walk field placed before it would
    // be lost.
    std::memset(it, 0, offsetof(tagFRMDITM, nextList));
}

}  // namespace

}  // namespace fcr

using namespace fcr;

extern "C" {

int frflvchk(uint8_t function, uint8_t level) {
    return LevelCheck(function, level);
}

// Clears the result blocks along with their walk state, so the next reads start from the
// beginning. Blocks left null are ignored, and the result is the image size from the header.
int frmdinit(tagFRMDPB* pb) {
    if (!pb || !pb->header) return 0;
    if (pb->cst) std::memset(pb->cst, 0, sizeof *pb->cst);
    if (pb->itm) std::memset(pb->itm, 0, sizeof *pb->itm);
    if (pb->grp) std::memset(pb->grp, 0, sizeof *pb->grp);
    if (pb->atmn) std::memset(pb->atmn, 0, sizeof *pb->atmn);
    uint32_t size;
    std::memcpy(&size, pb->header + 16, 4);
    return int(size);
}

int frmedchk(tagFRMDPB* pb) {
    if (!pb || !pb->header) return 0;
    const uint8_t* h = pb->header;
    if (h[28] & 0x20) return -2;
    // The top bit of the kind byte is ignored, so 0x85 is judged as 5.
    uint8_t kind = h[13] >= 128 ? h[13] & 0x7F : h[13];
    return kind < 18 ? 1 : -3;
}

int frmdcst(uint8_t level, tagFRMDPB* pb, char* name) {
    int lv = LevelCheck(1, level);
    if (lv != 1) return lv;
    if (!pb || !pb->header || !pb->cst || !name) return 0;
    Image im(pb->header);
    const uint8_t* h = pb->header;
    tagFRMDCST* c = pb->cst;
    c->code = h[32];
    c->kind = h[13];
    c->flags = h[28];
    // Packs the low two bits of byte 29 together with the top bit of the kind byte.
    c->mode = uint8_t((h[29] & 0x03) | (h[13] & 0x80));
    c->size = im.total;
    for (int i = 0; i < 3; ++i) c->numbers[i] = im.W(20 + 2 * i);
    c->format[0] = h[158];
    c->format[1] = h[159];
    std::memcpy(c->options, h + 36, 10);
    c->word46 = im.W(46);
    Name(im, 0, nullptr, 0, name);
    return 1;
}

// Returns 1 even when no name is found, leaving the buffer empty. The level argument is not used.
int frmddrname(uint8_t, tagFRMDPB* pb, char* name) {
    if (!pb || !pb->cst || !pb->header || !name) return 0;
    Name(Image(pb->header), 4, nullptr, 0, name);
    return 1;
}

// Restarts one walk, 2 for items and 4 for attribute names, by clearing its block from the first
// walk field to the end. The details last returned stay in place.
int frreadinit(uint8_t level, tagFRMDPB* pb, uint8_t which) {
    int lv = LevelCheck(5, level);
    if (lv != 1) return lv;
    if (which != 2 && which != 4) return -6;
    if (!pb) return 0;
    if (which == 2) {
        if (!pb->itm) return 0;
        std::memset(&pb->itm->nextList, 0, sizeof *pb->itm - offsetof(tagFRMDITM, nextList));
    } else {
        if (!pb->atmn) return 0;
        std::memset(&pb->atmn->walkLimit, 0, sizeof *pb->atmn - offsetof(tagFRMDATMN, walkLimit));
    }
    return 1;
}

// Mode 1 steps to the next group, mode 2 steps through the items of that group, and mode 3 finds
// an item by group name and number without touching the walk state. Mode 2 therefore needs an
// earlier successful mode 1.
int frmdgrp(uint8_t level, tagFRMDPB* pb, uint8_t mode, char* name, const char* groupName,
            uint16_t itemNumber, char* itemName) {
    int lv = LevelCheck(3, level);
    if (lv != 1) return lv;
    if (mode < 1 || mode > 3) return -5;
    if (!pb || !pb->header || !pb->grp) return 0;
    Image im(pb->header);
    tagFRMDGRP* g = pb->grp;
    const uint8_t* s6 = im.Sec(160);
    uint32_t groups = im.W(224) / 8;
    auto record = [&](const uint8_t* e6) -> const uint8_t* {
        uint16_t ref = im.G(e6 + 6) & 0x7FFF;
        if (im.Rel()) return im.At(im.Sec(188), uint32_t(ref) * 2, 30);
        return im.At(im.h, ref, 30);
    };
    // A record of 34 bytes has one item and each further item adds 4, so a length of 42 gives (42
    // - 34) / 4 + 1 = 3. Anything shorter has none.
    auto count = [&](const uint8_t* r) { return uint16_t(im.G(r) >= 34 ? (im.G(r) - 34) / 4 + 1 : 0); };
    auto itemAt = [&](const uint8_t* r, uint32_t i, char* out) {
        const uint8_t* ref = im.At(r, 28 + 4 * i, 4);
        if (!ref) return false;
        uint16_t off = im.G(ref), flag = im.G(ref + 2);
        // In section-relative forms the top bit of the second word selects section 168 instead of
        // 164 for the item's entry.
        const uint8_t* e =
            im.Rel() ? im.At(im.Sec((flag & 0x8000) ? 168 : 164), off, 6) : im.At(im.h, off, 6);
        if (!e) return false;
        std::memcpy(out, e, 6);
        return true;
    };
    if (mode == 1) {
        if (!name) return 0;
        if (g->nextGroup >= groups) return -1;
        const uint8_t* e6 = im.At(s6, 8u * g->nextGroup, 8);
        const uint8_t* r = e6 ? record(e6) : nullptr;
        if (!r) return 0;
        std::memcpy(g->name, e6, 6);
        g->itemCount = count(r);
        g->b2 = r[2];
        g->b3 = r[3];
        // Without this header bit the fields keep whatever they held before, as the block is not
        // cleared between groups.
        if (im.h[28] & 0x80) {
            std::memcpy(g->b4, r + 4, 4);
            g->w10 = im.G(r + 10);
            g->w8 = im.G(r + 8);
        }
        Name(im, 2, e6, 6, name);
        // Stored from 1 so that 0 can mean that no group has been read yet; mode 2 subtracts the
        // one again.
        g->current = uint16_t(g->nextGroup + 1);
        ++g->nextGroup;
        g->nextItem = 0;
        return 1;
    }
    if (mode == 2) {
        if (g->current == 0) return 0;
        const uint8_t* e6 = im.At(s6, 8u * (g->current - 1), 8);
        const uint8_t* r = e6 ? record(e6) : nullptr;
        if (!r) return 0;
        if (g->nextItem >= g->itemCount) return -1;
        if (!itemAt(r, g->nextItem, g->currentItem)) return 0;
        // Advances only after a successful read, so a failing item is tried again on the next
        // call.
        ++g->nextItem;
        if (name) Name(im, 1, reinterpret_cast<const uint8_t*>(g->currentItem), 6, name);
        return 1;
    }
    if (!groupName || !itemName) return 0;
    for (uint32_t i = 0; i < groups; ++i) {
        const uint8_t* e6 = im.At(s6, 8 * i, 8);
        if (!e6 || std::memcmp(e6, groupName, 6) != 0) continue;
        const uint8_t* r = record(e6);
        if (!r) return 0;
        if (itemNumber == 0 || itemNumber > count(r)) return -1;
        if (!itemAt(r, itemNumber - 1u, itemName)) return 0;
        if (name) Name(im, 1, reinterpret_cast<const uint8_t*>(itemName), 6, name);
        return 1;
    }
    return 0;
}

// Delivers one name per call, with phase and offsets kept in atmn. Level 1 goes through sections
// 1, 21 and, from kind 8, 17, giving each name once; level 2 lists section 1 only, repeats
// included.
int frmdatmn(uint8_t level, tagFRMDPB* pb, char* name) {
    int lv = LevelCheck(4, level);
    if (lv != 1) return lv;
    if (!pb || !pb->header || !pb->atmn || !name) return 0;
    Image im(pb->header);
    tagFRMDATMN* a = pb->atmn;
    const uint8_t* s1 = im.Sec(140);
    uint32_t n1 = s1 ? im.B(136) : 0;
    const uint8_t* s21 = im.Sec(148);
    bool kind8 = (im.h[13] & 0x7F) >= 8;
    if (!a->started) {
        a->started = 1;
        a->walkLimit = 0xFFFFFFFFu;
        if (level == 1 && im.B(145) != 0 && s21) {
            // Adds up the lengths of the first entries to find where the level 1 walk of section
            // 21 ends. Counts of 2 and 1 with lengths 12, 12 and 16 give a limit of 40.
            uint32_t entries = uint32_t(im.B(144)) + im.B(145), at = 0;
            for (uint32_t i = 0; i < entries; ++i) {
                const uint8_t* e = im.At(s21, at, 1);
                if (!e || e[0] == 0) break;
                at += e[0];
            }
            a->walkLimit = at;
        }
    }
    uint8_t lastCode = 0;
    if (a->phase == 0) {
        while (a->next1 < n1) {
            const uint8_t* e = im.At(s1, 6u * a->next1, 6);
            // Advancing first means an unreadable entry is not met again, and it is why the
            // duplicate scan below stops at i + 1: with next1 at 3 the current entry is 2,
            // compared with 0 and 1.
            ++a->next1;
            if (!e) return 0;
            lastCode = e[0];
            if (level == 1) {
                bool earlier = false;
                for (uint32_t i = 0; i + 1 < a->next1; ++i) {
                    const uint8_t* p = im.At(s1, 6 * i, 6);
                    if (p && std::memcmp(p + 2, e + 2, 4) == 0) earlier = true;
                }
                if (earlier) continue;
            }
            a->code = e[0];
            a->flag = uint8_t(16 + ((e[1] & 0x80) ? 1 : 0));
            // The source bits collect where a name occurs: 0x40 for section 1, 0x20 for section 21
            // and 0x10 for section 17, while 0x80 marks a special code.
            a->source = uint8_t(0x40 | (Special(e[0]) ? 0x80 : 0));
            if (level == 1 && InSec21(im, e + 2, a->walkLimit, 0xFFFFFFFFu)) a->source |= 0x20;
            if (level == 1 && kind8 && InSec17(im, e + 2, 0xFFFFFFFFu)) a->source |= 0x10;
            a->second = 0;
            std::memcpy(a->name, e + 2, 4);
            Name(im, 3, e + 2, 4, name);
            return 1;
        }
        if (level != 1) return -1;
        a->phase = 1;
    }
    if (a->phase == 1) {
        while (s21 && a->next21 < a->walkLimit) {
            const uint8_t* e = im.At(s21, a->next21, 12);
            if (!e || e[0] == 0 || GetBE32(e) == 0xFFFFFFFFu) break;
            // The entry's own offset is kept so that the duplicate test looks only at entries
            // before it.
            uint32_t here = a->next21;
            a->next21 += e[0];
            if (!(e[1] & 0x80)) continue;
            if (InSec1(im, e + 8) || InSec21(im, e + 8, a->walkLimit, here)) continue;
            a->code = 0;
            // Bit 0x08 supplies the flag here, since bit 0x80 already selects the entry in this
            // section.
            a->flag = uint8_t(16 + ((e[1] & 0x08) ? 1 : 0));
            a->source = 0x20;
            if (kind8 && InSec17(im, e + 8, 0xFFFFFFFFu)) a->source |= 0x10;
            a->second = 0x80;
            std::memcpy(a->name, e + 8, 4);
            Name(im, 3, e + 8, 4, name);
            return 1;
        }
        if (!kind8) return -1;
        a->phase = 2;
    }
    if (a->phase == 2) {
        const uint8_t* s17 = im.Sec(304);
        uint32_t len = im.W(358);
        while (s17 && a->next17 + 6 <= (len >= 2 ? len - 2 : 0)) {
            const uint8_t* e = im.At(s17, a->next17, 6);
            uint32_t here = a->next17;
            a->next17 += 6;
            if (!e) break;
            // Skips names the earlier phases could deliver, and those already seen earlier in this
            // section.
            if (InSec1(im, e + 2) || InSec21(im, e + 2, a->walkLimit, 0xFFFFFFFFu) ||
                InSec17(im, e + 2, here))
                continue;
            a->code = 0;
            a->flag = uint8_t(16 + ((e[1] & 0x80) ? 1 : 0));
            a->source = 0x10;
            a->second = 0x80;
            std::memcpy(a->name, e + 2, 4);
            Name(im, 3, e + 2, 4, name);
            return 1;
        }
        // No branch handles phase 3, so every later call falls through to -1 until the state is
        // cleared.
        a->phase = 3;
    }
    (void)lastCode;
    return -1;
}

// Mode 2 lists items in table order, section 7 and then section 8. Mode 1 follows the form's own
// list when it has one and otherwise merges both sections by order value. The result is 1 to 3 as
// from Dup, -1 at the end and 0 for an unreadable entry.
int frmditm(uint8_t level, tagFRMDPB* pb, char* name, uint8_t mode) {
    int lv = LevelCheck(2, level);
    if (lv != 1) return lv;
    if (mode != 1 && mode != 2) return -5;
    if (!pb || !pb->header || !pb->itm || !name) return 0;
    Image im(pb->header);
    tagFRMDITM* it = pb->itm;
    const uint8_t* s7 = im.Sec(164);
    const uint8_t* s8 = im.Sec(168);
    uint32_t n7 = im.W(226) / 8;
    if (mode == 2) {
        while (it->next7 < n7) {
            const uint8_t* e = im.At(s7, 8u * it->next7, 8);
            uint32_t index = it->next7++;
            if (!e) return 0;
            uint8_t group = ItemGroup(im, e);
            if (group == 0x40 && level == 1) continue;
            ClearDetails(it);
            Section7Details(im, level, e, it);
            Name(im, 1, e, 6, name);
            return Dup(im, e, index);
        }
        uint32_t n8 = im.W(90);
        // When the total count is zero, the sum of three separate counts stands in for it.
        if (n8 == 0) n8 = uint32_t(im.W(84)) + im.W(86) + im.W(88);
        while (it->next8 < n8) {
            const uint8_t* e = im.At(s8, 8u * it->next8, 8);
            ++it->next8;
            if (!e) return 0;
            ClearDetails(it);
            const uint8_t* r13 = nullptr;
            if (!Section8Details(im, e, it, &r13) || !(r13[3] & 0x03)) continue;
            Name(im, 1, e, 6, name);
            return 1;
        }
        return -1;
    }
    uint16_t listLen = im.W(248);
    if (listLen != 0) {
        const uint8_t* s68 = im.Sec(208);
        // The length includes two bytes that are not entries, so 50 gives (50 - 2) / 24 = 2.
        uint32_t entries = listLen >= 2 ? (listLen - 2u) / 24 : 0;
        if (it->nextList >= entries) return -1;
        const uint8_t* e = im.At(s68, 24u * it->nextList, 24);
        ++it->nextList;
        if (!e) return 0;
        ClearDetails(it);
        int rc = 1;
        if (e[5] & 0x40) {
            // The item's details come from its table entry.
            bool found = false;
            for (uint32_t i = 0; i < n7 && !found; ++i) {
                const uint8_t* e7 = im.At(s7, 8 * i, 8);
                if (e7 && std::memcmp(e7, e + 16, 6) == 0) {
                    Section7Details(im, level, e7, it);
                    rc = Dup(im, e7, i);
                    found = true;
                }
            }
            // Section 8 is searched only if section 7 had no entry of that name; if neither has
            // one, the details stay zero apart from the list's own fields.
            uint32_t n8 = im.W(90);
            for (uint32_t k = 0; k < n8 && !found; ++k) {
                const uint8_t* e8 = im.At(s8, 8 * k, 8);
                if (e8 && std::memcmp(e8, e + 16, 6) == 0) {
                    Section8Details(im, e8, it, nullptr);
                    found = true;
                }
            }
        }
        // Set again from the list, because the name is still cleared when no table entry matched.
        std::memcpy(it->name, e + 16, 6);
        it->partition = e[1];
        it->order = uint16_t(e[2] << 8 | e[3]);
        it->order = im.G(e + 2);
        it->flag1 = e[4];
        it->flag2 = e[5];
        it->width = im.G(e + 6);
        // This bit lets header byte 36 override the listed width: 0x04 forces zero, otherwise 0x01
        // takes the value at header byte 44, as a word if 0x02 is also set. With neither bit the
        // listed width stays.
        if (e[5] & 0x01) {
            if (im.h[36] & 0x04)
                it->width = 0;
            else if (im.h[36] & 0x01)
                it->width = (im.h[36] & 0x02) ? im.W(44) : im.B(44);
        }
        Name(im, 1, e + 16, 6, name);
        return rc;
    }
    // Section-7 items merged with the section-8 items of section-13 byte 3 bit 0.
    uint32_t total7 = uint32_t(im.W(72)) + im.W(74) + im.W(76) + im.W(78) + im.W(80);
    // Limits the summed counts to the entries the table length allows, unless that length gives
    // none.
    total7 = std::min(total7, n7 ? n7 : total7);
    uint32_t n8 = im.W(90);
    Partitions parts(im);
    // Keeps one section-8 item as lookahead for the merge. It may stay held over several calls
    // while section-7 items with a lower or equal order go first.
    if (!it->held && !it->exhausted8) {
        while (it->next8 < n8) {
            const uint8_t* e8 = im.At(s8, 8u * it->next8, 8);
            ++it->next8;
            if (!e8) break;
            const uint8_t* r13 = Record13(im, e8);
            if (!r13 || !(r13[3] & 0x01) || parts.Skipped(LineOf(im, r13))) continue;
            it->held = 1;
            it->heldEntry = uint32_t(e8 - im.h);
            it->heldOrder = im.G(r13 + 12);
            break;
        }
        if (!it->held) it->exhausted8 = 1;
    }
    const uint8_t* e7 = nullptr;
    const uint8_t* dir = nullptr;
    uint32_t index = 0;
    while (it->next7 < total7) {
        const uint8_t* e = im.At(s7, 8u * it->next7, 8);
        if (!e) return 0;
        const uint8_t* d = DirEntry(im, e);
        // Passes over group 0x40, repeated names and lines in the skipped part of the area, so
        // none of these takes part in the merge.
        if (ItemGroup(im, e) == 0x40 || Dup(im, e, it->next7) == 3 || parts.Skipped(LineOf(im, d))) {
            ++it->next7;
            continue;
        }
        e7 = e;
        dir = d;
        // next7 is left on the chosen entry for now, since this call may still return a held item
        // or the marker instead.
        index = it->next7;
        break;
    }
    const uint8_t* e8 = nullptr;
    const uint8_t* r13 = nullptr;
    // The comparison is strict, so on equal order values the section-7 item comes first. Once
    // section 7 is used up, held items follow without a comparison.
    if (it->held && (!e7 || (dir && it->heldOrder < im.G(dir + 12)))) {
        e8 = im.At(im.h, it->heldEntry, 8);
        r13 = e8 ? Record13(im, e8) : nullptr;
        if (!r13) return 0;
    }
    if (!e7 && !e8) return -1;
    uint32_t line = e8 ? LineOf(im, r13) : LineOf(im, dir);
    // Neither next7 nor held is changed in this branch, so the next call selects the same item
    // again and, with markerDone set, delivers it.
    if (!it->markerDone && parts.InArea(line)) {
        // The print area begins: one marker before its first item.
        it->markerDone = 1;
        ClearDetails(it);
        it->partition = 1;
        it->flag1 = 16;
        it->flag2 = 1;
        uint8_t b36 = im.B(36);
        it->width = (b36 & 0x03) == 0x03 ? im.W(44) : (b36 & 0x01) ? im.B(44) : im.B(41);
        name[0] = 0;
        return 1;
    }
    if (e8) {
        it->held = 0;
        ClearDetails(it);
        Section8Details(im, e8, it, nullptr);
        // The reported order is the word at 14, whereas the merge compared the word at 12.
        // Section-7 items likewise report word 10 and merge by word 12.
        it->order = im.G(r13 + 14);
        it->partition = parts.Partition(line);
        Name(im, 1, e8, 6, name);
        return 1;
    }
    // Consumed only here, after the marker and the held item have had their turn.
    ++it->next7;
    ClearDetails(it);
    Section7Details(im, level, e7, it);
    uint8_t cls = it->type & 0x0F;
    it->order = dir ? im.G(dir + 10) : 0;
    // Class 3 gives 2, classes 1 and 8 give 1 and the rest 0, judged by the type Section7Details
    // reported.
    it->flag1 = cls == 3 ? 2 : (cls == 1 || cls == 8) ? 1 : 0;
    it->partition = parts.Partition(line);
    Name(im, 1, e7, 6, name);
    return Dup(im, e7, index);
}

}  // extern "C"
