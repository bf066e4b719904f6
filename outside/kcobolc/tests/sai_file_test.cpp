// The .sai writer and reader: round trip, and bad or truncated files.
#include "outside/kcobolc/sai_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "outside/kcobolc/crc32.h"
#include "platform/testing/qvtest.h"

using namespace outside::kcobolc;

namespace {

SaiData Sample() {
    SaiData d;
    d.sourcePath = "/src/A.cob";
    d.sourceLines = 42;
    d.copies.push_back({{0, 5}, 1, false, true, "CUST", "", "/lib/CUST.cpy", "==A== BY ==B=="});
    SaiUnit u;
    u.name = "A";
    u.place = {0, 2};
    d.units.push_back(u);
    SaiItem it;
    it.unit = 0;
    it.name = "ITEM";
    it.picture = "X(10)";
    it.length = 10;
    it.place = {1, 3};
    it.values.push_back({lit::Alnum, 0, "ABC"});
    d.items.push_back(it);
    SaiFile f;
    f.unit = 0;
    f.name = "F";
    f.keys.push_back({1, true, {"ITEM"}, {}});
    d.files.push_back(f);
    d.labels.push_back({{0, 9}, 0, -1, 2, false, "P1"});
    d.performs.push_back({{0, 10}, 0, 0, 1, 0, -1, "P1", ""});
    SaiCall c;
    c.unit = 0;
    c.name = "SUB";
    c.params.push_back({1, false, "ITEM", 0});
    c.linkage = static_cast<uint8_t>(Linkage::StdCall);
    d.calls.push_back(c);
    d.entries.push_back({{0, 11}, 0, "ENT", {}, static_cast<uint8_t>(Linkage::Pascal)});
    d.units[0].linkage = static_cast<uint8_t>(Linkage::C);
    d.uses.push_back({{0, 10}, 0, false, 0, use::Modify});
    d.diagnostics.push_back({'E', {1, 4}, "the copy library member X is not found"});
    return d;
}

}  // namespace

TEST(SaiFile, RoundTripKeepsEveryField) {
    SaiData d = Sample();
    std::string bytes = SaiFileIO::Encode(d);
    SaiData back;
    std::string err;
    ASSERT_TRUE(SaiFileIO::Decode(bytes, back, err)) << err;
    EXPECT_EQ(SaiFileIO::Encode(back), bytes);
    EXPECT_EQ(back.items[0].values[0].text, "ABC");
    EXPECT_EQ(back.copies[0].replacing, "==A== BY ==B==");
    EXPECT_EQ(back.files[0].keys[0].items[0], "ITEM");
    EXPECT_EQ(back.units[0].linkage, 2);
    EXPECT_EQ(back.entries[0].linkage, 3);
    EXPECT_EQ(back.calls[0].linkage, 4);
    EXPECT_EQ(back.fileVersion, SaiFileIO::kVersion);
    ASSERT_EQ(back.diagnostics.size(), 1u);
    EXPECT_EQ(back.diagnostics[0].place, (SaiPlace{1, 4}));
    const std::string dump = SaiFileIO::Dump(back);
    EXPECT_NE(dump.find("[DIAG]\n  [0] at=1:4 severity=E message=\"the copy library member X is not found\""),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("name=\"ITEM\""), std::string::npos);
    EXPECT_NE(dump.find("name=\"SUB\" params={mode=1 literal=0 text=\"ITEM\" item=0} link=4"),
              std::string::npos)
        << dump;
}

// A file of version 1, written before calling conventions were recorded:
// every program, entry and CALL reads as COBOL.
TEST(SaiFile, Version1IsReadWithCobolLinkage) {
    SaiData d;
    std::string err;
    ASSERT_TRUE(SaiFileIO::Read(std::string(KCOBOLC_FIXTURE_DIR) + "/OLDV1.sai", d, err)) << err;
    EXPECT_EQ(d.fileVersion, 1);
    ASSERT_EQ(d.units.size(), 1u);
    EXPECT_EQ(d.units[0].name, "OLDV1");
    EXPECT_EQ(d.units[0].linkage, 1);
    ASSERT_EQ(d.entries.size(), 1u);
    EXPECT_EQ(d.entries[0].name, "OLDENT");
    EXPECT_EQ(d.entries[0].linkage, 1);
    ASSERT_EQ(d.calls.size(), 1u);
    EXPECT_EQ(d.calls[0].name, "SUBV1");
    EXPECT_EQ(d.calls[0].linkage, 1);
    ASSERT_EQ(d.calls[0].params.size(), 1u);
    EXPECT_EQ(d.calls[0].params[0].text, "L-A");
    // Its PIC X(4) item, written as usage 1 and category 3, is DISPLAY and alphanumeric.
    ASSERT_EQ(d.items.size(), 1u);
    EXPECT_EQ(d.items[0].usage, KTA_USAGE_DISPLAY);
    EXPECT_EQ(d.items[0].dataType, KTA_TYPE_ALPHANUMERIC);
    EXPECT_EQ(SaiFileIO::Dump(d).rfind("SAI version 1\n", 0), 0u);
    // Written again it is a file of the current version.
    SaiData again;
    ASSERT_TRUE(SaiFileIO::Decode(SaiFileIO::Encode(d), again, err)) << err;
    EXPECT_EQ(again.fileVersion, SaiFileIO::kVersion);
    EXPECT_EQ(again.calls[0].linkage, 1);
}

// Files before version 4 have codes of their own: each is read in the code
// of the analysis library's header.
TEST(SaiFile, OlderCodesAreReadInTheHeadersCodes) {
    struct Item {
        uint8_t usage, category;  // as versions 1 to 3 wrote them
        uint8_t wantUsage, wantType;
    } const items[] = {
        {1, 3, KTA_USAGE_DISPLAY, KTA_TYPE_ALPHANUMERIC},
        {1, 1, KTA_USAGE_DISPLAY, KTA_TYPE_GROUP},
        {10, 1, KTA_USAGE_NATIONAL, KTA_TYPE_NATIONAL_GROUP},
        {1, 2, KTA_USAGE_DISPLAY, KTA_TYPE_ALPHABETIC},
        {1, 4, KTA_USAGE_DISPLAY, KTA_TYPE_NUMERIC},
        {2, 4, KTA_USAGE_BINARY, KTA_TYPE_BINARY},
        {3, 4, KTA_USAGE_PACKED, KTA_TYPE_PACKED},
        {6, 4, KTA_USAGE_COMP5, KTA_TYPE_BINARY},
        {10, 4, KTA_USAGE_NATIONAL, KTA_TYPE_NUMERIC_NATIONAL},
        {14, 4, KTA_USAGE_BINARYLONG, KTA_TYPE_BINARY},
        {1, 5, KTA_USAGE_DISPLAY, KTA_TYPE_NUMERIC_EDITED},
        {1, 6, KTA_USAGE_DISPLAY, KTA_TYPE_ALNUM_EDITED},
        {1, 7, KTA_USAGE_DISPLAY, KTA_TYPE_NATIONAL},
        {11, 7, KTA_USAGE_DISPLAY1, KTA_TYPE_NATIONAL},
        {1, 8, KTA_USAGE_DISPLAY, KTA_TYPE_NATIONAL_EDITED},
        {8, 10, KTA_USAGE_POINTER, KTA_TYPE_POINTER},
        {9, 10, KTA_USAGE_PROCPOINTER, KTA_TYPE_POINTER},
        {19, 10, KTA_USAGE_FUNCPOINTER, KTA_TYPE_POINTER},
        {17, 11, KTA_USAGE_OBJECT, KTA_TYPE_OBJECT},
        {7, 12, KTA_USAGE_INDEX, KTA_TYPE_INDEX},
        {4, 13, KTA_USAGE_COMP1, KTA_TYPE_FLOAT},
        {5, 13, KTA_USAGE_COMP2, KTA_TYPE_FLOAT},
        {16, 13, KTA_USAGE_FLOATSHORT, KTA_TYPE_FLOAT},
        {18, 13, KTA_USAGE_FLOATLONG, KTA_TYPE_FLOAT},
    };
    struct File {
        uint16_t open;
        uint8_t recordFormat;
        uint16_t wantOpen;
        uint8_t wantFormat;
    } const files[] = {
        {1, 1, KTA_OPEN_INPUT, KTA_RECFMT_FIXED},
        {2, 2, KTA_OPEN_OUTPUT, KTA_RECFMT_VARIABLE},
        {4, 3, KTA_OPEN_IO, KTA_RECFMT_U},
        {8, 4, KTA_OPEN_EXTEND, KTA_RECFMT_VARIABLE},
        {3, 0, KTA_OPEN_INPUT | KTA_OPEN_OUTPUT, KTA_RECFMT_NONE},
    };
    SaiData d = Sample();
    d.items.clear();
    for (const Item& i : items) {
        SaiItem it;
        it.usage = i.usage;
        it.dataType = i.category;
        it.attributes = 0x80;
        it.clauses2 = clause::Type;
        d.items.push_back(it);
    }
    d.files.clear();
    for (const File& f : files) {
        SaiFile file;
        file.openModes = f.open;
        file.recordFormat = f.recordFormat;
        d.files.push_back(file);
    }
    d.units[0].flags = 0x01 | 0x02;  // COMMON INITIAL
    std::string bytes = SaiFileIO::Encode(d, 3);
    SaiData back;
    std::string err;
    ASSERT_TRUE(SaiFileIO::Decode(bytes, back, err)) << err;
    ASSERT_EQ(back.items.size(), std::size(items));
    for (size_t k = 0; k < std::size(items); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(back.items[k].usage, items[k].wantUsage);
        EXPECT_EQ(back.items[k].dataType, items[k].wantType);
        EXPECT_EQ(back.items[k].attributes, KTA_ATTR_GLOBAL | KTA_ATTR_TYPE);
    }
    ASSERT_EQ(back.files.size(), std::size(files));
    for (size_t k = 0; k < std::size(files); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(back.files[k].openModes, files[k].wantOpen);
        EXPECT_EQ(back.files[k].recordFormat, files[k].wantFormat);
    }
    EXPECT_EQ(back.units[0].flags, KTA_PROG_COMMON | KTA_PROG_INITIAL);
    // A file of the current version is read as written.
    bytes = SaiFileIO::Encode(d);
    ASSERT_TRUE(SaiFileIO::Decode(bytes, back, err)) << err;
    EXPECT_EQ(back.items[0].usage, 1);
    EXPECT_EQ(back.files[0].openModes, 1);
}

// Before version 5 a file description without a format clause kept format
// 0: it is read as fixed when its records are of one length and variable
// when they differ; a format clause and a SELECT without a description are
// read as written. A bit offset, which those versions lack, reads as 0.
TEST(SaiFile, OlderDescriptionsWithoutAFormatClauseTakeTheDefault) {
    struct File {
        uint32_t fdLine, recordMin, recordMax;
        uint8_t recordFormat, want;
    } const files[] = {
        {5, 80, 80, 0, KTA_RECFMT_FIXED},         {9, 20, 60, 0, KTA_RECFMT_VARIABLE},
        {12, 0, 0, 0, KTA_RECFMT_FIXED},          {14, 20, 60, KTA_RECFMT_U, KTA_RECFMT_U},
        {16, 80, 80, KTA_RECFMT_S, KTA_RECFMT_S}, {0, 0, 0, 0, KTA_RECFMT_NONE},
    };
    SaiData d = Sample();
    d.files.clear();
    for (const File& f : files) {
        SaiFile file;
        file.fdPlace = {0, f.fdLine};
        file.recordMin = f.recordMin;
        file.recordMax = f.recordMax;
        file.recordFormat = f.recordFormat;
        d.files.push_back(file);
    }
    d.items[0].offsetBit = 5;
    for (uint16_t version : {uint16_t{4}, SaiFileIO::kVersion}) {
        SaiData back;
        std::string err;
        ASSERT_TRUE(SaiFileIO::Decode(SaiFileIO::Encode(d, version), back, err)) << err;
        ASSERT_EQ(back.files.size(), std::size(files));
        for (size_t k = 0; k < std::size(files); ++k) {
            SCOPED_TRACE(std::to_string(version) + " " + std::to_string(k));
            EXPECT_EQ(back.files[k].recordFormat, version < 5 ? files[k].want : files[k].recordFormat);
        }
        EXPECT_EQ(back.items[0].offsetBit, version < 5 ? 0 : 5);
    }
    // A bit offset beyond the byte is refused.
    d.items[0].offsetBit = 8;
    SaiData back;
    std::string err;
    EXPECT_FALSE(SaiFileIO::Decode(SaiFileIO::Encode(d), back, err));
    EXPECT_EQ(err, "bad data item record");
}

// From version 6 each key item name carries the record item it stands for;
// an older file reads with none, and a file whose key names an item that
// does not exist, or gives more or fewer items than names, is refused.
TEST(SaiFile, KeyItemsCarryTheirItemsFromVersion6) {
    SaiData d = Sample();
    d.files[0].keys[0].itemRefs = {0};
    for (uint16_t version : {uint16_t{5}, SaiFileIO::kVersion}) {
        SaiData back;
        std::string err;
        ASSERT_TRUE(SaiFileIO::Decode(SaiFileIO::Encode(d, version), back, err)) << err;
        EXPECT_EQ(back.files[0].keys[0].items, std::vector<std::string>{"ITEM"});
        EXPECT_EQ(back.files[0].keys[0].itemRefs,
                  version < 6 ? std::vector<int32_t>{} : std::vector<int32_t>{0})
            << version;
    }
    for (const std::vector<int32_t>& refs :
         {std::vector<int32_t>{1}, std::vector<int32_t>{-2}, std::vector<int32_t>{0, -1}}) {
        SaiData bad = Sample();
        bad.files[0].keys[0].itemRefs = refs;
        SaiData back;
        std::string err;
        EXPECT_FALSE(SaiFileIO::Decode(SaiFileIO::Encode(bad), back, err)) << ::testing::PrintToString(refs);
        EXPECT_EQ(err, "bad file record");
    }
}

TEST(SaiFile, EveryTruncationIsDetected) {
    std::string bytes = SaiFileIO::Encode(Sample());
    for (size_t n = 0; n < bytes.size(); ++n) {
        SaiData d;
        std::string err;
        EXPECT_FALSE(SaiFileIO::Decode(bytes.substr(0, n), d, err)) << n;
        EXPECT_FALSE(err.empty());
    }
}

TEST(SaiFile, CorruptedBytesAreDetected) {
    std::string bytes = SaiFileIO::Encode(Sample());
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::string bad = bytes;
        bad[i] = static_cast<char>(bad[i] ^ 0x5A);
        SaiData d;
        std::string err;
        // The header's count may still be valid by chance; everything else fails.
        bool ok = SaiFileIO::Decode(bad, d, err);
        EXPECT_FALSE(ok) << "byte " << i;
    }
}

TEST(SaiFile, BadIndexesAndVersionAreRefused) {
    SaiData d = Sample();
    d.items[0].parent = 7;
    SaiData back;
    std::string err;
    EXPECT_FALSE(SaiFileIO::Decode(SaiFileIO::Encode(d), back, err));
    EXPECT_EQ(err, "bad data item record");
    for (uint8_t link : {0, 5}) {
        SaiData bad = Sample();
        bad.calls[0].linkage = link;
        EXPECT_FALSE(SaiFileIO::Decode(SaiFileIO::Encode(bad), back, err));
        EXPECT_EQ(err, "bad call record");
        bad = Sample();
        bad.units[0].linkage = link;
        EXPECT_FALSE(SaiFileIO::Decode(SaiFileIO::Encode(bad), back, err));
        EXPECT_EQ(err, "bad unit record");
        bad = Sample();
        bad.entries[0].linkage = link;
        EXPECT_FALSE(SaiFileIO::Decode(SaiFileIO::Encode(bad), back, err));
        EXPECT_EQ(err, "bad entry record");
    }
    for (int sev : {0, int('w'), int('X')}) {
        SaiData bad = Sample();
        bad.diagnostics[0].severity = static_cast<uint8_t>(sev);
        EXPECT_FALSE(SaiFileIO::Decode(SaiFileIO::Encode(bad), back, err));
        EXPECT_EQ(err, "bad diagnostic record");
    }
    for (uint8_t version : {0, 7, 9}) {
        std::string bytes = SaiFileIO::Encode(Sample());
        bytes[4] = static_cast<char>(version);
        EXPECT_FALSE(SaiFileIO::Decode(bytes, back, err)) << int(version);
        EXPECT_NE(err.find("version"), std::string::npos);
    }
    // A file presented as version 1 has bytes left over.
    std::string bytes = SaiFileIO::Encode(Sample());
    bytes[4] = 1;
    EXPECT_FALSE(SaiFileIO::Decode(bytes, back, err));
    // As version 2 the diagnostics of a version 3 file are a section that
    // version does not read.
    bytes = SaiFileIO::Encode(Sample(), 3);
    bytes[4] = 2;
    ASSERT_TRUE(SaiFileIO::Decode(bytes, back, err)) << err;
    EXPECT_TRUE(back.diagnostics.empty());
}

TEST(SaiFile, WriteAndReadThroughFiles) {
    qvtest::TempDir dir;
    std::string err;
    ASSERT_TRUE(SaiFileIO::Write(dir.file("a.sai"), Sample(), err)) << err;
    SaiData d;
    ASSERT_TRUE(SaiFileIO::Read(dir.file("a.sai"), d, err)) << err;
    EXPECT_EQ(d.units[0].name, "A");
    EXPECT_FALSE(SaiFileIO::Read(dir.file("missing.sai"), d, err));
    qvtest::WriteFile(dir.file("empty.sai"), "");
    EXPECT_FALSE(SaiFileIO::Read(dir.file("empty.sai"), d, err));
}

// A .sai of many megabytes goes to its file through a buffer far smaller:
// the file holds the same bytes as the encoding in memory, with every
// section's length and check right, and a string longer than the buffer.
TEST(SaiFile, ALargeFileIsWrittenAsEncoded) {
    qvtest::TempDir dir;
    SaiData d = Sample();
    d.items.reserve(40000);
    for (int i = 0; i < 40000; ++i) {
        SaiItem it = d.items[0];
        it.name = "ITEM-" + std::to_string(i);
        it.place = {0, static_cast<uint32_t>(i + 10)};
        d.items.push_back(it);
    }
    d.units[0].name = std::string(3 << 20, 'N');
    std::string err;
    ASSERT_TRUE(SaiFileIO::Write(dir.file("big.sai"), d, err)) << err;
    const std::string bytes = qvtest::ReadFile(dir.file("big.sai"));
    ASSERT_GT(bytes.size(), size_t{8} << 20);
    EXPECT_TRUE(bytes == SaiFileIO::Encode(d));
    SaiData back;
    ASSERT_TRUE(SaiFileIO::Read(dir.file("big.sai"), back, err)) << err;
    EXPECT_EQ(back.items.size(), d.items.size());
    EXPECT_EQ(back.items.back().name, "ITEM-39999");
    EXPECT_EQ(back.units[0].name.size(), size_t{3} << 20);
}

// A file written again replaces the old one, also where another name links
// to the old file, and leaves nothing else in the folder; where the name is a
// folder the writing fails and the folder stays.
TEST(SaiFile, WriteReplacesTheOldFile) {
    qvtest::TempDir dir;
    std::string err;
    SaiData first = Sample();
    ASSERT_TRUE(SaiFileIO::Write(dir.file("a.sai"), first, err)) << err;
    std::filesystem::create_hard_link(dir.file("a.sai"), dir.file("old.sai"));
    SaiData second = Sample();
    second.units[0].name = "B";
    ASSERT_TRUE(SaiFileIO::Write(dir.file("a.sai"), second, err)) << err;
    SaiData d;
    ASSERT_TRUE(SaiFileIO::Read(dir.file("a.sai"), d, err)) << err;
    EXPECT_EQ(d.units[0].name, "B");
    ASSERT_TRUE(SaiFileIO::Read(dir.file("old.sai"), d, err)) << err;
    EXPECT_EQ(d.units[0].name, "A");
    std::filesystem::create_directory(dir.file("dir.sai"));
    EXPECT_FALSE(SaiFileIO::Write(dir.file("dir.sai"), second, err));
    EXPECT_NE(err.find(dir.file("dir.sai")), std::string::npos) << err;
    EXPECT_NE(err.find("not a file"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("dir.sai")));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.sai", "dir.sai", "old.sai"}));
}

// The temporary file of a write is new and of a name no one can foresee: a
// link planted at the name it once had (the target's name, ".tmp" and the
// process id) leads nowhere, and a target whose name takes the whole 255
// bytes a file name may have is written as well.
TEST(SaiFile, TheTemporaryFileIsNewAndFitsBesideALongName) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.file("victim.txt"), "keep");
    const std::string target = dir.file("a.sai");
    std::filesystem::create_symlink(dir.file("victim.txt"), target + ".tmp" + std::to_string(::getpid()));
    std::string err;
    ASSERT_TRUE(SaiFileIO::Write(target, Sample(), err)) << err;
    EXPECT_TRUE(qvtest::ReadFile(dir.file("victim.txt")) == "keep") << "the planted link was followed";
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(target)));

    const std::string longName = dir.file(std::string(251, 'L') + ".sai");
    ASSERT_TRUE(SaiFileIO::Write(longName, Sample(), err)) << err;
    SaiData d;
    ASSERT_TRUE(SaiFileIO::Read(longName, d, err)) << err;
    EXPECT_EQ(d.units[0].name, "A");
    // Nothing but the targets, the victim and the link stays.
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 4u);
}

namespace {

// The check of the sections: the known value of the zlib polynomial, and the
// folded computation equal to the one from tables for every length around
// its 64-byte steps, every alignment and updates split anywhere.
TEST(SaiCrc, FoldedAndTableChecksAgree) {
    EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc32("", 0), 0u);
    std::string data(4096 + 64, '\0');
    uint32_t seed = 12345;
    for (char& c : data) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 23);
    for (size_t n = 0; n < 400; ++n)
        for (size_t at = 0; at < 16; at += 5) {
            const uint32_t reg = 0xFFFFFFFFu ^ static_cast<uint32_t>(n * 2654435761u);
            ASSERT_EQ(Crc32Update(reg, data.data() + at, n), Crc32UpdateByTables(reg, data.data() + at, n))
                << n << " bytes at " << at;
        }
    const uint32_t whole = Crc32(data.data(), data.size());
    for (size_t split : {1u, 63u, 64u, 65u, 1000u, 4095u}) {
        uint32_t reg = Crc32Update(0xFFFFFFFFu, data.data(), split);
        reg = Crc32Update(reg, data.data() + split, data.size() - split);
        EXPECT_EQ(reg ^ 0xFFFFFFFFu, whole) << split;
    }
}

}  // namespace
