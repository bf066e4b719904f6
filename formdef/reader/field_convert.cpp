// Field conversion of definition records: integers byte-reversed, zoned
// decimal numbers between character families, texts between character codes.
#include <algorithm>
#include <memory>

#include "formdef/reader/fcr_internal.h"

namespace fcr {

namespace {

// Converts definition records field by field: fcrcnvfix walks the records of a layout, fcrcnvrec
// picks the field descriptions, and fcrcnvdesc sends each field to text conversion, zoned number
// conversion, byte reversal or a plain copy. Text goes through ConvertText to ConvertElement,
// which chooses the conversion routine from the code pair. Input and output positions advance
// separately, because converted text can change its length. The tagCNVPB block carries the shared
// state: codes, families and active classes go in, output length and numeric state come out.
// Negative results stop the walk; the others are ORed together.
constexpr uint32_t kElementMax = 20480;

enum class Route { Own, OwnSystem, RuntimeA, RuntimeB, SystemToUcs2, Copy, Swap, Param };

// How a negative conversion result becomes a reader code.
int MapResult(int r, Route route) {
    if (route == Route::SystemToUcs2) return r == -4 ? kErrNoMemory : kErrUnconvertible;
    switch (r) {
        case -1: return kErrBadData;
        // Only -2 depends on the runtime group: bad data for RuntimeB, unconvertible for the other
        // routes that get here.
        case -2: return route == Route::RuntimeB ? kErrBadData : kErrUnconvertible;
        case -3: return kErrNoRuntime;
        case -4: return kErrNoMemory;
        default: return kErrUnconvertible;
    }
}

// Sorts the conversion kinds into the two runtime routes. Both make the same fccconvert call; the
// difference shows only in MapResult.
bool RuntimeB(int kind) {
    switch (kind) {
        case 1:
        case 6:
        case 8:
        case 10:
        case 11:
        case 13:
        case 17:
        case 18:
        case 19: return true;
        default: return false;
    }
}

// One element of a text field; textMode 1, 2 or 0x13.
int ConvertElement(const uint8_t* src, uint16_t size, uint8_t* dst, uint32_t room, uint32_t* outlen,
                   uint8_t textMode, tagCNVPB* cnv) {
    // The high four bits are the source code and the low four the target code: 0x34 gives s = 3
    // and t = 4, which selects fcceuctosjis.
    int s = cnv->codePair >> 4, t = cnv->codePair & 0x0F;
    bool sb = textMode == 1, db = textMode == 2, mx = !sb && !db;
    bool kxcS = s <= 2, kxcT = t <= 2, ucsT = t == 5 || t == 6;
    uint8_t use = cnv->optionNibbles & 0x0F;
    const char* half = cnv->halfSubst;
    const char* full = cnv->fullSubst;
    uint16_t vS = uint16_t(s + 1), vT = uint16_t(t + 1);
    int kind = 0;
    int (*own)(const uint8_t*, uint32_t, uint8_t*, uint32_t, uint32_t*, uint16_t, uint8_t, const char*,
               const char*, uint8_t, tagICONVBIND*) = nullptr;
    uint16_t variant = 0;
    // A pair that no branch below handles keeps this route and ends as kErrParam with the output
    // untouched, as does source 6 outside mode 0x13.
    Route route = Route::Param;
    uint8_t mode = textMode;
    if (kxcS) {
        if (t == 3)
            own = fcckxctoeuc, variant = vS;
        else if (t == 4)
            own = ebkxctosjis, variant = vS;
        else if (t == 7)
            kind = 15, variant = vS;
        else if (ucsT)
            kind = sb ? 6 : (t == 5 ? 10 : 13), variant = vS;
    } else if (s == 3) {
        if (kxcT)
            own = fcceuctokxc, variant = vT;
        else if (t == 4)
            own = fcceuctosjis;
        else if (ucsT)
            kind = sb ? 1 : (t == 5 ? 8 : 11);
    } else if (s == 4) {
        if (kxcT)
            own = sjistoebkxc, variant = vT;
        else if (t == 3)
            own = sjistou90;
        else if (t == 7)
            kind = 14;
        else if (ucsT)
            route = sb ? Route::Copy : Route::SystemToUcs2;
    } else if (s == 5) {
        if (t == 3)
            kind = sb ? 3 : 24;
        else if (t == 4)
            route = sb ? Route::Copy : Route::OwnSystem;
        else if (t == 7)
            kind = sb ? 14 : 25;
        else if (ucsT)
            route = (sb || t == 5) ? Route::Copy : Route::Swap;
    } else if (s == 6) {
        if (ucsT && mx) route = t == 6 ? Route::Copy : Route::Swap;
    } else if (s == 8) {
        if (ucsT) kind = sb ? 17 : (t == 5 ? 18 : 19);
    }
    if (own) route = Route::Own;
    if (kind) route = RuntimeB(kind) ? Route::RuntimeB : Route::RuntimeA;
    if ((kind == 24 || kind == 25) && db) mode = 0x12;
    // With option value 2 no runtime conversion is tried; the code is the same one that a result
    // of 4 from fccconvert gives below.
    if (kind && use == 2) return kErrS90OwnTables;
    int r = 0;
    uint32_t n = 0;
    switch (route) {
        case Route::Param: return kErrParam;
        case Route::Copy:
        case Route::Swap:
            // This route does not look at room. The limit relies on ConvertText handing over at
            // least kElementMax bytes of output.
            if (size > kElementMax) return kErrUnconvertible;
            std::memcpy(dst, src, size);
            if (route == Route::Swap)
                for (uint32_t i = 0; i + 1 < size; i += 2) std::swap(dst[i], dst[i + 1]);
            *outlen = size;
            return 0;
        case Route::Own: r = own(src, size, dst, room, &n, variant, mode, half, full, use, &cnv->bind); break;
        case Route::OwnSystem: r = fccucs2tosjis(src, size, dst, room, &n, mode, half, full, 22); break;
        case Route::SystemToUcs2:
            r = fccsjistoucs2(src, size, dst, room, &n, mode, half, full, t == 5 ? 9 : 12);
            break;
        case Route::RuntimeA:
        case Route::RuntimeB:
            r = fccconvert(src, size, dst, room, &n, variant, mode, half, full, use, kind, &cnv->bind);
            if (r == 4) return kErrS90OwnTables;
            break;
    }
    if (r < 0) return MapResult(r, route);
    *outlen = n;
    return r;
}

// Packs the converted elements without gaps, so an element starts where the previous output ended
// and not at e * size. On failure outlen tells the bytes of the elements completed before; a count
// of 0 gives length 0 and result 0.
int ConvertText(const uint8_t* src, uint16_t size, uint8_t* dst, uint32_t* outlen, uint16_t count,
                tagCNVPB* cnv, tagMSGPB* msg, uint32_t dstAvail, uint8_t textMode) {
    uint32_t total = 0;
    int res = 0;
    for (uint16_t e = 0; e < count; ++e) {
        uint32_t room = dstAvail - total;
        uint32_t n = 0;
        int r;
        if (room >= kElementMax) {
            r = ConvertElement(src + size_t(e) * size, size, dst + total, kElementMax, &n, textMode, cnv);
        } else {
            // Near the end of the section buffer: convert aside, so that a
            // text that does not fit tells a section that is too long.
            std::unique_ptr<uint8_t[]> tmp(new uint8_t[kElementMax]);
            r = ConvertElement(src + size_t(e) * size, size, tmp.get(), kElementMax, &n, textMode, cnv);
            if (r >= 0 && n > room) r = kErrSize;
            if (r >= 0) std::memcpy(dst + total, tmp.get(), n);
        }
        if (r < 0) {
            fcmsgset(msg, r);
            *outlen = total;
            return r;
        }
        res |= r;
        total += n;
    }
    *outlen = total;
    return res;
}

bool Has1024Header(const tagCNVPB* cnv) {
    return (cnv->level == 0 || cnv->level == 1) && fccIsPmdFile(cnv->kind);
}

}  // namespace

int fcrcnvsb(const uint8_t* src, uint16_t size, uint8_t* dst, uint32_t* outlen, uint16_t count, tagCNVPB* cnv,
             tagMSGPB* msg, uint32_t dstAvail) {
    return ConvertText(src, size, dst, outlen, count, cnv, msg, dstAvail, 1);
}

int fcrcnvdb(const uint8_t* src, uint16_t size, uint8_t* dst, uint32_t* outlen, uint16_t count, tagCNVPB* cnv,
             tagMSGPB* msg, uint32_t dstAvail) {
    return ConvertText(src, size, dst, outlen, count, cnv, msg, dstAvail, 2);
}

int fcrcnvmx(const uint8_t* src, uint16_t size, uint8_t* dst, uint32_t* outlen, uint16_t count, tagCNVPB* cnv,
             tagMSGPB* msg, uint32_t dstAvail) {
    return ConvertText(src, size, dst, outlen, count, cnv, msg, dstAvail, 0x13);
}

// Converts a zoned number at unchanged length. The first byte decides the form: 0x00 or a blank
// turns the whole output into zeros or target blanks without a look at the rest, anything else
// must be digits. numericState records the case as 0, 1 or 2 and stays as it was for size 0, equal
// families and bad data.
int fcrcnvnum(const uint8_t* src, uint8_t* dst, uint16_t size, tagCNVPB* cnv, tagMSGPB* msg) {
    int sf = cnv->sourceFamily, tf = cnv->targetFamily;
    if (size == 0) return 0;
    if (sf == tf) {
        std::memcpy(dst, src, size);
        return 0;
    }
    if (src[0] == 0x00) {
        std::memset(dst, 0, size);
        cnv->numericState = 0;
        return 0;
    }
    uint8_t srcBlank = sf == 1 ? 0x40 : 0x20, dstBlank = tf == 1 ? 0x40 : 0x20;
    if (src[0] == srcBlank) {
        std::memset(dst, dstBlank, size);
        cnv->numericState = 1;
        return 0;
    }
    for (uint16_t i = 0; i < size; ++i) {
        uint8_t b = src[i];
        int digit = -1, sign = 0;  // sign: 1 positive, -1 negative
        if (sf == 1) {
            if (b >= 0xF0 && b <= 0xF9)
                digit = b - 0xF0;
            else if (b >= 0xC0 && b <= 0xC9)
                digit = b - 0xC0, sign = 1;
            else if (b >= 0xD0 && b <= 0xD9)
                digit = b - 0xD0, sign = -1;
        } else if (b >= 0x30 && b <= 0x39) {
            // Families other than 1 share these unsigned digits and differ only in the signed ones
            // below.
            digit = b - 0x30;
        } else if (sf == 2) {
            if (b >= 0x40 && b <= 0x49)
                digit = b - 0x40, sign = 1;
            else if (b >= 0x50 && b <= 0x59)
                digit = b - 0x50, sign = -1;
        } else {
            if (b == '{')
                digit = 0, sign = 1;
            else if (b >= 'A' && b <= 'I')
                digit = b - 'A' + 1, sign = 1;
            else if (b == '}')
                digit = 0, sign = -1;
            else if (b >= 'J' && b <= 'R')
                digit = b - 'J' + 1, sign = -1;
        }
        // A signed digit is accepted only in the last byte. Bytes converted before a bad one
        // remain in dst.
        if (digit < 0 || (sign != 0 && i + 1 < size)) {
            fcmsgset(msg, kErrBadData);
            return kErrBadData;
        }
        // Example: 0xD3 from family 1 is a negative 3. It becomes 0x53 in family 2 and 'L' in
        // family 3 ('J' + 3 - 1).
        uint8_t o;
        if (sign == 0) {
            o = uint8_t(tf == 1 ? 0xF0 + digit : 0x30 + digit);
        } else if (tf == 1) {
            o = uint8_t((sign > 0 ? 0xC0 : 0xD0) + digit);
        } else if (tf == 2) {
            o = uint8_t((sign > 0 ? 0x40 : 0x50) + digit);
        } else if (digit == 0) {
            o = sign > 0 ? '{' : '}';
        } else {
            o = uint8_t((sign > 0 ? 'A' : 'J') + digit - 1);
        }
        dst[i] = o;
    }
    cnv->numericState = 2;
    return 0;
}

int fcrcnvrec(const uint8_t* src, uint8_t* dst, uint16_t fieldCount, uint16_t firstField, tagCNVPB* cnv,
              tagMEMORYPB* mem, tagMSGPB* msg, uint32_t srcAvail, uint32_t dstAvail) {
    if (uint32_t(firstField) + fieldCount > FCR_FIELDS) {
        fcmsgset(msg, kErrParam);
        return kErrParam;
    }
    return fcrcnvdesc(src, dst, mem->fields + firstField, fieldCount, cnv, msg, srcAvail, dstAvail);
}

// After success and after a failure outLength tells the bytes of the fields completed so far. A
// failing field is not counted, even if some of its elements were already written.
int fcrcnvdesc(const uint8_t* src, uint8_t* dst, const tagMEDFIELD* fields, uint16_t fieldCount,
               tagCNVPB* cnv, tagMSGPB* msg, uint32_t srcAvail, uint32_t dstAvail) {
    uint32_t in = 0, out = 0;
    int res = 0;
    auto fail = [&](int code) {
        fcmsgset(msg, code);
        cnv->outLength = out;
        return code;
    };
    for (uint16_t f = 0; f < fieldCount; ++f) {
        const tagMEDFIELD& d = fields[f];
        uint32_t bytes = uint32_t(d.size) * d.count;
        // Comparing with the bytes left avoids the sum in + bytes, which could wrap for a large
        // size and count.
        if (bytes > srcAvail - in) return fail(kErrParam);
        // A class that is not switched on leaves 0 here and the field is copied unchanged, so an
        // integer field keeps its byte order when its class is off.
        uint16_t active = cnv->activeClasses & d.cls;
        const uint8_t* s = src + in;
        if (active == 0) {
            if (bytes > dstAvail - out) return fail(kErrSize);
            std::memcpy(dst + out, s, bytes);
            out += bytes;
        } else if (active == FCR_CLS_T1 || active == FCR_CLS_T2 || active == FCR_CLS_T3) {
            uint32_t n = 0;
            // Room is checked inside ConvertText, since the output length of a text is not known
            // beforehand as it is for the other classes.
            auto fn = active == FCR_CLS_T1 ? fcrcnvsb : active == FCR_CLS_T2 ? fcrcnvdb : fcrcnvmx;
            int r = fn(s, d.size, dst + out, &n, d.count, cnv, msg, dstAvail - out);
            if (r < 0) return fail(r);
            res |= r;
            out += n;
        } else if (active == FCR_CLS_K) {
            if (bytes > dstAvail - out) return fail(kErrSize);
            for (uint16_t e = 0; e < d.count; ++e) {
                int r = fcrcnvnum(s + size_t(e) * d.size, dst + out + size_t(e) * d.size, d.size, cnv, msg);
                // fcrcnvnum has already set the message, so only the length is stored here.
                if (r) {
                    cnv->outLength = out;
                    return r;
                }
            }
            out += bytes;
        } else if (active == FCR_CLS_I2 || active == FCR_CLS_I4) {
            if (bytes > dstAvail - out) return fail(kErrSize);
            // Each element is reversed on its own: size 4 turns 12 34 56 78 into 78 56 34 12.
            for (uint16_t e = 0; e < d.count; ++e)
                for (uint16_t b = 0; b < d.size; ++b)
                    dst[out + size_t(e) * d.size + b] = s[size_t(e) * d.size + (d.size - 1 - b)];
            out += bytes;
        } else {
            return fail(kErrParam);
        }
        in += bytes;
    }
    cnv->outLength = out;
    return res;
}

// The source advances by recordSize whatever the fields consumed, the output by the length
// produced, so records that grow or shrink still follow one another directly.
int fcrcnvfix(const uint8_t* src, uint8_t* dst, const tagMEDLAYOUT* layout, tagCNVPB* cnv, tagMEMORYPB* mem,
              tagMSGPB* msg, uint32_t srcAvail, uint32_t dstAvail) {
    uint32_t in = 0, out = 0;
    int res = 0;
    const tagMEDLAYOUT& l84 = mem->layouts[84];
    // Layout 84 is recognised by its values and not by its address or count, because fcranalyze
    // passes a local copy with a count of its own.
    bool isL84 = layout->firstField == l84.firstField && layout->fieldCount == l84.fieldCount &&
                 layout->recordSize == l84.recordSize;
    int s = cnv->codePair >> 4, t = cnv->codePair & 0x0F;
    // The rule holds for a pair such as 0x34, but not for equal codes, for pairs within codes 0 to
    // 2 such as 0x12, or for 0x37.
    bool l84Rule = isL84 && !Has1024Header(cnv) && s != t && !(s <= 2 && t <= 2) && !(s == 3 && t == 7);
    for (uint32_t r = 0; r < layout->count; ++r) {
        if (layout->recordSize > srcAvail - in) {
            fcmsgset(msg, kErrParam);
            return kErrParam;
        }
        int rc = fcrcnvrec(src + in, dst + out, layout->fieldCount, layout->firstField, cnv, mem, msg,
                           srcAvail - in, dstAvail - out);
        if (rc < 0) {
            // fcrcnvdesc counted from the start of the failing record; adding out includes the
            // records before it.
            cnv->outLength += out;
            return rc;
        }
        res |= rc;
        uint32_t n = cnv->outLength;
        uint8_t* rec = dst + out;
        // The test reads the converted record, so the offsets are output positions; n >= 24 makes
        // sure that bytes 22 and 23 exist.
        if (l84Rule && n >= 24 && (rec[9] & 0x0F) <= 2) {
            // Conversion goes through a separate buffer, as the result may be longer than the two
            // bytes it came from. At most two bytes go back, so the record keeps its length.
            uint8_t tmp[kElementMax];
            uint32_t m = 0;
            rc = fcrcnvsb(rec + 22, 2, tmp, &m, 1, cnv, msg, sizeof tmp);
            if (rc < 0) {
                cnv->outLength = out + n;
                return rc;
            }
            res |= rc;
            std::memcpy(rec + 22, tmp, std::min<uint32_t>(m, 2));
        }
        in += layout->recordSize;
        out += n;
    }
    cnv->outLength = out;
    return res;
}

}  // namespace fcr
