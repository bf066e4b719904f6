// Checked reads of outside files: regular files only, within the bound.
#include "platform/fs/input.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/testing/qvtest.h"

namespace {

using platform::fs::CheckInputFile;
using platform::fs::ReadInputFile;

TEST(InputFile, RegularFilesWithinTheBoundAreRead) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.file("a.txt"), "hello");
    qvtest::WriteFile(dir.file("empty"), "");
    std::string bytes, why;
    EXPECT_TRUE(ReadInputFile(dir.file("a.txt"), bytes, 5, &why)) << why;
    EXPECT_EQ(bytes, "hello");
    EXPECT_TRUE(CheckInputFile(dir.file("a.txt"), 5));
    EXPECT_TRUE(ReadInputFile(dir.file("empty"), bytes));
    EXPECT_EQ(bytes, "");
}

TEST(InputFile, EverythingElseIsRefusedWithAReason) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.file("big"), "123456");
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* why;
    } const cases[] = {
        {"/dev/zero", "is not a regular file"},
        {dir.file("fifo"), "is not a regular file"},
        {dir.str(), "is a folder, not a file"},
        {dir.file("big"), "is larger than 5 bytes"},
        {dir.file("missing"), "No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string bytes = "old", why;
        EXPECT_FALSE(ReadInputFile(c.path, bytes, 5, &why)) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
        EXPECT_EQ(bytes, "") << c.path;
        why.clear();
        EXPECT_FALSE(CheckInputFile(c.path, 5, &why)) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
    }
}

}  // namespace
