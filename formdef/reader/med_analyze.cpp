// The record analysis driver: converts the header in pass 1 and every present
// section in pass 2 into the converted image, with trimming, fill, padding and
// size checks, then rewrites the converted header's offsets and lengths.
// Record kinds whose handlers keep texts in pools or chains are copied as
// read until their handlers exist.
#include <memory>

#include "formdef/reader/fcr_internal.h"

namespace fcr {

namespace {

constexpr uint32_t kOutBuffer = 0x20000;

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

bool Has1024(const tagCNVPB* cnv) {
    return (cnv->level == 0 || cnv->level == 1) && fccIsPmdFile(cnv->kind);
}

// The header (record kind 2): layout 1, then layout 2 or 3 for the longer headers.
int ConvertHeader(const uint8_t* src, uint32_t len, uint8_t* out, uint32_t* outLen, tagCNVPB* cnv,
                  tagMEMORYPB* mem, tagMSGPB* msg) {
    const tagMEDLAYOUT& l1 = mem->layouts[1];
    int res = fcrcnvrec(src, out, l1.fieldCount, l1.firstField, cnv, mem, msg, len, kOutBuffer);
    if (res < 0) return res;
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
    s.length = uint16_t(len);
    if (fcmsecput(mem, 1, section) != 0) {
        int rc = fcmaddblk(cnv, mem, msg);
        if (rc) return rc;
        if (fcmsecput(mem, 1, section) != 0) return Fail(msg, kErrNoMemory);
    }
    if (len) std::memcpy(s.address, data, len);
    return 0;
}

}  // namespace

int fcrfill(uint8_t* dst, uint32_t position, uint8_t mode, tagCNVPB* cnv, uint32_t dstAvail) {
    uint32_t n;
    switch (mode) {
        case 0: n = 0; break;
        case 1: n = 2; break;
        case 2:
            n = 8 - position % 4;
            if (n == 8) n = 4;
            break;
        case 3: n = (256 - position % 256) % 256; break;
        default: return kErrBadFill;
    }
    if (n > dstAvail) return kErrSize;
    std::memset(dst, 0xFF, n);
    cnv->outLength = n;
    return 0;
}

int fcranalyze(tagCNVPB* cnv, tagMEMORYPB* mem, tagMEDBLOCK* headerBlock, tagMSGPB* msg) {
    bool keep = cnv->keepByteOrder == 1;
    cnv->machineOrder = (!keep && cnv->pass != 3) ? 1 : 0;
    uint16_t classes = mem->masks[cnv->codePair];
    if (!keep) classes |= FCR_CLS_I2 | FCR_CLS_I4;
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
        return rc ? rc : result;
    }

    // Pass 2: the header converted in pass 1 heads the new image.
    if (!headerBlock || !headerBlock->address || !cs[0].address) return Fail(msg, kErrParam);
    uint32_t hlen = cs[0].length;
    {
        std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[hlen]);
        if (!copy) return Fail(msg, kErrNoMemory);
        std::memcpy(copy.get(), cs[0].address, hlen);
        fcmblkfree(headerBlock);
        cs[0] = tagMEDSECT{};
        int rc = Place(cnv, mem, msg, 0, copy.get(), hlen);
        if (rc) return rc;
    }
    uint8_t* h = cs[0].address;
    uint32_t offsets[FCR_SECTIONS], starts[FCR_SECTIONS] = {};
    uint8_t pads[FCR_SECTIONS] = {};
    fcrhedget(mem, offsets, machine);
    int overflow = OverflowEntry(mem);
    bool alt = overflow == 64;
    bool longLevel = cnv->level == 16 || cnv->level == 17;
    bool padPlan[FCR_SECTIONS] = {};
    if (longLevel) {
        int prev = -1;
        for (int s = 1; s < FCR_SECTIONS; ++s) {
            if (!offsets[s]) continue;
            if (prev > 0 && (s == 15 || s == 19 || s == 21 || s == 25 || s == 26)) padPlan[prev] = true;
            prev = s;
        }
    }
    bool relative = (h[33] & 0x01) != 0;
    uint32_t pos = hlen, firstTwelve = hlen;
    for (int s = 1; s < FCR_SECTIONS; ++s) {
        if (!offsets[s]) continue;
        starts[s] = pos;
        cnv->currentSection = uint8_t(s);
        cnv->startAlign = uint8_t(pos % 4);
        const uint8_t* data = rs[s].address;
        uint32_t readLen = data ? rs[s].length : 0, len = readLen;
        int s65 = alt ? 66 : 65, s67 = alt ? 68 : 67;
        if (s == overflow || s == 71 || s == 2 || s == 33) {
        } else if (s == 7 || s == s65 || s == 9 || s == s67) {
            len = len >= 2 ? len - 2 : 0;
        } else {
            uint32_t ff = 0;
            while (ff < len && data[len - 1 - ff] == 0xFF) ++ff;
            if (ff >= 2) len -= ff;
        }
        const tagMEDSECDIR& d = mem->secDir[s];
        cnv->activeClasses = classes & d.mask;
        bool analysed = s == 6 || s == 12 || (s == 13 && Has1024(cnv)) || cnv->activeClasses != 0;
        if ((s == 25 && cnv->rawSection25) || (s == 26 && cnv->rawSection26)) analysed = false;
        if (d.recordKind == 0) analysed = false;
        uint32_t n = 0;
        if (!analysed) {
            n = len;
            if ((s == 23 || s == 24) && readLen >= len + 2) n = len + 2;
            if (s == 10 && (n & 1) && readLen > n) ++n;
            if (n) std::memcpy(out.p, data, n);
            if (s == 10 && (n & 1)) out.p[n++] = 0;
        } else {
            switch (d.recordKind) {
                case 1: {
                    if (len == 0 || d.layout == 0) break;
                    tagMEDLAYOUT l = mem->layouts[d.layout];
                    if (l.recordSize == 0) return Fail(msg, kErrParam);
                    l.count = len / l.recordSize;
                    uint32_t rest = len % l.recordSize;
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
                default:
                    if (d.recordKind > 18) return Fail(msg, kErrParam);
                    // Handlers of these kinds come with the text pools; until
                    // then the section keeps its read form.
                    n = len;
                    if (n) std::memcpy(out.p, data, n);
                    break;
            }
        }
        uint8_t mode = d.secClass;
        if (analysed && longLevel && (s == 15 || s == 19 || s == 21 || s == 30 || s == 31)) mode = 1;
        int fr = fcrfill(out.p + n, pos + n, mode, cnv, kOutBuffer - n);
        if (fr < 0) return Fail(msg, fr);
        n += cnv->outLength;
        bool exempt = s == (alt ? 65 : 64) || s == (alt ? 66 : 65) || s == (alt ? 67 : 66);
        uint32_t limit = relative ? 65536 : 32768;
        if (s == 12) limit += 19980;
        if (!exempt && n > limit) return Fail(msg, sizeCode);
        if (n > kMaxSection) return Fail(msg, sizeCode);
        if (s <= 11) {
            firstTwelve += n;
            if (!relative && firstTwelve > 32768) return Fail(msg, sizeCode);
        }
        int rc = Place(cnv, mem, msg, s, out.p, n);
        if (rc) return rc;
        pos += n;
        if (padPlan[s] && pos % 4) {
            tagMEDBLOCK& b = ConvBlocks(mem)[cs[s].block];
            uint32_t pad = 4 - pos % 4;
            if (b.freeBytes >= pad && cs[s].address + n == b.address + (b.size - b.freeBytes)) {
                std::memset(cs[s].address + n, 0xFF, pad);
                b.freeBytes -= pad;
                pads[s] = uint8_t(pad);
                pos += pad;
            }
        }
        std::memset(out.p, 0, n);
    }
    uint32_t newOffsets[FCR_SECTIONS];
    for (int s = 0; s < FCR_SECTIONS; ++s) newOffsets[s] = offsets[s] ? starts[s] : 0;
    fcrhedput(mem, newOffsets, machine);
    fcrhedlen(mem, machine);
    for (int s = 0; s < FCR_SECTIONS; ++s) cs[s].length = uint16_t(cs[s].length + pads[s]);
    Put32(h + 16, pos, machine);
    uint8_t target = cnv->codePair & 0x0F;
    h[32] = uint8_t(target | (cnv->targetFamily == 3 ? 0x80 : 0));
    Put16(h + 230, uint16_t(cs[9].length + cs[10].length + cs[11].length), machine);
    return result;
}

}  // namespace fcr
