/* Screen and print-form definition reader (qvscreenread): the C interface.
 * Records are owned by the caller and passed by address; the library keeps
 * no state between calls. Loaded by name; its entries are plain C. */
#ifndef QVSCREENREAD_H
#define QVSCREENREAD_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FCR_SECTIONS 72       /* section numbers 0 to 71 */
#define FCR_LAYOUTS 157       /* record layouts (0 is empty) */
#define FCR_FIELDS 398        /* field descriptors, one run per layout */
#define FCR_MASKS 256         /* conversion masks by code pair */
#define FCR_READ_SECTS 100    /* read image entries in the section tables area */
#define FCR_SECT_ENTRIES 172  /* section tables area: read image, then converted image */
#define FCR_READ_BLOCKS 9     /* read image block entries (1 to 8 used) */
#define FCR_BLOCK_ENTRIES 20  /* block tables area: read image, then converted image */
#define FCR_CONV_BLOCK_MAX 10 /* converted image blocks (entries 1 to 10) */
#define FCR_CONV_BLOCK_SIZE 0x20000u

/* The marker name that makes fcrmain return at once without reading. */
#define FCR_MEDONMEMORY "\\\\\\LAYA_CNV\\FCRMAIN\\MEDONMEMORY"

/* Input block. */
typedef struct tagINMEDPB {
    char* name;            /* file name (read modes 0, 1) or memory image address (read mode 2) */
    const char* halfSubst; /* one-byte Shift-JIS substitution text */
    const char* fullSubst; /* two-byte Shift-JIS substitution text */
    uint8_t rawSection25;
    uint8_t rawSection26;
    uint8_t omitNameTable;
    uint8_t searchFlags; /* bit 0 suffix search, bit 1 write the suffix back */
    uint8_t keepByteOrder;
    uint8_t formatByte;   /* out */
    uint8_t level;        /* out: 0, 16, 17, or 1 for a Unicode definition */
    uint8_t kind;         /* out */
    uint8_t sourceCode;   /* out */
    uint8_t targetCode;   /* 0-7, or 128 = as the source */
    uint8_t readMode;     /* 0 by name, 1 open handle, 2 memory image */
    uint8_t openMode;     /* 1 read shared, 2 hook then as others, others read-write exclusive */
    uint8_t sourceFamily; /* out */
    uint8_t targetFamily;
    uint8_t runtimeUse; /* 0-3 */
    uint8_t flags;      /* bit 1 convert substitution texts, bit 3 Unicode expected */
    uint32_t handle;    /* file handle (read mode 1) or image length (read mode 2) */
    uint32_t size;      /* out: total size of the definition */
} tagINMEDPB;

/* One entry of the section directory. */
typedef struct tagMEDSECDIR {
    uint16_t offsetField; /* header offset of the 4-byte offset field, 0 = none */
    uint16_t lengthField; /* header offset of the length field, 0 = none */
    uint16_t layout;      /* record layout, 0 = copied */
    uint8_t secClass;     /* fill class 0-3 */
    uint8_t recordKind;   /* handler of the record analysis */
    uint8_t zero;
    uint16_t mask; /* conversion classes of the section */
    uint16_t zero2;
} tagMEDSECDIR;

typedef struct tagMEDLAYOUT {
    uint16_t fieldCount;
    uint16_t firstField;
    uint16_t recordSize;
    uint32_t count; /* 0/1 in the table; the number of records in a call */
} tagMEDLAYOUT;

typedef struct tagMEDFIELD {
    uint16_t size;   /* element size, 0 = variable text */
    uint16_t offset; /* informational */
    uint16_t count;
    uint16_t cls; /* conversion class */
} tagMEDFIELD;

/* Conversion classes. */
#define FCR_CLS_T1 0x2000u
#define FCR_CLS_T2 0x4000u
#define FCR_CLS_T3 0x8000u
#define FCR_CLS_I4 0x0800u
#define FCR_CLS_I2 0x1000u
#define FCR_CLS_K 0x0400u

typedef struct tagMEDSECT {
    uint8_t* address;
    uint16_t length;
    uint16_t block;
} tagMEDSECT;

typedef struct tagMEDBLOCK {
    uint8_t* address;
    uintptr_t handle; /* 0 for a block carved from another block's area */
    uint32_t size;
    uint32_t freeBytes;
} tagMEDBLOCK;

/* Memory block. */
typedef struct tagMEMORYPB {
    uint8_t buildTables;
    uint8_t addressMode; /* 0 offsets, 1 section positions (see below), 2 as 1 without replacement */
    uint8_t callerBlocks;
    uint8_t releaseMode; /* 0 read, 1 converted, 2 both, 3 none */
    uint16_t writerMode;
    tagMEDSECDIR* secDir;
    tagMEDLAYOUT* layouts;
    tagMEDFIELD* fields;
    uint16_t* masks;
    uint16_t readBlocks;
    uint16_t convBlocks;
    tagMEDSECT* sections; /* FCR_SECT_ENTRIES: FCR_READ_SECTS read, then 72 converted */
    tagMEDBLOCK* blocks;  /* FCR_BLOCK_ENTRIES: FCR_READ_BLOCKS read, then 11 converted */
} tagMEMORYPB;

/* Message block. */
typedef struct tagMSGPB {
    uint8_t quiet;
    uint8_t reply;
    uint32_t hookValue;
    int32_t lastCode;
} tagMSGPB;

/* Binding of the conversion runtime, zeroed by its owner before first use. */
#define FCC_KINDS 28
struct kciconv_converter; /* the runtime's converter: its entries take nothing else */
typedef struct tagICONVBIND {
    void* module; /* the loaded runtime */
    struct kciconv_converter* (*pIconvOpen)(const char*, const char*);
    int (*pIconvExt)(struct kciconv_converter*, const void*);
    long (*pIconv)(struct kciconv_converter*, char**, size_t*, char**, size_t*);
    int (*pIconvError)(void);
    int (*pIconvClose)(struct kciconv_converter*);
    uint32_t loadFailed;
    void* converter[FCC_KINDS];
    uint8_t* optionBlock[FCC_KINDS];
    uint16_t variant[FCC_KINDS];
    uint32_t loaded;
    uint8_t* inBuffer;
    uint32_t inSize;
    uint8_t* outBuffer;
    uint32_t outSize;
    char folder[256];
} tagICONVBIND;

/* Conversion control record of a read or write run. */
typedef struct tagCNVPB {
    const char* halfSubst;
    const char* fullSubst;
    uint8_t rawSection25;
    uint8_t rawSection26;
    uint8_t pass;
    uint8_t passAgain;
    uint8_t codePair;
    uint8_t keepByteOrder;
    uint8_t level;
    uint8_t kind;
    uint8_t formatByte;
    uint8_t optionNibbles;
    uint8_t sourceFamily;
    uint8_t targetFamily;
    char convHalf[4];
    char convFull[4];
    /* work fields of the record analysis */
    uint32_t outLength;
    uint16_t activeClasses;
    uint8_t currentSection;
    uint8_t machineOrder;
    uint8_t numericState;
    uint8_t startAlign;
    uint8_t reserved[58]; /* further work fields of the record kind handlers */
    tagICONVBIND bind;
} tagCNVPB;

/* Reader entry. */
int fcrmain(tagINMEDPB* in, tagMEMORYPB* mem, tagMSGPB* msg, uint8_t closeFlag);
int fcmfree(tagMEMORYPB* mem, tagMSGPB* msg, uint8_t mode);
int fcrcancel(tagINMEDPB* in, tagMEMORYPB* mem, tagMSGPB* msg);

/* In address mode 1 the converted header's section fields hold each section's
 * distance in bytes from the converted header (the converted image is one
 * contiguous area); this gives the section's address, or null for 0. */
uint8_t* fcrsecptr(const uint8_t* header, uint32_t fieldValue);

/* Definition writer. */
int fcwmain(tagINMEDPB* out, tagMEMORYPB* mem, tagMSGPB* msg, uint8_t closeFlag);
int fcwcancel(tagINMEDPB* out, tagMSGPB* msg);

/* Query interface over an image read with address mode 1. Name buffers
 * receive at most 260 bytes with the terminator. */
typedef struct tagFRMDCST {
    uint8_t code;        /* header byte 32 */
    uint8_t kind;        /* byte 13 */
    uint8_t flags;       /* byte 28 */
    uint8_t mode;        /* byte 29 low two bits, 0x80 for a Unicode kind */
    uint32_t size;       /* bytes 16 to 19 */
    uint16_t numbers[3]; /* words at 20, 22, 24 (the first: lines) */
    uint8_t format[2];   /* bytes 158, 159 */
    uint8_t options[10]; /* bytes 36 to 45 */
    uint16_t word46;
    uint8_t reserved[4];
} tagFRMDCST; /* 32 bytes */

typedef struct tagFRMDITM {
    char name[6];
    uint8_t partition;
    uint8_t type;
    uint16_t order;
    uint8_t flag1;
    uint8_t flag2;
    uint16_t width;
    uint16_t line;
    uint16_t column;
    uint16_t w8;
    uint16_t w10;
    uint16_t w12;
    uint8_t flagByte;
    uint8_t b6;
    uint16_t r4;
    uint16_t r14;
    uint16_t flagWord;
    uint16_t r8;
    uint8_t b10;
    uint8_t b11;
    uint8_t b12;
    uint8_t b16;
    uint8_t b17;
    uint8_t ind13;
    uint8_t ind12;
    uint8_t text1;
    uint16_t attrWord;
    uint16_t text2;
    uint8_t text4;
    uint8_t text6;
    uint8_t reserved[18];
    /* enumeration (cleared by frreadinit 2) */
    uint16_t nextList;
    uint16_t next7;
    uint16_t next8;
    uint16_t heldOrder;
    uint32_t heldEntry;
    uint8_t held;
    uint8_t exhausted8;
    uint8_t markerDone;
    uint8_t phase;
    uint8_t enumReserved[8];
} tagFRMDITM; /* 92 bytes */

typedef struct tagFRMDGRP {
    char name[6];
    uint16_t itemCount;
    uint8_t b2;
    uint8_t b3;
    uint8_t b4[4];
    uint16_t w10;
    uint16_t w8;
    char currentItem[6];
    uint16_t nextGroup;
    uint16_t nextItem;
    uint16_t current; /* index of the group last returned, plus 1 */
    uint8_t reserved[6];
} tagFRMDGRP; /* 36 bytes */

typedef struct tagFRMDATMN {
    uint8_t code;
    uint8_t flag;
    uint8_t source;
    uint8_t second;
    char name[4];
    /* enumeration (cleared by frreadinit 4) */
    uint32_t walkLimit;
    uint8_t phase;
    uint8_t started;
    uint16_t next1;
    uint32_t next21;
    uint32_t next17;
} tagFRMDATMN; /* 24 bytes */

typedef struct tagFRMDPB {
    uint8_t* header;
    tagFRMDCST* cst;
    tagFRMDITM* itm;
    tagFRMDGRP* grp;
    tagFRMDATMN* atmn;
} tagFRMDPB;

int frmdinit(tagFRMDPB* pb);
int frmdcst(uint8_t level, tagFRMDPB* pb, char* name);
int frmddrname(uint8_t level, tagFRMDPB* pb, char* name);
int frmditm(uint8_t level, tagFRMDPB* pb, char* name, uint8_t mode);
int frmdgrp(uint8_t level, tagFRMDPB* pb, uint8_t mode, char* name, const char* groupName,
            uint16_t itemNumber, char* itemName);
int frmdatmn(uint8_t level, tagFRMDPB* pb, char* name);
int frreadinit(uint8_t level, tagFRMDPB* pb, uint8_t which);
int frmedchk(tagFRMDPB* pb);
int frflvchk(uint8_t function, uint8_t level);

/* File layout and memory image. */
int fccIsPmdFile(uint8_t kind);
void* fralloc(uint32_t size, uintptr_t* handle);
int frfree(void* address, uintptr_t handle);
int fcsopenfile(const char* name, uint32_t mode, uint32_t* handle, uint32_t* syserr);
int fcsclose(uint32_t handle, uint32_t* syserr);
int fcsread(uint32_t handle, void* buffer, uint32_t count, uint32_t* syserr);
int fcswrite(uint32_t handle, const void* buffer, uint32_t count, uint32_t* syserr);
int fcslseek(uint32_t handle, int32_t distance, uint32_t origin, uint32_t* syserr);
int fcsgetfileattr3(const char* name, uint32_t* attributes, uint32_t* error);
int fckpathchk(const char* path, char* fullPath, uint8_t mode);
int fckgetdirfile(const char* path, char* folder, char* file, uint8_t mode);

/* Character code conversion. */
int ebkxctosjis(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
                uint16_t variant, uint8_t mode, const char* halfSubst, const char* fullSubst, uint8_t use,
                tagICONVBIND* bind);
int sjistoebkxc(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
                uint16_t variant, uint8_t mode, const char* halfSubst, const char* fullSubst, uint8_t use,
                tagICONVBIND* bind);
int sjistou90(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
              uint16_t variant, uint8_t mode, const char* halfSubst, const char* fullSubst, uint8_t use,
              tagICONVBIND* bind);
int EbkxcToUCS2(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
                uint16_t variant, uint8_t mode, const char* halfSubst, const char* fullSubst, uint8_t use,
                uint8_t littleEndian, tagICONVBIND* bind);
int kxctojis(const uint8_t* code, uint16_t* jis, uint8_t use, tagICONVBIND* bind);
int kxctojis2(const uint8_t* code, uint16_t* jis, const uint8_t* subst, uint8_t use, tagICONVBIND* bind);
int miconv_relase(tagICONVBIND* bind);

#ifdef __cplusplus
}
#endif

#endif
