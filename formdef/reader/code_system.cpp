// Shift-JIS <-> UCS-2 through the system's code page 932 chart (glibc
// iconv), without the conversion runtime.
#include <iconv.h>

#include <cstring>
#include <string>

#include "formdef/reader/fcr_internal.h"
#include "kxc_tables.h"

namespace fcr {

namespace {

// Converts text one character at a time, so that one character without a mapping can be replaced
// while the rest goes on. Both converters open an Iconv in the byte order chosen by kind, collect
// the results in a string and copy it to dst only once the whole is known to fit. Failures return
// -1 and leave *outlen at 0.
class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv() {
        if (Ok()) iconv_close(m_cd);
    }
    // A copy would close the same descriptor twice.
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool Ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    // One character's bytes; false when the chart has no form for it.
    bool One(const uint8_t* in, size_t len, std::string& out) {
        // Returns the descriptor to its initial state, so a failed character cannot affect the
        // next.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char buf[8];
        char* ip = reinterpret_cast<char*>(const_cast<uint8_t*>(in));
        char* op = buf;
        size_t il = len, ol = sizeof buf;
        if (iconv(m_cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return false;
        out.assign(buf, op - buf);
        return true;
    }

private:
    iconv_t m_cd;
};

int CopyBytes(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen) {
    if (srclen > dstlen) return -1;
    std::memcpy(dst, src, srclen);
    *outlen = srclen;
    return 0;
}

}  // namespace

int fccsjistoucs2(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
                  uint8_t mode, const char*, const char*, int kind) {
    *outlen = 0;
    if (srclen == 0) return 0;
    // Low four bits equal to 1 mean a plain copy: 0x11 copies, 0x12 converts.
    if ((mode & 0x0F) == 1) return CopyBytes(src, srclen, dst, dstlen, outlen);
    bool big = kind == 9;
    Iconv cv(big ? "UCS-2BE" : "UCS-2LE", "CP932");
    if (!cv.Ok()) return -1;
    std::string all, one;
    for (uint32_t i = 0; i < srclen;) {
        // A lead byte in last place has no partner and goes alone: 82 A0 82 is taken as 2 bytes,
        // then 1.
        uint32_t len = (kxc::IsSjisLead(src[i]) && i + 1 < srclen) ? 2 : 1;
        if (!cv.One(src + i, len, one)) {
            // As the system conversion does: an invalid character becomes the
            // katakana middle dot (a lone byte a question mark).
            one = len == 2 ? (big ? std::string("\x30\xFB", 2) : std::string("\xFB\x30", 2))
                           : (big ? std::string("\x00\x3F", 2) : std::string("\x3F\x00", 2));
        }
        all += one;
        i += len;
    }
    if (all.empty() || all.size() > dstlen) return -1;
    std::memcpy(dst, all.data(), all.size());
    *outlen = uint32_t(all.size());
    return 0;
}

int fccucs2tosjis(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
                  uint8_t mode, const char* halfSubst, const char*, int kind) {
    *outlen = 0;
    if (srclen == 0) return 0;
    if ((mode & 0x0F) == 1) return CopyBytes(src, srclen, dst, dstlen, outlen);
    bool big = kind == 22;
    Iconv cv("CP932", big ? "UCS-2BE" : "UCS-2LE");
    if (!cv.Ok()) return -1;
    std::string all, one;
    int res = 0;
    // An odd last byte is ignored; srclen 1 therefore converts nothing and ends in -1.
    for (uint32_t i = 0; i + 1 < srclen; i += 2) {
        if (!cv.One(src + i, 2, one)) {
            // An empty halfSubst drops the character.
            one = halfSubst ? halfSubst : "?";
            res |= 1;
        }
        all += one;
    }
    if (all.empty() || all.size() > dstlen) return -1;
    std::memcpy(dst, all.data(), all.size());
    *outlen = uint32_t(all.size());
    // 1 tells the caller that the output is complete but holds substitutions.
    return res;
}

}  // namespace fcr
