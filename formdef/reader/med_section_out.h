// The output cursor of a record kind handler over its section buffer, and the
// fixed-record conversion the handlers build their output from.
#pragma once

#include <cstdint>

#include "formdef/reader/fcr_internal.h"

namespace fcr::sec {

struct Out {
    SecCtx& c;
    uint32_t n = 0;
    int res = 0;
    uint8_t* at() { return c.out + n; }
    uint32_t room() const { return c.outAvail - n; }
};

// Converts count records of a layout; src must hold them (checked).
inline int Fix(SecCtx& c, const uint8_t* src, uint32_t srcAvail, Out& o, int layout, uint32_t count) {
    if (layout <= 0 || layout >= FCR_LAYOUTS) return c.Fail(kErrParam);
    tagMEDLAYOUT l = c.mem->layouts[layout];
    l.count = count;
    if (uint64_t(l.recordSize) * count > srcAvail) return c.Fail(kErrBadData);
    if (count == 0) return 0;
    int r = fcrcnvfix(src, o.at(), &l, c.cnv, c.mem, c.msg, srcAvail, o.room());
    if (r < 0) return r;
    o.res |= r;
    o.n += c.cnv->outLength;
    return 0;
}

inline uint32_t Size(const SecCtx& c, int layout) {
    return layout > 0 && layout < FCR_LAYOUTS ? c.mem->layouts[layout].recordSize : 0;
}

inline int Done(SecCtx& c, const Out& o) {
    c.cnv->outLength = o.n;
    return o.res;
}

}  // namespace fcr::sec
