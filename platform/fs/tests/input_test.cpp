// Checked reads of outside files (regular files only, within the bound) and
// checked writes of named outputs (regular files only, links not followed).
#include "platform/fs/input.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/except/exceptions.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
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

// Into the caller's memory: the file's bytes at the start of what room gave,
// and no read when it gives nothing.
TEST(InputFile, IsReadIntoTheCallersMemory) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.file("a.txt"), "hello");
    std::vector<char> memory;
    auto room = [&](size_t n) {
        memory.resize(n);
        return memory.data();
    };
    size_t size = 99;
    std::string why;
    ASSERT_TRUE(ReadInputFile(dir.file("a.txt"), room, size, 5, &why)) << why;
    EXPECT_EQ(std::string(memory.data(), size), "hello");
    EXPECT_FALSE(ReadInputFile(dir.file("a.txt"), room, size, 4, &why));
    EXPECT_EQ(why, "is larger than 4 bytes");
    EXPECT_FALSE(ReadInputFile(
        dir.file("a.txt"), [](size_t) { return static_cast<char*>(nullptr); }, size, 5, &why));
    EXPECT_EQ(why, "cannot be held in memory");
    EXPECT_FALSE(ReadInputFile(dir.str(), room, size, 5, &why));
    EXPECT_EQ(why, "is a folder, not a file");
}

namespace outputs {

using platform::FileException;
using platform::fs::CheckOutputFile;
namespace fs = platform::fs;

// A folder with one of each kind of name an output path may hold.
struct Kinds {
    Kinds() {
        qvtest::WriteFile(dir.file("plain"), "old");
        qvtest::WriteFile(dir.file("target"), "keep");
        EXPECT_EQ(::symlink(dir.file("target").c_str(), dir.file("link").c_str()), 0);
        EXPECT_EQ(::symlink(dir.file("nowhere").c_str(), dir.file("dangling").c_str()), 0);
        EXPECT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
        EXPECT_EQ(::mkdir(dir.file("folder").c_str(), 0700), 0);
    }
    qvtest::TempDir dir;
};

struct Refused {
    const char* name;
    const char* why;
};
const Refused kRefused[] = {
    {"link", "is a symbolic link, not a regular file"},
    {"dangling", "is a symbolic link, not a regular file"},
    {"fifo", "is not a regular file"},
    {"folder", "is a folder, not a file"},
};

TEST(OutputFile, OnlyARegularFileOrANewNameMayBeWritten) {
    Kinds k;
    EXPECT_TRUE(CheckOutputFile(k.dir.file("plain")));
    EXPECT_TRUE(CheckOutputFile(k.dir.file("new")));
    for (const Refused& r : kRefused) {
        std::string why;
        EXPECT_FALSE(CheckOutputFile(k.dir.file(r.name), &why)) << r.name;
        EXPECT_EQ(why, r.why) << r.name;
    }
    std::string why;
    EXPECT_FALSE(CheckOutputFile("/dev/null", &why));
    EXPECT_EQ(why, "is not a regular file");
}

// Every way the file layer writes a named file refuses the same names and
// leaves them, and the file a link points to, as they were.
TEST(OutputFile, EveryWriteOfTheFileLayerRefusesThem) {
    Kinds k;
    for (const Refused& r : kRefused) {
        const std::string path = k.dir.file(r.name);
        struct stat before {};
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);

        fs::File f;
        FileException e(FileException::none);
        EXPECT_FALSE(f.Open(path, fs::File::modeCreate | fs::File::modeWrite, &e)) << r.name;
        EXPECT_EQ(e.m_cause, FileException::accessDenied) << r.name;
        EXPECT_FALSE(f.Open(path, fs::File::modeReadWrite)) << r.name;

        EXPECT_THROW(fs::AtomicWriteFile(path, "new"), FileException) << r.name;
        int err = 0;
        EXPECT_FALSE(fs::CopyFile(k.dir.file("plain"), path, false, &err)) << r.name;

        struct stat after {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0) << r.name;
        EXPECT_EQ(after.st_ino, before.st_ino) << r.name;
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT) << r.name;
    }
    EXPECT_EQ(qvtest::ReadFile(k.dir.file("target")), "keep");
    EXPECT_FALSE(fs::Exists(k.dir.file("nowhere")));
    // A device is not written into either.
    fs::File f;
    EXPECT_FALSE(f.Open("/dev/null", fs::File::modeWrite));
    // A regular file and a new name are written as before.
    fs::AtomicWriteFile(k.dir.file("plain"), "new");
    EXPECT_EQ(qvtest::ReadFile(k.dir.file("plain")), "new");
    EXPECT_TRUE(fs::CopyFile(k.dir.file("plain"), k.dir.file("copy"), true));
    // Reading through a link stays allowed.
    EXPECT_TRUE(f.Open(k.dir.file("link"), fs::File::modeRead));
}

}  // namespace outputs

}  // namespace
