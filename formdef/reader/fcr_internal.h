// Internal operations of the definition reader shared between its sources:
// tables, image and block management, reading, conversions and the analysis.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "formdef/reader/qvscreenread.h"

namespace fcr {

// Result codes.
constexpr int kErrS90OwnTables = -109;
constexpr int kErrPathTooLong = -111;
constexpr int kErrNoFullPath = -113;
constexpr int kErrBadShortName = -114;
constexpr int kErrNoRuntime = -116;
constexpr int kErrShort = -204;
constexpr int kErrInvalidFile = -207;
constexpr int kErrFolder = -208;
constexpr int kErrNotFound = -209;
constexpr int kErrPathNotFound = -212;
constexpr int kErrCloseFailed = -221;
constexpr int kErrOtherSystem = -222;
constexpr int kErrCode = -251;
constexpr int kErrKind = -252;
constexpr int kErrSize = -253;
constexpr int kErrHeader = -254;
constexpr int kErrNoUnicodeMarker = -255;
constexpr int kErrNoMemory = -401;
constexpr int kErrParam = -901;
constexpr int kErrBadData = -903;
constexpr int kErrBadFill = -903;
constexpr int kErrUnconvertible = -905;

constexpr uint8_t kUnicodeMarker = 253;
constexpr uint32_t kMaxSection = 65534;

// Constant tables.
extern const tagMEDSECDIR kSecDirStandard[FCR_SECTIONS];
extern const tagMEDLAYOUT kLayouts[FCR_LAYOUTS];
extern const tagMEDFIELD kFields[FCR_FIELDS];
extern const std::array<uint16_t, FCR_MASKS> kMasks;

// The work areas a call points tagMEMORYPB's table pointers at.
struct Frame {
    tagMEDSECDIR secDir[FCR_SECTIONS];
    tagMEDLAYOUT layouts[FCR_LAYOUTS];
    tagMEDFIELD fields[FCR_FIELDS];
    uint16_t masks[FCR_MASKS];
};

inline tagMEDSECT* ReadSects(tagMEMORYPB* m) {
    return m->sections;
}
inline tagMEDSECT* ConvSects(tagMEMORYPB* m) {
    return m->sections + FCR_READ_SECTS;
}
inline tagMEDBLOCK* ReadBlocks(tagMEMORYPB* m) {
    return m->blocks;
}
inline tagMEDBLOCK* ConvBlocks(tagMEMORYPB* m) {
    return m->blocks + FCR_READ_BLOCKS;
}

// Big-endian and machine-order integer access.
inline uint16_t GetBE16(const uint8_t* p) {
    return uint16_t(p[0] << 8 | p[1]);
}
inline uint32_t GetBE32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
inline void PutBE16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}
inline void PutBE32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}
inline uint16_t Get16(const uint8_t* p, bool machine) {
    uint16_t v;
    if (!machine) return GetBE16(p);
    std::memcpy(&v, p, 2);
    return v;
}
inline uint32_t Get32(const uint8_t* p, bool machine) {
    uint32_t v;
    if (!machine) return GetBE32(p);
    std::memcpy(&v, p, 4);
    return v;
}
inline void Put16(uint8_t* p, uint16_t v, bool machine) {
    if (machine)
        std::memcpy(p, &v, 2);
    else
        PutBE16(p, v);
}
inline void Put32(uint8_t* p, uint32_t v, bool machine) {
    if (machine)
        std::memcpy(p, &v, 4);
    else
        PutBE32(p, v);
}

// Tables and header.
void fcrlaytbl(tagMEMORYPB* mem);
void fcrsecdir(tagMEMORYPB* mem, int alternative);
int fcrhedflg(tagMEMORYPB* mem, int whichHeader, int selector);
void fcrsecrot(tagMEMORYPB* mem, int direction);
int fcrseclen(tagMEMORYPB* mem, uint8_t keepByteOrder, tagMSGPB* msg);
void fcrsecadr(tagMEMORYPB* mem, int machineOrder);
void fcrhedget(tagMEMORYPB* mem, uint32_t offsets[FCR_SECTIONS], int machineOrder);
void fcrhedput(tagMEMORYPB* mem, const uint32_t offsets[FCR_SECTIONS], int machineOrder);
void fcrhedlen(tagMEMORYPB* mem, int machineOrder);
void fcmcpy2(const uint8_t* src, uint8_t* dst, int sameOrder);
void fcmcpy4(const uint8_t* src, uint8_t* dst, int sameOrder);
uint16_t fcrtextlen(const uint8_t* text, const tagCNVPB* cnv, uint16_t fieldLength);
// Index of the overflow entry (63, or 64 in the alternative order).
int OverflowEntry(const tagMEMORYPB* mem);

// Points the call's table pointers at its frame; builds the tables when asked.
inline void BindFrame(tagMEMORYPB* mem, Frame& frame) {
    mem->layouts = frame.layouts;
    mem->fields = frame.fields;
    mem->masks = frame.masks;
    mem->secDir = frame.secDir;
    if (mem->buildTables == 1) fcrlaytbl(mem);
}

// Binds the call's frame for the life of the object and clears the table
// pointers when the call returns, so that none is left pointing into it.
class FrameBinding {
public:
    FrameBinding(tagMEMORYPB* mem, Frame& frame) : m_mem(mem) { BindFrame(mem, frame); }
    ~FrameBinding() {
        m_mem->layouts = nullptr;
        m_mem->fields = nullptr;
        m_mem->masks = nullptr;
        m_mem->secDir = nullptr;
    }
    FrameBinding(const FrameBinding&) = delete;
    FrameBinding& operator=(const FrameBinding&) = delete;

private:
    tagMEMORYPB* m_mem;
};

// Blocks.
int fcmblkset(uint8_t keepByteOrder, tagMEMORYPB* mem, tagMSGPB* msg, int pass);
int fcmaddblk(tagCNVPB* cnv, tagMEMORYPB* mem, tagMSGPB* msg);
void* fcmblkget(tagMEDBLOCK* block, uint32_t size);
void fcmblkfree(tagMEDBLOCK* block);
int fcmsecput(tagMEMORYPB* mem, int convertedImage, int section);

// Reading.
struct ReadCursor {
    uint32_t pos = 0;  // memory mode: bytes consumed
};
int fcrreadmed(tagINMEDPB* in, tagMEMORYPB* mem, tagMSGPB* msg, uint8_t closeFlag, int pass, ReadCursor* cur);
int fcrhedchk(tagINMEDPB* in, const uint8_t* header, uint32_t headerLength, tagMSGPB* msg);
int fckinfile(const char* name);

// Messages.
void fcmsgset(tagMSGPB* msg, int code);
// Fills the control part of tagCNVPB for a pass (1 and 2 reading, 3 writing).
int fcrsetcnv(tagINMEDPB* in, tagCNVPB* cnv, int pass);
int fckoutfile(tagINMEDPB* in, tagMEMORYPB* mem, tagMSGPB* msg);

// Conversions (own tables and runtime).
int fccconvert(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
               uint16_t variant, uint8_t mode, const char* halfSubst, const char* fullSubst, uint8_t use,
               int kind, tagICONVBIND* bind);
int fcckxctoeuc(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
                uint16_t variant, uint8_t mode, const char* halfSubst, const char* fullSubst, uint8_t use,
                tagICONVBIND* bind);
int fcceuctokxc(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
                uint16_t variant, uint8_t mode, const char* halfSubst, const char* fullSubst, uint8_t use,
                tagICONVBIND* bind);
int fcceuctosjis(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
                 uint16_t variant, uint8_t mode, const char* halfSubst, const char* fullSubst, uint8_t use,
                 tagICONVBIND* bind);
int fccsjistoucs2(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
                  uint8_t mode, const char* halfSubst, const char* fullSubst, int kind);
int fccucs2tosjis(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
                  uint8_t mode, const char* halfSubst, const char* fullSubst, int kind);
int fcciconvopen(void** converter, uint8_t** optionBlock, int kind, uint16_t variant, const char* halfSubst,
                 const char* fullSubst, uint8_t** inBuffer, uint32_t inSize, uint8_t** outBuffer,
                 uint32_t outSize, uint8_t use, tagICONVBIND* bind);
int fcciconvload(tagICONVBIND* bind);
int fcceucexpand(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
                 uint8_t mode);
int fcceucpack(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
               uint8_t mode);

// Field conversion.
int fcrcnvrec(const uint8_t* src, uint8_t* dst, uint16_t fieldCount, uint16_t firstField, tagCNVPB* cnv,
              tagMEMORYPB* mem, tagMSGPB* msg, uint32_t srcAvail, uint32_t dstAvail);
// As fcrcnvrec, over descriptors the caller holds (field lists built at run time).
int fcrcnvdesc(const uint8_t* src, uint8_t* dst, const tagMEDFIELD* fields, uint16_t fieldCount,
               tagCNVPB* cnv, tagMSGPB* msg, uint32_t srcAvail, uint32_t dstAvail);
int fcrcnvfix(const uint8_t* src, uint8_t* dst, const tagMEDLAYOUT* layout, tagCNVPB* cnv, tagMEMORYPB* mem,
              tagMSGPB* msg, uint32_t srcAvail, uint32_t dstAvail);
int fcrcnvsb(const uint8_t* src, uint16_t size, uint8_t* dst, uint32_t* outlen, uint16_t count, tagCNVPB* cnv,
             tagMSGPB* msg, uint32_t dstAvail);
int fcrcnvdb(const uint8_t* src, uint16_t size, uint8_t* dst, uint32_t* outlen, uint16_t count, tagCNVPB* cnv,
             tagMSGPB* msg, uint32_t dstAvail);
int fcrcnvmx(const uint8_t* src, uint16_t size, uint8_t* dst, uint32_t* outlen, uint16_t count, tagCNVPB* cnv,
             tagMSGPB* msg, uint32_t dstAvail);
int fcrcnvnum(const uint8_t* src, uint8_t* dst, uint16_t size, tagCNVPB* cnv, tagMSGPB* msg);

// Record analysis.

// What the analysis hands a record kind handler for one section.
struct SecCtx {
    tagCNVPB* cnv;
    tagMEMORYPB* mem;
    tagMSGPB* msg;
    const uint8_t* data;  // read data of the section
    uint32_t len;         // trimmed length
    uint32_t readLen;     // read length (the bound of every access)
    uint8_t* out;         // section output buffer
    uint32_t outAvail;
    int entry;                // directory entry
    int sec;                  // standard section number
    uint32_t pos;             // the section's start in the converted image
    const uint32_t* offsets;  // section offsets of the converted header (source positions)
    const uint32_t* starts;   // section starts in the converted image
    uint8_t* image;           // the converted image (its header)
    bool srcMachine;          // integers of the read data in the machine's order
    bool outMachine;          // integers of the output in the machine's order
    bool alt;                 // sections 63 to 68 in the alternative order

    int Entry(int stdSection) const {
        if (!alt || stdSection < 63 || stdSection > 68) return stdSection;
        return stdSection == 68 ? 63 : stdSection + 1;
    }
    uint16_t S16(const uint8_t* p) const { return Get16(p, srcMachine); }
    uint32_t S32(const uint8_t* p) const { return Get32(p, srcMachine); }
    uint16_t O16(const uint8_t* p) const { return Get16(p, outMachine); }
    void P16(uint8_t* p, uint16_t v) const { Put16(p, v, outMachine); }
    bool Pass3() const { return cnv->pass == 3; }
    uint32_t startAlign() const { return cnv->startAlign; }
    int Target() const { return cnv->codePair & 0x0F; }
    int Source() const { return cnv->codePair >> 4; }
    bool Has1024() const { return (cnv->level == 0 || cnv->level == 1) && fccIsPmdFile(cnv->kind); }
    bool Relative() const { return image && (image[33] & 0x01) != 0; }
    int Fail(int code) const {
        fcmsgset(msg, code);
        return code;
    }
    int SizeCode() const { return Pass3() ? -353 : kErrSize; }
    // A converted or read section's bytes by standard number (null when absent).
    const uint8_t* ConvSection(int stdSection, uint32_t* length) const;
    const uint8_t* ReadSection(int stdSection, uint32_t* length) const;
};

// Record kind handlers; each leaves its output length in cnv->outLength.
int fcrkind2(SecCtx& c);
int fcrkind3(SecCtx& c);
int fcrkind4(SecCtx& c);
int fcrkind9(SecCtx& c);
int fcrkind13(SecCtx& c);
int fcrkind14(SecCtx& c);
int fcrkind17(SecCtx& c);
// Text pools.
int fcrkind5(SecCtx& c);
int fcrkind6(SecCtx& c);
int fcrkind7(SecCtx& c);
int fcrkind8(SecCtx& c);
int fcrkind11(SecCtx& c);
int fcrkind12(SecCtx& c);
int fcrkind16(SecCtx& c);
// Section 12 grows by 20 bytes a record in the image of a definition without
// the 1024-byte header; references to its records move with them.
uint16_t fcrsec12ref(const SecCtx& c, uint16_t value, bool flagBit);
// Character-safe cut of a converted text to cap bytes; returns the kept length.
uint32_t fcrtextcut(uint8_t* text, uint32_t length, uint32_t cap, int target);

// Opens a new file for writing beside target, exclusively and under an
// unpredictable name that fits a file name whatever target's length, with
// the lock of fcsopenfile's create; its name in temp. 0, or fcsopenfile's
// code with the system error.
int fcsopentemp(const std::string& target, std::string& temp, uint32_t* handle, uint32_t* syserr);

int fcranalyze(tagCNVPB* cnv, tagMEMORYPB* mem, tagMEDBLOCK* headerBlock, tagMSGPB* msg);
int fcrfill(uint8_t* dst, uint32_t position, uint8_t mode, tagCNVPB* cnv, uint32_t dstAvail);

}  // namespace fcr
