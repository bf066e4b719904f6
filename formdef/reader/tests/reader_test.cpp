// Reading whole definitions: every level and header size, the Unicode
// marker, memory images, suffix search, header errors and malformed files.
#include <gtest/gtest.h>

#include <filesystem>

#include "formdef/reader/fixture/MedFixture.h"
#include "formdef/reader/tests/reader_support.h"
#include "platform/module/library.h"

namespace {

using readertest::Blocks;
using readertest::Bytes;

// Sections 1 (attribute codes), 9 (item directory with its end mark) and 32
// (line pitches) have offset fields in every header size.
const std::string kSections =
    "section 1 01 80 41 42 43 44\n"
    "section 9 00 10 00 20 00 30 00 40 00 50 00 60 00 70 00 80 ff ff\n"
    "section 32 00 01 02 00\n";

// One definition to read. head and flags go into the read; headerSize, level and kind are what
// must come out of it.
struct LevelCase {
    const char* what;
    std::string head;
    uint8_t flags;
    uint32_t headerSize;
    uint8_t level, kind;
};

// Gives each test its own folder and registry object, so definitions written by one test do not
// reach another. Write builds a file from a fixture description and returns its full path.
class Reader : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& description) {
        std::string path = m_dir.file(name);
        medfixture::WriteFile(path, description);
        return path;
    }
    qvtest::TempDir m_dir;
    qvtest::TempRegistry m_registry;
};

TEST_F(Reader, ReadsEveryLevelAndHeaderSize) {
    const LevelCase cases[] = {
        {"level 0, 256", "level 0\nkind 1\ncode 4\n", 0, 256, 0, 1},
        {"level 0, 384", "level 0\nkind 8\ncode 4\n", 0, 384, 0, 8},
        {"level 0, 1024", "level 0\nkind 14\ncode 4\n", 0, 1024, 0, 14},
        {"level 0, Unicode kind", "level 0\nkind 0x85\ncode 4\nbyte 8 0x80\n", 0, 1024, 0, 0x85},
        {"level 16", "level 16\nkind 3\ncode 4\n", 0, 384, 16, 3},
        {"level 17", "level 17\nkind 2\ncode 4\n", 0, 384, 17, 2},
        {"Unicode marker", "level 0\nkind 5\ncode 5\nunicode\n", 0x08, 256, 1, 5},
    };
    // A new Blocks for each case keeps fields the reader changes, such as level and kind, from
    // reaching the next one. The marker case is described as level 0 but must come back as level
    // 1.
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = Write("d.smd", c.head + kSections);
        Blocks b;
        b.in.flags = c.flags;
        // Success is any result from zero up, so the test only excludes negative codes.
        ASSERT_GE(b.Read(path), 0) << b.msg.lastCode;
        EXPECT_EQ(b.in.level, c.level);
        EXPECT_EQ(b.in.kind, c.kind);
        // With the close flag set, the request block must come back without an open handle and in
        // read mode 0.
        EXPECT_EQ(b.in.readMode, 0);
        EXPECT_EQ(b.in.handle, 0u);
        EXPECT_EQ(std::string(b.in.name), path);
        uint8_t* h = b.Header();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(b.Conv(0).length, c.headerSize);
        EXPECT_EQ(h[13], c.kind);
        EXPECT_EQ(h[55], 0);
        // Integers in the machine's order; the directory keeps its end mark as fill.
        EXPECT_EQ(Bytes(b.Conv(9).address, 4), std::string("\x10\x00\x20\x00", 4));
        // Eight two-byte entries and the two-byte end mark make 18 bytes.
        EXPECT_EQ(b.Conv(9).length, 18);
        EXPECT_EQ(Bytes(b.Conv(9).address + 16, 2), "\xFF\xFF");
        EXPECT_EQ(Bytes(b.Conv(1).address, 6),
                  "\x01\x80"
                  "ABCD");
        // These are single bytes and stay in place; swapped as words they would read 01 00 00 02.
        EXPECT_EQ(Bytes(b.Conv(32).address, 4), std::string("\x00\x01\x02\x00", 4));
        // Address mode 1: the header reaches its sections.
        uint32_t f9, f1, total;
        // Bytes 176 and 140 of the header hold the fields of sections 9 and 1. They are copied out
        // with memcpy, which needs no alignment and keeps the machine's byte order.
        std::memcpy(&f9, h + 176, 4);
        std::memcpy(&f1, h + 140, 4);
        std::memcpy(&total, h + 16, 4);
        EXPECT_EQ(fcrsecptr(h, f9), b.Conv(9).address);
        EXPECT_EQ(fcrsecptr(h, f1), b.Conv(1).address);
        // Only sections 1, 9 and 32 are supplied. The field just before that of section 9 must
        // hold the same value as section 9's own.
        EXPECT_EQ(std::memcmp(h + 172, h + 176, 4), 0);
        // Fill of entries 63 and 71 rounds the image up to 256 bytes.
        EXPECT_EQ(total % 256, 0u);
        EXPECT_EQ(h[136], 1);  // one 6-byte attribute record
        // The low four bits of byte 32 carry the target code. The marker case starts as code 5 and
        // still ends with 4 here.
        EXPECT_EQ(h[32] & 0x0F, 4);
    }
}

TEST_F(Reader, ConvertsKxcTextsAndKeepsOffsetsInAddressModeZero) {
    std::string path = Write("k.smd",
                             "level 0\nkind 1\ncode 0\nbyte 0 0xC1\n"
                             "section 1 01 80 C1 C2 C3 C4\n"
                             "section 9 00 10 00 20 00 30 00 40 00 50 00 60 00 70 00 80 ff ff\n");
    Blocks b;
    // Mode 0 leaves plain offsets in the header fields, so they can be compared as numbers below.
    b.mem.addressMode = 0;
    ASSERT_GE(b.Read(path), 0) << b.msg.lastCode;
    EXPECT_EQ(b.in.sourceCode, 0);
    EXPECT_EQ(b.in.sourceFamily, 1);
    EXPECT_EQ(Bytes(b.Conv(1).address, 6),
              "\x01\x80"
              "ABCD");
    uint8_t* h = b.Header();
    // Text inside the header is converted as well: byte 0 was written as 0xC1.
    EXPECT_EQ(h[0], 'A');
    uint32_t f1, f9;
    std::memcpy(&f1, h + 140, 4);
    std::memcpy(&f9, h + 176, 4);
    EXPECT_EQ(f1, 256u);  // offsets of the converted image, in machine order
    // The header is 256 bytes and section 1 has 6, so section 9 starts at 256 + 6 = 262.
    EXPECT_EQ(f9, 262u);
}

TEST_F(Reader, KeepByteOrderLeavesIntegersBigEndian) {
    std::string path = Write("b.smd", "level 0\nkind 1\ncode 4\n" + kSections);
    Blocks b;
    // The file stores integers big-endian. With this switch both the sections and the header
    // offsets must keep that order, which is why the offset is read with GetBE32.
    b.in.keepByteOrder = 1;
    b.mem.addressMode = 0;
    ASSERT_GE(b.Read(path), 0);
    EXPECT_EQ(Bytes(b.Conv(9).address, 4), std::string("\x00\x10\x00\x20", 4));
    EXPECT_EQ(fcr::GetBE32(b.Header() + 176), 262u);
}

TEST_F(Reader, ReadsAMemoryImage) {
    std::string bytes = medfixture::Build("level 0\nkind 1\ncode 4\n" + kSections);
    Blocks b;
    ASSERT_GE(b.ReadMemory(bytes), 0) << b.msg.lastCode;
    EXPECT_EQ(Bytes(b.Conv(9).address, 2), std::string("\x10\x00", 2));
    Blocks s;
    // 255 bytes are one short of the smallest header.
    EXPECT_EQ(s.ReadMemory(bytes.substr(0, 255)), -204);
    Blocks l;
    // 756 bytes would hold a 256- or 384-byte header, but kind 14 needs 1024, so the size check
    // has to follow the kind.
    std::string pmd = medfixture::Build("level 0\nkind 14\ncode 4\n").substr(0, 756);
    EXPECT_EQ(l.ReadMemory(pmd), -204);
}

TEST_F(Reader, ReadsThroughAnOpenHandleAndLeavesItOpen) {
    std::string path = Write("h.smd", "level 0\nkind 1\ncode 4\n" + kSections);
    Blocks b;
    // Close flag 0 leaves the file open: readMode becomes 1 and handle identifies the file for the
    // next call.
    ASSERT_GE(b.Read(path, 0), 0);
    EXPECT_EQ(b.in.readMode, 1);
    EXPECT_NE(b.in.handle, 0u);
    // Read again through the handle, then cancel closes it and frees.
    fcmfree(&b.mem, &b.msg, 2);
    // fcmfree released the memory but did not touch the request block, so this read goes in with
    // readMode 1 and the open handle.
    ASSERT_GE(b.Read(path, 0), 0);
    EXPECT_EQ(fcrcancel(&b.in, &b.mem, &b.msg), 0);
    EXPECT_EQ(b.in.readMode, 0);
    EXPECT_EQ(b.mem.convBlocks, 0);
    // A second cancel finds nothing left to close or free and still returns 0.
    EXPECT_EQ(fcrcancel(&b.in, &b.mem, &b.msg), 0);
}

// One definition that must be refused. code is expected both as the return value and as
// msg.lastCode; flags and target change the request only where a case needs it.
struct ErrorCase {
    const char* what;
    std::string description;
    int code;
    uint8_t flags = 0;
    uint8_t target = 4;
};

TEST_F(Reader, HeaderErrorsHaveTheirCodes) {
    // The offsets behind the section cases are 256, 262 and 280 for sections 1, 9 and 32. Setting
    // field 140 to 400 puts section 1 behind section 9, 5000 lies past the end of the file, and
    // cutting at 270 ends the file inside section 9.
    const ErrorCase cases[] = {
        {"size below the header", "level 0\nkind 1\nsize 255\n", -254},
        {"level byte", "level 5\nkind 1\n", -254},
        {"trailer", "level 0\nkind 0x85\nbyte 8 0x80\nbyte 508 1\n", -254},
        {"size limit", "level 0\nkind 5\nsize 0x40001\n", -253},
        {"kind 0", "level 0\nkind 0\nsize 400\n", -252},
        {"kind 18", "level 0\nkind 18\nsize 400\n", -252},
        {"level 16 kind 8", "level 16\nkind 8\nsize 400\n", -252},
        {"Unicode kind below 9 with byte 10", "level 0\nkind 0x85\nbyte 10 1\n", -252},
        {"marker not expected", "level 0\nkind 5\ncode 5\nunicode\n", -252},
        {"marker missing", "level 0\nkind 5\ncode 5\n", -255, 0x08},
        {"code 6 with rule 0", "level 0\nkind 1\ncode 6\n", -251},
        {"code 5 with rule 1", "level 0\nkind 1\ncode 5\nrule 1\n", -251},
        {"KXC with family 3", "level 0\nkind 1\ncode 2\nfamily3\n", -251},
        {"Unicode kind in EUC", "level 0\nkind 0x85\ncode 3\n", -251},
        {"UTF-8 to Shift-JIS", "level 0\nkind 1\ncode 8\nrule 2\n", -901},
        {"UCS-2 to KXC", "level 0\nkind 1\ncode 5\n", -901, 0, 0},
        {"short header", "level 0\nkind 1\ntruncate 200\n", -204},
        {"sections out of order", "level 0\nkind 1\n" + kSections + "long 140 400\n", -254},
        {"section beyond the size", "level 0\nkind 1\n" + kSections + "long 176 5000\n", -254},
        {"section cut short", "level 0\nkind 1\n" + kSections + "truncate 270\n", -204},
        {"long section not before the overflow entry",
         "level 0\nkind 14\nsection 33 *70000:00\nsection 34 00 00 00 00\n", -253},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = Write("e.smd", c.description);
        Blocks b;
        b.in.flags = c.flags;
        b.in.targetCode = c.target;
        // A failed read must return with in.name still pointing at the caller's own buffer, so the
        // pointer is kept for comparison, not the text.
        char* name = b.name;
        EXPECT_EQ(b.Read(path), c.code);
        EXPECT_EQ(b.msg.lastCode, c.code);
        EXPECT_EQ(b.in.name, name);
        EXPECT_EQ(b.in.readMode, 0);
        EXPECT_EQ(b.in.handle, 0u);
        // After an error both block counts must be zero: nothing read or converted so far may stay
        // allocated.
        EXPECT_EQ(b.mem.convBlocks, 0);
        EXPECT_EQ(b.mem.readBlocks, 0);
    }
}

TEST_F(Reader, ParameterAndFileErrors) {
    Blocks b;
    b.in.targetCode = 8;
    // The file does not exist either, which would give -209. Getting -901 shows that the target
    // code is checked before the file is opened.
    EXPECT_EQ(b.Read(m_dir.file("none")), -901);
    Blocks m;
    m.in.readMode = 2;
    // A memory image of size zero is a parameter error, not a short header.
    m.in.handle = 0;
    EXPECT_EQ(fcrmain(&m.in, &m.mem, &m.msg, 1), -901);
    Blocks f;
    EXPECT_EQ(f.Read(m_dir.file("missing.smd")), -209);
    EXPECT_EQ(f.msg.lastCode, -209);
    std::filesystem::create_directory(m_dir.file("folder.smd"));
    // A folder exists but cannot be read as a definition, so its code differs from that of a
    // missing file.
    EXPECT_EQ(f.Read(m_dir.file("folder.smd")), -208);
    Blocks k;
    // This special name makes the call succeed without reading a file, so no read block appears.
    EXPECT_EQ(k.Read(FCR_MEDONMEMORY), 0);
    EXPECT_EQ(k.mem.readBlocks, 0);
}

TEST_F(Reader, SuffixSearchThroughTheRegistry) {
    using namespace platform::registry;
    // Replaces the suffix list in the registry. The stored size includes the terminating zero.
    auto setList = [](const char* list) {
        HKEY key = nullptr;
        RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane\\LAYA\\CurrentVersion", 0, nullptr, 0,
                       KEY_ALL_ACCESS, nullptr, &key, nullptr);
        RegSetValueEx(key, "SMDACS_SUF", 0, REG_SZ, reinterpret_cast<const BYTE*>(list),
                      DWORD(std::strlen(list) + 1));
        RegCloseKey(key);
    };
    std::string body = "level 0\nkind 1\ncode 4\n" + kSections;
    Write("A.SMD", body);
    Write("SCREEN1.PXD", body);
    struct {
        const char* list;
        const char* name;
        uint8_t flags;
        int rc;
        const char* after;
    } const cases[] = {
        {"SMD", "A", 1, 0, "A"},
        {"SMDX", "A", 1, 0, "A"},
        {"PMD;", "A", 1, -209, "A"},
        {"PMD;PXD", "SCREEN1", 3, 0, "SCREEN1.PXD"},
        {"PMD;PXD;SMD", "NONE", 1, -209, "NONE"},
    };
    // Flag 1 searches but leaves the name as given, while 3 also writes the suffix found into it.
    // "SMDX" still finds A.SMD, so only its first three letters count, and the end of "PMD;" adds
    // no match for A.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        setList(c.list);
        Blocks b;
        b.in.searchFlags = c.flags;
        std::string name = m_dir.file(c.name);
        EXPECT_EQ(b.Read(name), c.rc);
        EXPECT_EQ(std::string(b.in.name), m_dir.file(c.after));
        // Even when the name gets a suffix, the change is made in the caller's buffer and the
        // pointer stays the same.
        EXPECT_EQ(b.in.name, b.name);
    }
    // Without the value the default list applies.
    HKEY key = nullptr;
    RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane\\LAYA\\CurrentVersion", 0, KEY_ALL_ACCESS, &key);
    RegDeleteValue(key, "SMDACS_SUF");
    RegCloseKey(key);
    Blocks d;
    d.in.searchFlags = 1;
    // The definition exists only as SCREEN1.PXD, so the default list must lead to that suffix.
    EXPECT_GE(d.Read(m_dir.file("SCREEN1")), 0);
}

TEST_F(Reader, SubstitutionTextsAreConvertedForTheTarget) {
    std::string path = Write("s.smd", "level 0\nkind 1\ncode 4\n" + kSections);
    Blocks b;
    b.in.flags = 0x02;
    b.in.targetCode = 0;
    // The half-width substitute must be a single byte, so this pair is refused before the read can
    // succeed.
    b.in.halfSubst = "\x81\x40";  // two bytes in its half-width form
    EXPECT_EQ(b.Read(path), -901);
    Blocks ok;
    ok.in.flags = 0x02;
    ok.in.targetCode = 0;
    EXPECT_GE(ok.Read(path), 0) << ok.msg.lastCode;
    // 41 to 44 become C1 to C4 in the target code, while the two leading attribute bytes stay as
    // they are.
    EXPECT_EQ(Bytes(ok.Conv(1).address, 6), "\x01\x80\xC1\xC2\xC3\xC4");
}

TEST_F(Reader, OmittedNameTableIsDropped) {
    std::string path =
        Write("n.smd", "level 0\nkind 1\ncode 4\n" + kSections + "section 66 00 00 00 00 ff ff ff ff\n");
    Blocks b;
    b.in.omitNameTable = 1;
    ASSERT_GE(b.Read(path), 0) << b.msg.lastCode;
    // Dropping the section must clear both traces of it, its length in the table and its offset
    // field at byte 204, or the header would still lead to a section that is not there.
    EXPECT_EQ(b.Conv(66).length, 0);
    uint32_t f;
    std::memcpy(&f, b.Header() + 204, 4);
    EXPECT_EQ(f, 0u);
}

TEST_F(Reader, LoadsByNameAndReads) {
    std::string path = Write("l.smd", "level 0\nkind 1\ncode 4\n" + kSections);
    platform::module::Library lib;
    ASSERT_TRUE(lib.Load(qvtest::BuildLibDir(), "QVSCREENREAD.DLL")) << lib.LastErrorText();
    // The types are written out by hand and are not checked against the library, so they must
    // follow any change to the exported functions.
    auto main = lib.GetProc<int (*)(tagINMEDPB*, tagMEMORYPB*, tagMSGPB*, uint8_t)>("fcrmain");
    auto free = lib.GetProc<int (*)(tagMEMORYPB*, tagMSGPB*, uint8_t)>("fcmfree");
    ASSERT_TRUE(main && free);
    Blocks b;
    std::snprintf(b.name, sizeof b.name, "%s", path.c_str());
    ASSERT_GE(main(&b.in, &b.mem, &b.msg, 1), 0);
    EXPECT_NE(b.Header(), nullptr);
    // Mode 3 leaves the converted blocks in place; mode 2 below is the one that releases them.
    EXPECT_EQ(free(&b.mem, &b.msg, 3), 0);
    EXPECT_NE(b.mem.convBlocks, 0);
    EXPECT_EQ(free(&b.mem, &b.msg, 2), 0);
    EXPECT_EQ(b.mem.convBlocks, 0);
}

}  // namespace
