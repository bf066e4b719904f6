// The memory image of a definition: zero-filled blocks, placing sections into
// them, and the header work on section offsets, addresses and lengths.
#include <cstdlib>

#include "formdef/reader/fcr_internal.h"

namespace fcr {

namespace {

// With no converted header in place the length is 0, so FieldInside refuses each field and nothing
// is read or written.
uint32_t HeaderLength(tagMEMORYPB* mem) {
    return ConvSects(mem)[0].address ? ConvSects(mem)[0].length : 0;
}

// Whether a 4-byte field at off lies inside a header of len bytes (fields at
// 384 and beyond only count for 1024-byte headers).
bool FieldInside(uint32_t off, uint32_t width, uint32_t len) {
    if (off == 0 || off + width > len) return false;
    if (off >= 384 && len < 1024) return false;
    return true;
}

}  // namespace

int OverflowEntry(const tagMEMORYPB* mem) {
    // The alternative order moves standard section 63 to entry 64; the
    // directory then gives entry 63 an offset field.
    return mem->secDir[63].offsetField != 0 ? 64 : 63;
}

// The block is filled in only after the allocation succeeded; a failure leaves it as it was.
void* fcmblkget(tagMEDBLOCK* block, uint32_t size) {
    uintptr_t handle = 0;
    void* p = fralloc(size, &handle);
    if (!p) return nullptr;
    block->address = static_cast<uint8_t*>(p);
    block->handle = handle;
    block->size = size;
    block->freeBytes = size;
    return p;
}

// A nonzero handle marks the block that owns its memory. The further blocks carved by fcmaddblk
// have handle 0, so they are just cleared and the shared area is freed once, through block 1.
void fcmblkfree(tagMEDBLOCK* block) {
    if (block->address && block->handle) frfree(block->address, block->handle);
    *block = tagMEDBLOCK{};
}

// Pass 1 gets a 1024-byte block for the header. Any other pass takes the section lengths from
// fcrseclen, which needs the converted header in place, and then gets blocks for runs of
// neighbouring sections.
int fcmblkset(uint8_t keepByteOrder, tagMEMORYPB* mem, tagMSGPB* msg, int pass) {
    tagMEDBLOCK* blocks = ReadBlocks(mem);
    tagMEDSECT* sects = ReadSects(mem);
    if (pass == 1) {
        mem->readBlocks = 1;
        if (!fcmblkget(&blocks[1], 1024)) {
            mem->readBlocks = 0;
            fcmsgset(msg, kErrNoMemory);
            return kErrNoMemory;
        }
        sects[0].length = 1024;
        return 0;
    }
    int rc = fcrseclen(mem, keepByteOrder, msg);
    if (rc < 0) return rc;
    uint32_t groups[FCR_SECTIONS];
    int count = 0;
    uint32_t sum = 0;
    for (int s = 1; s < FCR_SECTIONS; ++s) {
        uint32_t len = sects[s].length;
        // A group is closed before it would reach 0x20000 (131072) bytes. Three sections of 60000
        // bytes give groups of 120000 and 60000, because the third would bring the sum to 180000.
        if (sum + len >= 0x20000) {
            groups[count++] = sum;
            sum = len;
        } else {
            sum += len;
        }
    }
    if (sum) groups[count++] = sum;
    if (count > FCR_READ_BLOCKS - 1) {
        fcmsgset(msg, kErrNoMemory);
        return kErrNoMemory;
    }
    mem->readBlocks = 0;
    for (int i = 0; i < count; ++i) {
        if (!fcmblkget(&blocks[i + 1], groups[i])) {
            fcmsgset(msg, kErrNoMemory);
            return kErrNoMemory;
        }
        // Counting up after each success lets fcmfree release just the blocks obtained if a later
        // one fails.
        mem->readBlocks = uint16_t(i + 1);
    }
    return 0;
}

int fcmaddblk(tagCNVPB*, tagMEMORYPB* mem, tagMSGPB* msg) {
    // The converted image is one contiguous area carved into blocks, so that
    // every section can be named by its distance from the header.
    tagMEDBLOCK* blocks = ConvBlocks(mem);
    int n = mem->convBlocks;
    if (n >= FCR_CONV_BLOCK_MAX) {
        fcmsgset(msg, kErrNoMemory);
        return kErrNoMemory;
    }
    if (n == 0) {
        // The first call allocates room for the largest number of blocks at once, so adding a
        // block later allocates nothing and moves no section.
        if (!fcmblkget(&blocks[1], FCR_CONV_BLOCK_SIZE * FCR_CONV_BLOCK_MAX)) {
            fcmsgset(msg, kErrNoMemory);
            return kErrNoMemory;
        }
        // fcmblkget entered the size of the whole area. Block 1 must be cut back to its share, or
        // fcmsecput would run into the blocks behind it.
        blocks[1].size = blocks[1].freeBytes = FCR_CONV_BLOCK_SIZE;
    } else {
        blocks[n + 1].address = blocks[1].address + size_t(n) * FCR_CONV_BLOCK_SIZE;
        blocks[n + 1].handle = 0;
        blocks[n + 1].size = blocks[n + 1].freeBytes = FCR_CONV_BLOCK_SIZE;
    }
    mem->convBlocks = uint16_t(n + 1);
    return 0;
}

// The section's length must be set beforehand. The first block with enough free bytes takes it, so
// a small section may land in an earlier block than its predecessor.
int fcmsecput(tagMEMORYPB* mem, int convertedImage, int section) {
    tagMEDBLOCK* blocks = convertedImage ? ConvBlocks(mem) : ReadBlocks(mem);
    tagMEDSECT* sect = (convertedImage ? ConvSects(mem) : ReadSects(mem)) + section;
    int count = convertedImage ? mem->convBlocks : mem->readBlocks;
    for (int i = 1; i <= count; ++i) {
        if (blocks[i].freeBytes >= sect->length) {
            // The used bytes are size minus freeBytes: in a block of 1000 bytes with 400 free the
            // section starts at 600.
            sect->address = blocks[i].address + (blocks[i].size - blocks[i].freeBytes);
            sect->block = uint16_t(i);
            blocks[i].freeBytes -= sect->length;
            return 0;
        }
    }
    return kErrNoMemory;
}

// A header that is not there gives 0, the same as a clear flag.
int fcrhedflg(tagMEMORYPB* mem, int whichHeader, int selector) {
    const uint8_t* h = nullptr;
    if (whichHeader == 2)
        h = ConvSects(mem)[0].address;
    else if (whichHeader == 3)
        h = ReadSects(mem)[0].address;
    else
        h = ConvSects(mem)[0].address ? ConvSects(mem)[0].address : ReadSects(mem)[0].address;
    if (!h) return 0;
    if (selector == 1) return (h[33] & 0x40) ? 1 : 0;
    return (h[33] & 0x01) ? 2 : 0;
}

// Direction 1 moves entry 63 to 68 and entries 64 to 68 down by one; direction 2 is the reverse.
// Whole entries move, so address and length stay together. Direction 2 works on the read list in
// address mode 1, otherwise on the converted list.
void fcrsecrot(tagMEMORYPB* mem, int direction) {
    if (direction == 1) {
        tagMEDSECT* s = ConvSects(mem);
        tagMEDSECT old = s[63];
        for (int i = 63; i <= 67; ++i) s[i] = s[i + 1];
        s[68] = old;
    } else if (direction == 2) {
        tagMEDSECT* s = mem->addressMode == 1 ? ReadSects(mem) : ConvSects(mem);
        tagMEDSECT old = s[68];
        for (int i = 68; i >= 64; --i) s[i] = s[i - 1];
        s[63] = old;
    }
}

// A section's length is the distance from its offset to the next one, so it is set one round
// later, when the following section turns up. The offsets come from the converted header, the
// lengths go into the read list.
int fcrseclen(tagMEMORYPB* mem, uint8_t keepByteOrder, tagMSGPB* msg) {
    const uint8_t* h = ConvSects(mem)[0].address;
    uint32_t hlen = ConvSects(mem)[0].length;
    tagMEDSECT* sects = ReadSects(mem);
    bool machine = keepByteOrder != 1;
    if (!h || hlen < 256) {
        fcmsgset(msg, kErrParam);
        return kErrParam;
    }
    uint32_t total = Get32(h + 16, machine);
    int overflow = OverflowEntry(mem);
    bool overflowUsed = false;
    int last = 0;
    uint32_t lastOff = 0;
    auto fail = [&](int code) {
        fcmsgset(msg, code);
        return code;
    };
    for (int e = 0; e < FCR_SECTIONS; ++e) {
        const tagMEDSECDIR& d = mem->secDir[e];
        // An entry without a field in this header keeps the length it had, whereas an offset of 0
        // marks an absent section of length 0.
        if (!FieldInside(d.offsetField, 4, hlen)) continue;
        uint32_t off = Get32(h + d.offsetField, machine);
        if (off == 0) {
            sects[e].length = 0;
            continue;
        }
        // Sections follow the header one behind the other in section order.
        if (off < hlen || off < lastOff || (last != 0 && off == lastOff) || off > total)
            return fail(kErrHeader);
        // The checks above keep the offsets rising and within total, so neither this difference
        // nor the rest after the loop can wrap around.
        uint32_t dist = off - lastOff;
        if (dist >= 65535) {
            if (last == 0 && e >= 64 && dist >= 512) {
                sects[0].length = 384;
                if (overflowUsed) return fail(kErrSize);
                sects[overflow].length = uint16_t(dist - 384);
                overflowUsed = true;
                if (dist - 384 > kMaxSection) return fail(kErrSize);
            } else {
                // The rest can only be read back in order when the overflow
                // entry stands directly behind the long section.
                if (overflowUsed || !(last < overflow && e > overflow) || dist - kMaxSection > kMaxSection)
                    return fail(kErrSize);
                // A section of kMaxSection + 100 bytes keeps kMaxSection and leaves 100 to the
                // overflow entry, which can be used once per image.
                sects[last].length = uint16_t(kMaxSection);
                sects[overflow].length = uint16_t(dist - kMaxSection);
                overflowUsed = true;
            }
        } else if (e >= 64 && last == 0 && dist >= 512) {
            // If entry 66 at offset 1000 is the first section found, the header gets 384 bytes and
            // the overflow entry the other 616.
            sects[0].length = 384;
            if (overflowUsed) return fail(kErrSize);
            sects[overflow].length = uint16_t(dist - 384);
            overflowUsed = true;
        } else {
            sects[last].length = uint16_t(dist);
        }
        last = e;
        lastOff = off;
    }
    uint32_t rest = total - lastOff;
    if (last == 0) {
        if (rest > kMaxSection) return fail(kErrSize);
        sects[0].length = uint16_t(rest);
    } else {
        if (rest > kMaxSection) return fail(kErrSize);
        sects[last].length = uint16_t(rest);
    }
    return 0;
}

// An offset is the distance from the header's address, which works because fcmaddblk carves all
// converted blocks from one area. A section without an address gets 0.
void fcrsecadr(tagMEMORYPB* mem, int machineOrder) {
    tagMEDSECT* s = ConvSects(mem);
    uint8_t* h = s[0].address;
    uint32_t hlen = s[0].length;
    if (!h) return;
    for (int e = 1; e < FCR_SECTIONS; ++e) {
        const tagMEDSECDIR& d = mem->secDir[e];
        if (!FieldInside(d.offsetField, 4, hlen)) continue;
        uint32_t v = s[e].address ? uint32_t(s[e].address - h) : 0;
        Put32(h + d.offsetField, v, machineOrder != 0);
    }
    // Bytes 172 to 175 repeat 176 to 179. The copy comes after the loop so that it takes what was
    // just written.
    if (hlen >= 180) std::memcpy(h + 172, h + 176, 4);
}

void fcrhedget(tagMEMORYPB* mem, uint32_t offsets[FCR_SECTIONS], int machineOrder) {
    const uint8_t* h = ConvSects(mem)[0].address;
    uint32_t hlen = HeaderLength(mem);
    for (int e = 0; e < FCR_SECTIONS; ++e) {
        const tagMEDSECDIR& d = mem->secDir[e];
        offsets[e] =
            (h && FieldInside(d.offsetField, 4, hlen)) ? Get32(h + d.offsetField, machineOrder != 0) : 0;
    }
    offsets[OverflowEntry(mem)] = 256;
    offsets[71] = 256;
}

void fcrhedput(tagMEMORYPB* mem, const uint32_t offsets[FCR_SECTIONS], int machineOrder) {
    uint8_t* h = ConvSects(mem)[0].address;
    uint32_t hlen = HeaderLength(mem);
    if (!h) return;
    for (int e = 0; e < FCR_SECTIONS; ++e) {
        const tagMEDSECDIR& d = mem->secDir[e];
        if (FieldInside(d.offsetField, 4, hlen)) Put32(h + d.offsetField, offsets[e], machineOrder != 0);
    }
    if (hlen >= 180) std::memcpy(h + 172, h + 176, 4);
}

void fcrhedlen(tagMEMORYPB* mem, int machineOrder) {
    tagMEDSECT* s = ConvSects(mem);
    uint8_t* h = s[0].address;
    uint32_t hlen = HeaderLength(mem);
    if (!h) return;
    bool alt = OverflowEntry(mem) == 64;
    // In the alternative order both entries stand one place further on. The loop skips them; the
    // first gets its count at byte 264 instead.
    int std64 = alt ? 65 : 64, std65 = alt ? 66 : 65;
    uint16_t len5 = s[5].length;
    // Section 5 is recorded with half its length, 4000 bytes as 2000. The entry is halved for the
    // loop and then put back.
    s[5].length = uint16_t(len5 / 2);
    for (int e = 3; e < FCR_SECTIONS; ++e) {
        if (e == std64 || e == std65) continue;
        const tagMEDSECDIR& d = mem->secDir[e];
        if (FieldInside(d.lengthField, 2, hlen)) Put16(h + d.lengthField, s[e].length, machineOrder != 0);
    }
    s[5].length = len5;
    h[136] = uint8_t(s[1].length / 6);
    if (hlen > 256) h[264] = uint8_t(s[std64].length / 10);
}

// Both bytes are read before either is written, so src and dst may be the same place.
void fcmcpy2(const uint8_t* src, uint8_t* dst, int sameOrder) {
    uint8_t a = src[0], b = src[1];
    dst[0] = sameOrder ? a : b;
    dst[1] = sameOrder ? b : a;
}

void fcmcpy4(const uint8_t* src, uint8_t* dst, int sameOrder) {
    uint8_t t[4] = {src[0], src[1], src[2], src[3]};
    for (int i = 0; i < 4; ++i) dst[i] = sameOrder ? t[i] : t[3 - i];
}

// For targets 5 and 6 the text ends at its first zero pair; for the others trailing zeros are
// taken off and inner ones stay. A two-byte field of odd length 7 gives at most 6.
uint16_t fcrtextlen(const uint8_t* text, const tagCNVPB* cnv, uint16_t fieldLength) {
    int target = cnv->codePair & 0x0F;
    if (target == 5 || target == 6) {
        uint16_t n = 0;
        while (n + 1 < fieldLength && !(text[n] == 0 && text[n + 1] == 0)) n += 2;
        return n > fieldLength ? fieldLength : n;
    }
    uint16_t n = fieldLength;
    while (n > 0 && text[n - 1] == 0) --n;
    return n;
}

}  // namespace fcr

extern "C" {

int fccIsPmdFile(uint8_t kind) {
    return kind == 14 || kind >= 128;
}

// Size 0 still gets one byte, so that null means failure. The handle is the address itself as a
// number.
void* fralloc(uint32_t size, uintptr_t* handle) {
    void* p = std::calloc(size ? size : 1, 1);
    if (handle) *handle = p ? reinterpret_cast<uintptr_t>(p) : 0;
    return p;
}

int frfree(void* address, uintptr_t handle) {
    void* p = address ? address : reinterpret_cast<void*>(handle);
    if (!p) return -1;
    std::free(p);
    return 0;
}

uint8_t* fcrsecptr(const uint8_t* header, uint32_t fieldValue) {
    return fieldValue && header ? const_cast<uint8_t*>(header) + fieldValue : nullptr;
}

int fcmfree(tagMEMORYPB* mem, tagMSGPB*, uint8_t mode) {
    if (!mem || !mem->sections || !mem->blocks) return 0;
    auto release = [mem](bool converted) {
        tagMEDBLOCK* blocks = converted ? fcr::ConvBlocks(mem) : fcr::ReadBlocks(mem);
        uint16_t& count = converted ? mem->convBlocks : mem->readBlocks;
        int max = converted ? FCR_CONV_BLOCK_MAX : FCR_READ_BLOCKS - 1;
        for (int i = 1; i <= count && i <= max; ++i) fcr::fcmblkfree(&blocks[i]);
        // In other modes the section entries keep their values after the blocks are gone.
        if (mem->addressMode == 0 || (mem->addressMode == 1 && mem->releaseMode == 1)) {
            tagMEDSECT* s = converted ? fcr::ConvSects(mem) : fcr::ReadSects(mem);
            for (int i = 0; i < FCR_SECTIONS; ++i) s[i] = tagMEDSECT{};
        }
        count = 0;
    };
    if (mode == 0) release(false);
    if (mode == 1) release(true);
    if (mode == 2) {
        release(true);
        release(false);
    }
    return 0;
}

}  // extern "C"
