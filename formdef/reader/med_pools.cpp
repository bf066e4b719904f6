// Text pools of a definition: texts that stand apart from the records that
// use them are converted once, laid out anew, and every offset and length
// that refers to them is rewritten; also the short names and the records
// with trailing texts.
#include <algorithm>
#include <memory>
#include <vector>

#include "formdef/reader/fcr_internal.h"
#include "kxc_tables.h"
#include "formdef/reader/med_section_out.h"

namespace fcr {

namespace {

// Bounds both the source text that Conv accepts and the local buffers the kinds convert into.
constexpr uint32_t kElementMax = 20480;

using sec::Done;
using sec::Fix;
using sec::Out;
using sec::Size;

bool Ucs(int t) {
    return t == 5 || t == 6;
}
bool Kxc(int t) {
    return t <= 2;
}
// For targets 5 and 6 this is half a character, so filling such a text needs its own handling, as
// in fcrkind6.
uint8_t Space(int t) {
    return Kxc(t) ? 0x40 : 0x20;
}

// Where the shift-out (0x28) that t[0..n) leaves open stands; -1 when none is open.
int OpenShiftOut(const uint8_t* t, uint32_t n) {
    int open = -1;
    for (uint32_t i = 0; i < n; ++i) {
        if (t[i] == 0x28)
            open = int(i);
        else if (t[i] == 0x29)
            open = -1;
    }
    return open;
}

// The bytes of t[0..n) that hold whole characters of an EUC (3, 7) or Shift-JIS (4) text.
uint32_t WholeChars(const uint8_t* t, uint32_t n, int target) {
    // The result stops before a character that the end cuts in two. In EUC, 41 A4 A2 B0 gives 3:
    // one byte, then a pair, then B0, whose second byte lies beyond the end.
    uint32_t i = 0;
    while (i < n) {
        uint32_t w;
        if (target == 4)
            w = kxc::IsSjisLead(t[i]) ? 2 : 1;
        else
            w = t[i] == 0x8F ? 3 : (t[i] == 0x8E || t[i] >= 0xA1) ? 2 : 1;
        if (i + w > n) return i;
        i += w;
    }
    return n;
}

// One text field of a class into dst (at most room bytes); n receives its length.
int Conv(SecCtx& c, const uint8_t* src, uint32_t size, uint16_t cls, uint8_t* dst, uint32_t room,
         uint32_t* n) {
    *n = 0;
    if (size == 0) return 0;
    // The limit also keeps the size within the 16-bit length of the field description built next.
    if (size > kElementMax) return c.Fail(kErrUnconvertible);
    tagMEDFIELD d{uint16_t(size), 0, 1, cls};
    // Class K keeps its length. It is converted when the class is active and copied otherwise, and
    // it reports no result flags.
    if (cls == FCR_CLS_K) {
        if (size > room) return c.Fail(c.SizeCode());
        int r = (c.cnv->activeClasses & FCR_CLS_K) ? fcrcnvnum(src, dst, uint16_t(size), c.cnv, c.msg)
                                                   : (std::memcpy(dst, src, size), 0);
        if (r) return r;
        *n = size;
        return 0;
    }
    // A negative result is an error; any other value holds flags that the callers gather in their
    // output's res. The new length is left in cnv->outLength, so it must be fetched before the
    // next conversion.
    int r = fcrcnvdesc(src, dst, &d, 1, c.cnv, c.msg, size, room);
    if (r < 0) return r;
    *n = c.cnv->outLength;
    return r;
}

// Appends at the end of the output and moves that end on, which plain Conv leaves to its caller.
int ConvOut(SecCtx& c, Out& o, const uint8_t* src, uint32_t size, uint16_t cls, uint32_t* n) {
    int r = Conv(c, src, size, cls, o.at(), o.room(), n);
    if (r < 0) return r;
    o.res |= r;
    o.n += *n;
    return 0;
}

// The items of the converted item directory, with their records.
struct Item {
    uint8_t* entry;      // 16-byte directory entry (converted image)
    const uint8_t* rec;  // item record (converted image), null when out of bounds
    uint8_t cls, attr;
    uint32_t room;  // bytes of section 10 from the record on

    bool Has(uint32_t bytes) const { return rec && room >= bytes; }
};

// Sections 9 and 10 must already be converted. The entries point into the converted image, so what
// a caller writes through them changes the directory itself.
std::vector<Item> Items(const SecCtx& c) {
    std::vector<Item> items;
    uint32_t l9 = 0, l10 = 0;
    uint8_t* s9 = const_cast<uint8_t*>(c.ConvSection(9, &l9));
    const uint8_t* s10 = c.ConvSection(10, &l10);
    if (!s9) return items;
    for (uint32_t at = 0; at + 16 <= l9; at += 16) {
        uint8_t* e = s9 + at;
        uint16_t ref = c.O16(e);
        if (ref == 0xFFFF) break;
        Item it{e, nullptr, 0, 0, 0};
        if (s10) {
            const uint8_t* r = nullptr;
            // In the relative form the reference counts from the start of section 10, otherwise
            // from the start of the image, and must then be shown to fall inside section 10.
            if (c.Relative()) {
                if (uint32_t(ref) + 4 <= l10) r = s10 + ref;
            } else if (c.image) {
                const uint8_t* p = c.image + ref;
                if (p >= s10 && p + 4 <= s10 + l10) r = p;
            }
            if (r) {
                it.rec = r;
                it.room = uint32_t(s10 + l10 - r);
                it.attr = r[2];
                it.cls = r[2] & 0x0F;
            }
        }
        // Items whose record lies out of bounds stay in the list with rec null, so each caller has
        // to test rec before using it.
        items.push_back(it);
    }
    return items;
}

bool Level16(const SecCtx& c) {
    return c.cnv->level == 16 || c.cnv->level == 17;
}

// Tells whether an item's text stands in the section 11 pool. No item passes both this test and
// IndirectRef: levels 16 and 17 decide by the attribute's high half, the others by the top bit of
// the reference.
bool DirectRef(const SecCtx& c, const Item& it) {
    uint16_t ref = c.O16(it.entry + 2);
    // In the relative form offset 0 is a real position, the first text of the pool, so a zero
    // reference counts for these items.
    if (c.Relative() && ref == 0 &&
        (it.cls == 6 || it.cls == 7 || it.cls == 14 || ((it.attr >> 4) == 4 && it.cls != 5)))
        return true;
    if (Level16(c)) return ref != 0 && (it.attr >> 4) == 4;
    return ref >= 1 && ref <= 0x7FFF;
}

bool IndirectRef(const SecCtx& c, const Item& it) {
    uint16_t ref = c.O16(it.entry + 2);
    if (Level16(c)) return ref != 0 && (it.attr >> 4) != 4;
    return (ref & 0x8000) != 0;
}

// The section-14 record of an indirect reference (converted image).
uint8_t* Sec14(const SecCtx& c, uint16_t ref) {
    uint32_t l14 = 0;
    uint8_t* s14 = const_cast<uint8_t*>(c.ConvSection(14, &l14));
    if (!s14) return nullptr;
    // The top bit is a mark and not part of the offset. Relative references count in units of two
    // bytes: 0x8005 leads to offset 10.
    uint32_t off = c.Relative() ? uint32_t(ref & 0x7FFF) * 2 : ref & 0x7FFFu;
    if (off + 16 > l14) return nullptr;
    return s14 + off;
}

// Records of a section by offset from its start, bounded.
uint8_t* At(const SecCtx& c, int sec, uint32_t off, uint32_t need) {
    uint32_t l = 0;
    uint8_t* s = const_cast<uint8_t*>(c.ConvSection(sec, &l));
    if (!s || off + need > l) return nullptr;
    return s + off;
}

// One reference to a text. The two pointers lead to fields of the converted image that will be
// overwritten; key and len are the old values, copied beforehand so that sorting and reading the
// source do not depend on what was rewritten. In fcrkind7 flag is the number of blocks, and
// fcrkind11 leaves lenField null.
struct Ref {
    uint8_t* offField;
    uint8_t* lenField;
    uint8_t cls;
    uint8_t prefixed;
    uint8_t flag;
    uint16_t key;
    uint16_t len;
};

// Shell sort through an index: gap n/2 halved down to 1.
std::vector<size_t> Sorted(const std::vector<Ref>& refs, bool byLength) {
    // The refs stay where they are and just their indexes are sorted. Equal keys end up side by
    // side, which the pools rely on to store a shared text once.
    std::vector<size_t> idx(refs.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    auto less = [&](size_t a, size_t b) {
        if (refs[a].key != refs[b].key) return refs[a].key < refs[b].key;
        return byLength && refs[a].len < refs[b].len;
    };
    for (size_t gap = idx.size() / 2; gap > 0; gap /= 2)
        for (size_t i = gap; i < idx.size(); ++i)
            for (size_t j = i; j >= gap && less(idx[j], idx[j - gap]); j -= gap)
                std::swap(idx[j], idx[j - gap]);
    return idx;
}

// The work list of one pool is bounded at these levels.
int CheckCount(SecCtx& c, size_t n) {
    if (Level16(c) && n > 1141) return c.Fail(kErrParam);
    return 0;
}

// Class 0 means that the item class has no text here; the callers treat it as bad data.
uint16_t TextClass5(uint8_t cls) {
    switch (cls) {
        case 2: return FCR_CLS_T1;
        case 3: return FCR_CLS_T2;
        case 4:
        case 5:
        case 11:
        case 12:
        case 13: return FCR_CLS_T3;
        default: return 0;
    }
}

// A single-byte text of a UCS-2 definition is Shift-JIS: widen it.
int Widen(SecCtx& c, uint8_t* text, uint32_t n, uint32_t room, uint32_t* outN) {
    // The wider text is written over the narrow one, so the source has to be copied away first.
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[n ? n : 1]);
    if (!copy) return c.Fail(kErrNoMemory);
    std::memcpy(copy.get(), text, n);
    uint32_t m = 0;
    int r = fccsjistoucs2(copy.get(), n, text, std::min(room, 2 * kElementMax), &m, 3, c.cnv->halfSubst,
                          c.cnv->fullSubst, c.Target() == 6 ? 12 : 9);
    if (r < 0) return c.Fail(r == -4 ? kErrNoMemory : kErrUnconvertible);
    *outN = m;
    return r;
}

}  // namespace

// Cuts a converted text to cap bytes without leaving half a character or an open shift. It may
// change bytes below cap and return less than cap, so callers must use the returned length. A text
// that fits is left untouched.
uint32_t fcrtextcut(uint8_t* t, uint32_t length, uint32_t cap, int target) {
    if (length <= cap) return length;
    uint32_t n = cap;
    if (Kxc(target)) {
        int open = OpenShiftOut(t, n);
        if (open >= 0) {
            // d counts the bytes behind the open shift-out that are still within the cut.
            uint32_t d = n - 1 - uint32_t(open);
            // With at most two bytes behind it, no character would fit beside the closing 0x29.
            // The whole shifted part is blanked and the text ends where the shift-out stood.
            if (d <= 2) {
                for (uint32_t i = 0; i <= d; ++i) t[n - 1 - i] = 0x40;
                n -= d + 1;
            } else if (d % 2 == 0) {
                // For cap 10 and a shift-out at 5, four bytes follow. The pair at 6 and 7 stays, 8
                // becomes the closing 0x29, 9 a blank, and the length is 9.
                t[n - 2] = 0x29;
                t[n - 1] = 0x40;
                n -= 1;
            } else {
                // With an odd count the last byte is half a pair and gives way to the 0x29. For
                // cap 10 and a shift-out at 6, the pair at 7 and 8 stays and the length is 10.
                t[n - 1] = 0x29;
            }
        }
    } else if (target == 3 || target == 7 || target == 4) {
        uint32_t whole = WholeChars(t, n, target);
        for (uint32_t k = whole; k < n; ++k) t[k] = 0x20;
        n = whole;
    } else if (Ucs(target)) {
        n &= ~1u;
    }
    return n;
}

// Kind 5 (section 11): the item text pool.
int fcrkind5(SecCtx& c) {
    // Lays the pool out anew in the order of the old offsets. Items with the same old offset share
    // one text: the shortest is converted first, and each longer one adds just its further bytes.
    // The new offset and length go straight into the converted item directory, so that section
    // must be there already.
    Out o{c};
    std::vector<Ref> refs;
    for (const Item& it : Items(c)) {
        if (!it.rec || !DirectRef(c, it)) continue;
        refs.push_back(
            {it.entry + 2, it.entry + 10, it.cls, 0, 0, c.O16(it.entry + 2), c.O16(it.entry + 10)});
    }
    if (int r = CheckCount(c, refs.size())) return r;
    // Sorting by length within one offset makes each later text at that offset at least as long as
    // the one before, which the sharing below depends on.
    std::vector<size_t> order = Sorted(refs, true);
    bool rel = c.Relative();
    int t = c.Target();
    uint32_t base = rel ? 0 : c.pos;
    uint32_t srcBase = c.offsets[c.entry];
    bool first = true;
    const Ref* prev = nullptr;
    uint16_t prevLen = 0, prevConv = 0, prevOff = 0;
    // Adds a filler byte when the previous text has an odd length, so that the next one starts at
    // an even position. It reads the length field after its rewriting, so it sees the converted
    // length.
    auto oddSpace = [&](uint8_t fill) {
        if (prev && !(prev->cls == 6 || prev->cls == 7 || prev->cls == 14) && (c.O16(prev->lenField) & 1)) {
            if (o.room() < 1) return c.Fail(c.SizeCode());
            *o.at() = fill;
            ++o.n;
        }
        return 0;
    };
    for (size_t k : order) {
        Ref& e = refs[k];
        uint32_t srcOff;
        if (rel)
            srcOff = uint32_t(e.key) * 2;
        else if (e.key >= srcBase)
            srcOff = e.key - srcBase;
        else
            return c.Fail(kErrBadData);
        bool same = !first && prev && e.key == prev->key;
        first = false;
        if (!same) {
            if (int r = oddSpace(Space(t))) return r;
            uint32_t position = base + o.n;
            // A relative offset is stored halved, so the position must be even and may reach
            // 131070; otherwise the position itself has to fit into 16 bits.
            if ((rel && (position & 1)) || (rel ? position / 2 : position) > 0xFFFF)
                return c.Fail(c.SizeCode());
            prevOff = uint16_t(rel ? position / 2 : position);
            c.P16(e.offField, prevOff);
            // These classes refer to a fixed record and not to a text. It is converted by a
            // layout, and the item's length field is left alone. For class 14 the first byte of
            // the record picks the layout.
            if (e.cls == 6 || e.cls == 7 || e.cls == 14) {
                int L = 21;
                if (e.cls == 14) {
                    if (srcOff >= c.readLen) return c.Fail(kErrBadData);
                    uint8_t b = c.data[srcOff];
                    L = b == 16 ? 23 : b == 24 ? 24 : 22;
                }
                if (srcOff > c.readLen) return c.Fail(kErrBadData);
                int r = Fix(c, c.data + srcOff, c.readLen - srcOff, o, L, 1);
                if (r < 0) return r;
            } else {
                uint16_t cls = TextClass5(e.cls);
                if (!cls) return c.Fail(kErrBadData);
                if (srcOff > c.readLen || e.len > c.readLen - srcOff) return c.Fail(kErrBadData);
                uint32_t n = 0;
                uint8_t* dst = o.at();
                int r = Conv(c, c.data + srcOff, e.len, cls, dst, o.room(), &n);
                if (r < 0) return r;
                o.res |= r;
                // Conv has left single-byte text at dst. Widen replaces it in place, so o.n may
                // move on only afterwards, by the widened length.
                if (cls == FCR_CLS_T1 && Ucs(t)) {
                    r = Widen(c, dst, n, o.room(), &n);
                    if (r < 0) return r;
                    o.res |= r;
                }
                o.n += n;
                if (n > 0xFFFF) return c.Fail(c.SizeCode());
                if (n != e.len) o.res |= 0x10;
                c.P16(e.lenField, uint16_t(n));
                prevConv = uint16_t(n);
            }
            prevLen = e.len;
        } else {
            if (e.cls == 6 || e.cls == 7 || e.cls == 14) {
                c.P16(e.offField, prevOff);
            } else {
                uint16_t cls = TextClass5(e.cls);
                if (!cls) return c.Fail(kErrBadData);
                c.P16(e.offField, prevOff);
                // Same offset and same length: the text is already there, and its converted length
                // is reused.
                if (e.len == prevLen) {
                    c.P16(e.lenField, prevConv);
                } else {
                    // Only the bytes behind the shorter text are still to be converted. With
                    // lengths 4 and 10 at one offset, bytes 4 to 9 are appended, and the new
                    // length is the converted length of the first 4 plus that of these 6.
                    uint32_t from = prevLen;
                    // In this one case the pair is converted from its first byte on, not from its
                    // second.
                    if (c.Source() <= 2 && e.cls == 3 && e.len == 2 && prevLen == 1 && srcOff < c.readLen &&
                        c.data[srcOff] == 0x40)
                        from = 0;
                    if (srcOff > c.readLen || e.len > c.readLen - srcOff) return c.Fail(kErrBadData);
                    uint32_t n = 0;
                    uint8_t* dst = o.at();
                    int r = Conv(c, c.data + srcOff + from, e.len - from, cls, dst, o.room(), &n);
                    if (r < 0) return r;
                    o.res |= r;
                    if (cls == FCR_CLS_T1 && Ucs(t)) {
                        r = Widen(c, dst, n, o.room(), &n);
                        if (r < 0) return r;
                    }
                    o.n += n;
                    uint32_t total = prevConv + n;
                    if (total > 0xFFFF) return c.Fail(c.SizeCode());
                    if (total != e.len) o.res |= 0x10;
                    c.P16(e.lenField, uint16_t(total));
                    prevConv = uint16_t(total);
                    prevLen = e.len;
                }
            }
        }
        prev = &e;
    }
    // The last text has no successor to trigger its filler, so an odd end is evened out here.
    if (int r = oddSpace(Ucs(t) ? 0 : Space(t))) return r;
    return Done(c, o);
}

// Kind 6 (section 15): the texts of section 14's records.
int fcrkind6(SecCtx& c) {
    Out o{c};
    std::vector<Ref> refs;
    uint8_t* h = c.image;
    // When this holds, a class 14 item finds its section 14 reference in its own record at byte
    // 20, not in the directory entry.
    bool uniKind = (c.cnv->level == 0 || c.cnv->level == 1) && h && (h[13] & 0x80);
    bool prefixRule = h && (h[28] & 0x40);
    for (const Item& it : Items(c)) {
        if (!it.rec || !IndirectRef(c, it)) continue;
        uint16_t ref = c.O16(it.entry + 2);
        if (uniKind && it.cls == 14) {
            if (!it.Has(22)) continue;
            ref = c.O16(it.rec + 20);
        }
        uint8_t* r14 = Sec14(c, ref);
        // Bit 0x80 says that the record has a text in this pool; the other bits seen here belong
        // to fcrkind7 (0x10) and fcrkind11 (0x08).
        if (!r14 || !(r14[2] & 0x80)) continue;
        refs.push_back({r14 + 6, it.entry + 10, it.cls, uint8_t(prefixRule && (r14[2] & 0x40)),
                        uint8_t(r14[3] & 0x80), c.O16(r14 + 6), c.O16(it.entry + 10)});
    }
    uint32_t l13 = 0;
    uint8_t* s13 = const_cast<uint8_t*>(c.ConvSection(13, &l13));
    // The first byte of a section 13 record is both its type and its size, so it also leads to the
    // next record. A zero must end the walk, as it would not advance.
    for (uint32_t at = 0; s13 && at < l13;) {
        uint8_t type = s13[at];
        if (type == 0xFF || type == 0) break;
        if (at + type > l13) break;
        if ((type == 20 || type == 24 || type == 28) && (s13[at + 17] & 0x80)) {
            uint16_t ref = c.O16(s13 + at + (type == 20 ? 18 : 20));
            uint8_t* r14 = Sec14(c, ref);
            if (r14 && (r14[2] & 0x80))
                refs.push_back({r14 + 6, s13 + at + 14, uint8_t(uniKind ? 4 : 2),
                                uint8_t(prefixRule && (r14[2] & 0x40)), uint8_t(r14[3] & 0x80),
                                c.O16(r14 + 6), c.O16(s13 + at + 14)});
        }
        at += type;
    }
    if (int r = CheckCount(c, refs.size())) return r;
    std::vector<size_t> order = Sorted(refs, false);
    // With this bit set, texts without the prefix mark stand without a stored length, and the
    // item's length field gives their size.
    bool bit3 = h && (h[29] & 0x08);
    int t = c.Target();
    uint8_t* lastField = nullptr;
    for (size_t k : order) {
        Ref& e = refs[k];
        // Items that use the same section 14 record yield refs to the same field, and a run of
        // them needs one text. Unlike in fcrkind5, two different records with the same old offset
        // each get a copy of their own.
        if (e.offField == lastField) continue;
        lastField = e.offField;
        uint32_t src = e.key;
        if (src > c.readLen) return c.Fail(kErrBadData);
        if (o.n > 0xFFFF) return c.Fail(c.SizeCode());
        uint32_t start = o.n;
        c.P16(e.offField, uint16_t(o.n));
        uint16_t cls;
        switch (e.cls) {
            case 1: cls = e.flag ? FCR_CLS_T1 : FCR_CLS_K; break;
            case 2: cls = FCR_CLS_T1; break;
            case 3: cls = FCR_CLS_T2; break;
            case 4:
            case 14: cls = FCR_CLS_T3; break;
            default: return c.Fail(kErrBadData);
        }
        uint8_t buf[kElementMax];
        if (e.prefixed || cls == FCR_CLS_T3) {
            // Mixed or length-prefixed texts: a capacity, cut or filled.
            uint32_t capacity, srcLen;
            const uint8_t* text;
            bool writePrefix = e.prefixed || !bit3;
            if (e.prefixed || !bit3) {
                if (src + 2 > c.readLen) return c.Fail(kErrBadData);
                srcLen = c.S16(c.data + src);
                text = c.data + src + 2;
                // The item's length covers the two prefix bytes too, so a field of 12 has room for
                // 10 bytes of text.
                capacity = e.len >= 2 ? e.len - 2u : 0;
            } else {
                srcLen = e.len;
                text = c.data + src;
                capacity = e.len;
            }
            if (srcLen > c.readLen - (text - c.data)) return c.Fail(kErrBadData);
            // A prefixed text of class T2 is converted by the rules for T3.
            uint16_t tc = (e.prefixed && cls == FCR_CLS_T2) ? FCR_CLS_T3 : cls;
            uint32_t n = 0;
            int r = Conv(c, text, srcLen, tc, buf, sizeof buf, &n);
            if (r < 0) return r;
            o.res |= r;
            uint32_t kept = n;
            if (n > capacity) {
                kept = fcrtextcut(buf, n, capacity, t);
                o.res |= 0x20;
            }
            // A prefixed text takes just the bytes it holds, while any other is filled up to its
            // capacity. With capacity 10 and 7 bytes kept, 3 bytes of blanks follow, which keeps
            // the item's length field valid without rewriting it.
            uint32_t body = e.prefixed ? kept : capacity;
            // The 3 spare bytes cover the two-byte prefix and the zero byte that may be added for
            // even length.
            if (o.room() < body + 3) return c.Fail(c.SizeCode());
            if (writePrefix) {
                c.P16(o.at(), uint16_t(kept));
                o.n += 2;
            }
            std::memcpy(o.at(), buf, kept);
            if (!e.prefixed && kept < capacity) {
                uint8_t* f = o.at() + kept;
                uint32_t rest = capacity - kept;
                if (Ucs(t)) {
                    for (uint32_t i = 0; i < rest; ++i) {
                        // The space unit counted from the field's end.
                        uint32_t fromEnd = rest - 1 - i;
                        // Target 5 gets the blank as 00 20 and target 6 as 20 00. Counting from
                        // the end keeps the last unit whole even if the number of bytes to fill is
                        // odd.
                        f[i] = (t == 5) == (fromEnd % 2 == 0) ? 0x20 : 0x00;
                    }
                } else {
                    std::memset(f, Space(t), rest);
                }
            }
            o.n += body;
        } else {
            // A stored length in front of the text is stepped over, not read: the item's length
            // field rules, and a new prefix is written from the converted length.
            uint32_t skip = bit3 ? 0 : 2;
            if (src + skip + e.len > c.readLen) return c.Fail(kErrBadData);
            uint32_t n = 0;
            int r = Conv(c, c.data + src + skip, e.len, cls, buf, sizeof buf, &n);
            if (r < 0) return r;
            o.res |= r;
            if (o.room() < n + 3) return c.Fail(c.SizeCode());
            if (!bit3) {
                c.P16(o.at(), uint16_t(n));
                o.n += 2;
            }
            std::memcpy(o.at(), buf, n);
            o.n += n;
        }
        // Each text takes an even number of bytes, prefix included, so the next one starts on an
        // even offset.
        if ((o.n - start) & 1) {
            if (o.room() < 1) return c.Fail(c.SizeCode());
            *o.at() = 0;
            ++o.n;
        }
        if (c.Relative() && o.n > 0x9FFFC) return c.Fail(c.SizeCode());
    }
    return Done(c, o);
}

// Kind 7 (section 19): the blocks that section 18's records list.
int fcrkind7(SecCtx& c) {
    // Reaches the blocks by way of item, section 14 record and section 18 record, so sections 9,
    // 10, 14 and 18 must be converted first. The offsets in the section 18 records are rewritten
    // as the blocks are laid out.
    Out o{c};
    std::vector<Ref> refs;
    for (const Item& it : Items(c)) {
        if (!it.rec || !IndirectRef(c, it)) continue;
        uint8_t* r14 = Sec14(c, c.O16(it.entry + 2));
        if (!r14 || !(r14[2] & 0x10)) continue;
        uint8_t* r18 = At(c, 18, c.O16(r14 + 14), 14);
        if (!r18) continue;
        uint16_t flags = c.O16(r18 + 2);
        // The first offset leads to a run of blocks whose number is in byte 6; the other two lead
        // to one block each.
        if (flags & 0x4000) {
            refs.push_back({r18 + 8, it.entry + 10, it.cls, 0, r18[6], c.O16(r18 + 8), c.O16(it.entry + 10)});
        }
        if (flags & 0x2000)
            refs.push_back({r18 + 10, it.entry + 10, it.cls, 0, 1, c.O16(r18 + 10), c.O16(it.entry + 10)});
        if (flags & 0x1000)
            refs.push_back({r18 + 12, it.entry + 10, it.cls, 0, 1, c.O16(r18 + 12), c.O16(it.entry + 10)});
    }
    if (int r = CheckCount(c, refs.size())) return r;
    std::vector<size_t> order = Sorted(refs, false);
    uint8_t* lastField = nullptr;
    for (size_t k : order) {
        Ref& e = refs[k];
        if (e.offField == lastField) continue;
        lastField = e.offField;
        if (e.cls != 1 && e.cls != 2) return c.Fail(kErrBadData);
        if (o.n > 0xFFFF) return c.Fail(c.SizeCode());
        c.P16(e.offField, uint16_t(o.n));
        uint32_t at = e.key;
        for (uint32_t b = 0; b < e.flag; ++b) {
            if (at + 2 > c.readLen) return c.Fail(kErrBadData);
            uint8_t size = c.data[at];
            // The size byte includes the two head bytes. A smaller value would make size - 2 wrap
            // around, and a zero would keep the loop from advancing.
            if (size < 2 || at + size > c.readLen) return c.Fail(kErrBadData);
            if (o.room() < 2) return c.Fail(c.SizeCode());
            // The size is known only after the conversion, so the place of the two head bytes is
            // kept and filled in later.
            uint8_t* head = o.at();
            o.n += 2;
            uint32_t n = 0;
            if (e.cls == 2) {
                int r = ConvOut(c, o, c.data + at + 2, size - 2u, FCR_CLS_T1, &n);
                if (r < 0) return r;
            } else {
                if (e.len > size - 2u) return c.Fail(kErrBadData);
                int r = ConvOut(c, o, c.data + at + 2, e.len, FCR_CLS_K, &n);
                if (r < 0) return r;
                // The filler is counted in n, so the size byte in the head includes it.
                if (n & 1) {
                    if (o.room() < 1) return c.Fail(c.SizeCode());
                    *o.at() = 0;
                    ++o.n;
                    ++n;
                }
            }
            // The block's size has to fit into one byte, which leaves at most 253 bytes for the
            // text.
            if (n + 2 > 255) return c.Fail(kErrUnconvertible);
            head[0] = uint8_t(n + 2);
            head[1] = 0;
            at += size;
        }
    }
    return Done(c, o);
}

// Kind 8 (section 21): records with a short name.
int fcrkind8(SecCtx& c) {
    // Each record is a fixed part, a length byte and a name. The name is converted and cut to a
    // number of characters, and both the length byte and the record's first byte are set from the
    // result. An end mark of four 0xFF bytes stops the loop.
    Out o{c};
    int L = c.mem->secDir[c.entry].layout;
    uint32_t fixed = Size(c, L);
    int t = c.Target();
    uint32_t at = 0;
    // The two extra bytes take a closing 0x29 and the final zero byte behind a text of full size.
    uint8_t buf[kElementMax + 2];
    while (at + 4 <= c.len && GetBE32(c.data + at) != 0xFFFFFFFFu) {
        if (at + fixed + 1 > c.len) return c.Fail(kErrBadData);
        const uint8_t* rec = c.data + at;
        uint32_t recOut = o.n;
        int r = Fix(c, rec, fixed, o, L, 1);
        if (r < 0) return r;
        uint8_t tl = rec[fixed];
        if (at + fixed + 1 + tl > c.len) return c.Fail(kErrBadData);
        uint32_t n = 0;
        r = Conv(c, rec + fixed + 1, tl, FCR_CLS_T3, buf, kElementMax, &n);
        if (r < 0) return r;
        o.res |= r;
        uint32_t textLen;
        if (Ucs(t)) {
            // An odd last byte of a two-byte text is half a character and is cleared; the length
            // stays.
            if (n & 1) buf[n - 1] = 0;
            textLen = n;
        } else {
            // The name may have 24 or 8 counted bytes. Shift bytes and the EUC prefixes 0x8E and
            // 0x8F are kept without being counted, so the cut can lie beyond 24 or 8.
            uint32_t limit = rec[1] ? 24 : 8, counted = 0, end = n;
            for (uint32_t i = 0; i < n; ++i) {
                uint8_t b = buf[i];
                bool free =
                    (Kxc(t) && (b == 0x28 || b == 0x29)) || ((t == 3 || t == 7) && (b == 0x8E || b == 0x8F));
                if (!free) ++counted;
                if (counted >= limit) {
                    end = i + 1;
                    break;
                }
            }
            uint32_t z = end;  // where the zero byte goes
            if (Kxc(t)) {
                int open = OpenShiftOut(buf, end);
                if (open >= 0) {
                    uint32_t d = end - 1 - uint32_t(open);
                    if (d >= 2 && d % 2 == 0) {
                        // Complete pairs stand behind the open shift-out, so the closing 0x29 is
                        // added. For a shift-out and 8 counted bytes, end is 9, the 0x29 goes to
                        // 9, the zero byte to 10, and the length is 11.
                        buf[end] = 0x29;
                        z = end + 1;
                    } else if (d >= 3) {
                        // The cut has split a pair, and its first half gives way to the closing
                        // 0x29.
                        buf[end - 1] = 0x29;
                    } else {
                        z = end - 1;
                    }
                }
            } else if (t == 3 || t == 7 || t == 4) {
                z = WholeChars(buf, end, t);
            }
            // A text that already ends in its zero byte keeps just that one.
            while (z > 0 && buf[z - 1] == 0) --z;
            buf[z] = 0;
            textLen = z + 1;
        }
        // Both the name's length and the length of the whole record are stored in one byte each.
        if (textLen > 255 || fixed + 1 + textLen > 255) return c.Fail(kErrUnconvertible);
        if (o.room() < 1 + textLen) return c.Fail(c.SizeCode());
        *o.at() = uint8_t(textLen);
        std::memcpy(o.at() + 1, buf, textLen);
        o.n += 1 + textLen;
        c.out[recOut] = uint8_t(fixed + 1 + textLen);
        at += fixed + 1 + tl;
    }
    return Done(c, o);
}

// Kind 11 (section 30): texts of at most 255 bytes behind fixed records.
int fcrkind11(SecCtx& c) {
    // Texts are reached from three sides: section 14 records, section 16 records, and up to three
    // offsets in this section's own first record. All of these fields are rewritten once the fixed
    // records are out and the texts are placed behind them.
    Out o{c};
    int L = c.mem->secDir[c.entry].layout;
    uint32_t rs = Size(c, L);
    std::vector<Ref> refs;
    for (const Item& it : Items(c)) {
        if (!it.rec) continue;
        if (IndirectRef(c, it)) {
            uint8_t* r14 = Sec14(c, c.O16(it.entry + 2));
            if (r14 && (r14[2] & 0x08)) refs.push_back({r14 + 10, nullptr, 0, 0, 0, c.O16(r14 + 10), 0});
        }
        if ((it.rec[3] & 0x10) && it.Has(20)) {
            uint8_t* r16 = At(c, 16, c.O16(it.rec + 18), 12);
            if (r16 && (r16[2] & 0x08)) refs.push_back({r16 + 6, nullptr, 0, 0, 0, c.O16(r16 + 6), 0});
        }
    }
    // The fixed records end where the first text begins.
    uint32_t fixedEnd = c.len;
    uint8_t b1 = 0;
    uint16_t firstOffs[3] = {};
    // The three offsets end at byte 10, so a shorter record cannot hold them. They are taken from
    // the source now, because their fields in the output do not exist yet.
    if (!Level16(c) && c.len >= rs && rs >= 10) {
        b1 = c.data[1];
        for (int i = 0; i < 3; ++i)
            if (b1 & (0x80 >> i)) {
                firstOffs[i] = c.S16(c.data + 4 + 2 * i);
                fixedEnd = std::min<uint32_t>(fixedEnd, firstOffs[i]);
            }
    }
    for (const Ref& e : refs) fixedEnd = std::min<uint32_t>(fixedEnd, e.key);
    if (rs == 0) return c.Fail(kErrParam);
    // With records of 10 bytes and the first text at 40, there are 4 fixed records.
    uint32_t count = std::min(fixedEnd, c.len) / rs;
    int r = Fix(c, c.data, c.len, o, L, count);
    if (r < 0) return r;
    // These refs point into the output, so they can be added only after Fix has written the first
    // record; set earlier, the new offsets would be overwritten.
    for (int i = 0; i < 3; ++i)
        if (b1 & (0x80 >> i)) refs.push_back({c.out + 4 + 2 * i, nullptr, 0, 0, 0, firstOffs[i], 0});
    if (int rc = CheckCount(c, refs.size())) return rc;
    std::vector<size_t> order = Sorted(refs, false);
    uint8_t* lastField = nullptr;
    uint8_t buf[kElementMax];
    int t = c.Target();
    for (size_t k : order) {
        Ref& e = refs[k];
        if (e.offField == lastField) continue;
        lastField = e.offField;
        uint32_t at = e.key;
        if (at + 2 > c.readLen) return c.Fail(kErrBadData);
        uint32_t tl = c.S16(c.data + at);
        if (tl > c.readLen - at - 2) return c.Fail(kErrBadData);
        if (o.n > 0xFFFF) return c.Fail(c.SizeCode());
        c.P16(e.offField, uint16_t(o.n));
        uint32_t n = 0;
        r = Conv(c, c.data + at + 2, tl, FCR_CLS_T3, buf, sizeof buf, &n);
        if (r < 0) return r;
        o.res |= r;
        if (n >= 256) {
            uint32_t kept = fcrtextcut(buf, n, 255, t);
            // Clears what the cut left behind the kept bytes.
            std::memset(buf + kept, 0, n - kept);
            n = kept;
            o.res |= 0x40;
        }
        // Two bytes of length, the text, and a zero byte if needed for even length: 7 bytes of
        // text take 10. The stored length remains 7.
        uint32_t total = 2 + n + (n & 1);
        if (o.room() < total) return c.Fail(c.SizeCode());
        c.P16(o.at(), uint16_t(n));
        std::memcpy(o.at() + 2, buf, n);
        if (n & 1) o.at()[2 + n] = 0;
        o.n += total;
    }
    return Done(c, o);
}

// Kind 12 (section 31): one record with one text of at most 255 bytes.
int fcrkind12(SecCtx& c) {
    // The text follows the fixed part with a two-byte length of its own, and the size of the whole
    // is written back into the first two bytes of the record.
    Out o{c};
    int L = c.mem->secDir[c.entry].layout;
    uint32_t rs = Size(c, L);
    if (c.len < rs + 2) return c.Fail(kErrBadData);
    int r = Fix(c, c.data, rs, o, L, 1);
    if (r < 0) return r;
    uint32_t tl = c.S16(c.data + rs);
    if (tl > c.len - rs - 2) {
        // The trimmed length may have cut trailing 0xFF text bytes.
        if (tl > c.readLen - rs - 2) return c.Fail(kErrBadData);
    }
    uint8_t buf[kElementMax];
    uint32_t n = 0;
    r = Conv(c, c.data + rs + 2, tl, FCR_CLS_T3, buf, sizeof buf, &n);
    if (r < 0) return r;
    o.res |= r;
    if (n >= 256) {
        n = fcrtextcut(buf, n, 255, c.Target());
        o.res |= 0x80;
    }
    // At least one zero byte follows the text, and the total is even. For a fixed part of 20, a
    // text of 5 gives 28 and one of 6 gives 30, with two zero bytes.
    uint32_t total = rs + 2 + n + 1;
    total += total & 1;
    if (total > c.outAvail) return c.Fail(c.SizeCode());
    c.P16(o.at(), uint16_t(n));
    std::memcpy(o.at() + 2, buf, n);
    std::memset(o.at() + 2 + n, 0, total - (rs + 2 + n));
    o.n = total;
    c.P16(c.out, uint16_t(total));
    return Done(c, o);
}

// Kind 16: records with a trailing text whose length fields are rewritten.
int fcrkind16(SecCtx& c) {
    // The section number selects a rule that says where a record keeps its length and how the text
    // is padded, and names the section whose references must follow when records move. That
    // section is needed both as read and as converted.
    Out o{c};
    int L = c.mem->secDir[c.entry].layout;
    int sec = c.sec;
    // These two sections have no trailing texts, so fixed records are all there is to convert.
    if (sec == 45 || sec == 52) {
        uint32_t rs = Size(c, L);
        if (rs == 0) return c.Fail(kErrParam);
        int r = Fix(c, c.data, c.len, o, L, c.len / rs);
        if (r < 0) return r;
        return Done(c, o);
    }
    enum Rule { A, B, C, D, E, G } rule;
    bool lead = false;
    int refSec = 0, refAt = 0, refHead = 0, refStride = 16;
    bool units = false;
    switch (sec) {
        case 22: rule = G; break;
        case 38: rule = A, refSec = 37, refAt = 4; break;
        case 39: rule = A, refSec = 37, refAt = 6; break;
        case 41:
        case 46: rule = B, lead = true; break;
        case 43:
        case 44:
        case 48:
        case 50:
        case 51: rule = C, lead = true; break;
        case 47: rule = D, refSec = 37, refAt = 14, units = true; break;
        case 49: rule = D, refSec = 37, refAt = 12, units = true; break;
        case 53: rule = D, refSec = 37, refAt = 8, units = true; break;
        case 54: rule = D, refSec = 37, refAt = 10, units = true; break;
        case 62: rule = D, refSec = 37, refAt = 8, units = true; break;
        case 57: rule = E, refSec = 56, refAt = 6, refHead = 24, refStride = 24; break;
        case 58: rule = D, refSec = 55, refAt = 6, refHead = 16, refStride = 16, units = true; break;
        default: return c.Fail(kErrParam);
    }
    uint32_t at = 0;
    if (lead) {
        uint32_t ls = Size(c, L);
        if (ls > c.len) return c.Fail(kErrBadData);
        int r = Fix(c, c.data, ls, o, L, 1);
        if (r < 0) return r;
        at = ls;
    }
    // A section with a lead record describes that record by layout L and the others by the next
    // one. The layout after the record's own gives the class of the text.
    int recL = lead ? L + 1 : L;
    uint32_t fixed = Size(c, recL);
    const tagMEDLAYOUT& tl = c.mem->layouts[recL + 1];
    uint16_t textCls = tl.fieldCount ? c.mem->fields[tl.firstField].cls : FCR_CLS_T3;
    if (!(textCls & (FCR_CLS_T1 | FCR_CLS_T2 | FCR_CLS_T3))) textCls = FCR_CLS_T3;
    // The referring section, for the references to rewrite.
    uint32_t rl = 0, cl = 0;
    const uint8_t* rsrc = refSec ? c.ReadSection(refSec, &rl) : nullptr;
    uint8_t* rdst = refSec ? const_cast<uint8_t*>(c.ConvSection(refSec, &cl)) : nullptr;
    auto itemClass = [&](const uint8_t* entry) -> int {
        // Through the read item directory and item records.
        uint32_t l9 = 0, l10 = 0;
        // The lookup uses the sections as read, because the reference being followed is still an
        // old one.
        const uint8_t* s9 = c.ReadSection(9, &l9);
        const uint8_t* s10 = c.ReadSection(10, &l10);
        if (!s9 || !s10) return -1;
        uint16_t v = c.S16(entry + 2);
        // Taking the smaller value keeps the subtraction from wrapping; the next line then rejects
        // a reference that lies before the section.
        uint32_t o9 = c.Relative() ? uint32_t(v) * 2 : v - std::min<uint32_t>(v, c.offsets[9]);
        if (!c.Relative() && v < c.offsets[9]) return -1;
        if (o9 + 2 > l9) return -1;
        uint16_t r = c.S16(s9 + o9);
        uint32_t o10 = c.Relative() ? r : r - std::min<uint32_t>(r, c.offsets[10]);
        if (!c.Relative() && r < c.offsets[10]) return -1;
        if (o10 + 3 > l10) return -1;
        return s10[o10 + 2] & 0x0F;
    };
    auto rewriteRefs = [&](uint32_t oldOff, uint32_t newOff) {
        if (!rsrc || !rdst) return;
        for (uint32_t e = refHead; e + refStride <= rl && e + refStride <= cl; e += refStride) {
            // Sections 53 and 62 are referred to by the same field of section 37. The class of the
            // item tells them apart: class 1 belongs to 62, anything else to 53.
            if (refSec == 37 && (sec == 53 || sec == 62)) {
                int k = itemClass(rsrc + e);
                if ((sec == 62) != (k == 1)) continue;
            }
            // Old offsets are compared in the section as read and the new ones written to the
            // converted one, so a rewritten reference cannot be mistaken for an old offset.
            uint16_t v = c.S16(rsrc + e + refAt);
            // A reference in units has its top bit set and counts in twos: 0x8010 stands for
            // offset 32. Without the bit it gets a value that matches no record.
            uint32_t off = units ? ((v & 0x8000) ? uint32_t(v & 0x7FFF) * 2 : 0xFFFFFFFFu) : v;
            if (off != oldOff) continue;
            uint16_t nv = units ? uint16_t(0x8000 | (newOff / 2)) : uint16_t(newOff);
            c.P16(rdst + e + refAt, nv);
        }
    };
    // Stays set from the first text whose length changes, since all records behind it may have
    // moved. Until then the offsets and length fields still hold as they are.
    bool rewriting = false;
    uint8_t buf[kElementMax + 8];
    while (at < c.len) {
        if (at + fixed > c.len) return c.Fail(kErrBadData);
        const uint8_t* rec = c.data + at;
        uint32_t srcText;
        uint16_t cls = textCls;
        switch (rule) {
            // The stored length includes the 4 bytes in front of the text; a smaller value counts
            // as no text.
            case A: srcText = rec[0] >= 4 ? rec[0] - 4u : 0; break;
            case B: srcText = c.S16(rec + 2); break;
            case C: srcText = c.S16(rec + 8); break;
            case D: {
                uint16_t v = c.S16(rec);
                srcText = v >= 4 ? v - 4u : 0;
                break;
            }
            case E: srcText = c.S16(rec); break;
            case G: {
                // The length is in two bytes at 2 when the top bit of byte 1 is set, otherwise in
                // byte 0.
                uint32_t v = (rec[1] & 0x80) ? c.S16(rec + 2) : rec[0];
                srcText = v >= 4 ? v - 4 : 0;
                cls = (rec[1] & 0x40) ? FCR_CLS_T3 : FCR_CLS_T1;
                break;
            }
        }
        if (srcText > c.readLen - at - fixed) return c.Fail(kErrBadData);
        // Such a record would not move the loop forward.
        if (srcText == 0 && fixed == 0) return c.Fail(kErrBadData);
        uint32_t recOut = o.n;
        int r = Fix(c, rec, fixed, o, recL, 1);
        if (r < 0) return r;
        uint32_t n = 0;
        r = Conv(c, rec + fixed, srcText, cls, buf, kElementMax, &n);
        if (r < 0) return r;
        o.res |= r;
        if (n != srcText) rewriting = true;
        uint32_t area = n;
        if (rewriting) {
            // Zero bytes that padded the old text are not counted, so the padding can be worked
            // out afresh.
            uint32_t eff = fcrtextlen(buf, c.cnv, uint16_t(std::min<uint32_t>(n, 0xFFFF)));
            uint8_t* ro = c.out + recOut;
            switch (rule) {
                // Even length with at least two zero bytes: a text of 5 gives an area of 8 and a
                // length byte of 12.
                case A: area = (eff + 1) / 2 * 2 + 2, ro[0] = uint8_t(area + 4); break;
                // Rounds up to the next multiple of four with at least one zero byte: 5 gives 8,
                // and 8 gives 12.
                case B: area = eff + 4 - eff % 4, c.P16(ro + 2, uint16_t(area)); break;
                // Here the area plus the 10 bytes up to the end of the length field makes a
                // multiple of four: a text of 5 gives 6, and one of 6 gives 10.
                case C: area = eff + 4 - (eff + 10) % 4, c.P16(ro + 8, uint16_t(area)); break;
                case D: area = eff + 4 - eff % 4, c.P16(ro, uint16_t(area + 4)); break;
                case E: area = eff + 4 - eff % 4, c.P16(ro, uint16_t(area)); break;
                case G: {
                    // Shorter texts are treated as 8 bytes long, so a text of 3 gives an area of
                    // 10 and a length of 14.
                    uint32_t l = std::max<uint32_t>(8, eff);
                    area = (l + 1) / 2 * 2 + 2;
                    ro[0] = uint8_t(area + 4);
                    if (rec[1] & 0x80) c.P16(ro + 2, uint16_t(area + 4));
                    break;
                }
            }
            // Rules A and G keep the length in a single byte.
            if ((rule == A || rule == G) && area + 4 > 255) return c.Fail(c.SizeCode());
            if (area > kElementMax) return c.Fail(c.SizeCode());
            if (area > n)
                std::memset(buf + n, 0, area - n);
            else
                std::memset(buf + eff, 0, area - eff);
            rewriteRefs(at, recOut);
        }
        if (o.room() < area) return c.Fail(c.SizeCode());
        std::memcpy(o.at(), buf, area);
        o.n += area;
        if (o.n > 0xFFFF) return c.Fail(c.SizeCode());
        // Moves by the source sizes, whatever was written, so that at remains the old offset that
        // rewriteRefs looks for.
        at += fixed + srcText;
    }
    // The first two bytes of the lead record take the section's new total length when it has
    // changed.
    if (lead && o.n != c.len && o.n >= 2) c.P16(c.out, uint16_t(o.n));
    return Done(c, o);
}

}  // namespace fcr
