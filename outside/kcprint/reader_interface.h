// The records of the definition reader's C interface as the runtime passes
// them: the runtime loads the reader by name and links nothing of it, so it
// keeps its own copy of the few records it needs (a test holds them against
// the reader's header).
#pragma once

#include <cstddef>
#include <cstdint>

// The reader's own record names, declared only: its entries are called
// through their exact function types, with this runtime's copies passed as
// those records.
extern "C" {
struct tagINMEDPB;
struct tagMEMORYPB;
struct tagMSGPB;
}

namespace outside::kcprint::reader {

constexpr int kSections = 72;         // section numbers 0 to 71
constexpr int kReadSections = 100;    // read image entries before the converted ones
constexpr int kSectionEntries = 172;  // read image, then converted image
constexpr int kBlockEntries = 20;

// The input block's flag that a Unicode definition is expected, and the
// reader's answer to one read without it (also to an invalid kind).
constexpr uint8_t kUnicodeExpected = 0x08;
constexpr int kErrKind = -252;

struct InputBlock {
    char* name;
    const char* halfSubst;
    const char* fullSubst;
    uint8_t rawSection25;
    uint8_t rawSection26;
    uint8_t omitNameTable;
    uint8_t searchFlags;
    uint8_t keepByteOrder;
    uint8_t formatByte;
    uint8_t level;
    uint8_t kind;
    uint8_t sourceCode;
    uint8_t targetCode;
    uint8_t readMode;
    uint8_t openMode;
    uint8_t sourceFamily;
    uint8_t targetFamily;
    uint8_t runtimeUse;
    uint8_t flags;
    uint32_t handle;
    uint32_t size;
};

struct Section {
    uint8_t* address;
    uint16_t length;
    uint16_t block;
};

struct Block {
    uint8_t* address;
    uintptr_t handle;
    uint32_t size;
    uint32_t freeBytes;
};

struct MemoryBlock {
    uint8_t buildTables;
    uint8_t addressMode;
    uint8_t callerBlocks;
    uint8_t releaseMode;
    uint16_t writerMode;
    void* secDir;
    void* layouts;
    void* fields;
    uint16_t* masks;
    uint16_t readBlocks;
    uint16_t convBlocks;
    Section* sections;
    Block* blocks;
};

struct MessageBlock {
    uint8_t quiet;
    uint8_t reply;
    uint32_t hookValue;
    int32_t lastCode;
};

using ReadFn = int (*)(tagINMEDPB*, tagMEMORYPB*, tagMSGPB*, uint8_t);
using FreeFn = int (*)(tagMEMORYPB*, tagMSGPB*, uint8_t);
using SectionPointerFn = uint8_t* (*)(const uint8_t*, uint32_t);

}  // namespace outside::kcprint::reader
