// The main program's text map: its archive bytes, loading into a filled
// map, a short archive, and the cursor walk.
#include <gtest/gtest.h>

#include <sstream>

#include "apps/home/app/CQVXMapStrToStr.h"
#include "platform/archive/byte_stream.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace {

using platform::archive::Archive;
using platform::archive::MemoryStream;
using platform::text::sjis;

// Turns a golden file of hex pairs parted by blanks into bytes, skipping empty lines and lines
// that begin with '#'; "06 56" gives the bytes 0x06 and 'V'.
std::string GoldenBytes(const std::string& name) {
    std::istringstream in(qvtest::ReadFile(std::string(QVHOME_GOLDEN_DIR) + "/" + name));
    std::string line, bytes;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream hex(line);
        std::string pair;
        while (hex >> pair) bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
    }
    return bytes;
}

std::string Store(CQVXMapStrToStr& map) {
    MemoryStream stream;
    {
        Archive ar(stream, Archive::store);
        map.Serialize(ar);
        // The archive is closed and gone before the stream is asked for its bytes, so nothing it
        // may still hold is left out.
        ar.Close();
    }
    return stream.Bytes();
}

void Load(CQVXMapStrToStr& map, const std::string& bytes) {
    MemoryStream stream(bytes);
    Archive ar(stream, Archive::load);
    map.Serialize(ar);
}

TEST(StringMap, ArchiveBytes) {
    CQVXMapStrToStr map;
    map.SetValue(sjis("主体選択"), "ON");
    map.SetValue("ONE", "first");
    map.SetValue("ONE", "1");  // replaced, not added
    EXPECT_EQ(Store(map), GoldenBytes("string_map.hex"));

    CQVXMapStrToStr empty;
    // One length byte, six characters of label and a four-byte count of zero make 11 bytes. The
    // explicit length keeps the zeros, at which a plain C string would end.
    EXPECT_EQ(Store(empty), std::string("\x06V10L10\0\0\0\0", 11));
}

TEST(StringMap, LoadingAddsToTheEntriesAndTakesTheLabel) {
    CQVXMapStrToStr map;
    map.SetValue("ONE", "old");
    map.SetValue("KEPT", "k");
    std::string bytes = GoldenBytes("string_map.hex");
    // Offset 1 skips the length byte, which stays right because the new label also has six
    // characters.
    bytes.replace(1, 6, "V20L20");
    Load(map, bytes);
    EXPECT_EQ(map.GetVersion(), "V20L20");
    EXPECT_EQ(map.GetCount(), 3u);
    EXPECT_EQ(map.GetValue("ONE"), "1");
    EXPECT_EQ(map.GetValue("KEPT"), "k");
    EXPECT_EQ(map.GetValue(sjis("主体選択")), "ON");
    EXPECT_EQ(map.GetValue("one"), "") << "keys keep their case";

    // A negative count reads no pairs.
    CQVXMapStrToStr none;
    Load(none, std::string("\x06V10L10\xff\xff\xff\xff", 11));
    EXPECT_EQ(none.GetCount(), 0u);
}

TEST(StringMap, ShortArchiveRaisesEndOfFile) {
    const std::string bytes = GoldenBytes("string_map.hex");
    // The cuts fall before the label, inside it, inside the count (bytes 7 to 10) and one byte
    // before the end.
    for (size_t cut : {size_t(0), size_t(3), size_t(9), bytes.size() - 1}) {
        CQVXMapStrToStr map;
        try {
            Load(map, bytes.substr(0, cut));
            ADD_FAILURE() << "no error at " << cut;
        } catch (const platform::ArchiveException& e) {
            EXPECT_EQ(e.m_cause, platform::ArchiveException::endOfFile) << cut;
        }
    }
}

TEST(StringMap, CursorWalksInKeyOrder) {
    CQVXMapStrToStr map;
    EXPECT_FALSE(map.MoveFirst());
    EXPECT_FALSE(map.MoveNext());
    for (const char* key : {"b", "a", "c"}) map.SetValue(key, std::string(key) + "!");
    ASSERT_TRUE(map.MoveFirst());
    std::string walked;
    bool more = true;
    while (more) {
        // MoveNext makes the next entry current and tells whether another follows it: here true,
        // true, false. The entry is therefore read after the call even when it returned false, or
        // c would be lost.
        more = map.MoveNext();
        walked += map.GetCurrentKey() + "=" + map.GetCurrentValue() + ";";
    }
    EXPECT_EQ(walked, "a=a!;b=b!;c=c!;");
    map.Clear();
    EXPECT_EQ(map.GetValue("a"), "");
    EXPECT_FALSE(map.MoveFirst());
}

}  // namespace
