// The reader's C entries: fcrmain runs the two passes that read a definition
// into a converted image; fcmfree and fcrcancel release it.
#include <memory>
#include <new>
#include <string>

#include "formdef/reader/fcr_internal.h"
#include "platform/registry/registry.h"

namespace fcr {

// Turns a screen or print-form definition into a converted image in two passes over the same
// input, and releases that memory again. fcrmain locates the input, reads and converts the header,
// then reads the sections and converts them with that header at hand. Before each conversion
// fcrsetcnv checks the caller's codes and fills the control record, which also carries the runtime
// binding from pass to pass. Failures from the block setup on go through ErrEnd, while fcrcancel
// lets the caller give up an image or an open handle.
void fcmsgset(tagMSGPB* msg, int code) {
    if (!msg) return;
    msg->lastCode = code;
    // Message mode would hand the code's message to the hook, which shows
    // nothing in this library.
}

namespace {

// The caller's name is restored, and the suffix buffer freed, on every way out.
struct NameGuard {
    tagINMEDPB* in;
    char* saved;
    std::unique_ptr<char[]> buffer;
    ~NameGuard() { in->name = saved; }
};

// Common end of a failed read. A handle of read mode 1 is closed with its error ignored, since the
// failure already has a code, and handle and mode are cleared so that a later fcrcancel does not
// close it twice. The caller's releaseMode decides which images are freed. A null cnv means that
// no conversion was started.
void ErrEnd(tagINMEDPB* in, tagMEMORYPB* mem, tagMSGPB* msg, tagCNVPB* cnv) {
    if (in->readMode == 1) {
        uint32_t err = 0;
        fcsclose(in->handle, &err);
        in->handle = 0;
        in->readMode = 0;
    }
    fcmfree(mem, msg, mem->releaseMode);
    if (cnv) miconv_relase(&cnv->bind);
}

// Tries the name with one suffix after another until fckinfile accepts it. On success in->name is
// left on the guard's buffer, so the read that follows uses the found name; the guard puts the
// caller's pointer back when fcrmain returns. On failure the code of the last candidate is
// returned.
int SuffixSearch(tagINMEDPB* in, tagMSGPB* msg, NameGuard& guard) {
    std::string list;
    {
        using namespace platform::registry;
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane\\LAYA\\CurrentVersion", 0, KEY_READ, &key) ==
            ERROR_SUCCESS) {
            char value[256] = {};
            DWORD type = 0, cb = sizeof value;
            // cb counts the terminator, so a stored "PMD" gives 4 and an empty string 1. An empty,
            // unterminated or oversized value leaves the list empty and the defaults apply.
            if (RegQueryValueEx(key, "SMDACS_SUF", nullptr, &type, reinterpret_cast<BYTE*>(value), &cb) ==
                    ERROR_SUCCESS &&
                type == REG_SZ && cb > 1 && cb <= sizeof value && value[cb - 1] == 0)
                list = value;
            RegCloseKey(key);
        }
    }
    if (list.empty()) list = (in->flags & 0x08) ? "PMU;SMU" : "PMD;PXD;SMD";
    std::string base(in->name ? in->name : "");
    if (base.size() > 260) base.resize(260);
    // Room for the name, a dot, three letters and the terminator.
    guard.buffer.reset(new (std::nothrow) char[base.size() + 8]());
    if (!guard.buffer) return kErrNoMemory;
    in->name = guard.buffer.get();
    int last = kErrNotFound;
    size_t at = 0;
    while (at < list.size()) {
        size_t semi = list.find(';', at);
        std::string entry = list.substr(at, semi == std::string::npos ? std::string::npos : semi - at);
        // An empty entry ends the search: in "PMD;;SMD" the SMD is not tried.
        if (entry.empty()) break;
        // The buffer size relies on this cut: 260 + 1 + 3 + 1 = 265 bytes of at most 268.
        if (entry.size() > 3) entry.resize(3);
        std::string candidate = base + "." + entry;
        std::memcpy(guard.buffer.get(), candidate.c_str(), candidate.size() + 1);
        last = fckinfile(candidate.c_str());
        if (last == 0) {
            // The suffix goes onto the caller's own text, which must have room for up to four more
            // characters: "FORM" becomes "FORM.PMD".
            if ((in->searchFlags & 0x02) && guard.saved) {
                std::string suffix = "." + entry;
                std::strcat(guard.saved, suffix.c_str());
            }
            return 0;
        }
        if (semi == std::string::npos) break;
        at = semi + 1;
    }
    in->name = guard.saved;
    if (last != kErrOtherSystem) fcmsgset(msg, last);
    return last;
}

// Converts the substitution texts into the target code.
int ConvertSubst(tagINMEDPB* in, tagCNVPB* cnv) {
    uint8_t t = in->targetCode, s = in->sourceCode;
    uint8_t use = in->runtimeUse;
    const auto* half = reinterpret_cast<const uint8_t*>(in->halfSubst);
    const auto* full = reinterpret_cast<const uint8_t*>(in->fullSubst);
    uint32_t hl = uint32_t(std::strlen(in->halfSubst)), fl = uint32_t(std::strlen(in->fullSubst));
    uint8_t h[32] = {}, f[32] = {};
    uint32_t hn = 0, fn = 0;
    int rh = 0, rf = 0;
    // The target code picks the routine; mode 1 handles the one-byte text and mode 2 the two-byte
    // text.
    if (t <= 2) {
        uint16_t v = t == 0 ? 1 : 3;
        rh = sjistoebkxc(half, hl, h, 31, &hn, v, 1, nullptr, nullptr, use, &cnv->bind);
        rf = sjistoebkxc(full, fl, f, 31, &fn, v, 2, nullptr, nullptr, use, &cnv->bind);
    } else if (t == 3) {
        rh = sjistou90(half, hl, h, 31, &hn, 0, 1, nullptr, nullptr, use, &cnv->bind);
        rf = sjistou90(full, fl, f, 31, &fn, 0, 2, nullptr, nullptr, use, &cnv->bind);
    } else if (t == 5 || t == 6 || (t == 128 && s == 5)) {
        std::memcpy(h, half, hn = std::min<uint32_t>(hl, 31));
        // Kind 12 stores the pair low byte first, kind 9 high byte first, so U+4E9C becomes 9C 4E
        // or 4E 9C.
        rf = fccsjistoucs2(full, fl, f, 31, &fn, 2, nullptr, nullptr, t == 6 ? 12 : 9);
    } else if (t == 7) {
        if (use == 2) return kErrS90OwnTables;
        rh = fccconvert(half, hl, h, 31, &hn, 0, 1, nullptr, nullptr, use, 14, &cnv->bind);
        rf = fccconvert(full, fl, f, 31, &fn, 0, 2, nullptr, nullptr, use, 14, &cnv->bind);
    } else {
        // Reached, for example, with target 128 and a source other than 5. The pointers are
        // cleared so that the record does not keep the unconverted texts.
        cnv->halfSubst = nullptr;
        cnv->fullSubst = nullptr;
        return 0;
    }
    // The results must be exactly one and two bytes long. The code 4, returned when a conversion
    // needs the runtime but own tables were demanded, is positive and so needs its own test.
    if (rh < 0 || rf < 0 || rh == 4 || rf == 4 || hn != 1 || fn != 2) return kErrParam;
    cnv->convHalf[0] = char(h[0]);
    cnv->convHalf[1] = 0;
    cnv->convFull[0] = char(f[0]);
    cnv->convFull[1] = char(f[1]);
    cnv->convFull[2] = 0;
    // From here the pointers lead into the record itself; a bytewise copy of it would still refer
    // to the arrays of the first one.
    cnv->halfSubst = cnv->convHalf;
    cnv->fullSubst = cnv->convFull;
    return 0;
}

}  // namespace

// Depends on level, kind, source code and source family of the input block, so fcrmain calls it
// after the header has been read, once per pass.
int fcrsetcnv(tagINMEDPB* in, tagCNVPB* cnv, int pass) {
    if (in->rawSection25 > 1 || in->rawSection26 > 1 || in->keepByteOrder > 1) return kErrParam;
    cnv->rawSection25 = in->rawSection25;
    cnv->rawSection26 = in->rawSection26;
    // Level 17 forces both switches on, whatever the caller passed.
    if (in->level == 17) cnv->rawSection25 = cnv->rawSection26 = 1;
    uint8_t s = in->sourceCode, t = in->targetCode;
    if (!(s <= 6 || s == 8)) return kErrParam;
    if (t != 128 && t > 8) return kErrParam;
    // Source in the high four bits, target in the low four: 1 to 5 gives 0x15. Target 128 repeats
    // the source, so source 3 gives 0x33.
    cnv->codePair = uint8_t(s * 16 + (t == 128 ? s : t));
    if (s < 3 && in->sourceFamily != 1) return kErrParam;
    if (s >= 3 && in->sourceFamily == 1) return kErrParam;
    uint8_t tf = in->targetFamily;
    if (t == 128) {
        tf = in->sourceFamily;
    } else if (tf == 0) {
        if (pass == 3) return kErrParam;
        // With no family given, targets 0 to 2 get family 1; other targets get 2 from sources 0 to
        // 2 and otherwise keep the source's family.
        tf = t < 3 ? 1 : s < 3 ? 2 : in->sourceFamily;
    } else if ((t < 3) != (tf == 1)) {
        // A stated family has to be 1 for targets 0 to 2 and must not be 1 for the others.
        return kErrParam;
    }
    if (!in->halfSubst || !in->fullSubst) return kErrParam;
    cnv->pass = uint8_t(pass);
    cnv->keepByteOrder = in->keepByteOrder;
    cnv->level = in->level;
    cnv->kind = in->kind;
    cnv->formatByte = in->formatByte;
    // Flags 0x0A with runtime use 2 give 0xA2.
    cnv->optionNibbles = uint8_t((in->flags & 0x0F) * 16 + (in->runtimeUse & 0x0F));
    cnv->sourceFamily = in->sourceFamily;
    cnv->targetFamily = tf;
    cnv->halfSubst = in->halfSubst;
    cnv->fullSubst = in->fullSubst;
    if ((in->flags & 0x02) && t != 4) return ConvertSubst(in, cnv);
    return 0;
}

namespace {

// Resets the record for pass 2 but carries the binding over. Wiping it would lose the pointers to
// the loaded runtime and its converters, and with them the means to release them.
void ClearKeepBinding(tagCNVPB* cnv) {
    tagICONVBIND bind = cnv->bind;
    std::memset(static_cast<void*>(cnv), 0, sizeof *cnv);
    cnv->bind = bind;
}

}  // namespace

}  // namespace fcr

using namespace fcr;

extern "C" {

int fcrmain(tagINMEDPB* in, tagMEMORYPB* mem, tagMSGPB* msg, uint8_t closeFlag) {
    if (!in || !mem || !msg || !mem->sections || !mem->blocks) return kErrParam;
    bool noReplace = false;
    // Mode 2 runs as mode 1, except that the fcrsecadr step near the end is skipped.
    if (mem->addressMode == 2) {
        mem->addressMode = 1;
        noReplace = true;
    }
    Frame frame{};
    FrameBinding binding(mem, frame);
    if (in->targetCode == 8) return kErrParam;
    NameGuard guard{in, in->name, nullptr};
    // In read mode 2 the name is an image address, not text, so it must stay out of these string
    // checks.
    if (in->handle == 0 && in->readMode != 2) {
        if (in->name && std::strcmp(in->name, FCR_MEDONMEMORY) == 0) return 0;
        int rc = (in->searchFlags & 0x01) ? SuffixSearch(in, msg, guard) : fckinfile(in->name);
        if (rc) {
            // SuffixSearch has stored its own message code by now; only the direct check still
            // needs it.
            if (!(in->searchFlags & 0x01) && rc != kErrOtherSystem) fcmsgset(msg, rc);
            return rc;
        }
    }
    if (in->readMode == 2 && (!in->name || in->handle == 0)) return kErrParam;
    // The conversion control record lives in this frame.
    auto cnvHolder = std::make_unique<tagCNVPB>();
    tagCNVPB* cnv = cnvHolder.get();
    if (!mem->callerBlocks) {
        int rc = fcmblkset(in->keepByteOrder, mem, msg, 1);
        if (rc) {
            ErrEnd(in, mem, msg, nullptr);
            return rc;
        }
    }
    // Pass 1: the header.
    ReadCursor cur;
    std::memset(static_cast<void*>(cnv), 0, sizeof *cnv);
    if (mem->buildTables == 1) fcrlaytbl(mem);
    // The close flag is held at 0 because pass 2 reads the same input again; the caller's flag is
    // passed on there.
    int rc = fcrreadmed(in, mem, msg, 0, 1, &cur);
    if (rc) {
        ErrEnd(in, mem, msg, cnv);
        return rc;
    }
    // The directory depends on a bit of header byte 33, so it can be built only once the header is
    // in memory.
    fcrsecdir(mem, (ReadSects(mem)[0].address[33] & 0x40) != 0);
    rc = fcrsetcnv(in, cnv, 1);
    if (rc) {
        fcmsgset(msg, rc);
        ErrEnd(in, mem, msg, cnv);
        return rc;
    }
    rc = fcranalyze(cnv, mem, nullptr, msg);
    if (rc < 0) {
        ErrEnd(in, mem, msg, cnv);
        return rc;
    }
    int result = rc;

    // Between the passes: the converted header leaves the image's block table.
    tagMEDBLOCK header = ConvBlocks(mem)[1];
    // The local copy now owns the header block, which must outlive the new block setup because the
    // second analysis takes it. Each later way out has to free it.
    ConvBlocks(mem)[1] = tagMEDBLOCK{};
    mem->convBlocks = 0;
    // Converted section 0 may still point into the header block, so its entry is cleared once that
    // block is freed.
    auto failWithHeader = [&](int code) {
        fcmblkfree(&header);
        ConvSects(mem)[0] = tagMEDSECT{};
        ErrEnd(in, mem, msg, cnv);
        return code;
    };
    if (!mem->callerBlocks) {
        fcmfree(mem, msg, 0);
        // Lengths are derived afresh: nothing of an earlier read may stay.
        for (int s = 0; s < FCR_SECTIONS; ++s) ReadSects(mem)[s] = tagMEDSECT{};
        rc = fcmblkset(in->keepByteOrder, mem, msg, 2);
        if (rc) return failWithHeader(rc);
    }

    // Pass 2: the sections.
    ClearKeepBinding(cnv);
    rc = fcrreadmed(in, mem, msg, closeFlag, 2, &cur);
    if (rc) return failWithHeader(rc);
    // Drops the section whose directory entry uses the header field chosen here. This runs after
    // the read and before the analysis, so the analysis meets an empty section.
    if (in->omitNameTable == 1) {
        uint16_t field = (in->level == 16 || in->level == 17) ? 288 : 204;
        uint8_t* h = ConvSects(mem)[0].address;
        for (int e = 0; e < FCR_SECTIONS; ++e) {
            const tagMEDSECDIR& d = mem->secDir[e];
            if (d.offsetField != field) continue;
            ReadSects(mem)[e].length = 0;
            ReadSects(mem)[e].address = nullptr;
            // Cleared only if the field lies wholly inside the header: offset 204 needs at least
            // 208 bytes.
            if (h && d.offsetField + 4u <= ConvSects(mem)[0].length) std::memset(h + d.offsetField, 0, 4);
            if (h && d.lengthField && d.lengthField + 2u <= ConvSects(mem)[0].length)
                std::memset(h + d.lengthField, 0, 2);
        }
    }
    rc = fcrsetcnv(in, cnv, 2);
    if (rc) {
        fcmsgset(msg, rc);
        return failWithHeader(rc);
    }
    rc = fcranalyze(cnv, mem, &header, msg);
    if (rc < 0) return failWithHeader(rc);
    // Non-negative results are merged as bits: 1 from the header and 2 from the sections give 3.
    result |= rc;
    fcmblkfree(&header);

    if (mem->addressMode == 1 && !noReplace) fcrsecadr(mem, in->keepByteOrder != 1);
    if (fcrhedflg(mem, 2, 1) == 1) fcrsecrot(mem, 1);
    // Mode 0 frees the read image; the converted one stays with the caller.
    fcmfree(mem, msg, 0);
    miconv_relase(&cnv->bind);
    return result;
}

int fcrcancel(tagINMEDPB* in, tagMEMORYPB* mem, tagMSGPB* msg) {
    if (!in || !mem) return kErrParam;
    if (mem->addressMode == 2) mem->addressMode = 1;
    if (in->readMode == 1) {
        uint32_t err = 0;
        int rc = fcsclose(in->handle, &err);
        // Handle and mode are cleared before the close result is looked at, so a repeated call
        // after a failed close goes straight to freeing both images.
        in->handle = 0;
        in->readMode = 0;
        if (rc) return kErrCloseFailed;
    }
    fcmfree(mem, msg, 2);
    return 0;
}

}  // extern "C"
