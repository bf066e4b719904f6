// Reading a definition into the read image: the header with its checks in
// pass 1, the sections one behind the other in pass 2.
#include "formdef/reader/fcr_internal.h"

namespace fcr {

namespace {

// Reads count bytes from the file or the memory image; kErrShort when fewer remain.
int ReadBytes(tagINMEDPB* in, ReadCursor* cur, uint8_t* dst, uint32_t count) {
    if (in->readMode == 2) {
        if (in->handle < cur->pos || in->handle - cur->pos < count) return kErrShort;
        std::memcpy(dst, reinterpret_cast<const uint8_t*>(in->name) + cur->pos, count);
        cur->pos += count;
        return 0;
    }
    uint32_t err = 0;
    int n = fcsread(in->handle, dst, count, &err);
    if (n < 0 || uint32_t(n) != count) return kErrShort;
    return 0;
}

int Fail(tagMSGPB* msg, int code) {
    fcmsgset(msg, code);
    return code;
}

}  // namespace

int fcrhedchk(tagINMEDPB* in, const uint8_t* h, uint32_t hlen, tagMSGPB* msg) {
    uint8_t level = h[9], kind = h[13];
    if (level == 0 && (kind & 0x80) && (h[8] & 0x80) && hlen >= 512) {
        static const uint8_t kCrLf[4] = {0x00, 0x0D, 0x0A, 0x00};
        static const uint8_t kZero[4] = {0, 0, 0, 0};
        if (std::memcmp(h + 508, kZero, 4) != 0 && std::memcmp(h + 508, kCrLf, 4) != 0)
            return Fail(msg, kErrHeader);
    }
    if (level != 0 && level != 16 && level != 17) return Fail(msg, kErrHeader);
    uint32_t total = GetBE32(h + 16);
    bool okSize;
    if (level == 0 && kind >= 1 && kind <= 7)
        okSize = total >= 256;
    else if (level == 0 && fccIsPmdFile(kind))
        okSize = total >= 1024;
    else
        okSize = total > 384;
    // The header read must lie inside the definition.
    if (!okSize || total < hlen) return Fail(msg, kErrHeader);
    uint32_t limit = (kind >= 128 && (kind & 0x7F) >= 9) ? 0x60000 : 0x40000;
    if (total > limit) return Fail(msg, kErrSize);
    uint8_t low = kind & 0x7F;
    bool okKind;
    if (level != 0)
        okKind = kind >= 1 && kind <= 7;
    else if (kind < 128)
        okKind = kind >= 1 && kind <= 17;
    else
        okKind = low >= 1 && low <= 17 && !(h[10] == 1 && low < 9);
    if (!okKind) return Fail(msg, kErrKind);
    uint8_t code = h[32] & 0x0F, rule = h[58];
    bool okCode;
    if (rule == 1)
        okCode = code == 4;
    else if (rule == 2)
        okCode = code == 4 || code == 8;
    else if (rule != 0)
        okCode = true;
    else
        okCode = code < 6 && !(code < 3 && (h[32] & 0x80)) && !(kind >= 128 && code != 4 && code != 5);
    if (!okCode) return Fail(msg, kErrCode);
    uint8_t t = in->targetCode;
    if (code == 8 && !(t == 5 || t == 6 || t == 128)) return Fail(msg, kErrParam);
    if (code == 5 && !((t >= 3 && t <= 6) || t == 128)) return Fail(msg, kErrParam);
    // Code types 7 and above cannot be converted from; the conversion
    // checks refuse them later, but only 8 is a source the tables know.
    if (in->level != 1) in->level = level;
    in->kind = kind;
    in->sourceCode = code;
    in->sourceFamily = code < 3 ? 1 : (h[32] & 0x80) ? 3 : 2;
    in->formatByte = (level == 16 || level == 17) ? (hlen > 266 ? h[266] : 0) : h[158];
    in->size = total;
    return 0;
}

int fcrreadmed(tagINMEDPB* in, tagMEMORYPB* mem, tagMSGPB* msg, uint8_t closeFlag, int pass,
               ReadCursor* cur) {
    if (in->readMode != 2 && in->readMode != 1 && in->handle == 0) {
        // The open hook of open mode 2 does nothing in this library.
        uint32_t handle = 0, err = 0;
        int rc = fcsopenfile(in->name, in->openMode == 1 ? 32 : 18, &handle, &err);
        if (rc) {
            if (rc != kErrOtherSystem) fcmsgset(msg, rc);
            return rc;
        }
        in->handle = handle;
        in->readMode = 1;
    }
    tagMEDSECT* sects = ReadSects(mem);
    if (pass == 1) {
        tagMEDBLOCK* blk = &ReadBlocks(mem)[1];
        if (!blk->address || blk->size < 1024) return Fail(msg, kErrNoMemory);
        uint8_t* h = blk->address;
        sects[0].address = h;
        sects[0].block = 1;
        cur->pos = 0;
        in->level = 0;  // an out field; 1 only when this file carries the Unicode marker
        if (in->readMode != 2) {
            uint32_t err = 0;
            if (fcslseek(in->handle, 0, 0, &err) != 0) return Fail(msg, kErrShort);
        }
        if (ReadBytes(in, cur, h, 256)) return Fail(msg, kErrShort);
        uint8_t kind = h[13] == kUnicodeMarker ? h[55] : h[13];
        if (h[9] == 0 && fccIsPmdFile(kind)) {
            if (ReadBytes(in, cur, h + 256, 768)) return Fail(msg, kErrShort);
            sects[0].length = 1024;
        } else if (h[9] == 0 && kind <= 7) {
            sects[0].length = 256;
        } else {
            if (ReadBytes(in, cur, h + 256, 128)) return Fail(msg, kErrShort);
            sects[0].length = 384;
        }
        blk->freeBytes = blk->size - sects[0].length;
        bool unicodeExpected = (in->flags & 0x08) != 0;
        if (h[13] != kUnicodeMarker) {
            if (unicodeExpected) return Fail(msg, kErrNoUnicodeMarker);
        } else {
            if (!unicodeExpected) return Fail(msg, kErrKind);
            h[13] = h[55];
            h[55] = 0;
            in->level = 1;
        }
        return fcrhedchk(in, h, sects[0].length, msg);
    }
    // Pass 2: the sections follow the header's derived length one behind the
    // other; a file is positioned there as a memory image is.
    if (in->readMode == 2) {
        cur->pos = sects[0].length;
    } else {
        uint32_t err = 0;
        if (fcslseek(in->handle, int32_t(sects[0].length), 0, &err) != int(sects[0].length))
            return Fail(msg, kErrShort);
    }
    for (int s = 1; s < FCR_SECTIONS; ++s) {
        if (sects[s].length == 0) continue;
        int rc = fcmsecput(mem, 0, s);
        if (rc) return Fail(msg, rc);
        if (ReadBytes(in, cur, sects[s].address, sects[s].length)) return Fail(msg, kErrShort);
    }
    if (in->readMode != 2 && closeFlag == 1) {
        uint32_t err = 0;
        int rc = fcsclose(in->handle, &err);
        in->handle = 0;
        in->readMode = 0;
        if (rc) return kErrCloseFailed;
    }
    return 0;
}

}  // namespace fcr
