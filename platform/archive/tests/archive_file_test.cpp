// Archives over real files: buffering, Close, Abort, file names in errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "archive_test_util.h"
#include "platform/archive/collections.h"
#include "platform/testing/qvtest.h"

namespace archtest {
namespace {

using namespace platform::archive;

// Writes a tree of items, strings and collections well past one buffer.
void Exchange(Archive& ar, std::vector<std::unique_ptr<CTestItem>>& items, std::vector<std::string>& names) {
    // The same calls store and load, so the order of the two collections cannot differ between the
    // directions. The archive has no names for its parts; reading in another order would misread
    // the bytes.
    SerializeObjectList(ar, items);
    SerializeStringArray(ar, names);
}

TEST(ArchiveFile, RoundTripPastTheBufferMatchesTheMemoryBytes) {
    qvtest::TempDir dir;
    std::string path = dir.file("big.arc");
    std::vector<std::unique_ptr<CTestItem>> items;
    std::vector<std::string> names;
    // The names take lengths from 0 to 299 five times over, 224250 bytes of text alone. Lengths
    // from 255 up need the longer prefix, so both prefix forms occur and may fall across a buffer
    // boundary.
    for (uint32_t i = 0; i < 1500; ++i) {
        items.push_back(std::make_unique<CTestItem>());
        items.back()->m_value = i * 7;
        names.push_back(std::string(i % 300, static_cast<char>('A' + i % 26)));
    }
    {
        FileStream f(path, FileStream::modeCreate);
        Archive ar(f, Archive::store);
        Exchange(ar, items, names);
        // The archive is closed before the stream because its last buffered bytes still have to go
        // into that stream.
        ar.Close();
        f.Close();
    }
    std::string onDisk = qvtest::ReadFile(path);
    ASSERT_GT(onDisk.size(), 4096u * 10);
    // The same data stored in memory must give the same bytes: where the buffer is emptied leaves
    // no trace in the format.
    EXPECT_EQ(onDisk, Store([&](Archive& ar) { Exchange(ar, items, names); }));

    FileStream f(path, FileStream::modeRead);
    Archive ar(f, Archive::load);
    std::vector<std::unique_ptr<CTestItem>> items2;
    std::vector<std::string> names2;
    Exchange(ar, items2, names2);
    ASSERT_EQ(items2.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) ASSERT_EQ(items2[i]->m_value, items[i]->m_value);
    EXPECT_EQ(names2, names);
    char extra;
    // A raw read returns a count instead of raising, so 0 shows that loading used up exactly the
    // whole file.
    EXPECT_EQ(ar.Read(&extra, 1), 0u);
}

TEST(ArchiveFile, AbortDropsOnlyWhatIsStillBuffered) {
    qvtest::TempDir dir;
    struct Case {
        size_t written;
        size_t onDisk;
    };
    // Whole buffers reach the file when the next byte needs room; the rest
    // stays in the buffer until Flush or Close.
    const Case cases[] = {{10, 0}, {4096, 0}, {4097, 4096}, {9000, 8192}};
    // With 9000 bytes two buffers of 4096 are written and the last 808 are dropped. With 4096 the
    // buffer is exactly full, but no further byte asks for room, so the file stays empty.
    for (const Case& c : cases) {
        std::string path = dir.file("abort.arc");
        std::string data(c.written, 'q');
        {
            FileStream f(path, FileStream::modeCreate);
            Archive ar(f, Archive::store);
            ar.Write(data.data(), data.size());
            ar.Abort();
            // The single byte would need no write to the file, yet it is refused: Abort ends all
            // use of the archive, not just its output.
            EXPECT_THROW(ar << uint8_t{1}, platform::ArchiveException);
        }  // neither the archive nor the stream writes anything more
        EXPECT_EQ(qvtest::ReadFile(path), data.substr(0, c.onDisk)) << c.written;
    }
}

TEST(ArchiveFile, FlushPassesTheBufferOn) {
    qvtest::TempDir dir;
    std::string path = dir.file("flush.arc");
    FileStream f(path, FileStream::modeCreate);
    Archive ar(f, Archive::store);
    ar << "abc";
    // The file is read while the archive is still open; the prefix and the three letters are only
    // in the buffer.
    EXPECT_EQ(qvtest::ReadFile(path), "");
    ar.Flush();
    EXPECT_EQ(qvtest::ReadFile(path), Bytes({3}) + "abc");
    ar << uint8_t{7};
    // Drops the buffered 7 but does not take back what Flush already passed on.
    ar.Abort();
    EXPECT_EQ(qvtest::ReadFile(path), Bytes({3}) + "abc");
}

TEST(ArchiveFile, ErrorsNameTheFile) {
    qvtest::TempDir dir;
    std::string path = dir.file("short.arc");
    // A new class tag and the schema 1, then nothing: the end comes where the length of the class
    // name should be.
    qvtest::WriteFile(path, Bytes({0xFF, 0xFF, 1, 0}));
    FileStream f(path, FileStream::modeRead);
    Archive ar(f, Archive::load);
    try {
        (void)ar.ReadObject();
        FAIL();
    } catch (const platform::ArchiveException& e) {
        EXPECT_EQ(e.m_cause, platform::ArchiveException::endOfFile);
        EXPECT_EQ(e.m_strFileName, path);
    }

    try {
        // Opening fails in the constructor, before any archive exists, so the error is a
        // FileException; it still carries the path that was asked for.
        FileStream missing(dir.file("none.arc"), FileStream::modeRead);
        FAIL();
    } catch (const platform::FileException& e) {
        EXPECT_EQ(e.m_cause, platform::FileException::fileNotFound);
        EXPECT_EQ(e.m_strFileName, dir.file("none.arc"));
    }
}

// A framework-style file object, as the suite's file layer offers.
struct FakeFile {
    std::string bytes;
    size_t pos = 0;
    // Returns fewer bytes than asked near the end and 0 at it. Since pos never passes the size,
    // the subtraction cannot wrap.
    unsigned Read(void* buf, unsigned n) {
        unsigned k = static_cast<unsigned>(std::min<size_t>(n, bytes.size() - pos));
        std::memcpy(buf, bytes.data() + pos, k);
        pos += k;
        return k;
    }
    // Appends without moving pos, so reading after a write starts at the first byte.
    void Write(const void* buf, unsigned n) { bytes.append(static_cast<const char*>(buf), n); }
    std::string GetFilePath() const { return "/sys/SYS01.smf"; }
};

TEST(ArchiveFile, AdapterPutsAnArchiveOnAFrameworkStyleFile) {
    FakeFile file;
    {
        FileAdapter<FakeFile> stream(file);
        // The prefix and 19 letters make 20 bytes, more than the buffer of 16, so both storing and
        // loading have to go to the file more than once.
        Archive ar(stream, Archive::store, 16);
        ar << "0123456789abcdefXYZ";
        ar.Close();
    }
    EXPECT_EQ(file.bytes, Bytes({19}) + "0123456789abcdefXYZ");
    FileAdapter<FakeFile> stream(file);
    Archive ar(stream, Archive::load, 16);
    EXPECT_EQ(ar.GetFileName(), "/sys/SYS01.smf");
    EXPECT_EQ(ar.ReadString(), "0123456789abcdefXYZ");
}

}  // namespace
}  // namespace archtest
