// The record analysis driver: converts the header in pass 1 and every present
// section in pass 2 into the converted image, with trimming, fill, padding and
// size checks, then rewrites the converted header's offsets and lengths.
#include <algorithm>
#include <memory>

#include "formdef/reader/fcr_internal.h"

namespace fcr {

namespace {

// Builds the converted image. fcranalyze converts the header or takes it over from pass 1, then
// walks the sections in number order: it trims the read bytes, converts or copies them into one
// work buffer, adds the fill, checks the sizes and places the result. The running position fills
// the table of new starts, from which the header offsets are rewritten at the end. Summary and the
// section 12 references depend on those starts, so they run only after the sections concerned are
// placed. Pass 1 stops after the header, while pass 3 handles header and sections in one run.
constexpr uint32_t kOutBuffer = 0x20000;

// Owns the work buffer, so that the many early error returns of fcranalyze release it. h comes
// from fralloc and goes back to frfree with the pointer.
struct Buffer {
    uint8_t* p = nullptr;
    uintptr_t h = 0;
    ~Buffer() {
        if (p) frfree(p, h);
    }
};

int Fail(tagMSGPB* msg, int code) {
    fcmsgset(msg, code);
    return code;
}

// The same test as Has1024Header in field_convert.cpp; the two must agree, or layout 84 records
// and whole sections would follow different rules.
bool Has1024(const tagCNVPB* cnv) {
    return (cnv->level == 0 || cnv->level == 1) && fccIsPmdFile(cnv->kind);
}

// The header (record kind 2): layout 1, then layout 2 or 3 for the longer headers.
int ConvertHeader(const uint8_t* src, uint32_t len, uint8_t* out, uint32_t* outLen, tagCNVPB* cnv,
                  tagMEMORYPB* mem, tagMSGPB* msg) {
    const tagMEDLAYOUT& l1 = mem->layouts[1];
    int res = fcrcnvrec(src, out, l1.fieldCount, l1.firstField, cnv, mem, msg, len, kOutBuffer);
    if (res < 0) return res;
    // The next fcrcnvrec call starts outLength anew, so the length of the first part is saved
    // here.
    uint32_t n = cnv->outLength;
    if (len > 256) {
        const tagMEDLAYOUT& lv = mem->layouts[len == 1024 ? 3 : 2];
        int r = fcrcnvrec(src + 256, out + n, lv.fieldCount, lv.firstField, cnv, mem, msg, len - 256,
                          kOutBuffer - n);
        if (r < 0) return r;
        res |= r;
        n += cnv->outLength;
    }
    // Header fields are found by their offsets: the header keeps its size.
    if (n != len) return Fail(msg, kErrParam);
    *outLen = n;
    return res;
}

// Places the output of a section into the converted image.
int Place(tagCNVPB* cnv, tagMEMORYPB* mem, tagMSGPB* msg, int section, const uint8_t* data, uint32_t len) {
    tagMEDSECT& s = ConvSects(mem)[section];
    // The length is set before fcmsecput is asked for space, and the address is used only after it
    // succeeds. If it refuses, one block is added and the second try is final. Narrowing to 16
    // bits relies on the caller's size check.
    s.length = uint16_t(len);
    if (fcmsecput(mem, 1, section) != 0) {
        int rc = fcmaddblk(cnv, mem, msg);
        if (rc) return rc;
        if (fcmsecput(mem, 1, section) != 0) return Fail(msg, kErrNoMemory);
    }
    if (len) std::memcpy(s.address, data, len);
    return 0;
}

// Places a section whose output is longer than one entry holds: its first
// part in its own entry and the rest, with the overflow entry's fill, in the
// overflow entry right behind it, so that the image keeps the section whole.
int PlaceSplit(tagCNVPB* cnv, tagMEMORYPB* mem, tagMSGPB* msg, int section, int overflow, const uint8_t* data,
               uint32_t firstLen, uint32_t total) {
    tagMEDBLOCK* blocks = ConvBlocks(mem);
    int found = 0;
    // One block must have room for all bytes, because both parts have to lie next to each other;
    // two separate calls of Place could not ensure that.
    for (int i = 1; i <= mem->convBlocks && !found; ++i)
        if (blocks[i].freeBytes >= total) found = i;
    if (!found) {
        int rc = fcmaddblk(cnv, mem, msg);
        if (rc) return rc;
        found = mem->convBlocks;
        if (blocks[found].freeBytes < total) return Fail(msg, kErrNoMemory);
    }
    tagMEDBLOCK& b = blocks[found];
    // Used bytes stand at the front of a block: with size 1000 and 300 bytes free, the data goes
    // to offset 700.
    uint8_t* at = b.address + (b.size - b.freeBytes);
    b.freeBytes -= total;
    tagMEDSECT* cs = ConvSects(mem);
    cs[section] = tagMEDSECT{at, uint16_t(firstLen), uint16_t(found)};
    cs[overflow] = tagMEDSECT{at + firstLen, uint16_t(total - firstLen), uint16_t(found)};
    std::memcpy(at, data, total);
    return 0;
}

// With the alternative numbering entry 63 stands for section 68, and entries 64 to 68 move down by
// one: 64 gives 63 and 68 gives 67.
int StdSection(int entry, bool alt) {
    if (!alt || entry < 63 || entry > 68) return entry;
    return entry == 63 ? 68 : entry - 1;
}

// Summary values of the converted header, from the item directory, the item
// records and (levels 0 and 1) the group records.
void Summary(tagCNVPB* cnv, tagMEMORYPB* mem, uint8_t* h, const uint32_t* starts, bool machine, bool alt) {
    (void)alt;
    tagMEDSECT* cs = ConvSects(mem);
    bool rel = (h[33] & 0x01) != 0 && (cnv->level == 0 || cnv->level == 1);
    const uint8_t* s9 = cs[9].address;
    uint32_t l9 = cs[9].length;
    const uint8_t* s10 = cs[10].address;
    uint32_t l10 = s10 ? cs[10].length : 0;
    struct It {
        uint16_t a, b;
        bool flagged;
        uint8_t cls;
    };
    // Reads the 16-byte directory entry at a byte offset; false means the end of the section or
    // the 0xFFFF end mark. If the reference to section 10 leads outside it, the entry still
    // counts, unflagged and with class 0.
    auto item = [&](uint32_t at, It* it) {
        if (at + 16 > l9) return false;
        const uint8_t* e = s9 + at;
        uint16_t ref = Get16(e, machine);
        if (ref == 0xFFFF) return false;
        it->a = Get16(e + 8, machine);
        it->b = Get16(e + 10, machine);
        it->flagged = false;
        it->cls = 0;
        const uint8_t* r = nullptr;
        if (s10) {
            // Relative references count from the start of section 10, the others from the start of
            // the image: with section 10 at 3000, 3040 means its byte 40. Three bytes must be
            // present because byte 2 is read.
            if (rel) {
                if (uint32_t(ref) + 3 <= l10) r = s10 + ref;
            } else if (ref >= starts[10] && ref + 3u <= starts[10] + l10) {
                r = s10 + (ref - starts[10]);
            }
        }
        if (r) {
            it->flagged = (r[2] & 0x40) != 0;
            it->cls = r[2] & 0x0F;
        }
        return true;
    };
    // Items of these classes stay out of maxAny and the group sums, but still enter sumMax and
    // maxB.
    auto counted = [](uint8_t cls) { return !(cls == 6 || cls == 8 || cls == 9 || cls == 10); };
    uint32_t sumMax = 0, sumFlagB = 0, maxB = 0, maxAny = 0, maxFlagB = 0;
    It it;
    for (uint32_t at = 0; item(at, &it); at += 16) {
        sumMax += std::max(it.a, it.b);
        if (it.flagged) sumFlagB += it.b, maxFlagB = std::max<uint32_t>(maxFlagB, it.b);
        maxB = std::max<uint32_t>(maxB, it.b);
        if (counted(it.cls)) maxAny = std::max<uint32_t>(maxAny, std::max(it.a, it.b));
    }
    auto put = [&](int off, uint32_t v) { Put16(h + off, uint16_t(std::min<uint32_t>(v, 0xFFFF)), machine); };
    if (cnv->level == 16 || cnv->level == 17) {
        put(124, sumMax);
        put(106, sumFlagB);
        put(126, sumFlagB);
        put(100, maxB);
        return;
    }
    // Starting from the largest single items lets an item count even if no group refers to it.
    uint32_t maxL = maxAny, maxF = maxFlagB;
    const uint8_t* s12 = cs[12].address;
    uint32_t l12 = s12 ? cs[12].length : 0;
    uint32_t listAt = (cnv->pass == 3 && !Has1024(cnv)) ? 8 : 28;
    for (uint32_t at = 0; at + 2 <= l12;) {
        uint16_t rl = Get16(s12 + at, machine);
        // A length of 0 would keep the scan at the same place forever, so anything below 2 ends
        // it.
        if (rl == 0xFFFF || rl < 2 || at + rl > l12) break;
        uint32_t L = 0, F = 0;
        for (uint32_t e = at + listAt; e + 4 <= at + rl; e += 4) {
            if (Get16(s12 + e, machine) == 0xFFFF) break;
            int16_t ref = int16_t(Get16(s12 + e + 2, machine));
            if (ref < 0) continue;
            // A relative reference counts in units of two bytes: 8 leads to byte 16, the second
            // directory entry. An absolute one below the start of section 9 is skipped.
            uint32_t off =
                rel ? uint32_t(ref) * 2 : (uint32_t(ref) >= starts[9] ? ref - starts[9] : 0xFFFFFFFFu);
            if (off == 0xFFFFFFFFu || !item(off, &it)) continue;
            // Items (5, 3) and (2, 7) of one group add 5 + 7 = 12 to L.
            if (counted(it.cls)) L += std::max(it.a, it.b);
            if (it.flagged) F += it.b;
        }
        maxL = std::max(maxL, L);
        maxF = std::max(maxF, F);
        at += rl;
    }
    const uint8_t* s13 = cs[13].address;
    uint32_t l13 = s13 ? cs[13].length : 0;
    for (uint32_t at = 0; at < l13;) {
        // The type byte is also the record length, so type 24 moves on by 24 bytes; 0 and 0xFF end
        // the walk.
        uint8_t type = s13[at];
        if (type == 0xFF || type == 0 || at + type > l13) break;
        if ((type == 20 || type == 24 || type == 28) && at + 16 <= l13)
            maxB = std::max<uint32_t>(maxB, Get16(s13 + at + 14, machine));
        at += type;
    }
    put(124, maxL);
    put(126, maxF);
    put(106, sumFlagB);
    put(100, maxB);
}

}  // namespace

// Writes 0xFF fill at dst, whose offset in the new image is position. The fill length replaces the
// section's length in outLength, so callers must save that first. On an error nothing is written.
int fcrfill(uint8_t* dst, uint32_t position, uint8_t mode, tagCNVPB* cnv, uint32_t dstAvail) {
    uint32_t n;
    switch (mode) {
        case 0: n = 0; break;
        case 1: n = 2; break;
        case 2:
            // Fills to a multiple of 4 with at least four bytes: remainders 0, 1, 2 and 3 give 4,
            // 7, 6 and 5.
            n = 8 - position % 4;
            if (n == 8) n = 4;
            break;
        // Position 1000 gives 24 bytes, up to 1024; a position already on a multiple of 256 gives
        // none.
        case 3: n = (256 - position % 256) % 256; break;
        default: return kErrBadFill;
    }
    if (n > dstAvail) return kErrSize;
    std::memset(dst, 0xFF, n);
    cnv->outLength = n;
    return 0;
}

// headerBlock is used only in pass 2, which frees it. The first error ends the run: sections
// placed so far stay in the converted tables, and the header offsets are not yet rewritten.
int fcranalyze(tagCNVPB* cnv, tagMEMORYPB* mem, tagMEDBLOCK* headerBlock, tagMSGPB* msg) {
    bool keep = cnv->keepByteOrder == 1;
    cnv->machineOrder = (!keep && cnv->pass != 3) ? 1 : 0;
    uint16_t classes = mem->masks[cnv->codePair];
    // Unless the byte order is kept, input and output orders differ in every pass, with pass 3
    // going from machine order to the other one.
    if (!keep) classes |= FCR_CLS_I2 | FCR_CLS_I4;
    // Without this class a section may have nothing active left and is then copied instead of
    // analysed.
    if (cnv->sourceFamily == cnv->targetFamily) classes &= uint16_t(~FCR_CLS_K);
    bool machine = cnv->machineOrder != 0;
    int sizeCode = cnv->pass == 3 ? -353 : kErrSize;

    Buffer out;
    out.p = static_cast<uint8_t*>(fralloc(kOutBuffer, &out.h));
    if (!out.p) return Fail(msg, kErrNoMemory);

    int result = 0;
    tagMEDSECT* rs = ReadSects(mem);
    tagMEDSECT* cs = ConvSects(mem);
    if (cnv->pass != 2) {
        uint32_t len = rs[0].length, n = len;
        cnv->currentSection = 0;
        cnv->activeClasses = classes & mem->secDir[0].mask;
        if (!rs[0].address || len > 1024) return Fail(msg, kErrParam);
        if (cnv->activeClasses) {
            int r = ConvertHeader(rs[0].address, len, out.p, &n, cnv, mem, msg);
            if (r < 0) return r;
            result |= r;
        } else {
            std::memcpy(out.p, rs[0].address, len);
        }
        int rc = Place(cnv, mem, msg, 0, out.p, n);
        if (rc || cnv->pass == 1) return rc ? rc : result;
        std::memset(out.p, 0, n);
    } else {
        // Pass 2: the header converted in pass 1 heads the new image.
        if (!headerBlock || !headerBlock->address || !cs[0].address) return Fail(msg, kErrParam);
    }
    uint32_t hlen = cs[0].length;
    if (cnv->pass == 2) {
        // The header is copied aside because its block is freed before the header gets its new
        // place.
        std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[hlen]);
        if (!copy) return Fail(msg, kErrNoMemory);
        std::memcpy(copy.get(), cs[0].address, hlen);
        fcmblkfree(headerBlock);
        cs[0] = tagMEDSECT{};
        int rc = Place(cnv, mem, msg, 0, copy.get(), hlen);
        if (rc) return rc;
    }
    // Taken only after the header has its final place; writes through h change the converted image
    // itself.
    uint8_t* h = cs[0].address;
    uint32_t offsets[FCR_SECTIONS], starts[FCR_SECTIONS] = {};
    uint8_t pads[FCR_SECTIONS] = {};
    // These offsets come from the converted header, hence the output byte order. Zero marks an
    // absent section, which the loops below pass over.
    fcrhedget(mem, offsets, machine);
    int overflow = OverflowEntry(mem);
    bool alt = overflow == 64;
    bool longLevel = cnv->level == 16 || cnv->level == 17;
    bool padPlan[FCR_SECTIONS] = {};
    if (longLevel) {
        int prev = -1;
        for (int s = 1; s < FCR_SECTIONS; ++s) {
            if (!offsets[s]) continue;
            // The present section directly before one of these five is planned for padding, so
            // that the later one can start at a multiple of 4.
            if (prev > 0 && (s == 15 || s == 19 || s == 21 || s == 25 || s == 26)) padPlan[prev] = true;
            prev = s;
        }
    }
    bool relative = (h[33] & 0x01) != 0;
    bool srcMachine = cnv->pass == 3 && !keep;
    // Only the section directly before the overflow entry can be longer than
    // one entry: its tail stands in the overflow entry, which is read (and
    // written) right behind it. The tail is part of that section, so the
    // section is analysed whole and the fill of the overflow entry follows it.
    int beforeOverflow = 0;
    for (int s = 1; s < overflow; ++s)
        if (offsets[s]) beforeOverflow = s;
    bool spill = beforeOverflow && rs[beforeOverflow].address && rs[beforeOverflow].length == kMaxSection &&
                 rs[overflow].address && rs[overflow].length;
    bool overflowPlaced = false;
    uint32_t pos = hlen, firstTwelve = hlen;
    for (int s = 1; s < FCR_SECTIONS; ++s) {
        if (!offsets[s]) continue;
        // After a split the overflow entry already holds the tail and its fill; placing it again
        // would replace them.
        if (s == overflow && overflowPlaced) continue;
        starts[s] = pos;
        cnv->currentSection = uint8_t(s);
        cnv->startAlign = uint8_t(pos % 4);
        const uint8_t* data = rs[s].address;
        uint32_t readLen = data ? rs[s].length : 0;
        std::unique_ptr<uint8_t[]> joined;
        if (spill && s == beforeOverflow) {
            uint32_t tail = rs[overflow].length;
            joined.reset(new (std::nothrow) uint8_t[readLen + tail]);
            if (!joined) return Fail(msg, kErrNoMemory);
            std::memcpy(joined.get(), data, readLen);
            std::memcpy(joined.get() + readLen, rs[overflow].address, tail);
            data = joined.get();
            readLen += tail;
        } else if (spill && s == overflow) {
            // Its bytes went with the section before it: only the fill is left.
            data = nullptr;
            readLen = 0;
        }
        uint32_t len = readLen;
        int s65 = alt ? 66 : 65, s67 = alt ? 68 : 67;
        if (s == overflow || s == 71 || s == 2 || s == 33) {
        } else if (s == 7 || s == s65 || s == 9 || s == s67) {
            // These sections lose exactly their last two bytes, whatever the values are.
            len = len >= 2 ? len - 2 : 0;
        } else {
            // Trailing 0xFF bytes go only as a run of two or more: 12 FF FF FF leaves 12, while 12
            // FF stays whole.
            uint32_t ff = 0;
            while (ff < len && data[len - 1 - ff] == 0xFF) ++ff;
            if (ff >= 2) len -= ff;
        }
        const tagMEDSECDIR& d = mem->secDir[s];
        cnv->activeClasses = classes & d.mask;
        // Sections 6 and 12, and 13 with the 1024 header, are analysed even when no class is
        // active; the raw flags and record kind 0 below take precedence.
        bool analysed = s == 6 || s == 12 || (s == 13 && Has1024(cnv)) || cnv->activeClasses != 0;
        if ((s == 25 && cnv->rawSection25) || (s == 26 && cnv->rawSection26)) analysed = false;
        if (d.recordKind == 0) analysed = false;
        uint32_t n = 0;
        if (!analysed) {
            n = len;
            if ((s == 23 || s == 24) && readLen >= len + 2) n = len + 2;
            // Section 10 is kept at an even length: an odd one takes the next read byte, or a zero
            // when none is left.
            if (s == 10 && (n & 1) && readLen > n) ++n;
            if (n) std::memcpy(out.p, data, n);
            if (s == 10 && (n & 1)) out.p[n++] = 0;
        } else {
            switch (d.recordKind) {
                case 1: {
                    if (len == 0 || d.layout == 0) break;
                    // A copy, because the count is set for this section while the shared layout
                    // must stay unchanged.
                    tagMEDLAYOUT l = mem->layouts[d.layout];
                    if (l.recordSize == 0) return Fail(msg, kErrParam);
                    l.count = len / l.recordSize;
                    uint32_t rest = len % l.recordSize;
                    // Trimming may have cut 0xFF bytes off the last record, so for layout 84 a
                    // remainder that begins with 24 counts as a whole record.
                    if (d.layout == 84 && rest && data[len - rest] == 24) ++l.count;
                    // The counted record may reach past the trimmed length, never past the read data.
                    uint32_t avail = readLen;
                    if (uint64_t(l.count) * l.recordSize > avail) l.count = avail / l.recordSize;
                    int r = fcrcnvfix(data, out.p, &l, cnv, mem, msg, avail, kOutBuffer);
                    if (r < 0) return r;
                    result |= r;
                    n = cnv->outLength;
                    break;
                }
                case 10: n = 0; break;
                default: {
                    if (d.recordKind > 18) return Fail(msg, kErrParam);
                    // The converters get both the trimmed and the full read length. In starts the
                    // entries of later sections are still 0 at this point.
                    SecCtx c{cnv,     mem,     msg,        data, len,
                             readLen, out.p,   kOutBuffer, s,    StdSection(s, alt),
                             pos,     offsets, starts,     h,    srcMachine,
                             machine, alt};
                    if (!data && len) return Fail(msg, kErrParam);
                    int r = 0;
                    switch (d.recordKind) {
                        case 2: r = fcrkind2(c); break;
                        case 3: r = fcrkind3(c); break;
                        case 4: r = fcrkind4(c); break;
                        case 5: r = fcrkind5(c); break;
                        case 6: r = fcrkind6(c); break;
                        case 7: r = fcrkind7(c); break;
                        case 8: r = fcrkind8(c); break;
                        case 9: r = fcrkind9(c); break;
                        case 11: r = fcrkind11(c); break;
                        case 12: r = fcrkind12(c); break;
                        case 13: r = fcrkind13(c); break;
                        case 14:
                        case 18: r = fcrkind14(c); break;
                        case 15: r = Has1024(cnv) ? fcrkind16(c) : fcrkind3(c); break;
                        case 16: r = fcrkind16(c); break;
                        case 17: r = fcrkind17(c); break;
                        default: return Fail(msg, kErrParam);
                    }
                    if (r < 0) return r;
                    result |= r;
                    n = cnv->outLength;
                    break;
                }
            }
        }
        uint8_t mode = d.secClass;
        if (analysed && longLevel && (s == 15 || s == 19 || s == 21 || s == 30 || s == 31)) mode = 1;
        // The position is the offset in the image and not in the work buffer, as the alignment
        // applies to the image.
        int fr = fcrfill(out.p + n, pos + n, mode, cnv, kOutBuffer - n);
        if (fr < 0) return Fail(msg, fr);
        n += cnv->outLength;
        // These three sections, numbered one higher in the alternative form, escape this limit but
        // not the kMaxSection check.
        bool exempt = s == (alt ? 65 : 64) || s == (alt ? 66 : 65) || s == (alt ? 67 : 66);
        uint32_t limit = relative ? 65536 : 32768;
        // This gives section 12 a limit of 52748 bytes, or 85516 in relative mode.
        if (s == 12) limit += 19980;
        if (!exempt && n > limit) return Fail(msg, sizeCode);
        bool split = n > kMaxSection && s == beforeOverflow;
        if (n > kMaxSection && !split) return Fail(msg, sizeCode);
        if (s <= 11) {
            firstTwelve += n;
            // Without relative mode Summary reads group references as signed 16-bit image offsets,
            // which could not reach a directory beyond this size.
            if (!relative && firstTwelve > 32768) return Fail(msg, sizeCode);
        }
        uint32_t placed = n;
        if (split) {
            // The overflow entry's fill goes behind the section's own fill, which n already
            // includes.
            fr = fcrfill(out.p + n, pos + n, mem->secDir[overflow].secClass, cnv, kOutBuffer - n);
            if (fr < 0) return Fail(msg, fr);
            placed = n + cnv->outLength;
            if (placed - kMaxSection > 0xFFFF) return Fail(msg, sizeCode);
            int rc = PlaceSplit(cnv, mem, msg, s, overflow, out.p, kMaxSection, placed);
            if (rc) return rc;
            starts[overflow] = pos + kMaxSection;
            overflowPlaced = true;
        } else {
            int rc = Place(cnv, mem, msg, s, out.p, n);
            if (rc) return rc;
        }
        if (s == 12 && !Has1024(cnv) && cs[6].address) {
            // Section 6 came first; its references into section 12 follow the
            // records now that they are placed.
            SecCtx c{cnv, mem, msg,     nullptr, 0, 0,          nullptr, 0,  6,
                     6,   0,   offsets, starts,  h, srcMachine, machine, alt};
            const uint8_t* r6 = rs[6].address;
            // Only records complete in both the read and the converted section are revisited. The
            // reference is taken from the input again, in source order.
            uint32_t n6 = std::min<uint32_t>(rs[6].length, cs[6].length) / 8;
            for (uint32_t i = 0; r6 && i < n6; ++i)
                Put16(cs[6].address + 8 * i + 6, fcrsec12ref(c, Get16(r6 + 8 * i + 6, srcMachine), true),
                      machine);
        }
        pos += placed;
        if (padPlan[s] && !split && pos % 4) {
            tagMEDBLOCK& b = ConvBlocks(mem)[cs[s].block];
            uint32_t pad = 4 - pos % 4;
            // Padding needs the section to be the last data in its block, since otherwise the
            // bytes behind it are in use. Position 1002 gets two bytes and the next section starts
            // at 1004; without room the padding is left out.
            if (b.freeBytes >= pad && cs[s].address + n == b.address + (b.size - b.freeBytes)) {
                std::memset(cs[s].address + n, 0xFF, pad);
                b.freeBytes -= pad;
                pads[s] = uint8_t(pad);
                pos += pad;
            }
        }
        // Clears what this section used, so that its bytes do not show through in the next one.
        std::memset(out.p, 0, placed);
    }
    if (cs[9].address) Summary(cnv, mem, h, starts, machine, alt);
    uint32_t newOffsets[FCR_SECTIONS];
    for (int s = 0; s < FCR_SECTIONS; ++s) newOffsets[s] = offsets[s] ? starts[s] : 0;
    fcrhedput(mem, newOffsets, machine);
    fcrhedlen(mem, machine);
    // The pads are added after fcrhedlen has worked with the unpadded lengths, but before the sum
    // stored at offset 230, which includes them.
    for (int s = 0; s < FCR_SECTIONS; ++s) cs[s].length = uint16_t(cs[s].length + pads[s]);
    Put32(h + 16, pos, machine);
    uint8_t target = cnv->codePair & 0x0F;
    // Target code 4 gives 0x84 for target family 3 and 0x04 for the others.
    h[32] = uint8_t(target | (cnv->targetFamily == 3 ? 0x80 : 0));
    Put16(h + 230, uint16_t(cs[9].length + cs[10].length + cs[11].length), machine);
    return result;
}

}  // namespace fcr
