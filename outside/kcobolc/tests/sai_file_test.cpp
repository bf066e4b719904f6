// The .sai writer and reader: round trip, and bad or truncated files.
#include "outside/kcobolc/sai_file.h"

#include <gtest/gtest.h>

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
    f.keys.push_back({1, true, {"ITEM"}});
    d.files.push_back(f);
    d.labels.push_back({{0, 9}, 0, -1, 2, false, "P1"});
    d.performs.push_back({{0, 10}, 0, 0, 1, 0, -1, "P1", ""});
    SaiCall c;
    c.unit = 0;
    c.name = "SUB";
    c.params.push_back({1, false, "ITEM", 0});
    d.calls.push_back(c);
    d.uses.push_back({{0, 10}, 0, false, 0, use::Modify});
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
    EXPECT_NE(SaiFileIO::Dump(back).find("name=\"ITEM\""), std::string::npos);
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
    std::string bytes = SaiFileIO::Encode(Sample());
    bytes[4] = 9;
    EXPECT_FALSE(SaiFileIO::Decode(bytes, back, err));
    EXPECT_NE(err.find("version"), std::string::npos);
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
