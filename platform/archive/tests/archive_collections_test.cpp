// The framework's collection forms: object list, array and map, string map,
// string array and DWORD array.
#include <gtest/gtest.h>

#include "archive_test_util.h"
#include "platform/archive/collections.h"

namespace archtest {
namespace {

using namespace platform::archive;

// Checks the bytes that the collection forms store and what loading does to a container, including
// one that already holds something. Expected bytes are put together by small helpers that do not
// use the archive, so a mistake in its writers cannot hide in the expectation. Loads then run over
// the stored bytes or over hand-made input with a repeated key, an element of another class or a
// count beyond the data.
std::string Word(int w) {
    return Bytes({w & 0xFF, (w >> 8) & 0xFF});
}
// The low word goes first, so 0x01020304 becomes the bytes 04 03 02 01.
std::string Dword(uint32_t v) {
    return Word(static_cast<int>(v & 0xFFFF)) + Word(static_cast<int>(v >> 16));
}
// Covers only the one-byte length prefix, so the text may have at most 254 bytes; from 255 on the
// archive uses a longer prefix.
std::string Str(const std::string& s) {
    return Bytes({static_cast<int>(s.size())}) + s;
}
// What precedes the first object of a class: the tag 0xFFFF, the schema 1, the name length 9 and
// the name without a terminator. A later object of the class has only the word 0x8001 in its
// place, which refers back to this entry.
const std::string kItemEntry = Word(0xFFFF) + Word(1) + Word(9) + "CTestItem";

std::unique_ptr<CTestItem> Item(uint32_t v) {
    auto p = std::make_unique<CTestItem>();
    p->m_value = v;
    return p;
}

TEST(ArchiveCollections, ObjectListAndArray) {
    std::vector<std::unique_ptr<CTestItem>> list;
    list.push_back(Item(1));
    list.push_back(nullptr);
    list.push_back(Item(2));
    std::string bytes = Store([&](Archive& ar) { SerializeObjectList(ar, list); });
    // Count 3, the first item with the full class entry, a null as the word 0, then the second
    // item with the short class reference.
    std::string expected = Word(3) + kItemEntry + Dword(1) + Word(0) + Word(0x8001) + Dword(2);
    EXPECT_EQ(Hex(bytes), Hex(expected));
    EXPECT_EQ(Store([&](Archive& ar) { SerializeObjectArray(ar, list); }), bytes);

    // One archive reads both copies, the first as a list and the second as an array, so a class
    // entry that comes a second time in the same input must be accepted too.
    Load(bytes + bytes, [](Archive& ar) {
        std::vector<std::unique_ptr<CTestItem>> l;
        l.push_back(Item(99));
        SerializeObjectList(ar, l);  // a list appends
        ASSERT_EQ(l.size(), 4u);
        EXPECT_EQ(l[0]->m_value, 99u);
        EXPECT_EQ(l[1]->m_value, 1u);
        EXPECT_EQ(l[2], nullptr);
        EXPECT_EQ(l[3]->m_value, 2u);
        std::vector<std::unique_ptr<CTestItem>> a;
        a.push_back(Item(99));
        SerializeObjectArray(ar, a);  // an array is replaced
        ASSERT_EQ(a.size(), 3u);
        EXPECT_EQ(a[0]->m_value, 1u);
        EXPECT_EQ(a[2]->m_value, 2u);
    });
}

TEST(ArchiveCollections, ListElementOfAnotherClassIsBadClass) {
    // The input ends right after the class entry. The second load below still succeeds, so the
    // class can be created and reads no data; the first load fails only because the class is not a
    // CTestItem.
    std::string bytes = Word(1) + Word(0xFFFF) + Word(1) + Word(10) + "COtherItem";
    EXPECT_EQ(LoadCause(bytes,
                        [](Archive& ar) {
                            std::vector<std::unique_ptr<CTestItem>> l;
                            SerializeObjectList(ar, l);
                        }),
              ArchiveException::badClass);
    // A list of plain objects takes any class.
    Load(bytes, [](Archive& ar) {
        std::vector<std::unique_ptr<Object>> l;
        SerializeObjectList(ar, l);
        EXPECT_TRUE(l.at(0)->IsKindOf(&COtherItem::GetThisClass()));
    });
}

TEST(ArchiveCollections, ObjectMapInKeyOrderAndLastKeyWins) {
    std::map<std::string, std::unique_ptr<CTestItem>> map;
    // Entered out of order on purpose: the bytes must come out as a, b, c. The full class entry
    // therefore belongs to "a", the first one written, and "b" has the short reference.
    map["b"] = Item(2);
    map["a"] = Item(1);
    map["c"] = nullptr;
    std::string bytes = Store([&](Archive& ar) { SerializeObjectMap(ar, map); });
    EXPECT_EQ(Hex(bytes), Hex(Word(3) + Str("a") + kItemEntry + Dword(1) + Str("b") + Word(0x8001) +
                              Dword(2) + Str("c") + Word(0)));

    // A count of 2 with the same key twice. With "old" already in the map the result has two
    // entries, not three, and "k" holds 7.
    std::string dup = Word(2) + Str("k") + kItemEntry + Dword(1) + Str("k") + Word(0x8001) + Dword(7);
    Load(dup, [](Archive& ar) {
        std::map<std::string, std::unique_ptr<CTestItem>> m;
        m["old"] = Item(5);
        SerializeObjectMap(ar, m);
        ASSERT_EQ(m.size(), 2u);
        EXPECT_EQ(m.at("k")->m_value, 7u);
        EXPECT_EQ(m.at("old")->m_value, 5u);
    });
}

TEST(ArchiveCollections, StringMapStringArrayDWordArray) {
    // PATH is listed first here, but the map sorts its keys, so HOME leads in the expected bytes.
    std::map<std::string, std::string> sm{{"PATH", "/a"}, {"HOME", "/h"}};
    std::vector<std::string> sa{"x", "", "yz"};
    std::vector<uint32_t> da{1, 0x01020304};
    std::string bytes = Store([&](Archive& ar) {
        SerializeStringMap(ar, sm);
        SerializeStringArray(ar, sa);
        SerializeDWordArray(ar, da);
    });
    std::string expected = Word(2) + Str("HOME") + Str("/h") + Str("PATH") + Str("/a") + Word(3) + Str("x") +
                           Str("") + Str("yz") + Word(2) + Dword(1) + Dword(0x01020304);
    EXPECT_EQ(Hex(bytes), Hex(expected));

    std::string dupMap = Word(2) + Str("K") + Str("1") + Str("K") + Str("2");
    Load(bytes + dupMap, [&](Archive& ar) {
        std::map<std::string, std::string> m;
        // The old contents differ in length from what is loaded, one string against three and
        // three DWORDs against two, so leftovers or appending would show in the comparison.
        std::vector<std::string> a{"old"};
        std::vector<uint32_t> d{9, 9, 9};
        SerializeStringMap(ar, m);
        SerializeStringArray(ar, a);
        SerializeDWordArray(ar, d);
        EXPECT_EQ(m, sm);
        EXPECT_EQ(a, sa);
        EXPECT_EQ(d, da);
        std::map<std::string, std::string> m2;
        SerializeStringMap(ar, m2);
        EXPECT_EQ(m2.at("K"), "2");
    });
}

TEST(ArchiveCollections, LargeCountsAndDamagedCounts) {
    // 65535 is the smallest count that no longer fits the word form, because the word 0xFFFF
    // announces a DWORD count. It is also well past the 4096 elements reserved at first, so
    // loading has to grow the vector.
    std::vector<uint32_t> big(65535);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint32_t>(i);
    std::string bytes = Store([&](Archive& ar) { SerializeDWordArray(ar, big); });
    // Six bytes of count, a word and a DWORD, then four bytes per element: 262146 in all.
    ASSERT_EQ(bytes.size(), 6u + 4u * 65535u);
    EXPECT_EQ(Hex(bytes.substr(0, 6)), Hex(Word(0xFFFF) + Dword(65535)));
    Load(bytes, [&](Archive& ar) {
        std::vector<uint32_t> d;
        SerializeDWordArray(ar, d);
        EXPECT_EQ(d, big);
    });

    // A count far beyond the data ends in the end-of-file error.
    std::string damaged = Word(0xFFFF) + Dword(0xFFFFFFFF) + Dword(1);
    // The count claims 4294967295 elements but only one follows. The first read gives 1 and the
    // second meets the end.
    EXPECT_EQ(LoadCause(damaged,
                        [](Archive& ar) {
                            std::vector<uint32_t> d;
                            SerializeDWordArray(ar, d);
                        }),
              ArchiveException::endOfFile);
    // As strings, the last four bytes 01 00 00 00 are one string holding a NUL and two empty
    // strings; the fourth read meets the end.
    EXPECT_EQ(LoadCause(damaged,
                        [](Archive& ar) {
                            std::vector<std::string> a;
                            SerializeStringArray(ar, a);
                        }),
              ArchiveException::endOfFile);
    // The two zero words load as null objects, and the third reference is missing.
    EXPECT_EQ(LoadCause(Word(0xFFFF) + Dword(0xFFFFFFFF) + Word(0) + Word(0),
                        [](Archive& ar) {
                            std::vector<std::unique_ptr<Object>> l;
                            SerializeObjectList(ar, l);
                        }),
              ArchiveException::endOfFile);
}

}  // namespace
}  // namespace archtest
