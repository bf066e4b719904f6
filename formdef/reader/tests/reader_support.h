// Test support for the definition reader: caller-owned blocks, a read call
// with the screen documents' settings, and the runtime's registry entry.
#pragma once

#include <string>

#include "formdef/reader/fcr_internal.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"

namespace readertest {

// Holds the parameter blocks a caller of the reader must supply, together with the tables they
// point to. mem and in hold addresses inside this object, so a copy would still refer to the
// arrays of the original; pass it by reference. The destructor releases what the reader allocated.
struct Blocks {
    tagMEDSECT sects[FCR_SECT_ENTRIES] = {};
    tagMEDBLOCK blocks[FCR_BLOCK_ENTRIES] = {};
    tagMEMORYPB mem = {};
    tagMSGPB msg = {};
    tagINMEDPB in = {};
    char name[512] = {};

    Blocks() {
        mem.sections = sects;
        mem.blocks = blocks;
        mem.buildTables = 1;
        mem.addressMode = 1;
        mem.releaseMode = 2;
        msg.quiet = 1;
        in.name = name;
        in.halfSubst = "?";
        in.fullSubst = "\x81\x48";
        in.targetCode = 4;
        in.openMode = 1;
        in.rawSection25 = 1;
        in.rawSection26 = 1;
    }
    ~Blocks() { fcmfree(&mem, &msg, 2); }

    // Repoints in.name and sets buildTables again before the call, but leaves readMode and handle
    // alone, so a second call continues with a handle the first one left open.
    int Read(const std::string& path, uint8_t closeFlag = 1) {
        std::snprintf(name, sizeof name, "%s", path.c_str());
        in.name = name;
        mem.buildTables = 1;
        return fcrmain(&in, &mem, &msg, closeFlag);
    }
    // In read mode 2 the name field carries the address of the image and the handle field its
    // size. The string must live until the call returns.
    int ReadMemory(const std::string& bytes) {
        in.name = const_cast<char*>(bytes.data());
        in.readMode = 2;
        in.handle = uint32_t(bytes.size());
        mem.buildTables = 1;
        return fcrmain(&in, &mem, &msg, 1);
    }
    // The section table has two parts: the read image first, then the converted image from
    // FCR_READ_SECTS on.
    tagMEDSECT& Conv(int s) { return sects[FCR_READ_SECTS + s]; }
    uint8_t* Header() { return Conv(0).address; }
};

// Points HKLM's runtime folder at the build's libraries (or removes it).
inline void RegisterRuntime(bool present) {
    using namespace platform::registry;
    // The key is opened, or created if absent, in both cases. Removal deletes only the value and
    // leaves the key.
    HKEY key = nullptr;
    RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane\\VARNO\\Varno", 0, nullptr, 0, KEY_ALL_ACCESS,
                   nullptr, &key, nullptr);
    if (present) {
        std::string dir = qvtest::BuildLibDir() + "/";
        RegSetValueEx(key, "insdir", 0, REG_SZ, reinterpret_cast<const BYTE*>(dir.c_str()),
                      DWORD(dir.size() + 1));
    } else {
        RegDeleteValue(key, "insdir");
    }
    RegCloseKey(key);
}

// The explicit length keeps zero bytes, which a conversion from a C string would stop at.
inline std::string Bytes(const uint8_t* p, uint32_t n) {
    return std::string(reinterpret_cast<const char*>(p), n);
}

}  // namespace readertest
