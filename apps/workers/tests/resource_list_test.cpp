// The comment resource list: sorted, case-blind records and the list file.
#include <gtest/gtest.h>

#include "apps/workers/CQVXCommentResourceList.h"
#include "apps/workers/tests/workers_fixture.h"
#include "platform/except/exceptions.h"

namespace {

using wrktest::ListBytes;
using wrktest::Str;
using wrktest::Word;

// Checks the record list in memory and its file form. Add places records by source path, Get and
// Set work by index, and Write and Read carry the records to and from a file whose expected bytes
// are built by hand with Word and Str. This helper collects the source paths in index order,
// passing null for the fields it does not want, so one comparison covers both order and content.
// Read replaces what the list held, even when it fails, which is why one list can serve several
// cases in a row.
std::vector<std::string> Sources(const CQVXCommentResourceList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i) {
        std::string s;
        list.Get(i, &s, nullptr, nullptr, nullptr);
        out.push_back(s);
    }
    return out;
}

TEST(CommentResourceList, KeepsSourcesSortedAndOnceWithoutRegardToCase) {
    CQVXCommentResourceList list;
    const std::string cai = "/c/x.cai";
    EXPECT_EQ(list.Add("/src/C.cob", 2, nullptr, 4), 1);
    list.Add("/src/A.cob", 2, &cai, 4);
    list.Add("/src/b.cob", 1, nullptr, 4);
    // Plain byte order would put "b" (0x62) after "C" (0x43); the case-blind order puts it between
    // A and C.
    EXPECT_EQ(Sources(list), (std::vector<std::string>{"/src/A.cob", "/src/b.cob", "/src/C.cob"}));

    // The second addition of a path overwrites kind, status and result path
    // but keeps the spelling of the first.
    list.Add("/SRC/a.COB", 4, nullptr, 7);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.Find("/src/a.cob"), 0);
    // The starting text proves that Get really writes the empty result: the null given to the
    // second Add cleared the earlier .cai path.
    std::string source, result = "untouched";
    int32_t kind = 0, status = 0;
    list.Get(0, &source, &kind, &result, &status);
    EXPECT_EQ(source, "/src/A.cob");
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(status, 7);
    EXPECT_EQ(result, "");
    EXPECT_EQ(list.Find("/src/none.cob"), -1);

    // Set changes only what it is given and never re-sorts.
    const std::string renamed = "/src/Z.cob";
    const int32_t two = 2;
    // Null leaves a field as it is. The renamed record stays at index 0 although Z belongs last,
    // so indexes remain valid across a Set.
    list.Set(0, &renamed, nullptr, nullptr, nullptr);
    list.Set(1, nullptr, &two, nullptr, nullptr);
    EXPECT_EQ(Sources(list), (std::vector<std::string>{"/src/Z.cob", "/src/b.cob", "/src/C.cob"}));
    list.Get(1, nullptr, &kind, nullptr, &status);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(status, 4);

    // With three records the valid indexes are 0 to 2; one past the end and a negative index both
    // throw.
    EXPECT_THROW(list.Get(3, &source, nullptr, nullptr, nullptr), platform::InvalidArgException);
    EXPECT_THROW(list.Get(-1, &source, nullptr, nullptr, nullptr), platform::InvalidArgException);
}

TEST(CommentResourceList, MultibytePathsCompareByCharacters) {
    // 0x83 0x61 and 0x83 0x41 are two different katakana: an ASCII fold of
    // the trail byte would make them one record.
    CQVXCommentResourceList list;
    list.Add("/src/\x83\x61.cob", 2, nullptr, 4);
    list.Add("/src/\x83\x41.cob", 2, nullptr, 4);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(CommentResourceList, WritesTheListFileByteForByte) {
    qvtest::TempDir dir;
    const std::string path = dir.file("PAY.cri");
    CQVXCommentResourceList list;
    ASSERT_EQ(list.Write(path.c_str()), 1);
    // An empty list still makes a file: the version word 1 and a count of 0, eight bytes in all.
    EXPECT_EQ(qvtest::ReadFile(path), Word(1) + Word(0));

    const std::string cai = "/cmt/A.cob~1.cai";
    const std::string longPath = "/src/" + std::string(300, 'L') + ".cob";
    list.Add("/src/A.cob", 2, &cai, 4);
    list.Add(longPath, 1, nullptr, 4);
    ASSERT_EQ(list.Write(path.c_str()), 1);
    // In the file the result path comes before the kind, unlike the argument order of Add. A
    // length below 255 takes one byte; the long path has 5 + 300 + 4 = 309 characters, 0x0135,
    // written as FF and then the low and high byte, 35 01.
    const std::string expected = Word(1) + Word(2) + Str("/src/A.cob") + Str(cai) + Word(2) + Word(4) +
                                 std::string("\xFF\x35\x01", 3) + longPath + Str("") + Word(1) + Word(4);
    EXPECT_EQ(qvtest::ReadFile(path), expected);

    CQVXCommentResourceList back;
    ASSERT_EQ(back.Read(path.c_str()), 1);
    ASSERT_EQ(back.GetCount(), 2);
    std::string source, result;
    int32_t kind = 0, status = 0;
    back.Get(1, &source, &kind, &result, &status);
    EXPECT_EQ(source, longPath);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(result, "");
}

TEST(CommentResourceList, ReadsInFileOrderAndTheWideStringForm) {
    qvtest::TempDir dir;
    const std::string path = dir.file("X.cri");
    // Out of order in the file, and a wide (UTF-16) source path: "ア.cob".
    const std::string wide = std::string("\xFF\xFE\xFF\x05", 4) + std::string("\xA2\x30.\0c\0o\0b\0", 10);
    qvtest::WriteFile(path, Word(1) + Word(2) + Str("/z.cob") + Str("") + Word(2) + Word(4) + wide +
                                Str("r") + Word(4) + Word(4));
    CQVXCommentResourceList list;
    ASSERT_EQ(list.Read(path.c_str()), 1);
    // The wide path comes back as Shift-JIS, so callers see one encoding whichever form the file
    // used.
    EXPECT_EQ(Sources(list), (std::vector<std::string>{"/z.cob", platform::text::sjis("ア.cob")}));
}

TEST(CommentResourceList, RefusesBadFilesAndTakesAMissingOneAsEmpty) {
    qvtest::TempDir dir;
    CQVXCommentResourceList list;
    // Gives the list something to lose, so that the count of 0 after reading a missing file shows
    // the old record was dropped.
    list.Add("/old.cob", 2, nullptr, 4);
    EXPECT_EQ(list.Read(dir.file("none.cri").c_str()), 1);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.Read(nullptr), 0);
    EXPECT_EQ(list.Write(nullptr), 0);

    const std::string one = Str("/a.cob") + Str("") + Word(2) + Word(4);
    struct Case {
        const char* name;
        std::string bytes;
        // Records left in the list after the failed Read; those read whole before the error stay.
        int kept;
    };
    // The second case announces three records but holds one whole record and a piece of the next,
    // so one is kept. The case after it expects 0, which also shows that this leftover is cleared.
    const Case cases[] = {
        {"version 2", Word(2) + Word(0), 0},
        {"truncated after one record", Word(1) + Word(3) + one + Str("/b.c"), 1},
        {"count beyond the data", Word(1) + Word(1000000), 0},
        {"empty file", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("bad.cri");
        qvtest::WriteFile(path, c.bytes);
        // A caller has to look at the return value, since a count above 0 does not mean that the
        // file was good.
        EXPECT_EQ(list.Read(path.c_str()), 0);
        EXPECT_EQ(list.GetCount(), c.kept);
    }
    // A list that cannot be written leaves no file behind.
    EXPECT_EQ(list.Write(dir.file("no-such-folder/x.cri").c_str()), 0);
}

}  // namespace
