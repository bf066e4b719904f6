// Primitive, string and count forms of the archive, byte for byte.
#include <gtest/gtest.h>

#include <cmath>

#include "archive_test_util.h"
#include "platform/text/sjis.h"

namespace archtest {
namespace {

// Pins down the stored bytes of primitives, strings and counts, and how the archive answers short
// input, use against its direction and use after closing. The usual path is to store through a
// lambda, compare the bytes with a hand-written expectation and load them again; some forms that
// are only read, such as UTF-16 strings, start from hand-made bytes. The last tests work on a
// MemoryStream directly, because they need to look at the stream while the archive is open or
// after it has gone.
TEST(ArchiveForms, PrimitivesAreLittleEndianWithFrameworkWidths) {
    std::string bytes = Store([](Archive& ar) {
        // The type in front of the braces selects the overload and with it the width stored, so
        // changing a type here changes the bytes.
        ar << uint8_t{0xAB} << char{'Z'};
        ar << uint16_t{0x1234} << int16_t{-2};
        ar << uint32_t{0x89ABCDEF} << int32_t{-1};
        ar << 0x0102030405060708ull;
        ar.WriteInt64(-2);
        ar << 1.5f << -2.0;
        // A bool takes four bytes and a time eight, although the time used here would fit in four.
        ar.WriteBool(true);
        ar.WriteBool(false);
        ar.WriteTime(0x5F000000);
    });
    // One group per value or pair of values, low byte first. For example 1.5f is 0x3FC00000 and
    // gives 00 00 C0 3F.
    std::string expected = Bytes({0xAB, 'Z'}) + Bytes({0x34, 0x12}) + Bytes({0xFE, 0xFF}) +
                           Bytes({0xEF, 0xCD, 0xAB, 0x89}) + Bytes({0xFF, 0xFF, 0xFF, 0xFF}) +
                           Bytes({8, 7, 6, 5, 4, 3, 2, 1}) +
                           Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) +
                           Bytes({0, 0, 0xC0, 0x3F}) + Bytes({0, 0, 0, 0, 0, 0, 0, 0xC0}) +
                           Bytes({1, 0, 0, 0}) + Bytes({0, 0, 0, 0}) + Bytes({0, 0, 0, 0x5F, 0, 0, 0, 0});
    EXPECT_EQ(Hex(bytes), Hex(expected));

    Load(bytes, [](Archive& ar) {
        uint8_t b;
        char c;
        uint16_t w;
        int16_t sh;
        uint32_t dw;
        int32_t l;
        unsigned long long u64;
        float f;
        double d;
        // The bytes carry no type marks, so the variables must have the same types and order as
        // the values stored; a wrong width would shift everything after it.
        ar >> b >> c >> w >> sh >> dw >> l >> u64;
        EXPECT_EQ(b, 0xAB);
        EXPECT_EQ(c, 'Z');
        EXPECT_EQ(w, 0x1234);
        EXPECT_EQ(sh, -2);
        EXPECT_EQ(dw, 0x89ABCDEFu);
        EXPECT_EQ(l, -1);
        EXPECT_EQ(u64, 0x0102030405060708ull);
        EXPECT_EQ(ar.ReadInt64(), -2);
        ar >> f >> d;
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(d, -2.0);
        EXPECT_TRUE(ar.ReadBool());
        EXPECT_FALSE(ar.ReadBool());
        EXPECT_EQ(ar.ReadTime(), 0x5F000000);
    });
}

TEST(ArchiveForms, BoolReadsAnyNonzeroAsTrue) {
    // WriteBool stores 1 for true, but the stored 2 must count as true as well.
    Load(Bytes({2, 0, 0, 0}), [](Archive& ar) { EXPECT_TRUE(ar.ReadBool()); });
}

// A text length and the prefix bytes expected in front of a text of that length.
struct StringCase {
    size_t length;
    std::string prefix;
};

class ArchiveStringPrefix : public ::testing::TestWithParam<StringCase> {};

TEST_P(ArchiveStringPrefix, WritesPrefixAndReadsBack) {
    const StringCase& c = GetParam();
    std::string text(c.length, 'x');
    // A running alphabet instead of one repeated letter, so that a text shifted by a few prefix
    // bytes fails the comparison.
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    std::string bytes = Store([&](Archive& ar) { ar << text; });
    // Stops the test on a wrong size, since the substr calls below rely on the prefix being there
    // in full.
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
    EXPECT_EQ(Hex(bytes.substr(0, c.prefix.size())), Hex(c.prefix));
    EXPECT_EQ(bytes.substr(c.prefix.size()), text);
    Load(bytes, [&](Archive& ar) { EXPECT_EQ(ar.ReadString(), text); });
}

// The lengths sit on the borders of the prefix forms. Up to 254 one byte is enough; from 255 the
// byte 0xFF and a word follow; from 65534 the word is 0xFFFF and a DWORD holds the length. 65534
// itself cannot use the word form because 0xFFFE there marks a UTF-16 string. 70000 is 0x11170,
// stored as 70 11 01 00.
INSTANTIATE_TEST_SUITE_P(Lengths, ArchiveStringPrefix,
                         ::testing::Values(StringCase{0, Bytes({0})}, StringCase{254, Bytes({0xFE})},
                                           StringCase{255, Bytes({0xFF, 0xFF, 0x00})},
                                           StringCase{65533, Bytes({0xFF, 0xFD, 0xFF})},
                                           StringCase{65534, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0})},
                                           StringCase{70000, Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 1, 0})}),
                         [](const ::testing::TestParamInfo<StringCase>& info) {
                             return "Bytes" + std::to_string(info.param.length);
                         });

TEST(ArchiveForms, StringBytesAreKeptAsTheyAre) {
    // CP932 with a 0x5C trail byte and a NUL inside: nothing is converted or cut.
    std::string text = platform::text::sjis("表ソ") + std::string("a\0b", 3);
    // Four bytes of CP932 and three of "a\0b" give the prefix 7. The second string shows that
    // reading the first stopped at the right byte.
    std::string bytes = Store([&](Archive& ar) { ar << text << "lit"; });
    EXPECT_EQ(bytes, Bytes({7}) + text + Bytes({3}) + "lit");
    Load(bytes, [&](Archive& ar) {
        std::string a, b;
        ar >> a >> b;
        EXPECT_EQ(a, text);
        EXPECT_EQ(b, "lit");
    });
}

// Writes the units low byte first, just as they are, without a length or a byte order mark.
std::string Utf16Le(std::u16string_view units) {
    std::string s;
    for (char16_t u : units) {
        s.push_back(static_cast<char>(u & 0xFF));
        s.push_back(static_cast<char>(u >> 8));
    }
    return s;
}

TEST(ArchiveForms, Utf16StringIsReadAsCp932) {
    std::u16string jp = u"日本語テキストA";
    // The length counts UTF-16 units, not bytes: 8 here, followed by 16 bytes of text. The first
    // three bytes are 0xFF and the word 0xFFFE, the mark of this form.
    std::string shortForm = Bytes({0xFF, 0xFE, 0xFF, static_cast<int>(jp.size())}) + Utf16Le(jp);
    // The same text with the three-byte length inside the marker.
    std::string longForm = Bytes({0xFF, 0xFE, 0xFF, 0xFF, static_cast<int>(jp.size()), 0}) + Utf16Le(jp);
    std::u16string big(300, u'表');
    // 300 units do not fit the one-byte length, so after the mark come 0xFF and the word 0x012C.
    std::string bigForm = Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}) + Utf16Le(big);
    // The input ends with an empty UTF-16 string and a plain one, which shows that the mark holds
    // for one string only.
    Load(shortForm + longForm + bigForm + Bytes({0xFF, 0xFE, 0xFF, 0}) + Bytes({1, 'z'}), [&](Archive& ar) {
        EXPECT_EQ(ar.ReadString(), platform::text::sjis("日本語テキストA"));
        EXPECT_EQ(ar.ReadString(), platform::text::sjis("日本語テキストA"));
        std::string expectBig;
        for (int i = 0; i < 300; ++i) expectBig += platform::text::sjis("表");
        EXPECT_EQ(ar.ReadString(), expectBig);
        EXPECT_EQ(ar.ReadString(), "");
        EXPECT_EQ(ar.ReadString(), "z");
    });
}

struct CountCase {
    size_t count;
    std::string bytes;
};

// A count below 65535 is one word. From 65535 on the word 0xFFFF comes first and a DWORD holds the
// count, so 65534 takes two bytes and 65535 takes six.
TEST(ArchiveForms, CountsUseWordThenDword) {
    const CountCase cases[] = {
        {0, Bytes({0, 0})},
        {65534, Bytes({0xFE, 0xFF})},
        {65535, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0})},
        {0x12345678, Bytes({0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12})},
    };
    for (const CountCase& c : cases) {
        std::string bytes = Store([&](Archive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(Hex(bytes), Hex(c.bytes)) << c.count;
        Load(bytes, [&](Archive& ar) { EXPECT_EQ(ar.ReadCount(), c.count); });
    }
}

TEST(ArchiveForms, ShortInputRaisesEndOfFile) {
    // An input that ends too early for the read applied to it; the label names the case in a
    // failure message.
    struct Cut {
        const char* what;
        std::string bytes;
        std::function<void(Archive&)> read;
    };
    // The cuts fall in different places. "string text" promises 5 bytes and has 2, "string prefix"
    // has one byte of a two-byte length, "huge string" promises 4294967295 bytes and has one,
    // "utf-16 units" has one unit of two, and "count" has one byte of its DWORD.
    const Cut cuts[] = {
        {"byte", "", [](Archive& ar) { (void)ar.ReadByte(); }},
        {"word", Bytes({1}), [](Archive& ar) { (void)ar.ReadWord(); }},
        {"dword", Bytes({1, 2, 3}), [](Archive& ar) { (void)ar.ReadDWord(); }},
        {"time", Bytes({1, 2, 3, 4, 5, 6, 7}), [](Archive& ar) { (void)ar.ReadTime(); }},
        {"double", Bytes({1, 2, 3, 4}),
         [](Archive& ar) {
             double d;
             ar >> d;
         }},
        {"string text", Bytes({5, 'a', 'b'}), [](Archive& ar) { (void)ar.ReadString(); }},
        {"string prefix", Bytes({0xFF, 0x10}), [](Archive& ar) { (void)ar.ReadString(); }},
        {"huge string", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}),
         [](Archive& ar) { (void)ar.ReadString(); }},
        {"utf-16 units", Bytes({0xFF, 0xFE, 0xFF, 2, 0x41, 0}), [](Archive& ar) { (void)ar.ReadString(); }},
        {"count", Bytes({0xFF, 0xFF, 1}), [](Archive& ar) { (void)ar.ReadCount(); }},
    };
    for (const Cut& c : cuts) EXPECT_EQ(LoadCause(c.bytes, c.read), ArchiveException::endOfFile) << c.what;
}

TEST(ArchiveForms, RawReadReturnsWhatIsLeftWithoutRaising) {
    Load(Bytes({1, 2, 3}), [](Archive& ar) {
        char buf[8] = {};
        EXPECT_EQ(ar.Read(buf, 2), 2u);
        // Eight bytes are asked for and one is left. It lands at the start of buf, which is why
        // buf[0] is 3 afterwards.
        EXPECT_EQ(ar.Read(buf, 8), 1u);
        EXPECT_EQ(buf[0], 3);
        EXPECT_EQ(ar.Read(buf, 8), 0u);
    });
}

TEST(ArchiveForms, UseAgainstTheDirectionRaisesReadOnlyOrWriteOnly) {
    MemoryStream mem;
    mem.SetFilePath("/data/sys.smf");
    {
        Archive ar(mem, Archive::store);
        // Caught by hand because the cause and the file name are checked too; the two checks after
        // it look only at the exception type.
        try {
            (void)ar.ReadDWord();
            FAIL();
        } catch (const ArchiveException& e) {
            EXPECT_EQ(e.m_cause, ArchiveException::writeOnly);
            EXPECT_EQ(e.m_strFileName, "/data/sys.smf");
        }
        EXPECT_THROW((void)ar.ReadObject(), ArchiveException);
        EXPECT_THROW((void)ar.ReadClass(), ArchiveException);
    }
    // Exactly four bytes, so the ReadDWord at the end of the test would run out of input if a
    // refused call had taken even one.
    MemoryStream in(Bytes({0, 0, 0, 0}));
    in.SetFilePath("/data/sys.smf");
    Archive ar(in, Archive::load);
    // Covers primitives, strings, counts, raw bytes, objects and classes. The lambdas refer to ar,
    // so they can only run while it exists.
    const std::function<void()> writes[] = {
        [&] { ar << uint32_t{1}; },       [&] { ar << "s"; },
        [&] { ar.WriteCount(1); },        [&] { ar.Write("x", 1); },
        [&] { ar.WriteObject(nullptr); }, [&] { ar.WriteClass(&CTestItem::GetThisClass()); },
    };
    for (const auto& w : writes) {
        try {
            w();
            // Unlike FAIL, this does not leave the test, so the remaining writes are still tried.
            ADD_FAILURE() << "no exception";
        } catch (const ArchiveException& e) {
            EXPECT_EQ(e.m_cause, ArchiveException::readOnly);
            EXPECT_EQ(e.m_strFileName, "/data/sys.smf");
        }
    }
    // Nothing was consumed by the refused calls.
    EXPECT_EQ(ar.ReadDWord(), 0u);
}

TEST(ArchiveForms, ClosedArchiveRefusesEveryOperation) {
    MemoryStream mem;
    Archive ar(mem, Archive::store);
    ar << uint8_t{1};
    ar.Close();
    ar.Close();  // a second close does nothing
    try {
        ar << uint8_t{2};
        FAIL();
    } catch (const ArchiveException& e) {
        // The closed state has its own cause: the archive was opened for storing, so this is not a
        // matter of direction.
        EXPECT_EQ(e.m_cause, ArchiveException::genericException);
    }
    // The single byte is there once, so neither the second Close nor the refused write added
    // anything.
    EXPECT_EQ(mem.Bytes(), Bytes({1}));
}

TEST(ArchiveForms, DestructorFlushesAStoringArchive) {
    MemoryStream mem;
    {
        // The inner scope makes the archive's destructor run before the last check; there is no
        // Close, so only the destructor can have passed the bytes on.
        Archive ar(mem, Archive::store);
        ar << "abc";
        EXPECT_TRUE(mem.Bytes().empty());  // still buffered
    }
    EXPECT_EQ(mem.Bytes(), Bytes({3}) + "abc");
}

}  // namespace
}  // namespace archtest
