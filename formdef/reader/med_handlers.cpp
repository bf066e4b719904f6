// Record kind handlers whose texts stand inside the records: variant records,
// counted arrays, chains behind a head record, described data records,
// references to section 12 and string tables.
#include <map>
#include <vector>

#include "formdef/reader/fcr_internal.h"
#include "formdef/reader/med_section_out.h"

namespace fcr {

namespace {

// Four 0xFF bytes in place of a record end a chain. The value reads the same in either byte order.
constexpr uint32_t kFF4 = 0xFFFFFFFFu;

using sec::Done;
using sec::Fix;
using sec::Out;
using sec::Size;

// One text field of a class, count 1, into the output.
int Text(SecCtx& c, const uint8_t* src, uint32_t size, uint16_t cls, Out& o) {
    // An empty text adds nothing to the output and does not reach the converter.
    if (size == 0) return 0;
    tagMEDFIELD d{uint16_t(size), 0, 1, cls};
    int r = fcrcnvdesc(src, o.at(), &d, 1, c.cnv, c.msg, size, o.room());
    // Negative results are errors and go straight back; the others are collected as bits in o.res.
    // The output then advances by outLength, not by size, because converted text can be longer or
    // shorter than its source.
    if (r < 0) return r;
    o.res |= r;
    o.n += c.cnv->outLength;
    return 0;
}

bool AtEnd(const SecCtx& c, uint32_t at) {
    // Fewer than four remaining bytes count as an end as well, so a chain that runs up to the end
    // of the section without a marker still stops, and the marker test stays within the data.
    return at + 4 > c.len || GetBE32(c.data + at) == kFF4;
}

int Fill2(SecCtx& c, Out& o) {
    // The position handed over includes startAlign, so the fill follows the section's alignment
    // offset and not just its own length. fcrkind17 passes o.n alone.
    int r = fcrfill(o.at(), o.n + c.startAlign(), 2, c.cnv, o.room());
    if (r < 0) return c.Fail(r);
    o.n += c.cnv->outLength;
    return 0;
}

// Takes back 0xFF bytes from the end of the output, whichever step wrote them, and stops at the
// first other byte or at an empty output.
void TrimFF(Out& o) {
    while (o.n > 0 && o.c.out[o.n - 1] == 0xFF) --o.n;
}

}  // namespace

const uint8_t* SecCtx::ConvSection(int stdSection, uint32_t* length) const {
    // Entry turns the standard section number into an index of the table. An absent section yields
    // null together with length 0, so callers can test either.
    const tagMEDSECT& s = ConvSects(mem)[Entry(stdSection)];
    *length = s.address ? s.length : 0;
    return s.address;
}

const uint8_t* SecCtx::ReadSection(int stdSection, uint32_t* length) const {
    // Same contract as ConvSection but over the table of read sections, whose numbers are still in
    // source byte order.
    const tagMEDSECT& s = ReadSects(mem)[Entry(stdSection)];
    *length = s.address ? s.length : 0;
    return s.address;
}

// Converts a reference to a section 12 record. Records there grow or shrink by 20 bytes each, so
// the new place depends on how many records stand before the one referred to. starts must already
// hold the new place of section 12 when references are absolute.
uint16_t fcrsec12ref(const SecCtx& c, uint16_t value, bool flagBit) {
    // With flagBit the top bit is no part of the reference: it is split off here and put back into
    // the result. A reference that can't be resolved returns the flag alone, which means reference
    // 0.
    uint16_t flag = flagBit ? uint16_t(value & 0x8000) : 0;
    uint32_t v = flagBit ? value & 0x7FFFu : value;
    if (v == 0) return value;
    uint32_t len = 0;
    const uint8_t* s12 = c.ReadSection(12, &len);
    if (!s12) return flag;
    bool rel = c.Relative();
    uint32_t srcRel;
    if (rel) {
        // Relative references count in units of two bytes; absolute ones include the section's old
        // offset, which is taken off below.
        srcRel = v * 2;
    } else {
        // A value below the section's start can't point into it, and the unsigned subtraction that
        // follows would wrap.
        if (v < c.offsets[c.Entry(12)]) return flag;
        srcRel = v - c.offsets[c.Entry(12)];
    }
    // Walk the records of the read section to find the one referred to.
    uint32_t at = 0, index = 0;
    bool found = false;
    while (at + 2 <= len) {
        uint16_t rl = c.S16(s12 + at);
        if (rl == 0xFFFF) break;
        // Only the exact start of a record matches. A reference into the middle of one passes by
        // and ends as not found.
        if (at == srcRel) {
            found = true;
            break;
        }
        // A length below 2 can't cover its own length word, and 0 would keep the walk on the same
        // spot forever.
        if (rl < 2) break;
        at += rl;
        ++index;
    }
    if (!found) return flag;
    // Example for growing records: relative value 30 means byte 60. If two records stand before
    // it, index is 2 and the new place is 60 + 40 = 100, which is returned as 50.
    uint32_t dstRel = c.Pass3() ? srcRel - 20 * index : srcRel + 20 * index;
    uint32_t out = rel ? dstRel / 2 : c.starts[c.Entry(12)] + dstRel;
    // The result has to fit the 15 bits beside the flag, or the full 16 bits without one.
    if (out > (flagBit ? 0x7FFFu : 0xFFFFu)) return flag;
    return uint16_t(flag | out);
}

// Kind 2: a base record and a variant part chosen by the record's length byte.
int fcrkind2(SecCtx& c) {
    // Each pass converts one record in two steps: the base with layout L, then the part with
    // layout L + v, where v comes from the record's length byte. v = 0 means the record has no
    // variant part.
    Out o{c};
    int L = c.mem->secDir[c.entry].layout;
    uint32_t at = 0;
    int sec = c.sec;
    // Under these conditions section 28 opens with a head whose first byte counts the entries
    // behind it. They use the two layouts just before L, and the record loop starts after them.
    if (sec == 28 && (c.cnv->level == 16 || c.cnv->level == 17) && c.image && (c.image[36] & 0x08) && c.len) {
        uint32_t n = c.data[0];
        uint32_t a = Size(c, L - 2), b = Size(c, L - 1);
        // The product is formed in 64 bits so that a large count can't wrap and slip past the
        // check.
        if (uint64_t(a) + uint64_t(b) * n > c.len) return c.Fail(kErrBadData);
        int r = Fix(c, c.data, c.len, o, L - 2, 1);
        if (r < 0) return r;
        r = Fix(c, c.data + a, c.len - a, o, L - 1, n);
        if (r < 0) return r;
        at = a + b * n;
    }
    uint32_t base = Size(c, L);
    while (at < c.len) {
        // A single byte has no byte order, so it can be read from the source before the record is
        // converted.
        uint8_t rl = c.data[at];
        int v = 0, vmax = 0;
        switch (sec) {
            case 10:
                // Lengths map to variants in steps of two: 18 gives 2. Two longer forms are folded
                // back by hand, 36 from 11 to 6 and 32 from 9 to 7. Length 30 gives 8 and is
                // refused below.
                v = rl >= 14 ? (rl - 14) / 2 : 0;
                if (v == 11)
                    v = 6;
                else if (v == 9)
                    v = 7;
                vmax = 7;
                break;
            // Only the listed lengths carry a variant part; any other length is converted as a
            // bare base record. Sections 14 and 42 work the same way.
            case 13: v = rl == 20 ? 1 : rl == 24 ? 2 : rl == 28 ? 3 : 0, vmax = 3; break;
            case 14: v = rl == 48 ? 1 : rl == 28 ? 2 : 0, vmax = 2; break;
            case 28:
                // Same scheme with a base of 10: length 12 gives 1, 30 gives 10 and becomes 3, 42
                // gives 16 and becomes 5.
                v = rl >= 10 ? (rl - 10) / 2 : 0;
                if (v == 3)
                    v = 2;
                else if (v == 10)
                    v = 3;
                else if (v == 11)
                    v = 4;
                else if (v == 16)
                    v = 5;
                vmax = 5;
                break;
            case 42: v = rl == 48 ? 1 : 0, vmax = 1; break;
            default: return c.Fail(kErrParam);
        }
        if (v > vmax) return c.Fail(kErrBadData);
        uint32_t vs = v ? Size(c, L + v) : 0;
        // The limit is readLen, while the loop runs on len, so the last record may reach past len
        // as long as its bytes were read.
        if (uint64_t(at) + base + vs > c.readLen) return c.Fail(kErrBadData);
        uint32_t recStart = o.n;
        int r = Fix(c, c.data + at, base, o, L, 1);
        if (r < 0) return r;
        if (v) {
            uint32_t partStart = o.n;
            r = Fix(c, c.data + at + base, vs, o, L + v, 1);
            if (r < 0) return r;
            // This part must be exactly 20 bytes in the output, with four bytes of text from
            // offset 16. Conversion can change its length, so it is cut or padded here.
            if (sec == 10 && v == 7) {
                uint8_t* part = c.out + partStart;
                uint32_t plen = o.n - partStart;
                int t = c.Target();
                bool ucs = t == 5 || t == 6;
                if (plen > 20) {
                    // Counts the text bytes in use up to the first zero, in pairs for the two-byte
                    // targets. Bytes 41 42 00 00 from offset 16 give 2, which is stored at offset
                    // 14.
                    uint8_t used = 4;
                    if (ucs)
                        used = (part[18] == 0 && part[19] == 0) ? 2 : 4;
                    else if (part[17] == 0)
                        used = 1;
                    else if (part[18] == 0)
                        used = 2;
                    else if (part[19] == 0)
                        used = 3;
                    part[14] = used;
                    std::memset(part + 20, 0, plen - 20);
                    o.n = partStart + 20;
                } else if (plen < 20 && c.Source() == 5) {
                    // A part that shrank is filled with zeros up to 20 bytes. The room is checked
                    // against the whole output, as the padding lies beyond what Fix has written.
                    if (partStart + 20 > c.outAvail) return c.Fail(c.SizeCode());
                    std::memset(part + plen, 0, 20 - plen);
                    o.n = partStart + 20;
                }
            }
        }
        // Length 10 means no variant part, so the words below belong to the base record. They are
        // changed in the output, hence O16 and P16.
        if (sec == 28 && rl == 10 && (c.cnv->level == 0 || c.cnv->level == 1) &&
            (c.cnv->optionNibbles & 0x10) && c.image && (c.image[56] & 0x20)) {
            uint8_t* rec = c.out + recStart;
            uint16_t w4 = c.O16(rec + 4), w6 = c.O16(rec + 6);
            uint8_t b2 = rec[2];
            // Both subtractions stop at 0 instead of wrapping: a word of 4 becomes 0. With both
            // 0x80 and 0x20 set, a w6 of 12 becomes 7; with neither 0x40 nor 0x80 set, w6 stays as
            // it is.
            c.P16(rec + 4, uint16_t(w4 >= 6 ? w4 - 6 : 0));
            if ((b2 & 0x40) && !(b2 & 0x80))
                c.P16(rec + 6, uint16_t(w6 + 6));
            else if ((b2 & 0x80) && !(b2 & 0x20))
                c.P16(rec + 6, uint16_t(w6 + 1));
            else if ((b2 & 0x80) && (b2 & 0x20))
                c.P16(rec + 6, uint16_t(w6 >= 5 ? w6 - 5 : 0));
        }
        // The step comes from the layout sizes, not from the length byte, so the layouts must
        // agree with the lengths chosen above.
        at += base + vs;
    }
    return Done(c, o);
}

// Kind 3: a base record followed by a counted array of elements.
int fcrkind3(SecCtx& c) {
    // For each record the base is converted first, since the element count is in most sections
    // worked out from its length word. The elements follow, and in some sections an end mark.
    Out o{c};
    int L = c.mem->secDir[c.entry].layout;
    int sec = c.sec;
    int baseL = L, elemL = L + 1;
    if (sec == 12) {
        // With the long header the file holds the image's 28-byte base.
        baseL = c.Has1024() ? L + 1 : L;
        elemL = L + 2;
    }
    if (sec == 69 || sec == 70) {
        if (c.cnv->kind >= 3) baseL = L + 1;
        elemL = L + 2;
    }
    // In these sections each record is closed by 0xFFFF. In the sections of the next flag a single
    // record makes up the whole section.
    bool endMark = sec == 12 || sec == 23 || sec == 24;
    bool one = sec == 33 || sec == 55 || sec == 56;
    // Without the long header, section 12 records differ by 20 bytes between source and output;
    // the direction depends on Pass3.
    bool grow12 = sec == 12 && !c.Has1024();
    uint32_t avail = c.len;
    // The closing mark may stand just behind the counted length, so two more bytes are looked at,
    // but not beyond what was read.
    if (endMark) avail = std::min(c.readLen, c.len + 2);
    uint32_t at = 0;
    uint32_t base = Size(c, baseL), elem = Size(c, elemL);
    // A base or element size of zero has no usable layout and would let the loop run without
    // moving forward.
    if (base == 0 || elem == 0) return c.Fail(kErrParam);
    while (at < avail) {
        if (endMark && at + 2 <= avail && c.S16(c.data + at) == 0xFFFF) break;
        uint32_t srcBase = base;
        // The source side has 28 base bytes when they are about to shrink and 8 when they are
        // about to grow.
        if (grow12) srcBase = c.Pass3() ? 28 : 8;
        if (at + srcBase > avail) return c.Fail(kErrBadData);
        const uint8_t* rec = c.data + at;
        uint32_t recOut = o.n;
        // The base record; section 12 of the short-header definitions gains or
        // loses 20 bytes behind its first 8.
        if (grow12) {
            if (c.Pass3()) {
                uint16_t rl = c.S16(rec);
                // The record is about to lose 20 bytes, so it must have at least its 28-byte base;
                // a smaller length would also wrap when 20 is taken off.
                if (rl < 28) return c.Fail(kErrBadData);
            }
            int r = Fix(c, rec, 8, o, 25, 1);
            if (r < 0) return r;
            uint16_t rl = c.O16(c.out + recOut);
            // The length word has to follow the change of size: a record of 18 gains 20 zero bytes
            // and is stored as 38, and with Pass3 one of 38 is stored as 18.
            if (!c.Pass3()) {
                if (o.room() < 20) return c.Fail(c.SizeCode());
                std::memset(o.at(), 0, 20);
                o.n += 20;
                c.P16(c.out + recOut, uint16_t(rl + 20));
            } else {
                c.P16(c.out + recOut, uint16_t(rl - 20));
            }
        } else {
            int r = Fix(c, rec, base, o, baseL, 1);
            if (r < 0) return r;
        }
        const uint8_t* cb = c.out + recOut;
        // The image-form length of the record decides the element count.
        uint32_t imgLen = c.O16(cb);
        // The length word in the output was already lowered, so the 20 bytes are added back for
        // the count. Both directions then see 38 and find (38 - 30) / 4 = 2 elements.
        if (grow12 && c.Pass3()) imgLen += 20;
        long n = 0;
        // Each case takes off the fixed bytes and divides by the element size. Section 23 with
        // length 30 gives (30 - 18) / 4 = 3. Sections 3 and 40 count from the first source byte,
        // and 22, 69 and 70 from the bytes left. Section 55 has at least one element.
        switch (sec) {
            case 3: n = rec[0]; break;
            case 12: n = (long(imgLen) - 30) / 4; break;
            case 22: n = (long(avail - at) - 4) / 8; break;
            case 23: n = (long(imgLen) - 18) / 4; break;
            case 24: n = (long(imgLen) - 10) / 2; break;
            case 33: n = (long(imgLen) - 4) / 4; break;
            case 35: n = (long(imgLen) - 8) / 4; break;
            case 40: n = (long(rec[0]) - 16) / 8; break;
            case 55: n = std::max(1L, (long(imgLen) - 16) / 16); break;
            case 56: n = (long(imgLen) - 48) / 24; break;
            case 59: n = (long(imgLen) - 44) / 4; break;
            case 69:
            case 70: n = (long(avail - at) - (c.cnv->kind >= 3 ? 4 : 2)) / 16; break;
            default: return c.Fail(kErrParam);
        }
        // A record shorter than its fixed part counts as having no elements and is not an error.
        if (n < 0) n = 0;
        at += srcBase;
        if (uint64_t(elem) * n > avail - at) return c.Fail(kErrBadData);
        int r = Fix(c, c.data + at, avail - at, o, elemL, uint32_t(n));
        if (r < 0) return r;
        at += elem * uint32_t(n);
        // The word at offset 2 refers to section 12, whose records change size in this case. It is
        // translated in the output, after Fix has put it into target byte order.
        if (sec == 24 && !c.Has1024()) {
            uint8_t* ob = c.out + recOut;
            c.P16(ob + 2, fcrsec12ref(c, c.O16(ob + 2), false));
        }
        // The mark is written even if the source had none, and a mark in the source is stepped
        // over, so the output has exactly one per record. The length words already include its two
        // bytes.
        if (endMark) {
            if (o.room() < 2) return c.Fail(c.SizeCode());
            o.at()[0] = o.at()[1] = 0xFF;
            o.n += 2;
            if (at + 2 <= avail && c.S16(c.data + at) == 0xFFFF) at += 2;
        }
        if (one) break;
        if (sec == 22 || sec == 69 || sec == 70) {
            // The count came from the section length: what remains is no record.
            break;
        }
    }
    return Done(c, o);
}

// Kind 13 (section 6): fixed records whose u16 at 6 refers to section 12;
// the reference is translated once section 12 is placed.
int fcrkind13(SecCtx& c) {
    Out o{c};
    int L = c.mem->secDir[c.entry].layout;
    uint32_t size = Size(c, L);
    // Checked before size is used as a divisor. Bytes left over behind the last whole record are
    // not part of the count.
    if (size == 0) return c.Fail(kErrParam);
    int r = Fix(c, c.data, c.len, o, L, c.len / size);
    if (r < 0) return r;
    return Done(c, o);
}

// Kind 4 (sections 20 and 67, and 34, 61 and 66 through their kinds).
int fcrkind4(SecCtx& c) {
    // Converts the head record and then, depending on the section, the chains its slots point to.
    // A slot holds an offset from the start of the section, and 0 means that the chain is absent.
    Out o{c};
    int L = c.mem->secDir[c.entry].layout;
    uint32_t head = Size(c, L);
    if (head > c.len) return c.Fail(kErrBadData);
    int r = Fix(c, c.data, head, o, L, 1);
    if (r < 0) return r;
    uint8_t* h = c.out;
    int sec = c.sec;
    if (sec == 20) {
        static const int kSlots[3] = {12, 20, 24};
        for (int i = 0; i < 3; ++i) {
            // Each slot owns two layouts, one for the leading record and one for the elements:
            // slot 0 uses L + 1 and L + 2, slot 2 uses L + 5 and L + 6.
            int first = L + 1 + 2 * i, elemL = first + 1;
            uint16_t off = c.S16(c.data + kSlots[i]);
            if (off == 0) continue;
            // The slot gets the place where the chain now starts. Texts of earlier chains may have
            // changed length, so the old offset no longer holds.
            c.P16(h + kSlots[i], uint16_t(o.n));
            uint32_t fs = Size(c, first), es = Size(c, elemL);
            // Written as a subtraction after the first test, so that the sum of two values from
            // the file can't wrap.
            if (off > c.len || fs > c.len - off) return c.Fail(kErrBadData);
            r = Fix(c, c.data + off, fs, o, first, 1);
            if (r < 0) return r;
            uint32_t at = off + fs;
            while (!AtEnd(c, at)) {
                if (es > c.len - at) return c.Fail(kErrBadData);
                uint32_t recOut = o.n;
                r = Fix(c, c.data + at, es, o, elemL, 1);
                if (r < 0) return r;
                at += es;
                // The element's first word gives the length of the text behind it. It is read from
                // the converted element, hence in target byte order, but it counts source bytes.
                uint32_t tl = c.O16(c.out + recOut);
                if (tl > c.len - at) return c.Fail(kErrBadData);
                r = Text(c, c.data + at, tl, FCR_CLS_T1, o);
                if (r < 0) return r;
                at += tl;
            }
            r = Fill2(c, o);
            if (r < 0) return r;
        }
        TrimFF(o);
        return Done(c, o);
    }
    // On this path the head is the whole result for these sections.
    if (sec == 34 || sec == 61) return Done(c, o);
    if (sec == 66) {
        uint8_t fmt = c.cnv->formatByte;
        for (int i = 0; i < 6; ++i) {
            // Taken from the converted head, so O16 is the right order here, while section 20
            // reads its slots from the source.
            uint16_t off = c.O16(h + 4 * i);
            if (off == 0) continue;
            int slotL = L + 1 + i;
            uint32_t rs = Size(c, slotL);
            uint32_t at = off;
            if (at > c.len) return c.Fail(kErrBadData);
            while (!AtEnd(c, at)) {
                if (rs > c.len - at) return c.Fail(kErrBadData);
                r = Fix(c, c.data + at, rs, o, slotL, 1);
                if (r < 0) return r;
                at += rs;
                // With format 192 each record is followed by a type byte, a length byte and that
                // many bytes of text. With the other formats the text has a fixed 16 bytes and no
                // prefix.
                if (fmt == 192) {
                    if (at + 2 > c.len) return c.Fail(kErrBadData);
                    uint8_t type = c.data[at], tl = c.data[at + 1];
                    if (tl > c.len - at - 2) return c.Fail(kErrBadData);
                    if (o.room() < 2) return c.Fail(c.SizeCode());
                    uint8_t* pre = o.at();
                    pre[0] = type;
                    pre[1] = tl;
                    o.n += 2;
                    uint32_t before = o.n;
                    r = Text(c, c.data + at + 2, tl, type == 0 ? FCR_CLS_T2 : FCR_CLS_T1, o);
                    if (r < 0) return r;
                    uint32_t cl = o.n - before;
                    // The length byte was written before the text was converted. It is corrected
                    // afterwards when the length changed and still fits one byte.
                    if (c.alt && c.Source() == 5 && cl != tl && cl <= 255) pre[1] = uint8_t(cl);
                    at += 2 + tl;
                } else {
                    if (16 > c.len - at) return c.Fail(kErrBadData);
                    r = Text(c, c.data + at, 16, fmt == 0 ? FCR_CLS_T2 : FCR_CLS_T1, o);
                    if (r < 0) return r;
                    at += 16;
                }
            }
            r = Fill2(c, o);
            if (r < 0) return r;
        }
        TrimFF(o);
        return Done(c, o);
    }
    if (sec == 67) {
        // Slot layouts in order; slots 4 and 5 have a leading record.
        int slots = c.alt ? 7 : 8;
        // Counts through the layouts, because slots 4 and 5 use two each: slot 3 has L + 4, slot 4
        // has L + 5 and L + 6, slot 6 has L + 9. It must advance even for an absent slot, or the
        // later slots would get the wrong layouts.
        int next = L + 1;
        uint8_t fmt = c.cnv->formatByte;
        for (int i = 0; i < slots; ++i) {
            int leadL = 0;
            if (i == 4 || i == 5) leadL = next++;
            int elemL = next++;
            uint16_t off = c.S16(c.data + 4 * i);
            if (off == 0) continue;
            uint32_t at = off;
            if (at > c.len) return c.Fail(kErrBadData);
            if (leadL) {
                uint32_t ls = Size(c, leadL);
                if (ls > c.len - at) return c.Fail(kErrBadData);
                r = Fix(c, c.data + at, ls, o, leadL, 1);
                if (r < 0) return r;
                at += ls;
            }
            const tagMEDLAYOUT& el = c.mem->layouts[elemL];
            // The field descriptions are copied so that format 0 can switch the text fields to T2
            // without changing the shared table.
            tagMEDFIELD d[2] = {};
            for (int k = 0; k < 2 && k < el.fieldCount; ++k) {
                d[k] = c.mem->fields[el.firstField + k];
                if (fmt == 0 && (d[k].cls & (FCR_CLS_T1 | FCR_CLS_T2 | FCR_CLS_T3))) d[k].cls = FCR_CLS_T2;
            }
            uint32_t es = el.recordSize;
            while (!AtEnd(c, at)) {
                if (es > c.len - at) return c.Fail(kErrBadData);
                r = fcrcnvdesc(c.data + at, o.at(), d, uint16_t(std::min<int>(2, el.fieldCount)), c.cnv,
                               c.msg, es, o.room());
                if (r < 0) return r;
                o.res |= r;
                o.n += c.cnv->outLength;
                at += es;
            }
            // Every chain present gets its own end marker of four 0xFF bytes. This section does
            // not go through TrimFF, so the last marker stays too.
            if (o.room() < 4) return c.Fail(c.SizeCode());
            std::memset(o.at(), 0xFF, 4);
            o.n += 4;
        }
        return Done(c, o);
    }
    return c.Fail(kErrParam);
}

// Kinds 14 and 18: a head record with a table of string offsets.
int fcrkind14(SecCtx& c) {
    // Converts the head and the offset table first, then appends the strings one by one and points
    // each table entry at the new place of its string.
    Out o{c};
    int L = c.mem->secDir[c.entry].layout;
    bool k18 = c.sec == 61;
    uint32_t headSize = Size(c, L);
    if (headSize > c.len) return c.Fail(kErrBadData);
    int r = Fix(c, c.data, headSize, o, L, 1);
    if (r < 0) return r;
    // This size covers the fixed part and the table: 20 gives (20 - 4) / 4 = 4 entries, or (20 -
    // 8) / 4 = 3 for section 61.
    uint32_t size = c.O16(c.out);
    uint32_t fixed = k18 ? 8 : 4;
    if (size < fixed || size > c.len) return c.Fail(kErrBadData);
    uint32_t entries = (size - fixed) / 4;
    r = Fix(c, c.data + headSize, c.len - headSize, o, L + 1, entries);
    if (r < 0) return r;
    uint32_t tableEnd = o.n;
    bool ucsSrc = c.Source() == 5, ucsDst = c.Target() == 5 || c.Target() == 6;
    // Maps source offsets to output offsets. Entries that share a string go on sharing it, and it
    // is converted and stored once.
    std::map<uint16_t, uint16_t> seen;
    for (uint32_t e = 0; e < entries; ++e) {
        // The offset is the second word of a four-byte entry. The same position is used in source
        // and output, so head and table must keep their size in conversion.
        uint32_t fieldAt = headSize + 4 * e + 2;
        uint16_t off = c.S16(c.data + fieldAt);
        auto it = seen.find(off);
        if (it != seen.end()) {
            c.P16(c.out + fieldAt, it->second);
            continue;
        }
        if (off >= c.len) return c.Fail(kErrBadData);
        uint32_t end = off;
        // Two-byte text ends with a zero pair, looked for in steps of two from the string's start,
        // so a zero half of a character does not end it. A string without terminator inside the
        // section is bad data.
        if (ucsSrc) {
            while (end + 1 < c.len && !(c.data[end] == 0 && c.data[end + 1] == 0)) end += 2;
            if (end + 1 >= c.len) return c.Fail(kErrBadData);
        } else {
            while (end < c.len && c.data[end] != 0) ++end;
            if (end >= c.len) return c.Fail(kErrBadData);
        }
        // Offsets are stored in 16 bits, so no string may start beyond 0xFFFF.
        if (o.n > 0xFFFF) return c.Fail(c.SizeCode());
        uint16_t now = uint16_t(o.n);
        seen[off] = now;
        c.P16(c.out + fieldAt, now);
        r = Text(c, c.data + off, end - off, FCR_CLS_T3, o);
        if (r < 0) return r;
        // The terminator was left out of the converted text and is written here in the width of
        // the target.
        uint32_t z = ucsDst ? 2 : 1;
        if (o.room() < z) return c.Fail(c.SizeCode());
        std::memset(o.at(), 0, z);
        o.n += z;
    }
    uint32_t area = o.n - tableEnd;
    // Rounds the string area up to a multiple of four: an area of 10 gets 2 bytes, one of 12 gets
    // none.
    uint32_t pad = (4 - area % 4) % 4;
    if (o.room() < pad) return c.Fail(c.SizeCode());
    std::memset(o.at(), 0, pad);
    o.n += pad;
    area += pad;
    if (area > 0xFFFF) return c.Fail(c.SizeCode());
    // The head's second word holds the length of the string area with its padding, which is why
    // the area must fit 16 bits.
    c.P16(c.out + 2, uint16_t(area));
    return Done(c, o);
}

// Kind 17 (section 66, the name table).
int fcrkind17(SecCtx& c) {
    // The long form below needs the long header and a nonzero byte 10 in the image. Otherwise the
    // plain chain conversion of fcrkind4 does the work.
    if (!c.Has1024() || !c.image || c.image[10] == 0) return fcrkind4(c);
    Out o{c};
    int L = c.mem->secDir[c.entry].layout;
    uint32_t head = Size(c, L);
    if (head > c.len) return c.Fail(kErrBadData);
    int r = Fix(c, c.data, head, o, L, 1);
    if (r < 0) return r;
    uint8_t fmt = c.cnv->formatByte;
    // Keeps the output within 65532 bytes, so the offsets and lengths written into the slots fit
    // 16 bits. It is asked before a record and again after each step that adds bytes.
    auto over = [&](uint32_t more) { return o.n + more > 65532; };
    for (int i = 0; i < 6; ++i) {
        uint16_t off = c.S16(c.data + 4 * i);
        if (off == 0) continue;
        // The slot's first word becomes the chain's new offset; the second one is set once the
        // chain is complete.
        c.P16(c.out + 4 * i, uint16_t(o.n));
        uint32_t chainStart = o.n;
        int slotL = L + 1 + i;
        uint32_t rs = Size(c, slotL);
        uint32_t at = off;
        if (at > c.len) return c.Fail(kErrBadData);
        while (!AtEnd(c, at)) {
            if (over(rs + 2)) return c.Fail(c.SizeCode());
            if (rs > c.len - at) return c.Fail(kErrBadData);
            r = Fix(c, c.data + at, rs, o, slotL, 1);
            if (r < 0) return r;
            at += rs;
            if (over(2)) return c.Fail(c.SizeCode());
            if (fmt == 192) {
                if (at + 2 > c.len) return c.Fail(kErrBadData);
                uint8_t type = c.data[at], tl = c.data[at + 1];
                if (tl > c.len - at - 2) return c.Fail(kErrBadData);
                // Room for the two prefix bytes and the longest text allowed is secured first, so
                // the copy below needs no check of its own.
                if (o.room() < 2 + 184) return c.Fail(c.SizeCode());
                // The text is converted aside because its final length decides whether it is
                // accepted and has to be written before it.
                uint8_t buf[20480];
                tagMEDFIELD d{tl, 0, 1,
                              uint16_t(type == 0   ? FCR_CLS_T2
                                       : type == 2 ? FCR_CLS_T3
                                                   : FCR_CLS_T1)};
                uint32_t cl = 0;
                if (tl) {
                    r = fcrcnvdesc(c.data + at + 2, buf, &d, 1, c.cnv, c.msg, tl, sizeof buf);
                    if (r < 0) return r;
                    o.res |= r;
                    cl = c.cnv->outLength;
                }
                // A text that is too long fails the whole section; it is not cut.
                if (cl > 184) return c.Fail(kErrUnconvertible);
                o.at()[0] = type;
                o.at()[1] = uint8_t(cl);
                std::memcpy(o.at() + 2, buf, cl);
                o.n += 2 + cl;
                at += 2 + tl;
            } else {
                if (16 > c.len - at) return c.Fail(kErrBadData);
                r = Text(c, c.data + at, 16, fmt == 0 ? FCR_CLS_T2 : FCR_CLS_T1, o);
                if (r < 0) return r;
                at += 16;
            }
            if (over(2)) return c.Fail(c.SizeCode());
        }
        r = fcrfill(o.at(), o.n, 2, c.cnv, o.room());
        if (r < 0) return c.Fail(r);
        o.n += c.cnv->outLength;
        if (over(2)) return c.Fail(c.SizeCode());
        // The length runs from the first record of the chain to the end of its fill.
        c.P16(c.out + 4 * i + 2, uint16_t(o.n - chainStart));
    }
    TrimFF(o);
    return Done(c, o);
}

// Kind 9 (sections 25, 26): data records described by the field lists of
// sections 69 and 70.
int fcrkind9(SecCtx& c) {
    // The data holds two numbers, then part 1 once, then the records of part 2. The field list is
    // first turned into a descriptor for each part, and the data is then converted with these.
    Out o{c};
    uint32_t flen = 0;
    const uint8_t* fl = c.ReadSection(c.sec == 25 ? 69 : 70, &flen);
    if (c.len < 8) return c.Fail(kErrBadData);
    tagMEDFIELD ints{4, 0, 2, FCR_CLS_I4};
    int r = fcrcnvdesc(c.data, o.at(), &ints, 1, c.cnv, c.msg, 8, o.room());
    if (r < 0) return r;
    o.n += c.cnv->outLength;
    // Read from the source, as the copies in the output may be in another byte order.
    uint32_t offset = c.S32(c.data), recSize = c.S32(c.data + 4);
    if (!fl) {
        // No field list: the data is kept as it stands.
        if (o.room() < c.len - 8) return c.Fail(c.SizeCode());
        std::memcpy(o.at(), c.data + 8, c.len - 8);
        o.n += c.len - 8;
        return Done(c, o);
    }
    bool small = c.cnv->kind == 1 || c.cnv->kind == 2;
    // Kinds 1 and 2 store the two field counts as single bytes, the others as 16-bit words; the
    // two extra bytes explain 20 against 18.
    uint32_t headSize = small ? 18 : 20;
    if (flen < headSize) return c.Fail(kErrBadData);
    uint32_t counts[2] = {uint32_t(small ? fl[0] : c.S16(fl)), uint32_t(small ? fl[1] : c.S16(fl + 2))};
    uint32_t at = headSize;
    std::vector<tagMEDFIELD> parts[2];
    uint32_t sizes[2] = {0, 0};
    for (int p = 0; p < 2; ++p) {
        if (counts[p] == 0) continue;
        // A part with fields starts with one 16-byte entry that describes no field and is stepped
        // over; a part without fields has none.
        at += 16;
        uint32_t done = 0, bits = 0;
        bool inBits = false;
        // Runs on after the last entry while bits are still open, so that a group of bit fields at
        // the end of a part is also turned into bytes.
        while (done < counts[p] || inBits) {
            bool more = done < counts[p];
            if (more && at + 16 > flen) return c.Fail(kErrBadData);
            uint8_t type = more ? fl[at + 4] : 0;
            // Neighbouring bit fields are only added up here, since they share bytes and have no
            // byte length of their own.
            if (more && type == 8) {
                bits += c.S16(fl + at + 2);
                inBits = true;
                at += 16;
                ++done;
                continue;
            }
            if (inBits) {
                // Rounds up to whole bytes: 12 bits take 2 bytes, described as one field of class
                // 0.
                uint16_t bytes = uint16_t((bits + 7) / 8);
                parts[p].push_back({bytes, 0, 1, 0});
                sizes[p] += bytes;
                bool partial = bits % 8 != 0;
                bits = 0;
                inBits = false;
                // If the bits did not fill their last byte, the entry behind them is passed over.
                // It is not counted in done: after 12 bits it is skipped, after 16 bits it is
                // treated as a normal field.
                if (partial && more) {
                    at += 16;
                    continue;
                }
                if (!more) break;
            }
            uint16_t size = c.S16(fl + at + 2);
            uint16_t cls = type == 0                  ? FCR_CLS_T1
                           : (type == 1 || type == 2) ? FCR_CLS_K
                           : type == 5                ? FCR_CLS_T2
                                                      : 0;
            // A field of size 0 gets no descriptor, but its entry still counts as done.
            if (size) parts[p].push_back({size, 0, 1, cls});
            sizes[p] += size;
            at += 16;
            ++done;
        }
    }
    uint32_t src = 8;
    // Converts one run of fields at src. The source moves by the described size and the output by
    // the converted length, so the two positions drift apart when texts change length.
    auto convert = [&](const std::vector<tagMEDFIELD>& d, uint32_t size) {
        if (size > c.len - src) return c.Fail(kErrBadData);
        if (!d.empty()) {
            int rr =
                fcrcnvdesc(c.data + src, o.at(), d.data(), uint16_t(d.size()), c.cnv, c.msg, size, o.room());
            if (rr < 0) return rr;
            o.res |= rr;
            o.n += c.cnv->outLength;
        }
        src += size;
        return 0;
    };
    if (counts[0]) {
        r = convert(parts[0], sizes[0]);
        if (r < 0) return r;
    }
    // recSize is the divisor below, so 0 has to be ruled out first.
    if (counts[1] && recSize) {
        // The offset counts from behind the two leading numbers, hence the 8.
        if (uint64_t(8) + offset > c.len) return c.Fail(kErrBadData);
        // The bytes between part 1 and the repeated part stay as they are.
        if (src < 8 + offset) {
            uint32_t gap = 8 + offset - src;
            if (o.room() < gap) return c.Fail(c.SizeCode());
            std::memcpy(o.at(), c.data + src, gap);
            o.n += gap;
            src += gap;
        }
        // Also keeps the rest of a record, computed below, from going below zero.
        if (sizes[1] > recSize) return c.Fail(kErrBadData);
        // Only whole records are converted: 108 bytes with offset 20 and record size 20 give 80 /
        // 20 = 4.
        uint32_t times = (c.len - 8 - offset) / recSize;
        for (uint32_t t = 0; t < times; ++t) {
            uint32_t recStart = src;
            r = convert(parts[1], sizes[1]);
            if (r < 0) return r;
            // Bytes of the record that no field describes are copied unchanged: a record of 20
            // with 16 described bytes has a rest of 4.
            uint32_t rest = recSize - (src - recStart);
            if (o.room() < rest) return c.Fail(c.SizeCode());
            std::memcpy(o.at(), c.data + src, rest);
            o.n += rest;
            src += rest;
        }
    }
    return Done(c, o);
}

}  // namespace fcr
